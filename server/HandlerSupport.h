// Small pieces the request rules share: reading amounts and ids from request data, and charging a price
// in one of the three currencies.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "server/RequestContext.h"
#include "server/ServerJson.h"
#include "server/TextCheck.h"

namespace devserver {

/// Longest id, key or text the server accepts in a request.
inline constexpr size_t kMaxTextBytes = 256;
/// Games an account may have open (started, no result yet) at once.
inline constexpr int64_t kMaxOpenGames = 3;

/// Opens one game whose result the server will take.
inline void openGame(Account* a) {
    a->gameTickets = std::min(a->gameTickets + 1, kMaxOpenGames);
}

/// A string member of at most kMaxTextBytes of plain UTF-8 (isPlainText); false when absent, of another
/// type, too long, or holding bytes that are not such text (which then never reach an account or a log).
inline bool requestText(const RequestContext& c, const char* key, std::string* out) {
    if (readString(c.data, key, out) && out->size() <= kMaxTextBytes && isPlainText(*out)) return true;
    out->clear();
    return false;
}

/// An integer member; false when absent or not an integer.
inline bool requestInt(const RequestContext& c, const char* key, int64_t* out) {
    return readInt(c.data, key, out);
}

/// The balance field of a currency name ("gem"/"diamond", "gold", "soul"); null for anything else.
inline int64_t* balanceOf(Account* a, const std::string& currency) {
    if (currency == "gem" || currency == "diamond") return &a->diamond;
    if (currency == "gold") return &a->gold;
    if (currency == "soul") return &a->soul;
    return nullptr;
}

/// The code a missing balance of this currency reports.
inline int shortOf(const std::string& currency) {
    if (currency == "gold") return Result::noGold;
    if (currency == "soul") return Result::noSoul;
    return Result::noDiamond;
}

/// Takes `price` of `currency` from the account; a balance never goes below zero.
inline int charge(Account* a, const std::string& currency, int64_t price) {
    int64_t* balance = balanceOf(a, currency);
    if (!balance || price < 0) return Result::invalid;
    if (*balance < price) return shortOf(currency);
    *balance -= price;
    return Result::ok;
}

/// Adds `amount` of `currency`, up to the game's limit of that currency.
inline void credit(const ServerParams& p, Account* a, const std::string& currency, int64_t amount) {
    if (currency == "gold") a->gold = capped(a->gold, amount, p.maxGold);
    if (currency == "soul") a->soul = capped(a->soul, amount, p.maxSoul);
    if (currency == "gem" || currency == "diamond") a->diamond = capped(a->diamond, amount, p.maxDiamond);
    if (currency == "cookie") a->cookie = capped(a->cookie, amount, p.maxCookie);
}

/// Counts one more reward of `kind` on the server's today; false (nothing counted) once `cap` is reached.
inline bool takeDailyReward(RequestContext& c, const char* kind, int64_t cap) {
    const Entry* before = c.me->find(EntryKind::daily, kind);
    const std::string today = c.today();
    const int64_t earned = before && before->sval == today ? before->ival : 0;
    if (earned >= cap) return false;
    Entry& e = c.me->entry(EntryKind::daily, kind);
    e.sval = today;
    e.ival = earned + 1;
    return true;
}

/// One more outstanding reward of `reason` that "updateSoul" may credit (PlayRequests.cpp).
void grantReward(Account* a, const char* reason);

struct OpenGame;
/// The seed and nonce of a game the server just opened, as its answer carries them (PlayRequests.cpp).
void putDealtGame(const OpenGame& game, Json::Value* response);

}  // namespace devserver
