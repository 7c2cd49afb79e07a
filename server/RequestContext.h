// What one request's rule works with: the game rules, the request's transaction, its data, the server
// clock, the authenticated account, and the response data it fills. A rule answers a result code:
// Result::ok, or one of the negative codes (each has a player-facing text "str_errcode_<n>").
#pragma once

#include <json/value.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include "server/Account.h"
#include "server/GameRules.h"
#include "server/Storage.h"
#include "server/TokenVerifier.h"

namespace devserver {

namespace Result {
inline constexpr int ok = 1;
inline constexpr int busy = -1;          // storage fault: try again
inline constexpr int badSession = -2;    // missing or wrong keys
inline constexpr int invalid = -3;       // malformed request, or amounts the rules do not allow
inline constexpr int noDiamond = -4;
inline constexpr int noGold = -5;
inline constexpr int noSoul = -6;
inline constexpr int noCookie = -7;
inline constexpr int unavailable = -8;   // unknown item, offer over, nothing to claim
inline constexpr int alreadyOwned = -9;  // owned already, or claimed already
inline constexpr int noAccount = -10;
inline constexpr int unverified = -13;   // a game result its replay does not prove
}  // namespace Result

/// What the rules trust beyond the account's keys: the social provider's tokens and the store's key.
struct KitTrust {
    const TokenVerifier* tokens = nullptr;  ///< null: no Facebook login is accepted
    std::string storeKey;                   ///< empty: no store receipt is accepted
};

/// Friend records one connection may ask for in all, so one connection cannot sweep the id space.
class LookupBudget {
  public:
    /// Records per request, and per connection over its life.
    static constexpr int64_t kPerRequest = 1025;  // the kit's friend list (1024) and the player
    static constexpr int64_t kPerConnection = 4 * kPerRequest;
    /// Records per account an hour, however many connections it uses.
    static constexpr int64_t kPerAccountHour = 16 * kPerRequest;

    /// True (and the ids counted) when `connection` may still look up `ids` more records, and so may
    /// `account` (0: a caller without keys) at `now`; connection 0 (no connection: in-process callers)
    /// is never limited. Thread-safe.
    bool take(uint64_t connection, int64_t ids, int64_t account = 0, int64_t now = 0);

  private:
    struct Window {
        int64_t hour = 0;
        int64_t used = 0;
    };
    std::mutex mutex_;
    std::map<uint64_t, int64_t> used_;     // by connection; the oldest are forgotten first
    std::map<int64_t, Window> byAccount_;  // by account, for the current hour
};

/// Filled by field name (designated initialisers); rules, data and random are references: always given.
struct RequestContext {
    const GameRules& rules;
    StorageTransaction* tx;   ///< null for the requests that need no storage
    const Json::Value& data;  ///< the request's data: an object, or null
    unsigned uuid;            ///< the request id of the envelope
    int64_t now;              ///< server clock, Unix seconds
    std::mt19937_64& random;

    Account* me = nullptr;     ///< the caller's account, once known
    Account account{};         ///< room for an account a rule loads or creates itself
    Json::Value response{Json::objectValue};
    std::string logUserId{};   ///< who the log line names
    const KitTrust* trust = nullptr;  ///< set by the processor
    uint64_t connection = 0;          ///< the HTTP connection the request came on (0: none)
    LookupBudget* lookups = nullptr;  ///< friend lookups per connection (null: unlimited)
    bool resultVerified = false;      ///< "resultGame" only: its replay was played to its figures

    /// Server day (UTC) as yyyymmdd.
    std::string today() const;
    /// Weekly leaderboard period of the server clock (weeks start on Monday 00:00 UTC).
    int64_t week() const;
    /// Seconds from now to the next weekly reset.
    int64_t secondsToWeeklyReset() const;

    /// Balances of `me` as it was loaded (the ledger line is the difference at commit).
    int64_t startDiamond = 0, startGold = 0, startSoul = 0, startCookie = 0;
    void adopt(Account* account, bool fresh);
};

/// A day stamp yyyymmdd of `seconds` (UTC).
std::string dayStamp(int64_t seconds);
/// A minute stamp yyyymmddhhmm of `seconds` (UTC).
std::string minuteStamp(int64_t seconds);
/// True for a well-formed yyyymmdd within one day of `today` (the client counts days in its own zone).
bool isNearDay(const std::string& day, int64_t now);

/// Lets cookies below the regenerating count grow by one per interval of server time.
void regenerateCookies(const ServerParams& params, int64_t now, Account* account);
/// min(value + delta, cap), never below 0.
int64_t capped(int64_t value, int64_t delta, int64_t cap);

}  // namespace devserver
