// The Facebook login the lobby starts for a guest: it empties the state holders, runs the patch check,
// fetches the game data, logs in with Facebook and then registers (moving the guest account over in
// migrate mode), fetches the game parameters, the profile and the friends' records, and enters the
// tutorial or the lobby. A waiting box stays up meanwhile; a failure returns to guest mode with a message.
#pragma once

#include <string>

#include "Classes/server/FBManagerHandler.h"
#include "Classes/server/ServerRequestHandler.h"
#include "bridge/KwGamePatcherHandler.h"

class DlgCommonMsgBox;

class LobbyLoginManager : public ServerRequestHandler, public FBManagerHandler, public KwGamePatcherHandler {
  public:
    enum class Step {
        Idle,
        Patching,
        Settings,
        Login,
        FriendList,
        Requests,
        Register,
        GameInfo,
        MyInfo,
        FriendInfo
    };

    static LobbyLoginManager* Inst();

    void setMigrateMode(bool migrate) { migrateMode_ = migrate; }
    void setSingleModeId(const std::string& guestUserId) { singleModeId_ = guestUserId; }
    /// Starts the sequence; a start while one runs is ignored.
    void start();
    /// Stops hearing the server, Facebook and the patcher.
    void end();

    bool isMigrateMode() const { return migrateMode_; }
    Step getStep() const { return step_; }
    bool isRunning() const { return step_ != Step::Idle; }

    std::string onKwPatcherCheckToBeUpdatedFile(const char* file) override;
    void onKwPatcherEventPopupClosed(bool) override {}
    void onKwPatcherPatchComplete() override;
    void onKwPatcherDownloadStatus(float) override {}
    void onKwPatcherFirstTimeAppInstall() override {}

    void onFBLoginComplete(bool success) override;
    void onFBFriendListComplete(bool success) override;
    void onFBRecvRequestComplete(bool success) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

  private:
    LobbyLoginManager() = default;
    void onLoginSucc(bool ok);
    void closeWaitingBox();

    bool migrateMode_ = false;
    std::string singleModeId_;
    Step step_ = Step::Idle;
    DlgCommonMsgBox* waitingBox_ = nullptr;  // retained while shown
};
