// The local stand-in for Facebook's side: the user who logs in, their friends, the game requests waiting
// for them and how each operation ends. It is read from JSON:
//   {"me": {"id", "firstName", "lastName", "userName", "accessToken", "photo"},
//    "friends": [{"id", "name" (or "firstName"/"lastName"), "photo", "installed" (default true)}],
//    "requests": [{"id", "from", "fromName", "type", "message", "data": {...}}] (a gift, type 0, without
//    "sentAt" in its data is stamped with the time it is fetched),
//    "outcomes": {"login"|"logout"|"friends"|"requests"|"gift"|"invite"|"wall":
//    "ok"|"fail"|"cancel"|"timeout"}, "delaySeconds": 0.2, "timeoutSeconds": 3}
// Every member is optional; friend ids may also be given as "fbId" or "userId". The shared file of the
// dev server's friend accounts and a per-installation override merge member by member (the override
// replaces a top-level member it has), so a test can make one operation fail without another file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/social/SocialTypes.h"

namespace eng::social {

/// How the sandbox ends an operation.
enum class Outcome { Succeed, Fail, Cancel, TimeOut };

/// A game request waiting for the player, as the sandbox file gives it.
struct SandboxRequest {
    std::string requestId;
    std::string senderId;
    std::string senderName;
    std::string message;
    int type = 0;
    Value data;
};

/// The sandbox as read; SocialKit reads it again at every login.
struct SocialSandbox {
    FacebookUser me;
    std::vector<SocialFriend> friends;
    std::vector<SandboxRequest> requests;
    std::map<std::string, Outcome> outcomes;  // by operation name; absent: Succeed
    float delaySeconds = 0.2f;                // how long each answer takes
    float timeoutSeconds = 3.0f;              // how long a timed-out login waits before failing

    /// The outcome configured for `operation`.
    Outcome outcomeOf(const std::string& operation) const;

    /// Reads a sandbox from a parsed tree; members of the wrong type are skipped.
    static SocialSandbox fromValue(const Value& root);
    /// `base` with every top-level member of `over` put in its place.
    static Value merge(const Value& base, const Value& over);
    /// "ok", "fail", "cancel", "timeout"; anything else reads as "ok".
    static Outcome parseOutcome(const std::string& text);
};

}  // namespace eng::social
