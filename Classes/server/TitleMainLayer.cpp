#include "Classes/server/TitleMainLayer.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GamePractice.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/LoginMarkers.h"
#include "Classes/server/LoginSteps.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGamePatcher.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Language.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/social/SocialKit.h"
#include "engine/store/UserDefaults.h"
#include "protocol/GF.h"

namespace {

constexpr const char* kTag = "TitleMainLayer";
// These keys name the layer's two timers. The preload timer repeats until it is unscheduled by its
// key; the leave timer fires once.
constexpr const char* kPreloadKey = "title_preload";
constexpr const char* kLeaveKey = "title_leave";

using node_content::setText;
constexpr float kRewardCountGap = 10;
// The practice button, below the login buttons.
constexpr float kPracticeButtonX = 320, kPracticeButtonY = 46;
constexpr const char* kShippedGameData = "gamedata/gamedata.json";
// Past the guided game and the shop tutorials: a practice is a plain timed (or untimed) game.
constexpr int kPracticeTutorialStep = 4;

}  // namespace

TitleMainLayer* TitleMainLayer::create() {
    return eng::autoreleased(new TitleMainLayer());
}

// Resets every field of the sequence, so entering the title again starts from the beginning. The
// patch check comes last because its reports are ignored unless step_ is already Patching.
void TitleMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Title);
    LoginSteps::clearStateHolders();
    step_ = Step::Patching;
    pendingChoice_ = Choice::None;
    gameDataLoaded_ = false;
    preloadFiles_.clear();
    preloadTotal_ = preloadLoaded_ = 0;
    showLoginBtn(false);
    setLoadingProgress(0);
    LoginSteps::startPatchCheck(this);
}

void TitleMainLayer::onExit() {
    BaseLayer::onExit();
    // The patcher is shared and would otherwise keep a pointer to this layer after it is gone. The
    // comparison leaves a handler that someone else has registered in the meantime alone.
    if (KwGamePatcher::sharedInstance()->getHandler() == this)
        KwGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
}

void TitleMainLayer::onBackBtnClicked() {
    DlgCommonMsgBox::createDialog(this, kTagExitGame, StringTable::String("str_exit_game"),
                                  DlgCommonMsgBox::kOkCancel);
}

std::function<void(eng::Ref*)> TitleMainLayer::onResolveSelector(eng::Ref* target, const std::string& name) {
    namespace L = layout_contract::title;
    if (name == L::onBtnGuestLogin) return [this](eng::Ref* sender) { onBtnGuestLogin(sender); };
    if (name == L::onBtnFacebookLogin) return [this](eng::Ref* sender) { onBtnFacebookLogin(sender); };
    return BaseLayer::onResolveSelector(target, name);
}

void TitleMainLayer::onKwGameMsgBoxResult(int tag, int button) {
    // The tag tells the exit question apart from other message boxes that report to this layer;
    // any button but OK leaves the app running.
    if (tag == kTagExitGame && button == DlgMessageBox::kResultOk)
        KwGameUtils::sharedInstance()->terminateApp();
}

// Loading bar and buttons -----------------------------------------------------------------------------

void TitleMainLayer::setLoadingProgress(float progress) {
    // Stored before the bar is looked up, so getLoadingProgress works even if the layout has no
    // bar. The stored value is not clamped, only the width is.
    progress_ = progress;
    eng::Node* bar = getMemberNode(layout_contract::title::mLoadingProgress);
    if (!bar) return;
    // The width runs from 20 when empty to 212 when full; a progress of 0.5 gives 20 + 96 = 116.
    float width = 20 + 192 * std::clamp(progress, 0.0f, 1.0f);
    bar->setContentSize(eng::Size(width, bar->getContentSize().height));
}

void TitleMainLayer::showLoginBtn(bool show) {
    namespace L = layout_contract::title;
    for (const char* name : {L::mBtnGuestLogin, L::mSprGuestLogin, L::mBtnFacebookLogin, L::mSprFacebookLogin,
                             L::mLoginRewardNode})
        if (eng::Node* node = getMemberNode(name)) node->setVisible(show);
    if (eng::Node* loading = getMemberNode(L::mLoadingRoot)) loading->setVisible(!show);
    if (!show || !gameDataLoaded_) return;
    if (KwGameProperty::sharedInstance()->getBool(LoginMarkers::kFbMigrateComplete, false)) return;
    setText(getMemberNode(L::mFBLoginRewardLabel), StringTable::String("str_facebooklogin_reward_1"));
    char count[32];
    std::snprintf(count, sizeof count, "+%d",
                  Singleton<DataManager>::instance()->getSettingInt(SettingKey::kMigrationBonusGem));
    setText(getMemberNode(L::mRewardCntLabel), count);
    // The count follows the bonus text at its width in the chosen language, and the row stays centred.
    node_content::lineUp({getMemberNode(L::mFBLoginRewardLabel), getMemberNode(L::mRewardCntLabel)},
                         kRewardCountGap);
    node_content::centreRow(getMemberNode(L::mLoginRewardNode));
}

// Patch check and preload -----------------------------------------------------------------------------

std::string TitleMainLayer::onKwPatcherCheckToBeUpdatedFile(const char*) {
    return "";
}

void TitleMainLayer::onKwPatcherEventPopupClosed(bool) {}

void TitleMainLayer::onKwPatcherFirstTimeAppInstall() {}

void TitleMainLayer::onKwPatcherDownloadStatus(float percent) {
    if (step_ != Step::Patching) return;
    // The download fills the first 0.3 of the bar: 50 percent gives 0.15.
    setLoadingProgress(0.3f * std::clamp(percent / 100.0f, 0.0f, 1.0f));
}

void TitleMainLayer::onKwPatcherPatchComplete() {
    // The step changes in preloadResources, so a second completion report is ignored and can't
    // start the preload twice.
    if (step_ != Step::Patching) return;
    KwGamePatcher::sharedInstance()->showEvents();
    setLoadingProgress(0.3f);
    preloadResources();
}

void TitleMainLayer::preloadResources() {
    step_ = Step::Preloading;
    // The set drops duplicates and hands the files out in sorted order, not in the order written
    // here. Keep kPreloadFileCount equal to the number of names, since onPreloadTick divides by
    // it.
    preloadFiles_ = {"char/mon_BC_01_all_default.plist",          "char/mon_BC_02_all_default.plist",
                     "char/mon_BC_special_all_default.plist",     "char/mon_attack_01_all_default.plist",
                     "char/mon_attack_02_all_default.plist",      "char/mon_attack_03_all_default.plist",
                     "char/mon_attack_special_all_default.plist", "char/monster_CB_default.plist"};
    preloadTotal_ = static_cast<int>(preloadFiles_.size());
    preloadLoaded_ = 0;
    // One file is loaded per tick of 0.1 seconds, so frames can be drawn between the files and the
    // bar moves.
    schedule([this](float) { onPreloadTick(); }, 0.1f, kPreloadKey);
}

void TitleMainLayer::onPreloadTick() {
    // The end is noticed one tick after the last file: eight ticks load, the ninth gets here. The
    // timer must stop first, or each further tick would request the settings again.
    if (preloadFiles_.empty()) {
        unschedule(kPreloadKey);
        requestSettings();
        return;
    }
    // Shows the files finished before this one. With 4 of 8 loaded it gives 0.3 + 0.3 * 0.5 =
    // 0.45.
    setLoadingProgress(0.3f + 0.3f * (static_cast<float>(preloadLoaded_) / kPreloadFileCount));
    // A copy is needed because erasing the element destroys the string in the set.
    std::string next = *preloadFiles_.begin();
    preloadFiles_.erase(preloadFiles_.begin());
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(next);
    ++preloadLoaded_;
}

// Game data and terms ---------------------------------------------------------------------------------

void TitleMainLayer::requestSettings() {
    // Reached after the preload and again from chooseLogin when the data is still absent.
    // onServerResponse checks the answer against this step.
    step_ = Step::Settings;
    ServerRequest::Inst()->reqSettingData();
}

void TitleMainLayer::loadSettings(const Json::Value& data) {
    gameDataLoaded_ = LoginSteps::loadGameData(data);
}

// True means the popup is open and the caller must stop; onEulaAnswered then carries the chain on.
// False means login may continue at once: already accepted, another language, or a popup that
// could not be opened. In that last case nothing is stored, so the next check tries again.
bool TitleMainLayer::checkEula() {
    if (KwGameProperty::sharedInstance()->getBool(LoginMarkers::kCheckEula, false)) return false;
    if (eng::currentLanguageCode() != "ko") return false;
    DlgMessageBox* popup = DlgMessageBox::createDialog(this, kArticleFile, false);
    if (!popup) {
        ENG_LOGE(kTag, "the terms popup %s could not be opened", kArticleFile);
        return false;
    }
    step_ = Step::Eula;
    popup->setHandler([this](int result) { onEulaAnswered(result); });
    return true;
}

void TitleMainLayer::onEulaAnswered(int result) {
    if (step_ != Step::Eula || result != DlgMessageBox::kResultOk) return;
    // Acceptance is stored before the login goes on, so later starts skip the popup. A button
    // tapped earlier is then honoured; without one, checkLogin decides.
    KwGameProperty::sharedInstance()->setBool(LoginMarkers::kCheckEula, true);
    if (pendingChoice_ != Choice::None)
        chooseLogin(pendingChoice_);
    else
        checkLogin();
}

// Login -----------------------------------------------------------------------------------------------

void TitleMainLayer::checkLogin() {
    KwGameProperty* store = KwGameProperty::sharedInstance();
    // A stored Facebook user takes precedence over a guest id. A guest id counts only if the guest
    // has not logged out; otherwise the player chooses. GuestMode must be set before startLogin,
    // which logs in by that flag.
    if (!eng::UserDefaults::instance().getStringForKey(eng::social::SocialKit::kCurrentUserKey).empty()) {
        GlobalVars::GuestMode = false;
        startLogin();
    } else if (!store->getString(LoginMarkers::kDummyUserId, "").empty() &&
               !store->getBool(LoginMarkers::kLogout, false)) {
        GlobalVars::GuestMode = true;
        startLogin();
    } else {
        step_ = Step::AwaitChoice;
        showLoginBtn(true);
    }
}

void TitleMainLayer::startLogin() {
    step_ = Step::Login;
    // The choice is used up here; left in place, it would be replayed by a later settings
    // response.
    pendingChoice_ = Choice::None;
    showLoginBtn(false);
    FBManager::Inst()->login();
}

// May run twice for one tap. Without game data it remembers the choice and requests the settings;
// their response calls it again with gameDataLoaded_ true, and it goes on to startLogin.
void TitleMainLayer::chooseLogin(Choice choice) {
    GlobalVars::GuestMode = choice == Choice::Guest;
    showLoginBtn(false);
    if (!gameDataLoaded_) {
        // The game data must be there before the next screen: fetch it first, then log in.
        pendingChoice_ = choice;
        requestSettings();
        return;
    }
    startLogin();
}

void TitleMainLayer::onBtnGuestLogin(eng::Ref* sender) {
    Utils::pulseButton(sender);
    if (eng::Node* face = getMemberNode(layout_contract::title::mSprGuestLogin))
        Utils::pulseButton(face);
    // One chain at a time: a tap while one runs (or before the buttons show) changes nothing.
    if (step_ != Step::AwaitChoice) return;
    chooseLogin(Choice::Guest);
}

void TitleMainLayer::onBtnFacebookLogin(eng::Ref* sender) {
    Utils::pulseButton(sender);
    if (eng::Node* face = getMemberNode(layout_contract::title::mSprFacebookLogin))
        Utils::pulseButton(face);
    if (step_ != Step::AwaitChoice) return;
    chooseLogin(Choice::Facebook);
}

void TitleMainLayer::failChain() {
    // Logged before step_ is overwritten, so the message names the step that failed.
    ENG_LOGI(kTag, "login stopped at step %d", static_cast<int>(step_));
    step_ = Step::AwaitChoice;
    pendingChoice_ = Choice::None;
    // Nothing of the attempt stays: the identity and the friend lists go, the catalogue is rebuilt.
    MyUserInfo::clearAll();
    InfoManager::clearAll();
    // Loaded game data survives a failure, so the catalogue can be rebuilt from it and the next
    // tap goes straight to login. If it never loaded, there is nothing to build from and the next
    // tap fetches it first.
    if (gameDataLoaded_) InfoManager::Inst()->buildAllFromGameData();
    showLoginBtn(true);
}

void TitleMainLayer::offerPractice() {
    if (eng::Node* shown = getChildByName(kPracticeButtonName)) {
        shown->setVisible(true);
        return;
    }
    eng::Label* title =
        eng::Label::create(StringTable::String("str_title_practice"), "font/NanumGothicBold.ttf", 24,
                           eng::Size(250, 44), eng::TextAlign::Center, eng::TextVAlign::Center);
    auto* button =
        eng::ControlButton::create(title, eng::Scale9Sprite::createWithSpriteFrameName("button_grey.png"));
    button->setPreferredSize(eng::Size(270, 54));
    button->setSelectorName("onBtnPractice");
    button->setPosition(kPracticeButtonX, kPracticeButtonY);
    button->addTargetWithActionForControlEvents([this](eng::Ref* sender, unsigned) { onBtnPractice(sender); },
                                                eng::ControlButton::TouchUpInside);
    addChild(button, 10, kPracticeButtonName);
}

void TitleMainLayer::onBtnPractice(eng::Ref* sender) {
    Utils::pulseButton(sender);
    if (step_ != Step::AwaitChoice) return;
    // The game data the game was shipped with stands in for the server's.
    if (!gameDataLoaded_) {
        bool read = false;
        const std::string document =
            eng::FileUtils::readFile(eng::FileUtils::instance().fullPathForFilename(kShippedGameData), &read);
        gameDataLoaded_ = read && LoginSteps::loadGameData(Json::Value(document));
        if (!gameDataLoaded_) {
            ENG_LOGE(kTag, "the shipped game data %s could not be read: no practice", kShippedGameData);
            return;
        }
    }
    // A player past the guided first game, with what a new account starts with.
    MyUserInfo::Inst()->gameTutorialStep = kPracticeTutorialStep;
    game_practice::setOfferedFromTitle(true);
    DlgMessageBox::openOver(this, layout_contract::practice::file);
}

// The three Facebook callbacks share one pattern: ignore the call in a wrong step, give up on
// failure, then advance the step and the bar before starting the next operation.
void TitleMainLayer::onFBLoginComplete(bool success) {
    if (step_ != Step::Login) return;
    if (!success) return failChain();
    step_ = Step::FriendList;
    setLoadingProgress(0.7f);
    FBManager::Inst()->friendList();
}

void TitleMainLayer::onFBFriendListComplete(bool success) {
    if (step_ != Step::FriendList) return;
    if (!success) return failChain();
    step_ = Step::Requests;
    setLoadingProgress(0.75f);
    FBManager::Inst()->getRequests(false);
}

void TitleMainLayer::onFBRecvRequestComplete(bool success) {
    if (step_ != Step::Requests) return;
    if (!success) return failChain();
    step_ = Step::Register;
    setLoadingProgress(0.8f);
    // The identity is read only now, after login, friend list and requests have all succeeded.
    MyUserInfo* me = MyUserInfo::Inst();
    ServerRequest::Inst()->reqRegister(me->userId, me->accToken, me->fbUserName, "");
}

void TitleMainLayer::onServerResponse(std::string pt, bool succ, int, Json::Value data) {
    if (!LoginSteps::awaits(step_, pt)) return;
    if (!succ && step_ == Step::Settings) offerPractice();
    if (!succ) return failChain();

    ServerRequest* server = ServerRequest::Inst();
    switch (step_) {
        case Step::Settings:
            loadSettings(data);
            if (!gameDataLoaded_) return failChain();
            setLoadingProgress(0.65f);
            if (checkEula()) return;
            if (pendingChoice_ != Choice::None)
                chooseLogin(pendingChoice_);
            else
                checkLogin();
            break;
        case Step::Register:
            step_ = Step::GameInfo;
            setLoadingProgress(0.8f);
            server->reqGameInfo();
            break;
        case Step::GameInfo:
            step_ = Step::MyInfo;
            setLoadingProgress(0.85f);
            server->reqMyInfo();
            break;
        case Step::MyInfo:
            step_ = Step::FriendInfo;
            setLoadingProgress(0.9f);
            server->reqFriendPublicInfo(LoginSteps::appUserIds());
            break;
        case Step::FriendInfo:
            step_ = Step::Leaving;
            setLoadingProgress(1.0f);
            scheduleOnce([this](float) { moveToNextScene(); }, 0.1f, kLeaveKey);
            break;
        default:
            break;
    }
}

void TitleMainLayer::moveToNextScene() {
    LoginSteps::enterNextScene();
}
