/*
 * Runs the lobby's login as a chain of callbacks. step_ names the one answer being awaited; a
 * callback for another step is dropped, and the matching one advances step_ and issues the next
 * request. Success and failure both finish in onLoginSucc(), which detaches the handlers first and
 * then either enters the game or restores guest mode.
 */
#include "Classes/server/LobbyLoginManager.h"

#include <algorithm>

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/LoginMarkers.h"
#include "Classes/server/LoginSteps.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGamePatcher.h"
#include "bridge/KwGameProperty.h"
#include "protocol/GF.h"

LobbyLoginManager* LobbyLoginManager::Inst() {
    static LobbyLoginManager* instance = new LobbyLoginManager();  // lives for the process
    return instance;
}

void LobbyLoginManager::start() {
    // A second start would empty the state holders underneath the chain already running.
    if (isRunning()) return;
    LoginSteps::clearStateHolders();
    ServerRequest::Inst()->addHandler(this);
    FBManager::Inst()->addHandler(this);
    // Set before the check begins, because a completion reported from inside startPatchCheck()
    // would be dropped while the step is still Idle, and the chain would stall. The later steps
    // are also set before their requests for this reason.
    step_ = Step::Patching;
    LoginSteps::startPatchCheck(this);
    GlobalVars::GuestMode = false;
    bool before = KwGameProperty::sharedInstance()->getBool(LoginMarkers::kFbMigrateComplete, false);
    closeWaitingBox();
    waitingBox_ = DlgCommonMsgBox::createDialog(
        nullptr, 0,
        StringTable::String(before ? "str_facebook_login_waiting" : "str_facebook_migration_waiting"),
        DlgCommonMsgBox::kOkOnly);
    if (waitingBox_) {
        waitingBox_->hideAllBtns();
        // Paired with the release in closeWaitingBox(), so waitingBox_ stays a valid pointer even
        // if the dialog leaves the screen earlier.
        waitingBox_->retain();
    }
}

void LobbyLoginManager::end() {
    ServerRequest::Inst()->deleteHandler(this);
    FBManager::Inst()->deleteHandler(this);
    // Clears the patcher's handler only while it is still this object, so a handler someone else
    // has set since then survives.
    if (KwGamePatcher::sharedInstance()->getHandler() == this)
        KwGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
    step_ = Step::Idle;
}

void LobbyLoginManager::closeWaitingBox() {
    if (!waitingBox_) return;
    if (DialogBaseAdapter* adapter = waitingBox_->getAdapter()) {
        // An adapter without a parent is no longer on screen, so only the reference is given up.
        if (adapter->getParent()) adapter->hideDialog();
    }
    waitingBox_->release();
    waitingBox_ = nullptr;
}

std::string LobbyLoginManager::onKwPatcherCheckToBeUpdatedFile(const char*) {
    return "";
}

void LobbyLoginManager::onKwPatcherPatchComplete() {
    if (step_ != Step::Patching) return;
    step_ = Step::Settings;
    ServerRequest::Inst()->reqSettingData();
}

void LobbyLoginManager::onFBLoginComplete(bool success) {
    if (step_ != Step::Login) return;
    if (!success) return onLoginSucc(false);
    step_ = Step::FriendList;
    FBManager::Inst()->friendList();
}

void LobbyLoginManager::onFBFriendListComplete(bool success) {
    if (step_ != Step::FriendList) return;
    if (!success) return onLoginSucc(false);
    step_ = Step::Requests;
    FBManager::Inst()->getRequests(false);
}

void LobbyLoginManager::onFBRecvRequestComplete(bool success) {
    if (step_ != Step::Requests) return;
    if (!success) return onLoginSucc(false);
    step_ = Step::Register;
    MyUserInfo* me = MyUserInfo::Inst();
    // The guest id goes along only in migrate mode; an id set earlier is held back otherwise.
    ServerRequest::Inst()->reqRegister(me->userId, me->accToken, me->fbUserName,
                                       migrateMode_ ? singleModeId_ : std::string());
}

void LobbyLoginManager::onServerResponse(std::string pt, bool succ, int, Json::Value data) {
    // Drops responses that belong to other steps or other callers. At GameInfo, for example, a
    // myInfo response is ignored, and during the Facebook steps no server response matches.
    if (!LoginSteps::awaits(step_, pt)) return;
    if (!succ) return onLoginSucc(false);

    ServerRequest* server = ServerRequest::Inst();
    switch (step_) {
        case Step::Settings:
            if (!LoginSteps::loadGameData(data)) return onLoginSucc(false);
            step_ = Step::Login;
            // Must be off before login(), which for a guest would queue a simulated result instead
            // of calling the kit.
            GlobalVars::GuestMode = false;
            FBManager::Inst()->login();
            break;
        case Step::Register:
            step_ = Step::GameInfo;
            server->reqGameInfo();
            break;
        case Step::GameInfo:
            step_ = Step::MyInfo;
            server->reqMyInfo();
            break;
        case Step::MyInfo:
            step_ = Step::FriendInfo;
            server->reqFriendPublicInfo(LoginSteps::appUserIds());
            break;
        case Step::FriendInfo:
            onLoginSucc(true);
            break;
        default:
            break;
    }
}

void LobbyLoginManager::onLoginSucc(bool ok) {
    // Comes first so that the step is Idle again and a new start() is possible whichever way the
    // login ended.
    end();
    KwGameProperty* store = KwGameProperty::sharedInstance();
    if (ok) {
        store->setBool(LoginMarkers::kFbMigrateComplete, true);
        GlobalVars::GuestMode = false;
        closeWaitingBox();
        LoginSteps::enterNextScene();
        return;
    }
    GlobalVars::GuestMode = true;
    closeWaitingBox();
    // The marker is written only on success, so failures before the first success show the
    // migration message and later ones the login message.
    bool before = store->getBool(LoginMarkers::kFbMigrateComplete, false);
    DlgCommonMsgBox::createDialog(
        nullptr, 0, StringTable::String(before ? "str_facebook_login_fail" : "str_facebook_migration_fail"),
        DlgCommonMsgBox::kOkOnly);
}
