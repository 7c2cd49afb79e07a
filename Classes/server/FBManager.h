// The game's face of the Facebook kit. It starts the kit's operations, turns the kit's result codes into
// flags and reports them to every registered FBManagerHandler. For a guest it never calls the kit: login,
// friend list and incoming requests are queued and answered by the next frame's processDummyPost()
// with the codes a real login would give, so the login chain runs the same way for both.
#pragma once

#include <string>
#include <vector>

#include "Classes/data/IncomingGameRequest.h"
#include "Classes/server/FBManagerHandler.h"
#include "engine/base/Ref.h"
#include "engine/social/SocialDelegate.h"

class FBManager : public eng::social::SocialDelegate {
  public:
    /// The simulated event queued for a guest.
    enum DummyPost { kDummyNone = 0, kDummyLogin = 1, kDummyFriendList = 3, kDummyRequests = 5 };
    /// Which report dispatchCallback sends.
    enum Report {
        kReportLogin,
        kReportLogout,
        kReportFriendList,
        kReportSendCookie,
        kReportSendInvite,
        kReportRecvRequest,
        kReportPostWall
    };

    /// Created on first use (it becomes the kit's delegate), never destroyed.
    static FBManager* Inst();

    void login();
    void friendList();
    void getRequests(bool showWait);
    void sendCookie(const std::string& userId);
    void inviteFriend(const std::string& userId);
    void postWall(int topFloor, int topScore);
    void logout();
    void unregister() { logout(); }

    void addHandler(FBManagerHandler* handler);
    void deleteHandler(FBManagerHandler* handler);
    bool hasHandler(FBManagerHandler* handler) const;

    /// Runs the queued guest event; nothing outside guest mode. Called every frame.
    void processDummyPost();

    /// The kit's pending incoming requests as the inbox reads them; a request keeps its consumed mark.
    std::vector<eng::RefPtr<IncomingGameRequest>> pendingRequests();
    /// Marks a request taken, here and in the kit's request manager.
    void markRequestConsumed(const std::string& requestId);

    // Kit results.
    void fbSessionCallback(int code) override;
    void fbUserDetailCallback(int code, const eng::social::FacebookUser* user) override;
    void fbMessageCallback(int code) override;
    void fbSendRequestCallback(int code, const std::vector<std::string>& friendIds) override;
    void fbFriendsCallback(int code, const std::vector<eng::social::SocialFriend>* friends) override;
    void fbIncomingRequestCallback(int code, int newRequests) override;

    /// Hides the wait screen and calls the report's operation on a copy of the handler list.
    void dispatchCallback(Report report);

    bool isLoggedIn() const { return loggedIn_ && userDetailsDone_; }
    int getPendingDummyPost() const { return pendingDummyPost_; }
    /// Back to the flags of a fresh process (tests).
    void resetForTesting();

  private:
    FBManager();

    std::vector<FBManagerHandler*> handlers_;  // not owning, in registration order
    bool loggedIn_ = false;
    bool logoutDone_ = false;
    bool userDetailsDone_ = false;
    bool friendsDone_ = false;
    bool requestsDone_ = false;
    bool cookieSent_ = false;
    bool inviteSent_ = false;
    bool wallPosted_ = false;
    bool cookiePending_ = false;
    bool invitePending_ = false;
    int pendingDummyPost_ = kDummyNone;
    std::vector<eng::RefPtr<IncomingGameRequest>> requests_;
};
