// Friends: cookies sent between accounts (the gift waits in the friend's account until taken),
// invitations with their gold and reward tiers.
#include <algorithm>
#include <vector>

#include "protocol/GF.h"
#include "server/HandlerSupport.h"
#include "server/ProfileJson.h"
#include "server/RequestHandlers.h"

namespace devserver {
namespace {

namespace K = GF::Key;

// Takes up to `count` waiting gifts, oldest first; expired gifts are dropped. Answers how many were taken.
int64_t takeGifts(RequestContext& c, int64_t count) {
    const ServerParams& p = c.rules.params();
    std::vector<std::pair<int64_t, std::string>> gifts;
    for (const auto& [sender, e] : c.me->entries(EntryKind::gift)) gifts.push_back({e.ival, sender});
    std::sort(gifts.begin(), gifts.end());
    int64_t taken = 0;
    for (const auto& [sentAt, sender] : gifts) {
        const bool expired = sentAt + p.messageExpireDay < c.now;
        if (!expired && taken >= count) break;
        c.me->erase(EntryKind::gift, sender);
        if (expired) continue;
        ++taken;
        c.me->cookie = capped(c.me->cookie, 1, p.maxCookie);
    }
    return taken;
}

// Takes the waiting gift of each named sender that is still there; answers the senders taken. A gift
// taken once is gone, so naming it again (a second tap, a second device) credits nothing.
Json::Value takeNamedGifts(RequestContext& c, const std::vector<std::string>& senders) {
    const ServerParams& p = c.rules.params();
    Json::Value taken(Json::arrayValue);
    for (const std::string& sender : senders) {
        const Entry* gift = c.me->find(EntryKind::gift, sender);
        if (!gift) continue;
        const bool expired = gift->ival + p.messageExpireDay < c.now;
        c.me->erase(EntryKind::gift, sender);
        if (expired) continue;
        c.me->cookie = capped(c.me->cookie, 1, p.maxCookie);
        taken.append(sender);
    }
    return taken;
}

// The "userIds" member: an array of at most `limit` non-empty texts. False when it is absent, and also
// (with `bad` set) when it is there but malformed.
bool namedSenders(const RequestContext& c, int64_t limit, std::vector<std::string>* out, bool* bad) {
    *bad = false;
    if (!c.data.isObject() || !c.data.isMember(K::userIds)) return false;
    const Json::Value& ids = c.data[K::userIds];
    *bad = true;
    if (!ids.isArray() || ids.size() > static_cast<Json::ArrayIndex>(limit)) return false;
    for (const Json::Value& id : ids) {
        if (!id.isString() || id.asString().empty() || id.asString().size() > kMaxTextBytes ||
            !isPlainText(id.asString()))
            return false;
        if (std::find(out->begin(), out->end(), id.asString()) == out->end()) out->push_back(id.asString());
    }
    *bad = false;
    return true;
}

}  // namespace

int sendCookie(RequestContext& c) {
    // One gift per sender waits; a friend list holds at most this many.
    constexpr size_t kMaxGiftsWaiting = 1024;
    std::string friendId;
    if (!requestText(c, K::userId, &friendId) || friendId.empty() || friendId == c.me->userId)
        return Result::invalid;
    const ServerParams& p = c.rules.params();
    const Entry* last = c.me->find(EntryKind::sentCookie, friendId);
    if (last && last->ival + p.cookieSendInterval > c.now) return Result::alreadyOwned;
    // A cookie goes only to a friend who plays, as the souls for sending it are earned: throwaway
    // accounts cannot fill someone's inbox with gifts that each credit a cookie.
    if (!c.rules.arePlayingFriends(c.me->userId, friendId)) return Result::unavailable;
    Account& friendAccount = c.account;
    if (!c.tx->findByUserId(friendId, &friendAccount))
        return c.tx->failed() ? Result::busy : Result::noAccount;
    if (!friendAccount.has(EntryKind::gift, c.me->userId) &&
        friendAccount.entries(EntryKind::gift).size() >= kMaxGiftsWaiting)
        return Result::unavailable;
    friendAccount.entry(EntryKind::gift, c.me->userId).ival = c.now;
    if (!c.tx->saveAccount(&friendAccount)) return Result::busy;
    c.me->entry(EntryKind::sentCookie, friendId).ival = c.now;
    // The souls for sending are earned only between friends who both play, up to a number a day.
    if (c.rules.arePlayingFriends(c.me->userId, friendId) &&
        takeDailyReward(c, "send_cookie", p.cookieRewardsPerDay))
        grantReward(c.me, "send_cookie");
    Json::Value sent(Json::objectValue);
    sent[friendId][K::timestamp] = Json::Int64(c.now);
    c.response[K::sendCookie] = sent;
    return Result::ok;
}

int inviteFriend(RequestContext& c) {
    std::string friendId;
    if (!requestText(c, K::userId, &friendId) || friendId.empty() || friendId == c.me->userId)
        return Result::invalid;
    // Only a friend who has not joined can be invited.
    if (!c.rules.isInvitableFriend(c.me->userId, friendId)) return Result::unavailable;
    const ServerParams& p = c.rules.params();
    const Entry* earlier = c.me->find(EntryKind::invite, friendId);
    if (earlier && earlier->ival + p.invitationExpireDay > c.now) return Result::alreadyOwned;
    // Each friend pays once; asking again after the expiry only renews the invitation.
    const bool first = !earlier;
    if (first && !takeDailyReward(c, "invite", p.inviteRewardsPerDay)) return Result::unavailable;
    c.me->entry(EntryKind::invite, friendId).ival = c.now;
    if (first) credit(p, c.me, "gold", p.invitePresentGold);
    const int64_t invited = static_cast<int64_t>(c.me->entries(EntryKind::invite).size());
    for (const GameRules::InviteTier& tier : c.rules.inviteTiers()) {
        if (invited < tier.count || c.me->has(EntryKind::present, tier.uid)) continue;
        c.me->entry(EntryKind::present, tier.uid).ival = 1;
        credit(p, c.me, "gem", tier.diamond);
    }
    c.response[K::diamond] = Json::Int64(c.me->diamond);
    c.response[K::gold] = Json::Int64(c.me->gold);
    c.response[K::inviteFriend] = inviteObject(*c.me);
    return Result::ok;
}

int recvGameMsg(RequestContext& c) {
    std::string sender;
    if (c.data.isObject() && c.data.isMember(K::userId)) {
        if (!requestText(c, K::userId, &sender)) return Result::invalid;
        // A named gift: exactly that one, refused when it is not (or no longer) waiting.
        if (sender.empty()) return Result::invalid;
        Json::Value taken = takeNamedGifts(c, {sender});
        if (taken.empty()) return Result::unavailable;
        c.response[K::recvUserIds] = taken;
    } else {
        takeGifts(c, 1);
    }
    putCookies(*c.me, &c.response);
    return Result::ok;
}

int recvAllGameMsgs(RequestContext& c) {
    const int64_t limit = c.rules.params().messageLimit;
    int64_t count = 0;
    if (!requestInt(c, K::cookie, &count) || count < 0 || count > limit) return Result::invalid;
    std::vector<std::string> senders;
    bool bad = false;
    if (namedSenders(c, limit, &senders, &bad)) {
        // The count is the client's word only; the senders decide what is credited.
        Json::Value taken = takeNamedGifts(c, senders);
        if (taken.empty()) return Result::unavailable;
        c.response[K::recvUserIds] = taken;
    } else if (bad) {
        return Result::invalid;
    } else {
        takeGifts(c, count);
    }
    putCookies(*c.me, &c.response);
    return Result::ok;
}

}  // namespace devserver
