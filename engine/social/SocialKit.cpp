#include "engine/social/SocialKit.h"

#include <algorithm>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefaults.h"

namespace eng::social {
namespace {

constexpr const char* kTag = "SocialKit";

Value readJsonFile(const std::string& fullPath) {
    Value v;
    if (fullPath.empty()) return v;
    bool ok = false;
    std::string text = FileUtils::readFile(fullPath, &ok);
    std::string error;
    if (ok && !parseJson(text, v, &error))
        ENG_LOGW(kTag, "sandbox %s unreadable: %s", fullPath.c_str(), error.c_str());
    return v;
}

// Only for logins that did not succeed: Succeed would fall into the default and read as a failure.
int sessionCodeFor(Outcome outcome) {
    switch (outcome) {
        case Outcome::Cancel:
            return ResultCode::kLoginCancelled;
        case Outcome::TimeOut:
            return ResultCode::kLoginTimedOut;
        default:
            return ResultCode::kLoginFailed;
    }
}

// A timeout has no code of its own here and is reported as a failure.
int requestCodeFor(Outcome outcome) {
    switch (outcome) {
        case Outcome::Succeed:
            return ResultCode::kRequestSent;
        case Outcome::Cancel:
            return ResultCode::kRequestCancelled;
        default:
            return ResultCode::kRequestFailed;
    }
}

// The request's data as the game reads it. A sandbox request that names no "sentAt" was sent when it
// was fetched, so a shipped sandbox file never holds gifts that expired long ago.
Value requestData(const SandboxRequest& r) {
    if (!r.data.isNull() && !r.data.isDictionary()) return r.data;
    // The dictionary is copied because the stamp must not end up in the sandbox's own data. Null
    // data starts from an empty dictionary, so a gift without data still gets "sentAt", as a
    // string of Unix seconds.
    Value::DictionaryType copy = r.data.isDictionary() ? r.data.dictionaryItems() : Value::DictionaryType{};
    if (copy.find("sentAt") == copy.end())
        copy["sentAt"] = Value(std::to_string(static_cast<long long>(clock::unixSeconds())));
    return Value(std::move(copy));
}

}  // namespace

SocialKit& SocialKit::instance() {
    static SocialKit kit;
    return kit;
}

void SocialKit::reloadSandbox() {
    Value root;
    // Text from useSandboxText() takes the place of both files, with no merging.
    if (!sandboxText_.empty()) {
        parseJson(sandboxText_, root);
    } else {
        FileUtils& files = FileUtils::instance();
        Value shared = readJsonFile(files.fullPathForFilename(kSandboxResource));
        Value over = readJsonFile(files.fullPathForWritable(kSandboxOverride));
        root = SocialSandbox::merge(shared, over);
    }
    sandbox_ = SocialSandbox::fromValue(root);
}

void SocialKit::useSandboxText(const std::string& json) {
    // An empty sandboxText_ means "read the files", so empty input is stored as an empty JSON
    // object to keep the files out.
    sandboxText_ = json.empty() ? "{}" : json;
    reloadSandbox();
}

void SocialKit::reset() {
    Director::instance().scheduler().unscheduleAll(this);
    ++resets_;
    ++logins_;
    pending_ = 0;
    loggedIn_ = false;
    requests_.clear();
    sent_.clear();
    sandboxText_.clear();
    sandbox_ = SocialSandbox();
}

// Schedules `answer` as a timer with interval 0 and repeat 0, which fires once. A negative `delay`
// selects the sandbox's delaySeconds. Even a wait of 0 needs a scheduler tick, so the caller
// returns before its answer comes.
void SocialKit::later(const std::string& key, std::function<void()> answer, float delay) {
    Scheduler& scheduler = Director::instance().scheduler();
    // A repeated call of the same operation replaces the answer still to come.
    if (!scheduler.isScheduled(this, key)) ++pending_;
    float wait = delay >= 0 ? delay : sandbox_.delaySeconds;
    scheduler.schedule(
        this, key,
        [this, key, answer](float) {
            --pending_;
            // The key is freed before the answer runs, because a delegate may ask for the same
            // operation again from its callback. Were the timer still live, later() would not
            // count the new request, and its answer would take pending_ from 0 to -1.
            Director::instance().scheduler().unschedule(this, key);
            answer();
        },
        0, 0, wait);
}

bool SocialKit::loginAllowed() {
    // Without a user to log in as, the sandbox behaves like a refused login.
    return !sandbox_.me.profileId.empty();
}

void SocialKit::performLoginUsingFacebook(bool) {
    reloadSandbox();
    Outcome outcome = sandbox_.outcomeOf("login");
    if (outcome == Outcome::Succeed && !loginAllowed()) outcome = Outcome::Fail;
    float delay = outcome == Outcome::TimeOut ? sandbox_.timeoutSeconds : -1;
    later(
        "login",
        [this, outcome] {
            if (outcome != Outcome::Succeed) {
                loggedIn_ = false;
                ENG_LOGI(kTag, "login ended without a session");
                if (delegate_) delegate_->fbSessionCallback(sessionCodeFor(outcome));
                return;
            }
            if (!tokenIssuer_) {
                completeLogin();
                return;
            }
            // A fresh token per session from the provider, naming the user and its expiry.
            const uint64_t login = ++logins_, resets = resets_;
            ++pending_;
            tokenIssuer_(sandbox_.me.profileId, [this, login, resets](const std::string& token) {
                if (resets != resets_) return;  // reset() forgot this answer
                --pending_;
                if (login != logins_) return;  // a later login or a logout came first
                if (token.empty()) {
                    ENG_LOGW(kTag, "the provider issued no token: the login fails");
                    loggedIn_ = false;
                    if (delegate_) delegate_->fbSessionCallback(sessionCodeFor(Outcome::Fail));
                    return;
                }
                sandbox_.me.accessToken = token;
                completeLogin();
            });
        },
        delay);
}

void SocialKit::completeLogin() {
    loggedIn_ = true;
    UserDefaults::instance().setStringForKey(kCurrentUserKey, sandbox_.me.profileId);
    if (delegate_) delegate_->fbSessionCallback(ResultCode::kLoginSuccessful);
    // The details follow the session at once, as the phone kit delivers them.
    if (delegate_) delegate_->fbUserDetailCallback(ResultCode::kUserDetailsFetched, currentUser());
}

void SocialKit::performLogout() {
    Outcome outcome = sandbox_.outcomeOf("logout");
    later("logout", [this, outcome] {
        if (outcome != Outcome::Succeed) {
            if (delegate_) delegate_->fbSessionCallback(ResultCode::kLoginFailed);
            return;
        }
        loggedIn_ = false;
        ++logins_;
        requests_.clear();
        if (delegate_) delegate_->fbSessionCallback(ResultCode::kLogoutSuccessful);
    });
}

void SocialKit::getListOfFriendsUsingFacebook(int startIndex, int limit) {
    Outcome outcome = sandbox_.outcomeOf("friends");
    later("friends", [this, outcome, startIndex, limit] {
        // The login state is read when the answer is due, not at the call. Timers of equal delay
        // fire in the order they were made, so a friend list asked for right after a successful
        // login, in the same frame, finds the session open.
        if (!loggedIn_ || outcome != Outcome::Succeed) {
            if (delegate_) delegate_->fbFriendsCallback(ResultCode::kFriendsFailed, nullptr);
            return;
        }
        std::vector<SocialFriend> page;
        // Negative arguments count as 0. A start past the end gives an empty page, which is still
        // reported as fetched.
        size_t first = static_cast<size_t>(std::max(0, startIndex));
        for (size_t i = first;
             i < sandbox_.friends.size() && page.size() < static_cast<size_t>(std::max(0, limit)); ++i)
            page.push_back(sandbox_.friends[i]);
        // `page` lives only for this callback; a delegate that needs the friends later must copy
        // them.
        if (delegate_) delegate_->fbFriendsCallback(ResultCode::kFriendsFetched, &page);
    });
}

void SocialKit::checkIncomingRequest() {
    Outcome outcome = sandbox_.outcomeOf("requests");
    later("requests", [this, outcome] {
        if (!loggedIn_ || outcome != Outcome::Succeed) {
            if (delegate_) delegate_->fbIncomingRequestCallback(ResultCode::kIncomingFailed, 0);
            return;
        }
        int fresh = 0;
        for (const SandboxRequest& r : sandbox_.requests) {
            // Matching against requests_ as it grows also drops a repeated id within the sandbox
            // itself. A known request is left as it is, so it keeps its consumed mark and the
            // "sentAt" of its first fetch.
            bool known =
                std::any_of(requests_.begin(), requests_.end(),
                            [&](const RefPtr<IncomingRequest>& q) { return q->requestId == r.requestId; });
            if (known) continue;
            RefPtr<IncomingRequest> request = make<IncomingRequest>();
            request->requestId = r.requestId;
            request->senderId = r.senderId;
            request->senderName = r.senderName;
            request->message = r.message;
            request->type = r.type;
            request->data = r.type == 0 ? requestData(r) : r.data;
            requests_.push_back(request);
            ++fresh;
        }
        if (delegate_)
            delegate_->fbIncomingRequestCallback(
                fresh > 0 ? ResultCode::kIncomingNew : ResultCode::kIncomingNone, fresh);
    });
}

bool SocialKit::markRequestConsumed(const std::string& requestId) {
    for (const RefPtr<IncomingRequest>& r : requests_)
        if (r->requestId == requestId) {
            // The entry stays in the list, because removing it would let checkIncomingRequest()
            // fetch it as new.
            r->consumed = true;
            return true;
        }
    return false;
}

void SocialKit::recordSent(const std::string& kind, const std::vector<std::string>& to,
                           const std::string& message, const Value& data) {
    sent_.push_back({kind, to, message, data});
}

void SocialKit::sendGiftsToFriends(const std::vector<std::string>& friendIds, const std::string& message,
                                   const Value& data) {
    Outcome outcome = sandbox_.outcomeOf("gift");
    // Shares its key with inviteFriends(): an invitation made before this answer comes replaces
    // the gift, which is then neither recorded nor answered.
    later("send", [this, outcome, friendIds, message, data] {
        // Without a session or with no friends, the configured outcome is overridden, so even a
        // configured cancel is reported as a failure.
        Outcome o = loggedIn_ && !friendIds.empty() ? outcome : Outcome::Fail;
        if (o == Outcome::Succeed) recordSent("gift", friendIds, message, data);
        if (delegate_) delegate_->fbSendRequestCallback(requestCodeFor(o), friendIds);
    });
}

void SocialKit::inviteFriends(const std::vector<std::string>& friendIds, const std::string& message) {
    Outcome outcome = sandbox_.outcomeOf("invite");
    later("send", [this, outcome, friendIds, message] {
        Outcome o = loggedIn_ && !friendIds.empty() ? outcome : Outcome::Fail;
        if (o == Outcome::Succeed) recordSent("invite", friendIds, message, Value());
        if (delegate_) delegate_->fbSendRequestCallback(requestCodeFor(o), friendIds);
    });
}

void SocialKit::postMessageOnWall(const std::string& heading, const std::string& caption, const std::string&,
                                  const std::string& description, const std::string& pictureUrl,
                                  const std::string& link) {
    Outcome outcome = sandbox_.outcomeOf("wall");
    Value data = Value::makeDictionary();
    data.set("caption", caption);
    data.set("description", description);
    data.set("picture", pictureUrl);
    data.set("link", link);
    later("wall", [this, outcome, heading, data] {
        // Being logged out turns any configured outcome into a failure.
        Outcome o = loggedIn_ ? outcome : Outcome::Fail;
        int code = o == Outcome::Succeed  ? ResultCode::kWallPosted
                   : o == Outcome::Cancel ? ResultCode::kWallPostCancelled
                                          : ResultCode::kWallPostFailed;
        if (o == Outcome::Succeed) recordSent("wall", {}, heading, data);
        if (delegate_) delegate_->fbMessageCallback(code);
    });
}

}  // namespace eng::social
