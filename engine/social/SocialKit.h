// The Facebook kit: login, logout, friend list, incoming requests, gifts, invitations and wall posts,
// answered through one SocialDelegate with the kit's result codes. Here Facebook is a local sandbox
// (SocialSandbox): answers come a short, configurable time later on the main thread, and each operation
// can be made to fail, be cancelled or time out. The logged-in user's id is kept in the user defaults
// under kCurrentUserKey, as the phone kit does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/social/SocialDelegate.h"
#include "engine/social/SocialSandbox.h"

namespace eng::social {

/// Main thread only; answers come through the Director's scheduler, so they need frames to arrive.
/// Asking again for an operation whose answer is still to come replaces that answer: only the last call
/// is answered. Gifts and invitations count as one operation here.
class SocialKit {
  public:
    /// The user defaults key of the logged-in user's id.
    static constexpr const char* kCurrentUserKey = "EZI_FB_CURRENT_USER_ID";
    /// The shared sandbox among the resources and the per-installation override in the data folder.
    static constexpr const char* kSandboxResource = "sandbox/friends.json";
    static constexpr const char* kSandboxOverride = "social_sandbox.json";

    /// The process-wide kit.
    static SocialKit& instance();

    /// The one receiver of results (not owned); null drops them.
    void setDelegate(SocialDelegate* delegate) { delegate_ = delegate; }
    SocialDelegate* delegate() const { return delegate_; }

    /// Reads the sandbox again from its files. Every login does this first.
    void reloadSandbox();
    /// Uses this JSON text instead of the files until reset() (tests).
    void useSandboxText(const std::string& json);
    /// The sandbox in force.
    const SocialSandbox& sandbox() const { return sandbox_; }
    /// Asks the provider for the access token of each login, for the user id it names; the provider
    /// answers through `deliver` on the main thread, later or at once, with "" when it refused (the login
    /// then fails). Without one the sandbox's own "accessToken" text is handed out unchanged.
    using TokenIssuer =
        std::function<void(const std::string& userId, std::function<void(const std::string& token)> deliver)>;
    void setTokenIssuer(TokenIssuer issuer) { tokenIssuer_ = std::move(issuer); }

    /// Logs in: session result, then (on success) the user details.
    void performLoginUsingFacebook(bool needPublishPermission);
    /// Logs out: session result 202; a failed logout answers 201 and stays logged in. The stored user id stays.
    void performLogout();
    /// Changes when a login or logout answer arrives, not when it is asked for.
    bool isLoggedIn() const { return loggedIn_; }
    /// The logged-in user, or null.
    const FacebookUser* currentUser() const { return loggedIn_ ? &sandbox_.me : nullptr; }

    /// Friends from `startIndex`, at most `limit` of them.
    /// Answered with 652 when not logged in.
    void getListOfFriendsUsingFacebook(int startIndex, int limit);
    /// Fetches the requests waiting for the player into the request manager.
    /// Answered with the number of requests not fetched before (703), 704 when none is new, 705 on failure.
    void checkIncomingRequest();
    /// The request manager: every request fetched so far, in arrival order.
    const std::vector<RefPtr<IncomingRequest>>& incomingRequests() const { return requests_; }
    /// Records that the player took the request; false when it is unknown.
    bool markRequestConsumed(const std::string& requestId);

    /// Sends a gift request to `friendIds`, with `data` for the receiver; fails when not logged in or empty.
    void sendGiftsToFriends(const std::vector<std::string>& friendIds, const std::string& message,
                            const Value& data);
    /// Sends an invitation to `friendIds`; fails when not logged in or empty.
    void inviteFriends(const std::vector<std::string>& friendIds, const std::string& message);
    /// Posts on the player's wall; `status` is not kept. Fails when not logged in.
    void postMessageOnWall(const std::string& heading, const std::string& caption, const std::string& status,
                           const std::string& description, const std::string& pictureUrl,
                           const std::string& link);

    /// What the player sent, as the other side would see it.
    struct SentItem {
        std::string kind;  // "gift", "invite" or "wall"
        std::vector<std::string> to;
        std::string message;
        Value data;
    };
    /// What was sent successfully, in order.
    const std::vector<SentItem>& sent() const { return sent_; }

    /// Answers still to come.
    int pendingAnswers() const { return pending_; }
    /// Logs out without a callback, forgets requests and sent items, goes back to the files (tests).
    void reset();

  private:
    SocialKit() = default;
    /// Runs `answer` after the sandbox delay (or `delay`), on the main thread, once.
    void later(const std::string& key, std::function<void()> answer, float delay = -1);
    bool loginAllowed();
    /// The session and the user details of a login whose token is in the sandbox's "me".
    void completeLogin();
    void recordSent(const std::string& kind, const std::vector<std::string>& to, const std::string& message,
                    const Value& data);

    SocialDelegate* delegate_ = nullptr;
    SocialSandbox sandbox_;
    std::string sandboxText_;  // set by useSandboxText
    TokenIssuer tokenIssuer_;
    bool loggedIn_ = false;
    uint64_t logins_ = 0;  // counts logins and logouts, so that a token answer for an earlier one is dropped
    uint64_t resets_ = 0;
    int pending_ = 0;
    std::vector<RefPtr<IncomingRequest>> requests_;
    std::vector<SentItem> sent_;
};

}  // namespace eng::social
