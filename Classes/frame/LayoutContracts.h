// What the code asks of each layout file: member names, child tags, selectors and timelines. The code
// takes its names from here and a test checks every layout against the table, so a missing member shows
// in CI rather than on screen.
#pragma once

#include <string>
#include <vector>

namespace layout_contract {

struct LayoutContract {
    std::string file;
    std::string rootClass;  // "" when any class will do
    std::vector<std::string> members;
    std::vector<int> tags;
    std::vector<std::string> selectors;
    std::vector<std::string> timelines;
};

/// Every layout the frame and the screens built on it read, with what they look up.
const std::vector<LayoutContract>& all();

namespace message_box {
constexpr const char* onBtnOk = "onBtnOk";
constexpr const char* onBtnClose = "onBtnClose";
constexpr const char* onBtnTopClose = "onBtnTopClose";
constexpr const char* mSprOk = "mSprOk";
constexpr const char* mSprClose = "mSprClose";
constexpr const char* mSprTopClose = "mSprTopClose";
}  // namespace message_box

namespace common_msgbox {
constexpr const char* file = "ui/common/popup_common_msgbox.ccbi";
constexpr const char* mLblTxt = "mLblTxt";
constexpr const char* mBtnOk = "mBtnOk";
constexpr const char* mBtnClose = "mBtnClose";
}  // namespace common_msgbox

namespace wait {
constexpr const char* file = "ui/common/game_wait.ccbi";
}

namespace title {
constexpr const char* file = "ui/title/ui_title.ccbi";
constexpr const char* mLoadingRoot = "mLoadingRoot";
constexpr const char* mLoadingProgress = "mLoadingProgress";
constexpr const char* mBtnGuestLogin = "mBtnGuestLogin";
constexpr const char* mSprGuestLogin = "mSprGuestLogin";
constexpr const char* mBtnFacebookLogin = "mBtnFacebookLogin";
constexpr const char* mSprFacebookLogin = "mSprFacebookLogin";
constexpr const char* mLoginRewardNode = "mLoginRewardNode";
constexpr const char* mFBLoginRewardLabel = "mFBLoginRewardLabel";
constexpr const char* mRewardCntLabel = "mRewardCntLabel";
constexpr const char* onBtnGuestLogin = "onBtnGuestLogin";
constexpr const char* onBtnFacebookLogin = "onBtnFacebookLogin";
}  // namespace title

namespace lobby {
constexpr const char* file = "ui/lobby/ui_lobby.ccbi";
constexpr const char* mTableViewRoot = "mTableViewRoot";
constexpr const char* mTop = "mTop";
constexpr const char* mLblMsgBoxCnt = "mLblMsgBoxCnt";
constexpr const char* onBtnReady = "onBtnReady";
constexpr const char* onBtnSetting = "onBtnSetting";
}  // namespace lobby

namespace tutorial {
constexpr const char* file = "ui/tutorial/ui_tutorial.ccbi";
constexpr const char* onBtnSkip = "onBtnSkip";
constexpr const char* pagesTimeline = "Default Timeline";
}  // namespace tutorial

namespace loading {
constexpr const char* file = "ui/gameready/ui_gameloading_z.ccbi";
constexpr const char* mTipDescLabel = "mTipDescLabel";
constexpr const char* mTipTypeSprite = "mTipTypeSprite";
constexpr const char* mTipCreatureSprite = "mTipCreatureSprite";
constexpr const char* mTipNode = "mTipNode";
}  // namespace loading

namespace game_top {
constexpr const char* file = "ui/game/ui_main_top_z.ccbi";
}

namespace game {
constexpr const char* file = "ui/game/ui_main_z.ccbi";
}

}  // namespace layout_contract
