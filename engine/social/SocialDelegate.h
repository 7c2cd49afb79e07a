// The receiver of the Facebook kit's results. Every callback runs on the main thread, inside a frame.
#pragma once

#include <vector>

#include "engine/social/SocialTypes.h"

namespace eng::social {

class SocialDelegate {
  public:
    virtual ~SocialDelegate() = default;
    /// Login and logout results (200, 201, 202, 203, 204).
    virtual void fbSessionCallback(int code) { (void)code; }
    /// The logged-in user's details (211 with the user, 212 with null).
    virtual void fbUserDetailCallback(int code, const FacebookUser* user) { (void)code, (void)user; }
    /// Wall post results (302, 303, 304).
    virtual void fbMessageCallback(int code) { (void)code; }
    /// Gift or invitation results (502, 503, 504) with the friends the request went to.
    virtual void fbSendRequestCallback(int code, const std::vector<std::string>& friendIds) {
        (void)code, (void)friendIds;
    }
    /// Friend list results (651 with the list, 652 with null).
    virtual void fbFriendsCallback(int code, const std::vector<SocialFriend>* friends) {
        (void)code, (void)friends;
    }
    /// Incoming request check (703 with the number of new requests, 704, 705).
    virtual void fbIncomingRequestCallback(int code, int newRequests) { (void)code, (void)newRequests; }
};

}  // namespace eng::social
