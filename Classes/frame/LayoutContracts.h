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

namespace article {
constexpr const char* file = "ui/title/popup_article.ccbi";
constexpr const char* mSprAgree1S = "mSprAgree1S";
constexpr const char* mSprAgree1D = "mSprAgree1D";
constexpr const char* mSprAgree2S = "mSprAgree2S";
constexpr const char* mSprAgree2D = "mSprAgree2D";
constexpr const char* mEula1 = "mEula1";
constexpr const char* mEula2 = "mEula2";
constexpr const char* onBtnAgree1 = "onBtnAgree1";
constexpr const char* onBtnAgree2 = "onBtnAgree2";
}  // namespace article

namespace eula_panel {
constexpr const char* file = "ui/title/eula_panel.ccbi";
constexpr const char* mBasePanel = "mBasePanel";
}  // namespace eula_panel

namespace lobby {
constexpr const char* file = "ui/lobby/ui_lobby.ccbi";
constexpr const char* mTableViewRoot = "mTableViewRoot";
constexpr const char* mTop = "mTop";  // the top bar (UILobbyTop)
constexpr const char* mLblMsgBoxCnt = "mLblMsgBoxCnt";
constexpr const char* mUIMissionBar = "mUIMissionBar";
constexpr const char* mLblSeasonRankingDay = "mLblSeasonRankingDay";
constexpr const char* mLblSeasonRankingHour = "mLblSeasonRankingHour";
constexpr const char* mLblSeasonRankingMin = "mLblSeasonRankingMin";
constexpr const char* onBtnReady = "onBtnReady";
constexpr const char* onBtnSetting = "onBtnSetting";
}  // namespace lobby

namespace lobby_top {
constexpr const char* file = "ui/lobby/ui_lobby_top.ccbi";
constexpr const char* mLblDiamond = "mLblDiamond";
constexpr const char* mLblGold = "mLblGold";
constexpr const char* mLblSoul = "mLblSoul";
constexpr const char* mLblLev = "mLblLev";  // bitmap font
constexpr const char* mLblLevPercent = "mLblLevPercent";
constexpr const char* mSprProgress = "mSprProgress";
}  // namespace lobby_top

namespace mission_bar {
constexpr const char* file = "ui/lobby/ui_mission_bar.ccbi";
constexpr const char* mMissionLabel = "mMissionLabel";
constexpr const char* mMissionProgressSprite = "mMissionProgressSprite";
}  // namespace mission_bar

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
constexpr const char* bgArea = "bgArea";
constexpr const char* monsterArea = "monsterArea";
constexpr const char* creatureballeffectArea = "creatureballeffectArea";
constexpr const char* doorArea = "doorArea";
constexpr const char* floorsignArea = "floorsignArea";
constexpr const char* nowTopBg = "nowTopBg";
constexpr const char* floorsign = "floorsign";
constexpr const char* monsterHp = "monsterHp";
constexpr const char* nowmonster = "nowmonster";
constexpr const char* scorelabel = "scorelabel";
constexpr const char* goldlabel = "goldlabel";
constexpr const char* time_label = "time_label";
constexpr const char* timeBarArea = "timeBarArea";  // holds the time bar and its fuse
}  // namespace game_top

namespace fever_bar {
constexpr const char* file = "ui/game/ui_fever_bar.ccbi";  // embedded by the play field as "mFeverBar"
constexpr const char* lampFormat = "mLight%d";
constexpr const char* mLightCross = "mLightCross";
constexpr int lampCount = 20;  // lamps the layout holds
}  // namespace fever_bar

namespace creature_ball {
constexpr const char* file = "ui/game/ui_creature_ball.ccbi";  // embedded as "mCreatureBallFillObject"
constexpr const char* mBallCarrier = "mBallCarrier";
constexpr int countTag = 802;
constexpr int creatureIconTag = 806;
constexpr int jumpFromTag = 804;
constexpr int jumpToTag = 805;
}  // namespace creature_ball

namespace game {
constexpr const char* file = "ui/game/ui_main_z.ccbi";
constexpr const char* bubbleLayer = "bubbleLayer";
constexpr const char* mObjectEffectDepth = "mObjectEffectDepth";
constexpr const char* hittingPoint = "hittingPoint";
constexpr const char* readyBubble1 = "readyBubble1";
constexpr const char* readyBubble2 = "readyBubble2";
constexpr const char* efPoint = "efPoint";
constexpr const char* mBubbleShadow = "mBubbleShadow";
constexpr const char* mBubbleAppearDepth = "mBubbleAppearDepth";
constexpr const char* mainTop = "mainTop";
constexpr const char* hurryup = "hurryup";
constexpr const char* mBlockLayer = "mBlockLayer";
constexpr const char* mLastShopNode = "mLastShopNode";
constexpr const char* mMotionEffectDepth = "mMotionEffectDepth";
constexpr const char* mGameCharDepth = "mGameCharDepth";
constexpr const char* mCreatureBallFillObject = "mCreatureBallFillObject";
constexpr const char* mFeverBar = "mFeverBar";
constexpr const char* mFeverBGColorLayer = "mFeverBGColorLayer";  // embeds fever_color::file
constexpr const char* feverlayer = "feverlayer";                  // holds the fever animation
constexpr const char* mGrassSprite = "mGrassSprite";              // ground outside fever
constexpr const char* mFeverWallSprite = "mFeverWallSprite";      // ground and walls during fever
constexpr const char* attacktargetposition = "attacktargetposition";
constexpr const char* mBtnCreatureBall = "mBtnCreatureBall";  // tappable by the automation
constexpr const char* button_pause = "button_pause";
constexpr const char* onBtnCreatureBallFire = "onBtnCreatureBallFire";
constexpr const char* gamePause = "gamePause";
}  // namespace game

namespace monster_list {
constexpr const char* file = "ui/monsterlist/ui_monsterlist.ccbi";
constexpr const char* itemFile = "ui/monsterlist/ui_monsterlist_item_main.ccbi";
constexpr const char* mTableViewDepth = "mTableViewDepth";  // holds the list, at its origin
constexpr const char* mTopInfo = "mTopInfo";                // the detail panel of the tapped monster
constexpr const char* onBtnMonsterItem = "onBtnMonsterItem";
// Direct children of each item's root.
constexpr int itemButtonTag = 700;
constexpr int itemNameTag = 701;
constexpr int itemPictureTag = 702;
constexpr int itemAttributeTag = 710;
constexpr int itemGradeTag = 711;
// Direct children of mTopInfo.
constexpr int topNicknameTag = 703;
constexpr int topNameTag = 704;
constexpr int topDescTag = 705;
constexpr int topGradeTag = 706;
constexpr int topPictureTag = 708;
constexpr int topAttributeTag = 709;
}  // namespace monster_list

namespace today_mission {
constexpr const char* file = "ui/lobby/popup_todaymission.ccbi";
constexpr const char* mMissionDescLabel = "mMissionDescLabel";
constexpr const char* descKey = "str_desc_mission";
}  // namespace today_mission

namespace game_ready {
constexpr const char* file = "ui/gameready/ui_itemshop.ccbi";
constexpr const char* itemFile = "ui/gameready/ui_itemshop_item.ccbi";
constexpr const char* eatFile = "ui/gameready/ani_cookie_eat.ccbi";
constexpr const char* eatTimeline = "Default Timeline";
constexpr const char* eatSound = "sound/18_cookie_01.mp3";
constexpr const char* cookiePanelFile = "ui/common/ui_cookie_panel.ccbi";  // embedded as mCookiePanel
constexpr const char* upgradeShopFile = "ui/upgradeshop/ui_upgradeshop.ccbi";
constexpr const char* creatureShopFile = "ui/creature_shop/ui_creatureshop.ccbi";
constexpr const char* inviteFile = "ui/lobby/popup_invite.ccbi";
constexpr const char* facebookFile = "ui/common/popup_facebook.ccbi";
constexpr int facebookTextTag = 201;
constexpr const char* goldShopFile = "ui/lobby/popup_goldshop.ccbi";
constexpr const char* jewelShopFile = "ui/lobby/popup_jewelshop.ccbi";
constexpr const char* cookieShopFile = "ui/lobby/popup_cookieshop.ccbi";
// The popup.
constexpr const char* mItemCellArea = "mItemCellArea";
constexpr const char* mLabelSoulCnt = "mLabelSoulCnt";
constexpr const char* mLabelGoldCnt = "mLabelGoldCnt";  // the gold left, while there is no lobby top bar
constexpr const char* mUILobbyTop = "mUILobbyTop";      // the lobby's top bar, when the layout has one
constexpr const char* mEatAniNode = "mEatAniNode";
constexpr const char* mSprInvite = "mSprInvite";
constexpr const char* mCookiePanel = "mCookiePanel";
constexpr const char* onBtnStart = "onBtnStart";
constexpr const char* onBtnShop = "onBtnShop";
constexpr const char* onBtnInviteFriend = "onBtnInviteFriend";
constexpr const char* onBtnGoldShop = "onBtnGoldShop";
constexpr const char* onBtnDiamondShop = "onBtnDiamondShop";
constexpr const char* onBtnCookieShop = "onBtnCookieShop";
constexpr int slotCount = 7;
constexpr float slotX = 290;
constexpr float slotTopY = 581;
constexpr float slotStep = 83;
// One item slot.
constexpr const char* mBtnSelect = "mBtnSelect";
constexpr const char* onBtnSelect = "onBtnSelect";
constexpr const char* mItemInfo = "mItemInfo";
constexpr const char* mItemIconSprite = "mItemIconSprite";
constexpr const char* mItemDescLabel = "mItemDescLabel";
constexpr const char* mGoldSprite = "mGoldSprite";
constexpr const char* mSoulSprite = "mSoulSprite";
constexpr const char* mSelectedPriceLabel = "mSelectedPriceLabel";
constexpr const char* mNoneSelectedPriceLabel = "mNoneSelectedPriceLabel";
constexpr const char* mNoneSelectedBGLayer = "mNoneSelectedBGLayer";
constexpr const char* mNoneSelectedSprite = "mNoneSelectedSprite";
constexpr const char* mSelectedBGLayer = "mSelectedBGLayer";
constexpr const char* mSelectedSprite = "mSelectedSprite";
constexpr const char* mItemCountSprite = "mItemCountSprite";
constexpr const char* countFrameFormat = "icon_more_%d.png";
// The cookie panel.
constexpr const char* mLblTxt = "mLblTxt";
constexpr const char* cookieSpriteFormat = "mSpr%d";
constexpr int cookieSprites = 5;
}  // namespace game_ready

namespace bonus_stage {
constexpr const char* file = "ui/result/popup_bonusstage.ccbi";
constexpr const char* stickFile = "ui/result/ani_bonus_stick.ccbi";  // embedded as mStickGameObject
constexpr const char* mSeedGoldLabel = "mSeedGoldLabel";
constexpr const char* mCharacterNode = "mCharacterNode";
constexpr const char* mSelectedBGSprite = "mSelectedBGSprite";
constexpr const char* mStickGameObject = "mStickGameObject";
constexpr const char* mRouletteBGSprite = "mRouletteBGSprite";          // the wheel
constexpr const char* mRouletteCenterSprite = "mRouletteCenterSprite";  // the pointer
constexpr const char* mRatioLabel = "mRatioLabel";
constexpr const char* mResultGoldLabel = "mResultGoldLabel";
constexpr const char* mPayRunNode = "mPayRunNode";
constexpr const char* mFreeRunSprite = "mFreeRunSprite";
constexpr const char* onBtnRun = "onBtnRun";
constexpr const char* stickTimeline = "bonus_attack";
constexpr const char* characterStay = "stay_noshadow";      // of the character's own layout
constexpr const char* characterAttack = "attack_noshadow";  // of the character's own layout
}  // namespace bonus_stage

namespace fever_color {
constexpr const char* file = "ui/game/ui_fever_bg_color.ccbi";
constexpr const char* timeline = "fever_color";
}  // namespace fever_color

namespace game_field {
constexpr const char* bubbleFormat = "char/zombie_%02d.ccbi";  // bubble types 1 to 3
constexpr const char* appearFormat = "char/ani_z_%02d.ccbi";   // appear animations of types 1 to 3
constexpr const char* traceDot = "char/zombie_trace.ccbi";
constexpr const char* defaultBlow = "effect/ef_DefaultBlow.ccbi";
constexpr const char* fruitBlow = "effect/ef_Fruitblow.ccbi";
constexpr const char* shotFlash = "effect/ef_Attack.ccbi";
constexpr const char* combo = "ui/game/ani_combo.ccbi";
constexpr int bubbleSpriteTag = 100;
constexpr int comboNumberTag = 801;
}  // namespace game_field

namespace result {
constexpr const char* file = "ui/result/ui_result.ccbi";
constexpr const char* mLabelResultScore = "mLabelResultScore";
constexpr const char* mLabelBonusScore = "mLabelBonusScore";
constexpr const char* mLabelTotalScore = "mLabelTotalScore";
constexpr const char* mLabelResultGold = "mLabelResultGold";
constexpr const char* mLabelResultSoul = "mLabelResultSoul";
constexpr const char* mLabelResultExp = "mLabelResultExp";
constexpr const char* mLabelTopFloor = "mLabelTopFloor";
constexpr const char* mLabelTopScore = "mLabelTopScore";
constexpr const char* mLabelResultFloor = "mLabelResultFloor";
constexpr const char* mResultCharacterSprite = "mResultCharacterSprite";
constexpr const char* mExpRatioNode = "mExpRatioNode";
constexpr const char* mGoldRatioNode = "mGoldRatioNode";
constexpr int ratioLabelTag = 1101;  // "x%.2f" inside each ratio node
constexpr const char* mFloorMotionDepth = "mFloorMotionDepth";
constexpr const char* mTutorialNode = "mTutorialNode";
constexpr const char* mLabelTutorialSoul = "mLabelTutorialSoul";
constexpr const char* mTutorialHand = "mTutorialHand";
constexpr int tutorialHandTextTag = 101;
constexpr const char* mUIMissionBar = "mUIMissionBar";  // the lobby's mission bar, when the layout has one
constexpr const char* onBtnReady = "onBtnReady";
constexpr const char* onBtnMoveLobby = "onBtnMoveLobby";
constexpr const char* onBtnMonsterList = "onBtnMonsterList";
constexpr const char* onBtnMissionDetail = "onBtnMissionDetail";
constexpr const char* floorFrameFormat = "monster_bstage_%df.png";
constexpr const char* soulEffectFile = "effect/ef_soul.ccbi";
constexpr const char* soulEffectTimeline = "Default Timeline";
constexpr const char* readyFile = "ui/gameready/ui_itemshop.ccbi";
constexpr const char* monsterListFile = "ui/monsterlist/ui_monsterlist.ccbi";
constexpr const char* todayMissionFile = "ui/lobby/popup_todaymission.ccbi";
constexpr const char* inGameEventFile = "ui/lobby/popup_event_02.ccbi";
}  // namespace result

namespace best_score {
constexpr const char* file = "ui/result/popup_topscore.ccbi";
constexpr const char* mScoreLabelBMFont = "mScoreLabelBMFont";
constexpr const char* mTopScoreTextLabel = "mTopScoreTextLabel";
constexpr const char* mLblBonusSoul = "mLblBonusSoul";
}  // namespace best_score

namespace mission_clear {
constexpr const char* file = "ui/mission/popup_missionclear.ccbi";
}

namespace jewel_shop {
constexpr const char* file = "ui/lobby/popup_jewelshop.ccbi";
constexpr const char* itemFile = "ui/lobby/popup_jewelshop_item.ccbi";  // embedded as mItem1 ... mItem6
constexpr const char* itemFormat = "mItem%d";
constexpr const char* buttonFormat = "onBtnItem%d";
constexpr const char* buttonMemberFormat = "mBtnItem%d";
constexpr int itemCount = 6;
constexpr const char* mSprSprite = "mSprSprite";
constexpr const char* mLblCnt = "mLblCnt";
constexpr const char* mLblNeedCash = "mLblNeedCash";
constexpr const char* spriteFrameFormat = "jewelshop_jewel_%d.png";
}  // namespace jewel_shop

namespace gold_shop {
constexpr const char* file = "ui/lobby/popup_goldshop.ccbi";
constexpr const char* itemFile = "ui/lobby/popup_goldshop_item.ccbi";  // embedded as mItem1 ... mItem4
constexpr const char* itemFormat = "mItem%d";
constexpr const char* buttonFormat = "onBtnItem%d";
constexpr int itemCount = 4;
constexpr const char* mSprSprite = "mSprSprite";
constexpr const char* mLblCnt = "mLblCnt";
constexpr const char* mLblNeedDiamond = "mLblNeedDiamond";
constexpr const char* spriteFrameFormat = "goldshop_gold_%d.png";
constexpr const char* buyTimeline = "buy";  // of the item layout
}  // namespace gold_shop

namespace cookie_shop {
constexpr const char* file = "ui/lobby/popup_cookieshop.ccbi";
constexpr const char* mLblPrice = "mLblPrice";
constexpr const char* mLblTxt = "mLblTxt";
constexpr const char* mLblCnt = "mLblCnt";  // the cookies of the pack, when the layout shows them
constexpr const char* mSprBuy = "mSprBuy";
constexpr const char* onBtnBuy = "onBtnBuy";
}  // namespace cookie_shop

namespace friendship {
constexpr const char* file = "ui/game/popup_friendship.ccbi";
constexpr const char* mSprPhoto = "mSprPhoto";
constexpr const char* mCreatureImageSprite = "mCreatureImageSprite";
constexpr const char* mCreatureGradeSprite = "mCreatureGradeSprite";
constexpr const char* mLblLev = "mLblLev";
constexpr const char* mLblName = "mLblName";
constexpr const char* mLblTxt = "mLblTxt";
constexpr const char* onBtnReturnFriendIndex = "onBtnReturnFriendIndex";
}  // namespace friendship

}  // namespace layout_contract
