// Hears the results of the Facebook operations (or of their simulation for guests).
#pragma once

class FBManagerHandler {
  public:
    virtual ~FBManagerHandler() = default;
    virtual void onFBLoginComplete(bool) {}
    virtual void onFBLogoutComplete(bool) {}
    virtual void onFBFriendListComplete(bool) {}
    virtual void onFBSendCookieComplete(bool) {}
    virtual void onFBSendInviteComplete(bool) {}
    virtual void onFBRecvRequestComplete(bool) {}
    virtual void onFBPostWallComplete(bool) {}
};
