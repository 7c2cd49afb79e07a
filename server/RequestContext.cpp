#include "server/RequestContext.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

namespace devserver {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kWeek = 7 * kDay;
// 1970-01-01 was a Thursday: shifting by three days makes weeks start on Monday.
constexpr int64_t kMondayShift = 3 * kDay;

std::tm utc(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

}  // namespace

std::string dayStamp(int64_t seconds) {
    std::tm tm = utc(seconds);
    char text[48];  // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string minuteStamp(int64_t seconds) {
    std::tm tm = utc(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    return text;
}

bool isNearDay(const std::string& day, int64_t now) {
    if (day.size() != 8 || !std::all_of(day.begin(), day.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    // Comparing with real stamps also refuses impossible dates such as "20250230".
    return day == dayStamp(now - kDay) || day == dayStamp(now) || day == dayStamp(now + kDay);
}

bool LookupBudget::take(uint64_t connection, int64_t ids, int64_t account, int64_t now) {
    if (connection == 0) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t& used = used_[connection];
    if (used + ids > kPerConnection) return false;
    if (account != 0) {
        // A new connection starts its own count; the account's count goes on across them.
        Window& w = byAccount_[account];
        if (w.hour != now / 3600) w = Window{now / 3600, 0};
        if (w.used + ids > kPerAccountHour) return false;
        w.used += ids;
        constexpr size_t kAccountsRemembered = 65536;
        if (byAccount_.size() > kAccountsRemembered)
            for (auto it = byAccount_.begin(); it != byAccount_.end();)
                it = it->second.hour != now / 3600 ? byAccount_.erase(it) : std::next(it);
    }
    used += ids;
    // Connection ids only grow: a long-closed connection is the smallest key.
    constexpr size_t kRemembered = 4096;
    while (used_.size() > kRemembered) used_.erase(used_.begin());
    return true;
}

std::string RequestContext::today() const { return dayStamp(now); }

// Monday 1970-01-05 00:00 is second 345600; with the shift that is 604800, the start of week 1.
int64_t RequestContext::week() const { return (now + kMondayShift) / kWeek; }

int64_t RequestContext::secondsToWeeklyReset() const { return (week() + 1) * kWeek - kMondayShift - now; }

void RequestContext::adopt(Account* account, bool fresh) {
    me = account;
    logUserId = account->userId;
    // A fresh account starts from 0, so its opening balances count as a gain in the ledger
    // difference.
    startDiamond = fresh ? 0 : account->diamond;
    startGold = fresh ? 0 : account->gold;
    startSoul = fresh ? 0 : account->soul;
    startCookie = fresh ? 0 : account->cookie;
}

void regenerateCookies(const ServerParams& p, int64_t now, Account* a) {
    if (a->cookie >= p.rechargableCookie) return;
    if (a->cookieLastUsedAt > now) a->cookieLastUsedAt = now;  // a clock that went back restarts the wait
    // The interval must not be zero.
    const int64_t grown = (now - a->cookieLastUsedAt) / p.cookieRegenInterval;
    if (grown <= 0) return;
    const int64_t room = p.rechargableCookie - a->cookie;
    if (grown >= room) {
        a->cookie = p.rechargableCookie;
        a->cookieLastUsedAt = now;
    } else {
        a->cookie += grown;
        // Only whole intervals are used up: with an interval of 600, a wait of 1500 gives 2
        // cookies and leaves 300 seconds counted towards the next.
        a->cookieLastUsedAt += grown * p.cookieRegenInterval;
    }
}

int64_t capped(int64_t value, int64_t delta, int64_t cap) {
    // A balance already above the cap is kept but cannot grow: 120 plus 5 with cap 100 stays 120,
    // while 90 plus 20 gives 100.
    return std::max<int64_t>(0, std::min(value + delta, std::max(cap, value)));
}

}  // namespace devserver
