// One row of the lobby's weekly leaderboard: rank badge, photo, name, best floor, strongest creature and
// one-line message of a user, with one action button. On a friend's row the button sends a cookie through
// the Facebook kit, then through the server, which pays the sender souls; a per-friend cooldown, counted
// on the estimated server clock, disables it meanwhile. On the player's own row it edits the message.
// A send that the kit or the server refuses grants nothing and leaves the cooldown as it was. A friend's
// row also has a watch button for the friend's verified best game of the week.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"
#include "Classes/frame/MsgBoxHandler.h"

class AppUserInfo;
class LobbyMainLayer;

class LobbyLeaderBoardItem : public NetworkGameObject, public KwGameMsgBoxHandler {
  public:
    /// Ranks above the podium show this badge and text colour.
    static constexpr int kPodium = 3;

    static LobbyLeaderBoardItem* create();
    const char* className() const override { return "LobbyLeaderBoardItem"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    /// Shows `user` (not owned) and keeps `lobby` (not owned, may be null) for the row's buttons.
    void setUserInfo(LobbyMainLayer* lobby, AppUserInfo* user);
    void updateGameMsg();
    /// Hides the countdown; on a friend's row enables the button unless the cooldown runs (forceEnable:
    /// enabled whatever the cooldown).
    void updateBtn(bool forceEnable);

    void onBtnAction(eng::Ref* sender);
    void onBtnProfile(eng::Ref* sender);
    /// A friend's row: fetches the friend's best replay of the week and shows it in the replay viewer.
    void onBtnWatch(eng::Ref* sender);
    void onFBSendCookieComplete(bool success) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;
    void onKwGameMsgBoxResult(int, int) override {}

    /// "mm:ss" of a cooldown; the minutes take as many digits as they need.
    static std::string leftTimeText(double remainingSeconds);

    bool isMe() const { return isMe_; }
    bool isSendStarted() const { return sendStarted_; }
    bool isRewardPending() const { return rewardPending_; }
    double getRemaining() const { return remaining_; }
    const AppUserInfo* getUser() const { return user_; }

  private:
    std::string userId() const;
    void showLeftTime();

    AppUserInfo* user_ = nullptr;      // not owning: InfoManager's record
    LobbyMainLayer* lobby_ = nullptr;  // not owning
    bool isMe_ = false;
    bool sendStarted_ = false;
    bool rewardPending_ = false;
    bool cooling_ = false;
    bool watchPending_ = false;
    double nextSendTime_ = 0;  // server time at which the next cookie may go
    double remaining_ = 0;
};
