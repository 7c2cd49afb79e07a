// The title screen: it empties every state holder, runs the content patch check, preloads the monster
// sprite sheets behind a loading bar, fetches the game data ("settingData"), asks for the terms on
// Korean-language devices, and logs in - automatically when a Facebook session or a guest id is known,
// else through the two login buttons. The login chain (Facebook or its guest simulation, friend list,
// incoming requests, then "registerUser", "gameInfo", "myInfo", "friendPublicInfo") ends in the tutorial
// or the lobby. Any failed step shows the login buttons again with no profile left behind.
#pragma once

#include <set>
#include <string>

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "bridge/KwGamePatcherHandler.h"

class TitleMainLayer : public BaseLayer, public KwGamePatcherHandler, public KwGameMsgBoxHandler {
  public:
    /// The tag of the exit question.
    static constexpr int kTagExitGame = 1;
    static constexpr const char* kArticleFile = "ui/title/popup_article.ccbi";
    static constexpr int kPreloadFileCount = 8;

    /// Where the title is in its sequence; callbacks that do not belong to the current step are ignored.
    enum class Step {
        Patching,
        Preloading,
        Settings,
        Eula,
        AwaitChoice,
        Login,
        FriendList,
        Requests,
        Register,
        GameInfo,
        MyInfo,
        FriendInfo,
        Leaving
    };

    static TitleMainLayer* create();
    const char* className() const override { return "TitleMainLayer"; }

    void onEnter() override;
    void onExit() override;
    void onBackBtnClicked() override;
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target,
                                                     const std::string& selectorName) override;
    void onKwGameMsgBoxResult(int tag, int button) override;

    void onBtnGuestLogin(eng::Ref* sender);
    void onBtnFacebookLogin(eng::Ref* sender);

    /// Opens the terms when they were never accepted on a Korean-language device; true when it did.
    bool checkEula();
    /// Logs in by what the last start left: a Facebook session, a guest id, or neither (the buttons).
    void checkLogin();
    void showLoginBtn(bool show);
    void setLoadingProgress(float progress);
    void preloadResources();
    /// The game data into the data store and everything built from it.
    void loadSettings(const Json::Value& data);
    void moveToNextScene();

    // Patcher reports.
    std::string onKwPatcherCheckToBeUpdatedFile(const char* file) override;
    void onKwPatcherEventPopupClosed(bool shown) override;
    void onKwPatcherPatchComplete() override;
    void onKwPatcherDownloadStatus(float percent) override;
    void onKwPatcherFirstTimeAppInstall() override;

    // Login chain.
    void onFBLoginComplete(bool success) override;
    void onFBFriendListComplete(bool success) override;
    void onFBRecvRequestComplete(bool success) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    Step getStep() const { return step_; }
    float getLoadingProgress() const { return progress_; }
    bool isGameDataLoaded() const { return gameDataLoaded_; }
    static constexpr const char* kPracticeButtonName = "mBtnPractice";
    /// Opens the practice popup on the shipped game data (after a start-up without the server's).
    void onBtnPractice(eng::Ref* sender);
    const std::set<std::string>& getPreloadFiles() const { return preloadFiles_; }

  private:
    enum class Choice { None, Guest, Facebook };

    void onPreloadTick();
    void onEulaAnswered(int result);
    /// Asks for the game data; the chain goes on from its response.
    void requestSettings();
    /// Login with the guest flag as it is now set.
    void startLogin();
    void chooseLogin(Choice choice);
    /// A step failed: no profile, no friend lists, the buttons again.
    void failChain();
    /// The game server gave no game data: a practice button shows, for a game without it.
    void offerPractice();

    Step step_ = Step::Patching;
    Choice pendingChoice_ = Choice::None;  // a button tapped before the game data was there
    std::set<std::string> preloadFiles_;
    int preloadTotal_ = 0;
    int preloadLoaded_ = 0;
    bool gameDataLoaded_ = false;
    float progress_ = 0;
};
