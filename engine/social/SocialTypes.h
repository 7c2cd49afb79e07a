// What the Facebook kit hands to the game: result codes, the logged-in user, friends and incoming game
// requests. The codes are the kit's contract with its delegate; the game branches on them.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace eng::social {

namespace ResultCode {
// Session.
constexpr int kLoginSuccessful = 200;
constexpr int kLoginFailed = 201;
constexpr int kLogoutSuccessful = 202;
constexpr int kLoginCancelled = 203;
constexpr int kLoginTimedOut = 204;
// User details, delivered right after a successful login.
constexpr int kUserDetailsFetched = 211;
constexpr int kUserDetailsFailed = 212;
// Wall posts.
constexpr int kWallPosted = 302;
constexpr int kWallPostFailed = 303;
constexpr int kWallPostCancelled = 304;
// Game requests sent (gifts and invitations).
constexpr int kRequestSent = 502;
constexpr int kRequestFailed = 503;
constexpr int kRequestCancelled = 504;
// Friend list.
constexpr int kFriendsFetched = 651;
constexpr int kFriendsFailed = 652;
// Incoming requests: new ones arrived, none pending, or the check failed.
constexpr int kIncomingNew = 703;
constexpr int kIncomingNone = 704;
constexpr int kIncomingFailed = 705;
}  // namespace ResultCode

/// The logged-in Facebook user.
struct FacebookUser {
    std::string profileId;
    std::string firstName;
    std::string lastName;
    std::string userName;
    std::string accessToken;
    std::string photoPath;
};

/// One friend of the logged-in user.
struct SocialFriend {
    std::string id;
    std::string name;
    std::string photoPath;
    bool installed = false;  // the friend has the game
};

/// One incoming game request; the kit's request manager keeps it and whether it was consumed.
class IncomingRequest : public Ref {
  public:
    std::string requestId;
    std::string senderId;
    std::string senderName;
    std::string message;
    int type = 0;           // 0: a gift
    bool consumed = false;  // taken by the player
    Value data;             // the sender's data dictionary, null when none
};

}  // namespace eng::social
