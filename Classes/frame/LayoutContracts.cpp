/*
 * Builds the table that ties layout files to the names the code looks up in them. The rows take
 * their text mostly from the constants in the header, so a renamed constant changes the check
 * along with the lookup.
 */
#include "Classes/frame/LayoutContracts.h"

namespace layout_contract {

const std::vector<LayoutContract>& all() {
    namespace mb = message_box;
    // Built on the first call and then shared by reference for the rest of the process. Values go
    // in by position: file, root class, members, tags, selectors, timelines. The wait row, for
    // example, fills the first two and leaves four empty lists.
    static const std::vector<LayoutContract> contracts = {
        {common_msgbox::file,
         "DlgCommonMsgBox",
         {common_msgbox::mLblTxt, common_msgbox::mBtnOk, common_msgbox::mBtnClose, mb::mSprOk, mb::mSprClose},
         {},
         {mb::onBtnOk, mb::onBtnClose},
         {}},
        {wait::file, "GameWait", {}, {}, {}, {}},
        {title::file,
         "TitleMainLayer",
         {title::mLoadingRoot, title::mLoadingProgress, title::mBtnGuestLogin, title::mSprGuestLogin,
          title::mBtnFacebookLogin, title::mSprFacebookLogin, title::mLoginRewardNode,
          title::mFBLoginRewardLabel, title::mRewardCntLabel},
         {},
         {title::onBtnGuestLogin, title::onBtnFacebookLogin},
         {}},
        {lobby::file,
         "LobbyMainLayer",
         {lobby::mTableViewRoot, lobby::mTop, lobby::mLblMsgBoxCnt},
         {},
         {lobby::onBtnReady, lobby::onBtnSetting},
         {}},
        {tutorial::file, "TutorialMainLayer", {}, {}, {tutorial::onBtnSkip}, {tutorial::pagesTimeline}},
        {loading::file,
         "GameLoadingLayer",
         {loading::mTipDescLabel, loading::mTipTypeSprite, loading::mTipCreatureSprite, loading::mTipNode},
         {},
         {},
         {}},
        {game_top::file,
         "ui_main_top_z",
         {"bgArea", "monsterArea", "creatureballeffectArea", "doorArea", "floorsignArea", "nowTopBg",
          "floorsign", "monsterHp", "nowmonster", "scorelabel", "goldlabel", "time_label"},
         {},
         {},
         {}},
    };
    return contracts;
}

}  // namespace layout_contract
