/*
 * Turns parsed JSON into the sandbox that SocialKit answers from. merge() lays the override over
 * the shared tree, fromValue() builds a fresh SocialSandbox from the result, and outcomeOf() is
 * asked when an operation starts. Reading is lenient: a member of the wrong type leaves its
 * default in place, and friends and requests without an id are dropped.
 */
#include "engine/social/SocialSandbox.h"

#include <algorithm>

namespace eng::social {
namespace {

// Returns the first usable member in the order of `keys`. An empty string does not count, so
// {"id": "", "fbId": 42} yields the number from "fbId" as text.
std::string text(const Value& v, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const Value& member = v[key];
        if (member.isString() && !member.stringRef().empty()) return member.stringRef();
        if (member.isIntegral()) return member.asString();  // numeric ids
    }
    return "";
}

FacebookUser readUser(const Value& v) {
    FacebookUser user;
    user.profileId = text(v, {"id", "fbId", "userId"});
    user.firstName = text(v, {"firstName"});
    user.lastName = text(v, {"lastName"});
    user.userName = text(v, {"userName"});
    user.accessToken = text(v, {"accessToken", "accToken"});
    user.photoPath = text(v, {"photo", "photoPath", "picture"});
    return user;
}

SocialFriend readFriend(const Value& v) {
    SocialFriend f;
    f.id = text(v, {"id", "fbId", "userId"});
    f.name = text(v, {"name"});
    if (f.name.empty()) {
        std::string first = text(v, {"firstName"}), last = text(v, {"lastName"});
        // The space goes in only when both parts exist: "A" and "B" give "A B", while "A" alone
        // stays "A".
        f.name = first.empty() || last.empty() ? first + last : first + " " + last;
    }
    f.photoPath = text(v, {"photo", "photoPath", "picture"});
    const Value& installed = v["installed"];
    f.installed = installed.isBool() ? installed.asBool() : true;
    return f;
}

SandboxRequest readRequest(const Value& v) {
    SandboxRequest r;
    r.requestId = text(v, {"id", "requestId"});
    r.senderId = text(v, {"from", "senderId"});
    r.senderName = text(v, {"fromName", "senderName"});
    r.message = text(v, {"message"});
    // Without a numeric type the request stays type 0, which SocialKit treats as a gift and stamps
    // with "sentAt".
    if (v["type"].isNumber()) r.type = v["type"].asInt();
    if (v["data"].isDictionary()) r.data = v["data"];
    return r;
}

}  // namespace

Outcome SocialSandbox::outcomeOf(const std::string& operation) const {
    auto it = outcomes.find(operation);
    return it == outcomes.end() ? Outcome::Succeed : it->second;
}

Outcome SocialSandbox::parseOutcome(const std::string& t) {
    if (t == "fail") return Outcome::Fail;
    if (t == "cancel") return Outcome::Cancel;
    if (t == "timeout") return Outcome::TimeOut;
    return Outcome::Succeed;
}

SocialSandbox SocialSandbox::fromValue(const Value& root) {
    SocialSandbox s;
    if (!root.isDictionary()) return s;
    if (root["me"].isDictionary()) s.me = readUser(root["me"]);
    for (const Value& f : root["friends"].arrayItems()) {
        if (!f.isDictionary()) continue;
        SocialFriend fr = readFriend(f);
        if (!fr.id.empty()) s.friends.push_back(std::move(fr));
    }
    for (const Value& r : root["requests"].arrayItems()) {
        if (!r.isDictionary()) continue;
        SandboxRequest req = readRequest(r);
        // SocialKit recognises fetched requests by this id, so one without it could not be told
        // apart from others.
        if (!req.requestId.empty()) s.requests.push_back(std::move(req));
    }
    for (const auto& entry : root["outcomes"].dictionaryItems())
        if (entry.second.isString()) s.outcomes[entry.first] = parseOutcome(entry.second.stringRef());
    // Delays stay within a few seconds: a sandbox file must not be able to stall the game.
    if (root["delaySeconds"].isNumber())
        s.delaySeconds = std::clamp(root["delaySeconds"].asFloat(), 0.0f, 10.0f);
    if (root["timeoutSeconds"].isNumber())
        s.timeoutSeconds = std::clamp(root["timeoutSeconds"].asFloat(), 0.0f, 30.0f);
    return s;
}

Value SocialSandbox::merge(const Value& base, const Value& over) {
    // Values share their containers when copied: build a fresh dictionary so `base` stays as it was.
    Value::DictionaryType merged = base.dictionaryItems();
    // Members are replaced whole, not merged deeper: an override with "outcomes": {"login":
    // "fail"} discards all outcomes of `base`, and the other operations then succeed.
    for (const auto& entry : over.dictionaryItems()) merged[entry.first] = entry.second;
    return Value(std::move(merged));
}

}  // namespace eng::social
