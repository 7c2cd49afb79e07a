#include "Classes/lobby/LobbyMainLayer.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/GamePractice.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/LobbyEventOffers.h"
#include "Classes/lobby/LobbyLeaderBoardItemDataSource.h"
#include "Classes/lobby/LocalizedLabels.h"
#include "Classes/lobby/PopupGameMessage.h"
#include "Classes/lobby/PopupInGameEvent.h"
#include "Classes/lobby/PopupProfile.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/lobby/UILobbyTop.h"
#include "Classes/lobby/UIMissionBar.h"
#include "Classes/server/LobbyLoginManager.h"
#include "Classes/server/LoginMarkers.h"
#include "Classes/server/MissionManager.h"
#include "Classes/server/MissionValues.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGameAppLaunch.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "bridge/KwGameWebLog.h"
#include "bridge/SoundManager.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "protocol/GF.h"

namespace {
// Over the right end of the ranking panel's title.
constexpr float kPracticeButtonX = 530, kPracticeButtonY = 652;

namespace L = layout_contract::lobby;
namespace S = layout_contract::lobby_screens;
namespace N = layout_contract::lobby_notices;
namespace T = layout_contract::lobby_tutorial;
using node_content::setText;

constexpr const char* kSeasonKey = "lobby.season";
// The season countdown shows nothing smaller than a minute, so one refresh a minute keeps it
// right.
constexpr float kSeasonRefreshSeconds = 60.0f;
// Used by the weapon step only, where the creature is hidden and the text moves.
constexpr float kTutorialTextX = 175.0f;
constexpr const char* kReviewMarket = "googlemarket";

// The pattern must take exactly one int; snprintf cuts a result longer than 31 characters.
std::string format(const char* pattern, int a) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

void pressed(eng::Ref* sender) {
    Utils::pulseButton(sender);
}

// Shows a popup at once, without its pop-in (a shop that follows another, a tutorial step).
void skipOpening(DlgMessageBox* box) {
    if (!box) return;
    box->stopAllActions();
    box->setScale(1.0f);
}

// Walks the whole subtree, so buttons without a member name are reached too. The node must not be
// null, since its children are read without a test.
void setControlPriority(eng::Node* node, int priority) {
    if (auto* button = dynamic_cast<eng::ControlButton*>(node)) button->setTouchPriority(priority);
    for (eng::Node* child : node->getChildren()) setControlPriority(child, priority);
}

DataManager* data() {
    return Singleton<DataManager>::instance();
}

}  // namespace

LobbyMainLayer* LobbyMainLayer::create() {
    return eng::autoreleased(new LobbyMainLayer());
}

LobbyMainLayer::LobbyMainLayer() = default;

LobbyMainLayer::~LobbyMainLayer() = default;

void LobbyMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Lobby);
    leaving_ = false;
    addPracticeButton();  // before the touch set-up, which gives every button the lobby's priority
    emulateDlgTouchEnabled(true);
    inflateItemUsingTblView();
    SoundManager* sound = SoundManager::Inst();
    sound->playBGM(L::bgmFile, SoundManager::kPlay, true);
    sound->setBGMVolume(kBgmVolume);
    updateMsgBoxBadge();
    updateSoul();
    updateNextScoreDay();
    // Today's mission shows from the start, also while a tutorial step holds the notices back.
    checkMission();
    checkTutorial();
    schedule([this](float) { updateNextScoreDay(); }, kSeasonRefreshSeconds, kSeasonKey);

    const bool guest = GlobalVars::GuestMode;
    if (eng::Node* login = getMemberNode(L::mSprFacebookLogin)) login->setVisible(guest);
    if (guest) {
        if (eng::Node* mail = GF_MEMBER(eng::Node, L::mSprMsgBox)) mail->setVisible(false);
        if (eng::Node* invite = GF_MEMBER(eng::Node, L::mSprInvite)) invite->setVisible(false);
        setText(getMemberNode(L::mFBLoginRewardLabel), StringTable::String("str_facebooklogin_reward_1"));
        setText(getMemberNode(L::mRewardCntLabel),
                format("+%d", data()->getSettingInt("setting_migration_bonus_gem")));
    }
    KwGameProperty::sharedInstance()->setBool(LoginMarkers::kLogout, false);
    localized_labels::observe(this, [this] { showTextsAgain(); });
}

void LobbyMainLayer::showTextsAgain() {
    if (GlobalVars::GuestMode)
        setText(getMemberNode(L::mFBLoginRewardLabel), StringTable::String("str_facebooklogin_reward_1"));
    refreshMyInfo();
    inflateItemUsingTblView();
    updateNextScoreDay();  // the units' widths change with the language
}

// Undoes what onEnter set up: the label observer, the touch handling and the season timer.
void LobbyMainLayer::onExit() {
    localized_labels::forget(this);
    emulateDlgTouchEnabled(false);
    unscheduleAllCallbacks();
    BaseLayer::onExit();
}

bool LobbyMainLayer::onTouchBegan(eng::Touch*) {
    // Claims each touch that reaches the layer, wherever it lies.
    return true;
}

// Makes the lobby take touches as a popup does, at a priority handed out by TouchPriorityManager.
// Switching off only disables the layer's own touch and leaves the buttons' priorities as they
// are.
void LobbyMainLayer::emulateDlgTouchEnabled(bool on) {
    if (!on) {
        setTouchEnabled(false);
        return;
    }
    const int priority = TouchPriorityManager::Inst()->getPriority();
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchPriority(priority);
    // Every button of the lobby, named or not, shares the priority; they registered before the layer, so
    // they hear a touch first and the layer takes what they leave.
    setControlPriority(this, priority);
    // Comes last, so the layer starts listening with its mode, swallowing and priority already
    // set.
    setTouchEnabled(true);
}

// Leaderboard ---------------------------------------------------------------------------------------------

void LobbyMainLayer::clearLeaderBoard() {
    if (table_) {
        table_->removeFromParent(true);
        table_ = nullptr;
    }
    dataSource_.reset();
}

// Builds the board from scratch, which also ranks the users again. If the layout lacks the root
// node, the old board is gone and no new one is made.
void LobbyMainLayer::inflateItemUsingTblView() {
    clearLeaderBoard();
    eng::Node* root = getMemberNode(L::mTableViewRoot);
    if (!root) return;
    dataSource_ = std::make_unique<LobbyLeaderBoardItemDataSource>();
    // The lobby is set before the table is filled, because each cell passes it to its row when it
    // is created.
    dataSource_->setLobbyScene(this);
    table_ = GFTableView::fill(root, dataSource_.get(), this, eng::ScrollView::Direction::Vertical,
                               TouchPriorityManager::Inst()->getPriority());
    if (eng::Node* empty = root->getChildByTag(L::emptyBoardTag))
        empty->setVisible(dataSource_->getUsers().empty());
}

// Does the rebuild that a creature draw asked for. The draw's answer only raises the flag, and the
// board is renewed once a shop or the ready popup closes.
void LobbyMainLayer::rebuildIfStale() {
    if (!leaderBoardStale_) return;
    leaderBoardStale_ = false;
    inflateItemUsingTblView();
}

// Labels ---------------------------------------------------------------------------------------------------

void LobbyMainLayer::refreshMyInfo() {
    if (auto* top = dynamic_cast<UILobbyTop*>(getMemberNode(L::mTop))) top->refreshMyInfo(false);
    if (auto* mission = dynamic_cast<UIMissionBar*>(getMemberNode(L::mUIMissionBar)))
        mission->updateMissionInfo();
}

void LobbyMainLayer::updateMsgBoxBadge() {
    const int count = static_cast<int>(InfoManager::Inst()->makeSortedMsgInfo().size());
    eng::Node* root = getMemberNode(L::mMsgBoxRoot);
    if (root) root->setVisible(count > 0);
    // With no messages the label keeps its old number, unseen, because its root was just hidden.
    if (count > 0) setText(getMemberNode(L::mLblMsgBoxCnt), Utils::convertToMoney(count));
}

void LobbyMainLayer::updateSoul() {
    const int soul = MyUserInfo::Inst()->getSoul();
    setText(getMemberNode(L::mLblSoul), Utils::convertToMoney(soul));
    // The balance the player reads is the top bar's.
    if (auto* top = dynamic_cast<UILobbyTop*>(getMemberNode(L::mTop))) top->setSoul(soul, true);
}

void LobbyMainLayer::updateNextScoreDay() {
    eng::Node* day = getMemberNode(L::mLblSeasonRankingDay);
    eng::Node* hour = getMemberNode(L::mLblSeasonRankingHour);
    eng::Node* min = getMemberNode(L::mLblSeasonRankingMin);
    if (!day || !hour || !min) return;
    const GameInfo& info = InfoManager::Inst()->getGameInfo();
    const int elapsed =
        static_cast<int>(info.serverClock - static_cast<double>(static_cast<int>(info.serverTime)));
    const int remaining = std::max(0, static_cast<int>(info.nextScoreResetTimestamp) - std::max(0, elapsed));
    const int minutes = remaining / 60, days = minutes / 1440;
    setText(day, format("%d", days));
    setText(hour, format("%02d", (minutes - days * 1440) / 60));
    setText(min, format("%02d", (minutes - days * 1440) % 60));
    // One line however wide the figures and the language's units are: a unit hugs its figure.
    const float unitGap = 2, partGap = 8;
    eng::Node* dayUnit = getMemberNode(L::mLblSeasonUnitDay);
    eng::Node* hourUnit = getMemberNode(L::mLblSeasonUnitHour);
    eng::Node* minUnit = getMemberNode(L::mLblSeasonUnitMin);
    node_content::lineUp({day, dayUnit}, unitGap);
    node_content::lineUp({dayUnit, hour}, partGap);
    node_content::lineUp({hour, hourUnit}, unitGap);
    node_content::lineUp({hourUnit, min}, partGap);
    node_content::lineUp({min, minUnit}, unitGap);
}

// Popups ---------------------------------------------------------------------------------------------------

DlgMessageBox* LobbyMainLayer::openPopup(const std::string& file, std::function<void(int)> handler) {
    DlgMessageBox* box = DlgMessageBox::openOver(this, file);
    if (!box) return nullptr;
    if (handler) box->setHandler(std::move(handler));
    return box;
}

// Each shop opened here reports back to onDlgShop, which lets the player pass between shops any
// number of times.
DlgMessageBox* LobbyMainLayer::openShop(const std::string& file) {
    DlgMessageBox* box = openPopup(file, [this](int code) { onDlgShop(code); });
    skipOpening(box);
    return box;
}

// Stands in for the invite and inbox popups while the player is a guest.
void LobbyMainLayer::showFacebookNotice() {
    if (DlgMessageBox* box = openPopup(N::facebookFile))
        node_content::setChildText(box, N::facebookTextTag, StringTable::String("str_desc_facebook_login"));
}

void LobbyMainLayer::showUserProfile(const std::string& userId) {
    if (auto* profile = dynamic_cast<PopupProfile*>(openPopup(S::profileFile))) profile->setUserId(userId);
}

void LobbyMainLayer::showGameMessage() {
    openPopup(S::gameMessageFile, [this](int code) { onDlgGameMessage(code); });
}

void LobbyMainLayer::moveToNextScene() {
    // Set before the screen changes, so a popup result or server answer still to come cannot put
    // up another notice.
    leaving_ = true;
    ScreenFlow::toLoading();
}

// Buttons --------------------------------------------------------------------------------------------------

void LobbyMainLayer::onBackBtnClicked() {
    DlgCommonMsgBox::createDialog(this, kTagExitGame, StringTable::String("str_exit_game"),
                                  DlgCommonMsgBox::kOkCancel);
}

// Matches the selector name from the layout against a fixed table and returns a call bound to this
// layer. A new button needs a row here; names not in the table go to BaseLayer.
std::function<void(eng::Ref*)> LobbyMainLayer::onResolveSelector(eng::Ref* target, const std::string& name) {
    using Handler = void (LobbyMainLayer::*)(eng::Ref*);
    static const std::pair<const char*, Handler> buttons[] = {
        {L::onBtnReady, &LobbyMainLayer::onBtnReady},
        {L::onBtnShop, &LobbyMainLayer::onBtnShop},
        {L::onBtnInviteFriend, &LobbyMainLayer::onBtnInviteFriend},
        {L::onBtnMissionDetail, &LobbyMainLayer::onBtnMissionDetail},
        {L::onBtnMsgBox, &LobbyMainLayer::onBtnMsgBox},
        {L::onBtnSetting, &LobbyMainLayer::onBtnSetting},
        {L::onBtnCookieShop, &LobbyMainLayer::onBtnCookieShop},
        {L::onBtnGoldShop, &LobbyMainLayer::onBtnGoldShop},
        {L::onBtnDiamondShop, &LobbyMainLayer::onBtnDiamondShop},
        {L::onBtnSoulDetail, &LobbyMainLayer::onBtnSoulDetail},
        {L::onBtnFacebookLogin, &LobbyMainLayer::onBtnFacebookLogin},
    };
    for (const auto& button : buttons)
        if (name == button.first) {
            Handler handler = button.second;
            return [this, handler](eng::Ref* sender) { (this->*handler)(sender); };
        }
    return BaseLayer::onResolveSelector(target, name);
}

void LobbyMainLayer::onBtnReady(eng::Ref* sender) {
    pressed(sender);
    if (leaving_) return;
    eng::Node* top = GF_MEMBER(eng::Node, L::mTop);
    // The ready popup leads on to the loading screen once the server accepts the start.
    DlgMessageBox* box =
        openPopup(layout_contract::result::readyFile, [this](int code) { onDlgReady(code); });
    // The top bar is hidden only when the popup did open, because onDlgReady, run on its closing,
    // is what brings the bar back.
    if (box && top) top->setVisible(false);
}

void LobbyMainLayer::addPracticeButton() {
    if (getChildByName(kPracticeButtonName)) return;
    eng::Label* title =
        eng::Label::create(StringTable::String("str_lobby_practice"), "font/NanumGothicBold.ttf", 22,
                           eng::Size(110, 40), eng::TextAlign::Center, eng::TextVAlign::Center);
    auto* button =
        eng::ControlButton::create(title, eng::Scale9Sprite::createWithSpriteFrameName("button_green.png"));
    button->setPreferredSize(eng::Size(120, 48));
    button->setSelectorName(kPracticeSelector);
    button->setPosition(kPracticeButtonX, kPracticeButtonY);
    button->addTargetWithActionForControlEvents([this](eng::Ref* sender, unsigned) { onBtnPractice(sender); },
                                                eng::ControlButton::TouchUpInside);
    addChild(button, 10, kPracticeButtonName);
}

void LobbyMainLayer::onBtnPractice(eng::Ref* sender) {
    pressed(sender);
    if (leaving_) return;
    game_practice::setOfferedFromTitle(false);
    openPopup(layout_contract::practice::file);
}

void LobbyMainLayer::onBtnShop(eng::Ref* sender) {
    pressed(sender);
    openPopup(S::upgradeShopFile, [this](int code) { onDlgShop(code); });
}

void LobbyMainLayer::onBtnInviteFriend(eng::Ref* sender) {
    pressed(sender);
    if (GlobalVars::GuestMode)
        showFacebookNotice();
    else
        openPopup(S::inviteFile);
}

void LobbyMainLayer::onBtnMissionDetail(eng::Ref* sender) {
    pressed(sender);
    openPopup(layout_contract::today_mission::file);
}

void LobbyMainLayer::onBtnMsgBox(eng::Ref* sender) {
    pressed(sender);
    if (GlobalVars::GuestMode)
        showFacebookNotice();
    else
        // The inbox marks its gifts received after the lobby may have heard the same answers: the badge is
        // counted again when it closes.
        openPopup(S::inboxFile, [this](int) { updateMsgBoxBadge(); });
}

void LobbyMainLayer::onBtnSetting(eng::Ref* sender) {
    pressed(sender);
    openPopup(S::optionFile);
}

void LobbyMainLayer::onBtnCookieShop(eng::Ref* sender) {
    pressed(sender);
    openPopup(layout_contract::cookie_shop::file, [this](int code) { onDlgCookieShop(code); });
}

void LobbyMainLayer::onBtnGoldShop(eng::Ref* sender) {
    pressed(sender);
    openPopup(layout_contract::gold_shop::file, [this](int code) { onDlgGoldShop(code); });
}

void LobbyMainLayer::onBtnDiamondShop(eng::Ref* sender) {
    pressed(sender);
    openPopup(layout_contract::jewel_shop::file);
}

void LobbyMainLayer::onBtnSoulDetail(eng::Ref* sender) {
    pressed(sender);
    if (DlgMessageBox* box = openPopup(N::ghostFile, [this](int code) { onDlgGhost(code); }))
        node_content::setChildText(box, N::ghostTextTag, StringTable::String("str_desc_ghost"));
}

void LobbyMainLayer::onBtnFacebookLogin(eng::Ref* sender) {
    pressed(sender);
    // The login question is for guests alone; a player already logged in gets no dialog.
    if (!GlobalVars::GuestMode) return;
    // The stored marker picks the wording: a plain login notice if a migration was completed
    // before, the migration notice otherwise.
    const bool migratedBefore =
        KwGameProperty::sharedInstance()->getBool(LoginMarkers::kFbMigrateComplete, false);
    DlgCommonMsgBox::createDialog(
        this, kTagFacebookLogin,
        StringTable::String(migratedBefore ? "str_facebook_login_notice" : "str_facebook_migration_notice"),
        DlgCommonMsgBox::kOkCancel);
}

// Receives the answer of each common message box the lobby opens, told apart by tag. Except for
// the migration reward, any button but OK ends here with nothing done, so a declined review does
// not continue the notices.
void LobbyMainLayer::onKwGameMsgBoxResult(int tag, int button) {
    // The migration reward has only OK: closing it by the back key acknowledges it the same way, so the
    // notices after it still come.
    if (tag == kTagMigrationReward) {
        showDialogByFlow();
        return;
    }
    if (button != DlgMessageBox::kResultOk) return;
    if (tag == kTagExitGame) {
        KwGameUtils::sharedInstance()->terminateApp();
    } else if (tag == kTagReview) {
        KwGameAppLaunch::AppLaunchInfo store;
        store.market = kReviewMarket;
        store.appId = Constants::Define::ReviewAppId;
        KwGameAppLaunch::sharedInstance()->installApp(store);
        // checkReview has by now stored the current level, so this pass does not ask for the
        // review again.
        showDialogByFlow();
    } else if (tag == kTagFacebookLogin) {
        MyUserInfo* me = MyUserInfo::Inst();
        LobbyLoginManager* login = LobbyLoginManager::Inst();
        // Mode and id are handed over before start(): migration is asked for only if the user has
        // not migrated yet, and the id is the one the guest has been playing under.
        login->setMigrateMode(!me->isMigrated());
        login->setSingleModeId(me->userId);
        // The login empties the records the rows point at; the next lobby builds its own board.
        clearLeaderBoard();
        login->start();
    }
}

// Popup results --------------------------------------------------------------------------------------------

void LobbyMainLayer::onDlgReady(int) {
    if (eng::Node* top = getMemberNode(L::mTop)) top->setVisible(true);
    rebuildIfStale();
}

// Handles the result of both shops. A request for the other shop opens it and keeps the chain
// waiting; a plain close renews a stale board. When no further shop is open and the tutorial had
// held the notices back, they start now.
void LobbyMainLayer::onDlgShop(int code) {
    DlgMessageBox* next = nullptr;
    if (code == kResultCreatureShop)
        next = openShop(S::creatureShopFile);
    else if (code == kResultUpgradeShop)
        next = openShop(S::upgradeShopFile);
    else if (code == DlgMessageBox::kResultClose)
        rebuildIfStale();
    if (next || !flowPending_) return;
    // Cleared before the notices start, so shops the player opens later do not start them again.
    flowPending_ = false;
    showDialogByFlow();
}

void LobbyMainLayer::onDlgGhost(int code) {
    // OK leads from the soul explanation straight to the creature shop.
    if (code == DlgMessageBox::kResultOk) openShop(S::creatureShopFile);
}

void LobbyMainLayer::onDlgCookieShop(int code) {
    // The next shop is opened through its button's handler; the null sender only means that no
    // button is animated.
    if (code == kResultNextShop) onBtnGoldShop(nullptr);
}

void LobbyMainLayer::onDlgGoldShop(int code) {
    if (code == kResultNextShop) onBtnDiamondShop(nullptr);
}

// The result code does not matter: however the tutorial popup closes, the upgrade shop comes next.
void LobbyMainLayer::onDlgTutorial(int) {
    // Without the shop to go on to, the tutorial's step ends here and the notices follow.
    if (!openShop(S::upgradeShopFile)) onDlgShop(DlgMessageBox::kResultClose);
}

void LobbyMainLayer::onDlgMissionClear(int code) {
    if (code != DlgMessageBox::kResultOk) return;
    // The bonus stage is set before the scene changes, so it is in place when loading begins.
    data()->setBonusStage();
    moveToNextScene();
}

void LobbyMainLayer::onDlgCommon(int) {
    showDialogByFlow();
}

void LobbyMainLayer::onDlgInGameEventMessage(int) {
    showDialogByFlow();
}

void LobbyMainLayer::onDlgGameMessage(int code) {
    const std::string& message = PopupGameMessage::GameMsg;
    // The board is not touched here; it is rebuilt when the server confirms the message.
    if (code == DlgMessageBox::kResultOk && !message.empty()) ServerRequest::Inst()->reqMyGameMsg(message);
}

// Tutorial and dialog flow ---------------------------------------------------------------------------------

void LobbyMainLayer::checkTutorial() {
    const int step = MyUserInfo::Inst()->getGameTutorialStep();
    if (step != 0 && step != 2) {
        showDialogByFlow();
        return;
    }
    // Raised before the popup is tried: if neither it nor the shop after it can be opened,
    // onDlgShop still finds the flag and starts the notices.
    flowPending_ = true;
    DlgMessageBox* box = openPopup(T::file, [this](int code) { onDlgTutorial(code); });
    if (!box) {
        onDlgTutorial(DlgMessageBox::kResultClose);
        return;
    }
    skipOpening(box);
    eng::Node* text = box->getChildByTag(T::textTag);
    eng::Node* creature = box->getChildByTag(T::creatureNodeTag);
    // Step 0 speaks of the weapon, without the creature and with the text moved; step 2 shows the
    // creature with its own text and empties the other.
    if (step == 0) {
        if (creature) creature->setVisible(false);
        if (text) text->setPositionX(kTutorialTextX);
        setText(text, StringTable::String("str_tutorial_weapon"));
    } else {
        if (creature) creature->setVisible(true);
        node_content::setChildText(box, T::creatureTextTag,
                                   StringTable::String("str_tutorial_lobby_creature"));
        setText(text, "");
    }
}

// Picks the next notice, trying each check in turn until one reports that it has taken over.
// Repeated calls move forward because each notice leaves a mark: a day marker for events,
// todayRewardRequested_ for the gift and a cleared global for the migration. A pass that finds
// nothing simply ends the chain.
void LobbyMainLayer::showDialogByFlow() {
    if (leaving_) return;
    checkMission();
    // Coming back from a game, the player is at most asked for a review; the events and gifts are
    // left out.
    if (BaseLayer::PrevLayer == Constants::LayerName::Game) {
        checkReview();
        return;
    }
    if (checkInGameEvent()) return;
    if (checkTodayReward()) return;
    if (checkDailyConnectionEventReward()) return;
    checkMigratedUserReward();
}

void LobbyMainLayer::checkMission() {
    // The mission is loaded before the refresh, so that the mission bar shows the current one.
    MissionManager::Inst()->loadMissionAndIsNewMission();
    refreshMyInfo();
}

// Asks when the level was 2 at the previous check and is 3 now. Going from 1 to 3 between two
// checks does not ask, nor does a second check at level 3, because the level is stored on each
// call.
bool LobbyMainLayer::checkReview() {
    const int level = LevelTable::Inst()->expToLevel(MyUserInfo::Inst()->exp);
    const bool ask = level == 3 && GlobalVars::lastLevToReview == 2;
    GlobalVars::lastLevToReview = level;
    if (!ask) return false;
    DlgCommonMsgBox::createDialog(this, kTagReview, StringTable::String("str_review_desc"),
                                  DlgCommonMsgBox::kOkCancel);
    return true;
}

// The day checks rest on the device's local time, so they are all skipped while its clock
// disagrees with the server's.
bool LobbyMainLayer::dayChecksAllowed() const {
    const double deviceClock = KwGameUtils::sharedInstance()->timeFrom1970();
    return !Utils::checkServerAndClientTimeisMissMatch(InfoManager::Inst()->getGameInfo().serverClock,
                                                       deviceClock);
}

bool LobbyMainLayer::checkInGameEvent() {
    if (!dayChecksAllowed()) return false;
    // The clock is read once and both day and minute are cut from this stamp, so a search that
    // runs over midnight cannot mix two days.
    const std::string stamp = KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    const std::map<std::string, PopupInGameEvent::ShopItem> products =
        PopupInGameEvent::readSaleTable(data()->getGemShop());
    // A discount is offered only if its product is in the sale table and has a store id. The
    // lambda refers to the local table, so it must not outlive this method.
    auto knownStoreUid = [&products](const std::string& uid) {
        const auto found = products.find(uid);
        return found != products.end() && !found->second.storeId.empty();
    };
    const auto& events = InfoManager::Inst()->getInGameEventInfo();
    const auto& counts = MyUserInfo::Inst()->getInGameEventCurrentCount();
    return showFirstOffer([&] {
        return lobby_event_offers::nextOffer(events, counts, stamp.substr(0, 8), stamp.substr(0, 12),
                                             knownStoreUid);
    });
}

// Returns true once a popup is open, false when nothing more is due. The loop ends because the
// searches mark each event before returning it: a failed popup's event is passed over on the next
// call, until an empty uid comes back.
bool LobbyMainLayer::showFirstOffer(const std::function<lobby_event_offers::Offer()>& next) {
    // An offer whose popup cannot be made is marked for today all the same; the next event is tried.
    for (;;) {
        const lobby_event_offers::Offer offer = next();
        if (offer.uid.empty()) return false;
        DlgMessageBox* box = openPopup(offer.file, [this](int code) { onDlgInGameEventMessage(code); });
        if (!box) continue;
        // The popup learns its event and whether it hands out a reward only after it has been
        // opened.
        if (auto* popup = dynamic_cast<PopupInGameEvent*>(box))
            popup->setInGameEventInfo(offer.uid, offer.rewardMode);
        return true;
    }
}

// Returning true means that the request is on its way and the chain waits; onServerResponse
// resumes it, with the gift popup or without.
bool LobbyMainLayer::checkTodayReward() {
    if (todayRewardRequested_ || !dayChecksAllowed()) return false;
    const std::string today = KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0).substr(0, 8);
    // Days are compared as text, which works for eight-digit days. A stamp too short to hold a day
    // stops the check.
    if (today.size() != 8 || !(today > MyUserInfo::Inst()->getTodayRewardDate())) return false;
    // A request that could not be sent leaves the flag down and lets the next notice have its
    // turn.
    if (!ServerRequest::Inst()->reqTodayRewardDate(today)) return false;
    // Once a visit: a refused gift does not ask again, and the notices go on after the answer.
    todayRewardRequested_ = true;
    return true;
}

void LobbyMainLayer::showTodayGift() {
    DlgMessageBox* box = openPopup(N::reparationFile, [this](int code) { onDlgCommon(code); });
    if (!box) {
        // Without the popup there is nothing whose closing could resume the chain, so it goes on
        // from here.
        showDialogByFlow();
        return;
    }
    node_content::setChildText(box, N::reparationTextTag, StringTable::String("str_today_gift"));
}

bool LobbyMainLayer::checkDailyConnectionEventReward() {
    if (!dayChecksAllowed()) return false;
    const std::string stamp = KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    const auto& events = InfoManager::Inst()->getInGameEventInfo();
    const auto& counts = MyUserInfo::Inst()->getInGameEventCurrentCount();
    // Same loop as for the offers, but the search uses another marker and its offers open in
    // reward mode.
    return showFirstOffer([&] {
        return lobby_event_offers::nextDailyConnectionReward(events, counts, stamp.substr(0, 8),
                                                             stamp.substr(0, 12));
    });
}

bool LobbyMainLayer::checkMigratedUserReward() {
    if (!GlobalVars::nowMigrationCompleted) return false;
    // Lowered first, so the notice appears once per completed migration however often the chain
    // runs.
    GlobalVars::nowMigrationCompleted = false;
    // The amount is only for the message; this method announces the reward and adds nothing to the
    // balance.
    const std::string amount = Utils::convertToMoney(data()->getSettingInt("setting_migration_bonus_gem"));
    DlgCommonMsgBox::createDialog(
        this, kTagMigrationReward,
        shop_texts::formatWithOne(StringTable::String("str_migration_reward_noti"), amount),
        DlgCommonMsgBox::kOkOnly);
    MyUserInfo* me = MyUserInfo::Inst();
    // The arguments after the event name are C strings in name and value pairs, closed by nullptr.
    KwGameWebLog::sharedInstance()->log("migrate_to_facebook", "user_id", me->userId.c_str(), "fb_user_name",
                                        me->fbUserName.c_str(), nullptr);
    return true;
}

// Server ---------------------------------------------------------------------------------------------------

void LobbyMainLayer::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    BaseLayer::onServerResponse(pt, succ, errCode, data);
    if (pt == GF::PT::todayRewardDate && todayRewardRequested_) {
        // A refused gift lets the notices after it come all the same.
        if (succ)
            showTodayGift();
        else
            showDialogByFlow();
        return;
    }
    if (!succ) return;
    if (pt == GF::PT::recvGameMsg || pt == GF::PT::recvAllGameMsgs) {
        updateMsgBoxBadge();
    } else if (pt == GF::PT::buyChar || pt == GF::PT::updateSoul) {
        updateSoul();
    } else if (pt == GF::PT::gachaCreature) {
        updateSoul();
        // Only flagged, not rebuilt: a draw may change the player's strongest creature, and the
        // board is renewed when the shop closes.
        leaderBoardStale_ = true;
    } else if (pt == GF::PT::inviteFriend) {
        MissionManager* mission = MissionManager::Inst();
        MissionValues values;
        // One accepted invitation counts as one towards the mission.
        values.inviteFriend = 1;
        mission->updateMissionState(values);
        refreshMyInfo();
        // The state is updated first, so this invitation can be the one that completes today's
        // mission. The server is then asked to record the day, and its answer arrives below as
        // missionClearDate.
        if (mission->todayMissionIsNowComplete())
            ServerRequest::Inst()->reqMissionClearDate(mission->getNowMissionDate());
    } else if (pt == GF::PT::myGameMsg) {
        // The rows read the message when they are built, so a new board is needed to show the new
        // one.
        inflateItemUsingTblView();
    } else if (pt == GF::PT::missionClearDate) {
        MissionManager::Inst()->setTodayMissionCleared();
        refreshMyInfo();
        // Pressing OK in this popup leads on to the bonus stage; any other result stays in the
        // lobby.
        openPopup(layout_contract::mission_clear::file, [this](int code) { onDlgMissionClear(code); });
    }
}
