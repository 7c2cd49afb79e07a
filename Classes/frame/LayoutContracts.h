// What the code asks of each layout file: member names, child tags, selectors and timelines. The code
// takes its names from here and a test checks every layout against the table, so a missing member shows
// in CI rather than on screen.
#pragma once

#include <string>
#include <vector>

namespace layout_contract {

// One row of the table that all() returns. Rows are initialized by position, and members,
// selectors and timelines have the same type, so swapping two of those lists still compiles and
// makes the table demand the wrong things. An empty list in the middle needs its braces to keep
// the later ones in place.
struct LayoutContract {
    // Path in the form the layout reader takes: GameScene::init() passes game::file straight to
    // Utils::readNodeFromLayout().
    std::string file;
    std::string rootClass;  // "" when any class will do
    // Names the layout gives to its nodes. A GameObject receives them in onAssignMember() and
    // stores the nodes in members_, from where getMemberNode() fetches them by name, so the
    // spelling here and in the layout must agree.
    std::vector<std::string> members;
    // Numbers of nodes that are found by tag instead of by name. A tag has meaning only below the
    // parent being searched, which is why 101 can appear in several of the layouts described here.
    std::vector<int> tags;
    // Callback names that arrive in onResolveSelector(). A GameObject asks its menu resolver first
    // and its control resolver second, so a name listed here needs an answer from one of the two.
    std::vector<std::string> selectors;
    // Sequence names for changeAnimation(), which hands them to the layout's timeline manager.
    std::vector<std::string> timelines;
};

/// Every layout the frame and the screens built on it read, with what they look up.
const std::vector<LayoutContract>& all();

namespace message_box {
// Names that message boxes have in common, so no file is tied to them here. These constants are
// pointers, and source files that include the header have their own copies, so compare them by
// text and not by address.
constexpr const char* onBtnOk = "onBtnOk";
constexpr const char* onBtnClose = "onBtnClose";
// This selector and mSprTopClose are absent from the common_msgbox row, so that layout is not
// asked for a top close button.
constexpr const char* onBtnTopClose = "onBtnTopClose";
constexpr const char* mSprOk = "mSprOk";
constexpr const char* mSprClose = "mSprClose";
constexpr const char* mSprTopClose = "mSprTopClose";
}  // namespace message_box

namespace common_msgbox {
// The table asks this layout for five members: the three below and the two sprites from
// message_box. Nodes and callbacks are separate names: mBtnOk is the button itself, onBtnOk the
// selector it triggers.
constexpr const char* file = "ui/common/popup_common_msgbox.ccbi";
constexpr const char* mLblTxt = "mLblTxt";
constexpr const char* mBtnOk = "mBtnOk";
constexpr const char* mBtnClose = "mBtnClose";
}  // namespace common_msgbox

namespace wait {
// The row names a root class and nothing else, since GameWait looks up no member and answers no
// selector. The artwork can change freely as long as the root stays a GameWait.
constexpr const char* file = "ui/common/game_wait.ccbi";
}

namespace title {
// The nine members and two selectors below all stand in this layout's row. Taking a node out of
// the layout therefore means taking it out of the row as well, along with the code that looks it
// up.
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
constexpr const char* mBtnClose = "mBtnClose";  // Continue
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
constexpr const char* mLblSeasonUnitDay = "mLblSeasonUnitDay";
constexpr const char* mLblSeasonUnitHour = "mLblSeasonUnitHour";
constexpr const char* mLblSeasonUnitMin = "mLblSeasonUnitMin";
constexpr const char* onBtnReady = "onBtnReady";
constexpr const char* onBtnSetting = "onBtnSetting";
constexpr const char* mMsgBoxRoot = "mMsgBoxRoot";
constexpr const char* mSprMsgBox = "mSprMsgBox";
constexpr const char* mSprInvite = "mSprInvite";
constexpr const char* mSprFacebookLogin = "mSprFacebookLogin";
constexpr const char* mFBLoginRewardLabel = "mFBLoginRewardLabel";
constexpr const char* mRewardCntLabel = "mRewardCntLabel";
constexpr const char* mLblSoul = "mLblSoul";
constexpr const char* onBtnShop = "onBtnShop";
constexpr const char* onBtnInviteFriend = "onBtnInviteFriend";
constexpr const char* onBtnMissionDetail = "onBtnMissionDetail";
constexpr const char* onBtnMsgBox = "onBtnMsgBox";
constexpr const char* onBtnCookieShop = "onBtnCookieShop";
constexpr const char* onBtnGoldShop = "onBtnGoldShop";
constexpr const char* onBtnDiamondShop = "onBtnDiamondShop";
constexpr const char* onBtnSoulDetail = "onBtnSoulDetail";
constexpr const char* onBtnFacebookLogin = "onBtnFacebookLogin";
constexpr const char* bgmFile = "sound/bgm/lobby_bgm.mp3";
constexpr int emptyBoardTag = 301;  // child of "mTableViewRoot": the note shown while nobody is ranked
}  // namespace lobby

namespace lobby_top {
// The lobby holds this bar as mTop, and the item shop holds it as mUILobbyTop when its layout has
// one. Renaming a member here therefore affects both places.
constexpr const char* file = "ui/lobby/ui_lobby_top.ccbi";
constexpr const char* mLblDiamond = "mLblDiamond";
constexpr const char* mLblGold = "mLblGold";
constexpr const char* mLblSoul = "mLblSoul";
constexpr const char* mLblLev = "mLblLev";  // bitmap font
constexpr const char* mLblLevPercent = "mLblLevPercent";
constexpr const char* mSprProgress = "mSprProgress";
}  // namespace lobby_top

namespace mission_bar {
// Both the lobby and the result screen refer to this bar as mUIMissionBar, so a change to its
// members has to suit both.
constexpr const char* file = "ui/lobby/ui_mission_bar.ccbi";
constexpr const char* mMissionLabel = "mMissionLabel";
constexpr const char* mMissionProgressSprite = "mMissionProgressSprite";
}  // namespace mission_bar

namespace tutorial {
constexpr const char* file = "ui/tutorial/ui_tutorial.ccbi";
constexpr const char* onBtnSkip = "onBtnSkip";
constexpr const char* onBtnNext = "onBtnNext";
constexpr const char* mLblNext = "mLblNext";
constexpr const char* mPageDot1 = "mPageDot1";
constexpr const char* mPageDot2 = "mPageDot2";
constexpr const char* mPageDot3 = "mPageDot3";
// The same text serves as game_ready::eatTimeline and result::soulEffectTimeline. They name
// sequences in three different layouts, so renaming one sequence leaves the other two constants as
// they are.
constexpr const char* pagesTimeline = "Default Timeline";
}  // namespace tutorial

namespace loading {
// The row asks for exactly the four members below and leaves tags, selectors and timelines empty.
// A button added to this layout would need a selector here and in the row.
constexpr const char* file = "ui/gameready/ui_gameloading_z.ccbi";
constexpr const char* mTipDescLabel = "mTipDescLabel";
constexpr const char* mTipTypeSprite = "mTipTypeSprite";
constexpr const char* mTipCreatureSprite = "mTipCreatureSprite";
constexpr const char* mTipNode = "mTipNode";
}  // namespace loading

namespace game_top {
// The row for this layout spells its twelve members out as literals instead of using these
// constants. Renaming a member therefore takes an edit here and a second one in all(), or the
// check goes on asking for the old name.
constexpr const char* file = "ui/game/ui_main_top_z.ccbi";
constexpr const char* bgArea = "bgArea";
constexpr const char* monsterArea = "monsterArea";
constexpr const char* creatureballeffectArea = "creatureballeffectArea";
constexpr const char* doorArea = "doorArea";
constexpr const char* floorsignArea = "floorsignArea";
constexpr const char* nowTopBg = "nowTopBg";
// Not the same member as floorsignArea above. Both are in the row, so the layout must have the two
// nodes under their separate names.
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
// The lamp's number replaces %d, so 7 gives "mLight7". mLightCross begins the same way but has no
// number and cannot be reached through the format. Raising lampCount asks for nodes the layout
// must gain first.
constexpr const char* lampFormat = "mLight%d";
constexpr const char* mLightCross = "mLightCross";
constexpr int lampCount = 20;  // lamps the layout holds
}  // namespace fever_bar

namespace creature_ball {
constexpr const char* file = "ui/game/ui_creature_ball.ccbi";  // embedded as "mCreatureBallFillObject"
constexpr const char* mBallCarrier = "mBallCarrier";
// The four tags must stay distinct and equal to the numbers stored in the layout. The compiler
// cannot see a mismatch; it would show as a lookup that finds no node or the wrong one.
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
// The hurry-up pulse over the top bar: the warning reaches the counters while the bubbles keep their colours.
constexpr const char* mHurryTopTint = "mHurryTopTint";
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
// Node and callback names do not follow one pattern here: mBtnCreatureBall goes with
// onBtnCreatureBallFire, and button_pause with gamePause. Look up both instead of deriving one
// from the other.
constexpr const char* mBtnCreatureBall = "mBtnCreatureBall";  // tappable by the automation
constexpr const char* button_pause = "button_pause";
constexpr const char* onBtnCreatureBallFire = "onBtnCreatureBallFire";
constexpr const char* gamePause = "gamePause";
}  // namespace game

// The message boxes the game opens over its field.
namespace game_popups {
constexpr const char* pauseFile = "ui/game/popup_continue.ccbi";
constexpr const char* magicTimeFile = "ui/game/popup_magicseconds.ccbi";
constexpr int magicTimePriceTag = 1201;  // the jewels the extra seconds cost
constexpr int magicTimeBestTag = 1202;   // the best score to beat
constexpr int magicTimeScoreTag = 1203;  // this game's score so far
constexpr int magicTimeTitleTag = 1204;
constexpr int magicTimeTextTag = 1205;
constexpr const char* levelUpFile = "ui/game/popup_levelup.ccbi";
constexpr int levelUpLevelTag = 1001;  // the new level
}  // namespace game_popups

namespace monster_list {
// result::monsterListFile repeats this path. Nothing ties the two strings together at compile
// time, so moving the layout means changing both.
constexpr const char* file = "ui/monsterlist/ui_monsterlist.ccbi";
constexpr const char* itemFile = "ui/monsterlist/ui_monsterlist_item_main.ccbi";
constexpr const char* mTableViewDepth = "mTableViewDepth";  // holds the list, at its origin
constexpr const char* mTopInfo = "mTopInfo";                // the detail panel of the tapped monster
constexpr const char* onBtnMonsterItem = "onBtnMonsterItem";
// Direct children of each item's root.
constexpr int itemButtonTag = 700;
// The item tags are 700 to 702, 710 and 711, while the detail panel uses 703 to 706, 708 and 709.
// The sets do not overlap, so a number tells which layout it belongs to; keep that when adding
// one.
constexpr int itemNameTag = 701;
constexpr int itemPictureTag = 702;
constexpr int itemAttributeTag = 710;
constexpr int itemGradeTag = 711;
// Direct children of mTopInfo.
constexpr int topNicknameTag = 703;
// Searched for directly below mTopInfo. Wrapping a label in another node inside the layout would
// hide it from such a search even though its tag is unchanged.
constexpr int topNameTag = 704;
constexpr int topDescTag = 705;
constexpr int topGradeTag = 706;
constexpr int topPictureTag = 708;
constexpr int topAttributeTag = 709;
}  // namespace monster_list

namespace today_mission {
// Repeated as result::todayMissionFile, which has to follow when the layout moves.
constexpr const char* file = "ui/lobby/popup_todaymission.ccbi";
constexpr const char* mMissionDescLabel = "mMissionDescLabel";
// The key of a text, not the name of a node or a selector, so it has no counterpart in the layout
// file.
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
constexpr const char* mLabelSoulCnt = "mLabelSoulCnt";  // the souls left, while there is no lobby top bar
constexpr const char* mLabelGoldCnt = "mLabelGoldCnt";  // the gold left, while there is no lobby top bar
// Because the bar is optional, its lookup can come back empty, and the gold count then belongs in
// mLabelGoldCnt. Code that uses either node has to allow for the layout without a bar.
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
// Top of the column of slots. Going down by slotStep, the second slot lies at 581 - 83 = 498 and
// the seventh at 581 - 6 * 83 = 83. An eighth would land at 0, so a larger slotCount needs a
// smaller step or a higher start.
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
// The price label, the background layer and the sprite exist twice, under mSelected and
// mNoneSelected names. When one version is restyled or renamed, its twin needs the same look.
constexpr const char* mSelectedPriceLabel = "mSelectedPriceLabel";
constexpr const char* mNoneSelectedPriceLabel = "mNoneSelectedPriceLabel";
constexpr const char* mNoneSelectedBGLayer = "mNoneSelectedBGLayer";
constexpr const char* mNoneSelectedSprite = "mNoneSelectedSprite";
constexpr const char* mSelectedBGLayer = "mSelectedBGLayer";
constexpr const char* mSelectedSprite = "mSelectedSprite";
constexpr const char* mItemCountSprite = "mItemCountSprite";
// The count replaces %d, so 3 gives "icon_more_3.png". A new count needs a frame of that name in
// the sprite sheets before it can be shown.
constexpr const char* countFrameFormat = "icon_more_%d.png";
// The cookie panel.
constexpr const char* mLblTxt = "mLblTxt";
// The number of the sprite replaces %d, so 4 gives "mSpr4". cookieSprites says how many there are;
// a number outside that range names a node the panel is not expected to have.
constexpr const char* cookieSpriteFormat = "mSpr%d";
constexpr int cookieSprites = 5;
}  // namespace game_ready

namespace bonus_stage {
constexpr const char* file = "ui/result/popup_bonusstage.ccbi";
// The stick has its own layout and sits in the popup as mStickGameObject, so its nodes and
// timelines are reached through that member and not through the popup's root.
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
// A sequence runs on the timeline manager of the layout that defines it. This one and
// characterAttack must therefore be started on the character, and every character layout used here
// needs both sequences.
constexpr const char* characterStay = "stay_noshadow";      // of the character's own layout
constexpr const char* characterAttack = "attack_noshadow";  // of the character's own layout
}  // namespace bonus_stage

namespace fever_color {
// Comes embedded in the play field as game::mFeverBGColorLayer. The timeline below belongs to this
// layout, so it has to be started on the embedded node, not on the field's root.
constexpr const char* file = "ui/game/ui_fever_bg_color.ccbi";
constexpr const char* timeline = "fever_color";
}  // namespace fever_color

namespace game_field {
// %02d pads to two digits: type 1 gives "char/zombie_01.ccbi" and type 3 gives
// "char/zombie_03.ccbi". An index that counts from zero needs one added, or it asks for
// "char/zombie_00.ccbi".
constexpr const char* bubbleFormat = "char/zombie_%02d.ccbi";  // bubble types 1 to 3
// Takes the same type number as bubbleFormat. Type 2 pairs "char/ani_z_02.ccbi" with
// "char/zombie_02.ccbi", so a new type needs a file for each of the two formats.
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
constexpr const char* mLabelResultFloorUnit = "mLabelResultFloorUnit";  // "F" or "층" beside the figure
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
constexpr const char* mBtnSaveReplay = "mBtnSaveReplay";
constexpr const char* onBtnSaveReplay = "onBtnSaveReplay";
constexpr int saveReplayTextTag = 102;  // the save button's caption
constexpr const char* onBtnReplays = "onBtnReplays";
// The f after %d is part of the file name and not of the conversion: 3 gives
// "monster_bstage_3f.png". Changing it to %f would alter both the argument type and the name.
constexpr const char* floorFrameFormat = "monster_bstage_%df.png";
constexpr const char* soulEffectFile = "effect/ef_soul.ccbi";
constexpr const char* soulEffectTimeline = "Default Timeline";
// This path and the three after it repeat game_ready::file, monster_list::file,
// today_mission::file and in_game_event::rewardFile. When one of those layouts moves, the copy
// here has to move too.
constexpr const char* readyFile = "ui/gameready/ui_itemshop.ccbi";
constexpr const char* monsterListFile = "ui/monsterlist/ui_monsterlist.ccbi";
constexpr const char* todayMissionFile = "ui/lobby/popup_todaymission.ccbi";
constexpr const char* inGameEventFile = "ui/lobby/popup_event_02.ccbi";
}  // namespace result

// The replays on this device, and the viewer's panel over a replay's game.
namespace replay_list {
constexpr const char* file = "ui/lobby/popup_replays.ccbi";
constexpr const char* mLblEmpty = "mLblEmpty";
constexpr const char* mLblPage = "mLblPage";
constexpr const char* onBtnPrev = "onBtnPrev";
constexpr const char* onBtnNext = "onBtnNext";
inline std::string rowButton(int i) {
    return "mBtnRow" + std::to_string(i + 1);
}
inline std::string rowLabel(int i) {
    return "mLblRow" + std::to_string(i + 1);
}
inline std::string rowSelector(int i) {
    return "onBtnRow" + std::to_string(i + 1);
}
}  // namespace replay_list

namespace replay_viewer {
constexpr const char* file = "ui/game/ui_replay_viewer.ccbi";
constexpr const char* mLblTime = "mLblTime";
constexpr const char* mLblSpeed = "mLblSpeed";
constexpr const char* mLblPause = "mLblPause";
constexpr const char* mLblState = "mLblState";
constexpr const char* mSeekBar = "mSeekBar";
constexpr const char* mSeekFill = "mSeekFill";
constexpr const char* onBtnPause = "onBtnPause";
constexpr const char* onBtnSpeed = "onBtnSpeed";
}  // namespace replay_viewer

namespace best_score {
constexpr const char* file = "ui/result/popup_topscore.ccbi";
constexpr const char* mScoreLabelBMFont = "mScoreLabelBMFont";
constexpr const char* mTopScoreTextLabel = "mTopScoreTextLabel";
constexpr const char* mLblBonusSoul = "mLblBonusSoul";
}  // namespace best_score

namespace mission_clear {
// The popup needs its path alone; no node or selector of it is named here.
constexpr const char* file = "ui/mission/popup_missionclear.ccbi";
}

namespace jewel_shop {
constexpr const char* file = "ui/lobby/popup_jewelshop.ccbi";
constexpr const char* itemFile = "ui/lobby/popup_jewelshop_item.ccbi";  // embedded as mItem1 ... mItem6
// Numbers start at 1 and end at itemCount, so the first item is "mItem1" and the last "mItem6".
// The same number fills the two button formats: item 2 has the node "mBtnItem2" and the selector
// "onBtnItem2".
constexpr const char* itemFormat = "mItem%d";
constexpr const char* buttonFormat = "onBtnItem%d";
constexpr const char* buttonMemberFormat = "mBtnItem%d";
constexpr int itemCount = 6;
constexpr const char* mSprSprite = "mSprSprite";
constexpr const char* mLblCnt = "mLblCnt";
constexpr const char* mLblNeedCash = "mLblNeedCash";
// With 2 this gives "jewelshop_jewel_2.png". The gold shop follows the same scheme with its own
// prefix, so frames of the two shops do not collide.
constexpr const char* spriteFrameFormat = "jewelshop_jewel_%d.png";
}  // namespace jewel_shop

namespace gold_shop {
constexpr const char* file = "ui/lobby/popup_goldshop.ccbi";
constexpr const char* itemFile = "ui/lobby/popup_goldshop_item.ccbi";  // embedded as mItem1 ... mItem4
constexpr const char* itemFormat = "mItem%d";
// The text equals jewel_shop::buttonFormat, so "onBtnItem1" exists in both shops. The name alone
// does not say which shop was tapped; that depends on the object that resolves it.
constexpr const char* buttonFormat = "onBtnItem%d";
// The items are embedded in the layout, not created to match this number. Raising it to 5 calls
// for an embedded "mItem5" and a button that triggers "onBtnItem5".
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
// Since some layouts may lack this label, a lookup that finds nothing is a normal result here and
// the code using it must accept it.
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

namespace upgrade_shop {
// Several layouts share this namespace, and the names below are grouped by the one they belong to.
// Similar names can sit in different groups: mLblName is on a character card, mCharacterNameLabel
// in the detail popup, so check the group before using one.
constexpr const char* file = "ui/upgradeshop/ui_upgradeshop.ccbi";
constexpr const char* itemFile = "ui/upgradeshop/ui_upgradeshop_item.ccbi";
constexpr const char* infoFile = "ui/upgradeshop/popup_p_info.ccbi";
constexpr const char* plantDescFile = "ui/upgradeshop/popup_upgrade_01.ccbi";
constexpr const char* upgradeResultFile = "ui/upgradeshop/popup_upgrade_02.ccbi";
constexpr const char* fruitMovingFile = "ui/upgradeshop/ani_fruit_moving.ccbi";
constexpr const char* tutorialFile = "ui/upgradeshop/ui_upgrade_tutorial.ccbi";
constexpr const char* tutorial2File = "ui/upgradeshop/ui_upgradeshop_tutorial2.ccbi";
// %02d pads to two digits, so 7 gives "fruit/07.ccbi" and 12 gives "fruit/12.ccbi". The width is a
// minimum: 100 would give "fruit/100.ccbi" and not be cut.
constexpr const char* fruitFileFormat = "fruit/%02d.ccbi";
constexpr const char* handFile = "ui/common/ani_hand.ccbi";
constexpr const char* handTimeline = "hand_click";
constexpr const char* fruitMovingTimeline = "shine";

// The shop.
constexpr const char* mUpgradePriceBMFont = "mUpgradePriceBMFont";
constexpr const char* mLabelUpgradeDamage = "mLabelUpgradeDamage";
constexpr const char* mLabelNowDamage = "mLabelNowDamage";
constexpr const char* mLabelPlantsCnt = "mLabelPlantsCnt";
constexpr const char* mPlantCntProgressSprite = "mPlantCntProgressSprite";
constexpr const char* mFruitScrollView = "mFruitScrollView";
constexpr const char* mUpgradeMaxSprite = "mUpgradeMaxSprite";
constexpr const char* mNodeUpgrade = "mNodeUpgrade";
constexpr const char* mCharTableViewArea = "mCharTableViewArea";
constexpr const char* mLabelGold = "mLabelGold";
constexpr const char* mLabelJewel = "mLabelJewel";
constexpr const char* mLblTitle = "mLblTitle";
constexpr const char* mLblPlantTitle = "mLblPlantTitle";
constexpr const char* mLblNow = "mLblNow";
constexpr const char* mLblNext = "mLblNext";
constexpr const char* mSprNextArrow = "mSprNextArrow";
constexpr const char* mLblUpgrade = "mLblUpgrade";
constexpr const char* mLblCharTitle = "mLblCharTitle";
constexpr const char* mLblCreatureShop = "mLblCreatureShop";
constexpr const char* onBtnPlantsUpgrade = "onBtnPlantsUpgrade";
constexpr const char* onBtnPlantsDesc = "onBtnPlantsDesc";
constexpr const char* onBtnCreatureShop = "onBtnCreatureShop";
constexpr const char* onBtnGoldShop = "onBtnGoldShop";
constexpr const char* onBtnDiamondShop = "onBtnDiamondShop";

// The fruit text popup and the tutorial layouts.
constexpr int plantDesc1Tag = 601;
// By number the title comes first: 600 is the title, 601 and 602 are the two texts and 603 is the
// OK text. The declarations follow another order, so take care when adding a tag.
constexpr int plantDesc2Tag = 602;
constexpr int plantDescTitleTag = 600;
constexpr int plantDescOkTag = 603;
constexpr int tutorialTextTag = 101;
constexpr const char* mHand = "mHand";
constexpr float tutorial2TextX = 150;

// The upgrade result popup.
constexpr const char* mDescLabel = "mDescLabel";
constexpr const char* mPlantNode = "mPlantNode";
constexpr const char* mLblResultTitle = "mLblResultTitle";
constexpr const char* mLblOk = "mLblOk";

// A character card.
constexpr const char* mDefaultInfoNode = "mDefaultInfoNode";
constexpr const char* mMyCharacterNode = "mMyCharacterNode";
constexpr const char* mProductCharacterNode = "mProductCharacterNode";
constexpr const char* mLabelPower = "mLabelPower";
constexpr const char* mCharacterSprite = "mCharacterSprite";
constexpr const char* mSprHelp = "mSprHelp";
constexpr const char* mSelectedMarker = "mSelectedMarker";
constexpr const char* mChallengeLabel = "mChallengeLabel";
constexpr const char* mChallengeLockSprite = "mChallengeLockSprite";
constexpr const char* mPriceLabel = "mPriceLabel";
constexpr const char* mPriceTypeSprite = "mPriceTypeSprite";
constexpr const char* mLblName = "mLblName";
constexpr const char* mLblUse = "mLblUse";
constexpr const char* mEmptyMark = "mEmptyMark";
constexpr const char* onBtnCharacterSelect = "onBtnCharacterSelect";
constexpr const char* onBtnCharacterHelp = "onBtnCharacterHelp";

// The character detail popup.
constexpr const char* mCharacterNameLabel = "mCharacterNameLabel";
constexpr const char* mCharacterNickNameLabel = "mCharacterNickNameLabel";
constexpr const char* mCharacterDescLabel = "mCharacterDescLabel";
constexpr const char* mCharacterPowerLabel = "mCharacterPowerLabel";
constexpr const char* mCharacterAbilityLabel = "mCharacterAbilityLabel";
constexpr const char* mBuyBtnNode = "mBuyBtnNode";
constexpr const char* mChallengeHelpLabel = "mChallengeHelpLabel";
constexpr const char* mChallengePriceTypeSprite = "mChallengePriceTypeSprite";
constexpr const char* mChallengePriceLabel = "mChallengePriceLabel";
constexpr const char* mLblPowerTitle = "mLblPowerTitle";
constexpr const char* mLblAbilityTitle = "mLblAbilityTitle";
constexpr const char* mLblBuy = "mLblBuy";
constexpr const char* mLblChallengeBuy = "mLblChallengeBuy";
constexpr const char* mLblOwned = "mLblOwned";
constexpr const char* onBtnBuy = "onBtnBuy";
}  // namespace upgrade_shop
namespace creature_shop {
constexpr const char* file = "ui/creature_shop/ui_creatureshop.ccbi";
constexpr const char* cardFile = "ui/creature_shop/ui_creatureshop_card.ccbi";
constexpr const char* panelFile = "ui/creature_shop/ui_creatureshop_panel.ccbi";  // embedded as "mCreaturePanel"
constexpr const char* tutorialFile = "ui/creature_shop/ui_creatureshop_tutorial.ccbi";
constexpr const char* tutorial2File = "ui/creature_shop/ui_creatureshop_tutorial2.ccbi";
constexpr const char* ballRedFile = "ui/creature_shop/ui_creatureshop_ball_sa.ccbi";
constexpr const char* ballYellowFile = "ui/creature_shop/ui_creatureshop_ball_ac.ccbi";
constexpr const char* ballGreenFile = "ui/creature_shop/ui_creatureshop_ball_ab.ccbi";
constexpr const char* cardCFile = "ui/creature_shop/pu_card_c.ccbi";
constexpr const char* cardBFile = "ui/creature_shop/pu_card_b.ccbi";
constexpr const char* cardAFile = "ui/creature_shop/pu_card_a.ccbi";
constexpr const char* cardSFile = "ui/creature_shop/pu_card_s.ccbi";
// The shop.
constexpr const char* mTableViewRoot = "mTableViewRoot";
constexpr const char* mCreaturePanel = "mCreaturePanel";
constexpr const char* mRootOtherUserCreature = "mRootOtherUserCreature";
constexpr const char* mLblInfo = "mLblInfo";
constexpr const char* mLblTitle = "mLblTitle";
constexpr const char* mLblEquip = "mLblEquip";
constexpr const char* mLblList = "mLblList";
constexpr const char* mLblUpgradeShop = "mLblUpgradeShop";
constexpr const char* mLblMyJewel = "mLblMyJewel";
constexpr const char* mLblMyGold = "mLblMyGold";
constexpr const char* mLblMySoul = "mLblMySoul";
constexpr const char* onBtnUpgradeShop = "onBtnUpgradeShop";
constexpr const char* onBtnEquip = "onBtnEquip";
constexpr const char* onBtnList = "onBtnList";
constexpr const char* onBtnGoldShop = "onBtnGoldShop";
constexpr const char* onBtnDiamondShop = "onBtnDiamondShop";
// A box.
constexpr const char* mSprCurrency = "mSprCurrency";
constexpr const char* mLblPrice = "mLblPrice";
constexpr const char* mSprLevFirst = "mSprLevFirst";
constexpr const char* mSprLevLast = "mSprLevLast";
constexpr const char* mSprBtn = "mSprBtn";
constexpr const char* onBtnSelect = "onBtnSelect";
// The strip and its cards.
constexpr const char* mBaseNode = "mBaseNode";
constexpr const char* mSelectFrame = "mSelectFrame";  // shown from a draw's spin until the strip drifts again
constexpr const char* mSprEffect = "mSprEffect";
constexpr const char* mSprChar = "mSprChar";
constexpr const char* mSprGrade = "mSprGrade";
// The result card.
constexpr const char* mSprMonster = "mSprMonster";
constexpr const char* mLevelBMFont = "mLevelBMFont";
constexpr const char* mPowerLabel = "mPowerLabel";
// Spelt without the "Sprite" that upgrade_shop::mPriceTypeSprite has. The two name nodes of
// different layouts, so code moved between the shops must switch to the right constant.
constexpr const char* mPriceType = "mPriceType";
constexpr const char* mPriceLabel = "mPriceLabel";
constexpr const char* mLblName = "mLblName";
constexpr const char* mLblRedraw = "mLblRedraw";
constexpr const char* mLblOk = "mLblOk";
// The tutorial pages: a pointing text and a description.
constexpr int tutorialPointTag = 101;
// The pages hold both texts, told apart by tag: 101 points at something and 103 describes it.
// creature_install uses 101 for its pointing text as well, but 104 for the tile.
constexpr int tutorialDescTag = 103;
constexpr float tutorialPointX = 150;
}  // namespace creature_shop

namespace practice {
constexpr const char* file = "ui/lobby/popup_practice.ccbi";
constexpr const char* mLblTitle = "mLblTitle";
constexpr const char* mLblInfo = "mLblInfo";
constexpr const char* mBtnTimed = "mBtnTimed";
constexpr const char* mBtnUntimed = "mBtnUntimed";
constexpr const char* onBtnTimed = "onBtnTimed";
constexpr const char* onBtnUntimed = "onBtnUntimed";
}  // namespace practice

namespace one_button_aim {
constexpr const char* file = "ui/lobby/popup_one_button_aim.ccbi";
constexpr const char* mLblTitle = "mLblTitle";
constexpr const char* mLblToggle = "mLblToggle";
constexpr const char* mLblSpeed = "mLblSpeed";
constexpr const char* mBtnToggle = "mBtnToggle";
constexpr const char* onBtnToggle = "onBtnToggle";
constexpr const char* onBtnSlower = "onBtnSlower";
constexpr const char* onBtnFaster = "onBtnFaster";
}  // namespace one_button_aim

namespace creature_odds {
constexpr const char* file = "ui/creature_shop/popup_creature_odds.ccbi";
constexpr const char* mLblTitle = "mLblTitle";
constexpr const char* mLblInfo = "mLblInfo";
constexpr const char* mOddsRoot = "mOddsRoot";
}  // namespace creature_odds

namespace creature_install {
constexpr const char* file = "ui/creature_shop/ui_creature_install.ccbi";
constexpr const char* slotFile = "ui/creature_shop/ui_creature_install_slot.ccbi";
// A column carries three tiles, mItem1 to mItem3, so the list needs the tile count divided by
// three and rounded up: seven tiles take three columns, with two places of the last left over.
constexpr const char* rowFile = "ui/creature_shop/ui_creature_install_item_row.ccbi";
constexpr const char* itemFile = "ui/creature_shop/ui_creature_install_item.ccbi";
constexpr const char* equipFile = "ui/creature_shop/ui_creature_install_popup.ccbi";
constexpr const char* tutorialFile = "ui/creature_shop/ui_creature_install_tutorial.ccbi";
constexpr const char* tutorial2File = "ui/creature_shop/ui_creature_install_tutorial2.ccbi";
constexpr const char* tutorial3File = "ui/creature_shop/ui_creature_install_tutorial3.ccbi";
// The popup.
constexpr const char* mSlot1 = "mSlot1";
// Slots count from 1, and the digit runs through the detail popup too: slot 2 is mSlot2 here and
// mLblSlot2, mSprEquip2, mBtnEquip2 and onBtnEquip2 there. An index that starts at zero has to be
// raised by one.
constexpr const char* mSlot2 = "mSlot2";
constexpr const char* mSlot3 = "mSlot3";
constexpr const char* mTableViewRoot = "mTableViewRoot";
constexpr const char* mLblTitle = "mLblTitle";
constexpr const char* mLblInfo = "mLblInfo";
// A slot.
constexpr const char* mBtnUnequip = "mBtnUnequip";
constexpr const char* mSprUnequip = "mSprUnequip";
constexpr const char* mSprItemNum = "mSprItemNum";
constexpr const char* mLblName = "mLblName";
constexpr const char* mCreatureRoot = "mCreatureRoot";
constexpr const char* mSprGrade = "mSprGrade";
constexpr const char* mSprEffect = "mSprEffect";
constexpr const char* mSprCharRoot = "mSprCharRoot";
constexpr const char* mLblPower = "mLblPower";
constexpr const char* onBtnUnequip = "onBtnUnequip";
// A column and its tiles.
constexpr const char* mItem1 = "mItem1";
constexpr const char* mItem2 = "mItem2";
constexpr const char* mItem3 = "mItem3";
// The tile's number is part of the selector, so the name tells which of the three tiles was tapped
// but not which column. The column has to come from the object that answers the selector.
constexpr const char* onBtnItem1 = "onBtnItem1";
constexpr const char* onBtnItem2 = "onBtnItem2";
constexpr const char* onBtnItem3 = "onBtnItem3";
constexpr const char* mEmptyRoot = "mEmptyRoot";
constexpr const char* mCharRoot = "mCharRoot";
constexpr const char* mSprChar = "mSprChar";
constexpr const char* mLblLev = "mLblLev";
// The detail popup.
constexpr const char* mLblSubEffect = "mLblSubEffect";
constexpr const char* mLblCreatureName = "mLblCreatureName";
constexpr const char* mLblPowerTitle = "mLblPowerTitle";
constexpr const char* mLblSlot1 = "mLblSlot1";
constexpr const char* mLblSlot2 = "mLblSlot2";
constexpr const char* mLblSlot3 = "mLblSlot3";
constexpr const char* mSprEquip1 = "mSprEquip1";
constexpr const char* mSprEquip2 = "mSprEquip2";
constexpr const char* mSprEquip3 = "mSprEquip3";
constexpr const char* mBtnEquip1 = "mBtnEquip1";
constexpr const char* mBtnEquip2 = "mBtnEquip2";
constexpr const char* mBtnEquip3 = "mBtnEquip3";
constexpr const char* onBtnEquip1 = "onBtnEquip1";
constexpr const char* onBtnEquip2 = "onBtnEquip2";
constexpr const char* onBtnEquip3 = "onBtnEquip3";
// The tutorial pages: the pointing text and, on the first, the place of the tile to tap.
constexpr int tutorialPointTag = 101;
constexpr int tutorialTileTag = 104;
}  // namespace creature_install
namespace in_game_event {
// Three popups draw on the one list of names below, and not every name has to exist in each of
// them. Check the layout in question before relying on a member, or allow for an empty lookup.
constexpr const char* freeFile = "ui/lobby/popup_event.ccbi";
constexpr const char* discountFile = "ui/lobby/popup_discount.ccbi";
constexpr const char* rewardFile = "ui/lobby/popup_event_02.ccbi";
constexpr const char* mGoodsSprite = "mGoodsSprite";
constexpr const char* mGoodsCountBMFont = "mGoodsCountBMFont";  // bitmap font
constexpr const char* mBlockMessageLabel = "mBlockMessageLabel";
constexpr const char* mOriginalPriceLabel = "mOriginalPriceLabel";
constexpr const char* mDiscountPriceLabel = "mDiscountPriceLabel";
constexpr const char* mGoodsLabel = "mGoodsLabel";
constexpr const char* mSaleRatioBMFont = "mSaleRatioBMFont";  // bitmap font
constexpr const char* mDescLabel = "mDescLabel";
constexpr const char* mDayLabel = "mDayLabel";
constexpr const char* onBtnBuy = "onBtnBuy";
constexpr const char* onBtnBlock = "onBtnBlock";
constexpr const char* onBtnGetReward = "onBtnGetReward";
}  // namespace in_game_event

namespace lobby_leaderboard_item {
constexpr const char* file = "ui/lobby/ui_lobby_leaderboard_item.ccbi";
constexpr const char* mSprPhoto = "mSprPhoto";
constexpr const char* mSprChar = "mSprChar";
constexpr const char* mLblRanking = "mLblRanking";  // bitmap font
constexpr const char* mSprRankingBG = "mSprRankingBG";
constexpr const char* mLblName = "mLblName";
constexpr const char* mLblFloor = "mLblFloor";  // bitmap font
constexpr const char* mLblBestFloorTitle = "mLblBestFloorTitle";
constexpr const char* mLblFloorUnit = "mLblFloorUnit";
constexpr const char* mLblGameMsg = "mLblGameMsg";
constexpr const char* mRootGameMsgNotice = "mRootGameMsgNotice";
constexpr const char* mLblGameMsgNotice = "mLblGameMsgNotice";
constexpr const char* mLblLeftTime = "mLblLeftTime";
constexpr const char* mBtnAction = "mBtnAction";
constexpr const char* mSprSend = "mSprSend";
constexpr const char* onBtnAction = "onBtnAction";
constexpr const char* onBtnProfile = "onBtnProfile";
constexpr const char* mBtnWatch = "mBtnWatch";  // a friend's best replay of the week
constexpr const char* onBtnWatch = "onBtnWatch";
// Both sequences belong to the row's layout and are started by name on the row itself. The texts
// must match the layout letter for letter and are not words shown to the player.
constexpr const char* meTimeline = "me";
constexpr const char* otherTimeline = "other";
}  // namespace lobby_leaderboard_item

namespace lobby_tutorial {
constexpr const char* file = "ui/lobby/ui_lobby_tutorial.ccbi";
// These three tags are consecutive, and 103 marks the creature text here while creature_shop uses
// it for a description. Tags are local to their layout, so use the constant from the matching
// namespace.
constexpr int textTag = 101;
constexpr int creatureNodeTag = 102;
constexpr int creatureTextTag = 103;
}  // namespace lobby_tutorial

namespace lobby_notices {
constexpr const char* ghostFile = "ui/lobby/popup_ghost.ccbi";
// The reparation notice uses 9 for its text as well. The constants stay separate because they
// belong to two layouts, and one can be renumbered without the other.
constexpr int ghostTextTag = 9;
constexpr const char* facebookFile = "ui/common/popup_facebook.ccbi";
constexpr int facebookTextTag = 201;
constexpr const char* reparationFile = "ui/lobby/popup_reparation.ccbi";
constexpr int reparationTextTag = 9;
}  // namespace lobby_notices

// The other screens the lobby opens by their layouts.
namespace lobby_screens {
// These paths repeat the file constants of the namespaces that describe the screens: inboxFile
// equals message_inbox::file, and optionFile equals option::file. A layout that moves has to be
// changed in both places, and for the two shops and the invitations in game_ready too.
constexpr const char* upgradeShopFile = "ui/upgradeshop/ui_upgradeshop.ccbi";
constexpr const char* creatureShopFile = "ui/creature_shop/ui_creatureshop.ccbi";
constexpr const char* inviteFile = "ui/lobby/popup_invite.ccbi";
constexpr const char* inboxFile = "ui/lobby/popup_message.ccbi";
constexpr const char* optionFile = "ui/lobby/popup_option.ccbi";
constexpr const char* profileFile = "ui/lobby/popup_profile.ccbi";
constexpr const char* gameMessageFile = "ui/lobby/popup_game_message.ccbi";
}  // namespace lobby_screens
// The inbox, the invitations, the greeting editor, the options with the language list, and the profile.
namespace message_inbox {
constexpr const char* file = "ui/lobby/popup_message.ccbi";
constexpr const char* itemFile = "ui/lobby/popup_message_item.ccbi";
constexpr const char* mTableViewRoot = "mTableViewRoot";
constexpr const char* mSprEmpty = "mSprEmpty";
constexpr const char* mLblInfo = "mLblInfo";
constexpr const char* mSprRefresh = "mSprRefresh";
constexpr const char* mSprReceiveAll = "mSprReceiveAll";
constexpr const char* onBtnRefresh = "onBtnRefresh";
constexpr const char* onBtnReceiveAll = "onBtnReceiveAll";
// rows
constexpr const char* mSprPhoto = "mSprPhoto";
constexpr const char* mLblMessage = "mLblMessage";
constexpr const char* mBtnAction = "mBtnAction";
constexpr const char* mSprAction = "mSprAction";
// The same selector text is used by the invitation rows and the ranking rows. It says that a row's
// button was tapped, not which list or row it was, so that has to be known by the object resolving
// it.
constexpr const char* onBtnAction = "onBtnAction";
}  // namespace message_inbox

namespace invite {
constexpr const char* file = "ui/lobby/popup_invite.ccbi";
constexpr const char* itemFile = "ui/lobby/popup_invite_item.ccbi";
constexpr const char* presentFile = "ui/lobby/popup_invite_present.ccbi";
constexpr const char* mTableViewRoot = "mTableViewRoot";
constexpr const char* mLblMsg = "mLblMsg";
constexpr const char* mLblInfo = "mLblInfo";
constexpr const char* mSprProgress = "mSprProgress";
constexpr const char* mScrollBar = "mScrollBar";
// The array counts from 0 and the names from 1, so mInvitePresent[0] is "mInvitePresent1" and
// mInvitePresent[2] is "mInvitePresent3". An index of 3 would read past the end.
constexpr const char* mInvitePresent[3] = {"mInvitePresent1", "mInvitePresent2", "mInvitePresent3"};
// rows
constexpr const char* mSprPhoto = "mSprPhoto";
constexpr const char* mLblName = "mLblName";
constexpr const char* mLblPresent = "mLblPresent";
constexpr const char* mBtnAction = "mBtnAction";
constexpr const char* mSprInvite = "mSprInvite";
constexpr const char* onBtnAction = "onBtnAction";
// reward tiers
constexpr const char* mLblJewel = "mLblJewel";
// This label, the jewel label and the two sprites are needed once for each reward tier. Look them
// up inside the tier's own node, since the same names recur in all three.
constexpr const char* mLblCount = "mLblCount";
constexpr const char* mSprChecked = "mSprChecked";
constexpr const char* mSprHighlight = "mSprHighlight";
}  // namespace invite

namespace game_message {
constexpr const char* file = "ui/lobby/popup_game_message.ccbi";
constexpr const char* mLblInfo = "mLblInfo";
constexpr const char* mEditBoxRoot = "mEditBoxRoot";
}  // namespace game_message

namespace option {
constexpr const char* file = "ui/lobby/popup_option.ccbi";
constexpr const char* toggleFile = "ui/lobby/popup_option_btn.ccbi";
constexpr const char* langFile = "ui/lobby/popup_option_lang.ccbi";
constexpr const char* mBgmBtn = "mBgmBtn";
constexpr const char* mSoundBtn = "mSoundBtn";
constexpr const char* mMsgBtn = "mMsgBtn";
constexpr const char* mLowSpecBtn = "mLowSpecBtn";
constexpr const char* mLangBtn = "mLangBtn";
constexpr const char* mSprUnregister = "mSprUnregister";
constexpr const char* mSprLogout = "mSprLogout";
constexpr const char* mSprCoupon = "mSprCoupon";
constexpr const char* mLblVersion = "mLblVersion";
constexpr const char* onBtnBgm = "onBtnBgm";
constexpr const char* onBtnSound = "onBtnSound";
constexpr const char* onBtnMsg = "onBtnMsg";
constexpr const char* onBtnLowSpec = "onBtnLowSpec";
constexpr const char* onBtnLang = "onBtnLang";
constexpr const char* onBtnQA = "onBtnQA";
constexpr const char* onBtnCommunity = "onBtnCommunity";
constexpr const char* onBtnCoupon = "onBtnCoupon";
constexpr const char* onBtnUnregister = "onBtnUnregister";
constexpr const char* onBtnLogout = "onBtnLogout";
constexpr const char* mColorBlindBtn = "mColorBlindBtn";
constexpr const char* onBtnColorBlind = "onBtnColorBlind";
constexpr const char* mReduceMotionBtn = "mReduceMotionBtn";
constexpr const char* onBtnReduceMotion = "onBtnReduceMotion";
constexpr const char* onBtnReplays = "onBtnReplays";
}  // namespace option

namespace option_lang {
constexpr const char* listFile = "ui/lobby/popup_option_lang_flat.ccbi";
constexpr const char* itemFile = "ui/lobby/popup_option_lang_flat_item.ccbi";
constexpr const char* mLblLang = "mLblLang";
constexpr const char* mTableViewRoot = "mTableViewRoot";
constexpr const char* mBtnOk = "mBtnOk";
constexpr const char* mBtnClose = "mBtnClose";
constexpr const char* mSelectPanel = "mSelectPanel";
constexpr const char* onBtnSelect = "onBtnSelect";
}  // namespace option_lang

namespace profile {
// No selectors are listed for this popup, just nodes to fill in. The lobby opens it through
// lobby_screens::profileFile, which holds the same path and must change with it.
constexpr const char* file = "ui/lobby/popup_profile.ccbi";
constexpr const char* mSprPhoto = "mSprPhoto";
constexpr const char* mLblUserName = "mLblUserName";
constexpr const char* mLblScore = "mLblScore";
constexpr const char* mSprChar = "mSprChar";
constexpr const char* mLblCharName = "mLblCharName";
constexpr const char* mLblCharSubName = "mLblCharSubName";
constexpr const char* mLblCreatureName = "mLblCreatureName";
// The creature's grade sprite has a longer name here than the mSprGrade of the creature screens,
// so code copied from there needs this constant instead.
constexpr const char* mSprCreatureGrade = "mSprCreatureGrade";
constexpr const char* mSprEffectType = "mSprEffectType";
constexpr const char* mSprCreature = "mSprCreature";
constexpr const char* mLblPower = "mLblPower";
}  // namespace profile

namespace gamelayer_art {
constexpr int spotlightTag = 1;  // the light sprite, a child of game::mBlockLayer
}  // namespace gamelayer_art

}  // namespace layout_contract
