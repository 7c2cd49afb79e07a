#include "server/BestReplays.h"

#include <cstdlib>
#include <vector>

#include "protocol/GF.h"
#include "server/HandlerSupport.h"
#include "server/RequestHandlers.h"

namespace devserver {

namespace K = GF::Key;

namespace best_replays {

void keep(RequestContext& c, int64_t floor, int64_t score) {
    if (!c.resultVerified) return;  // only a game the server played again is shown to friends
    std::string replay;
    if (!readString(c.data, K::replay, &replay) || replay.empty() || replay.size() > kMaxBytes) return;
    const std::string week = std::to_string(c.week());
    std::vector<std::string> older;
    for (const auto& [key, entry] : c.me->entries(EntryKind::bestReplay))
        if (key != week) older.push_back(key);
    for (const std::string& key : older) c.me->erase(EntryKind::bestReplay, key);
    Entry& kept = c.me->entry(EntryKind::bestReplay, week);
    kept.ival = score;
    kept.sval = std::to_string(floor) + ":" + replay;
}

}  // namespace best_replays

int bestReplay(RequestContext& c) {
    std::string friendId;
    if (!requestText(c, K::userId, &friendId) || friendId.empty() || friendId == c.me->userId)
        return Result::invalid;
    // Counted before anything is looked up, so a sweep of ids costs its fetches too.
    const std::string minute = minuteStamp(c.now);
    Entry& fetches = c.me->entry(EntryKind::replayFetch, "minute");
    if (fetches.sval != minute) {
        fetches.sval = minute;
        fetches.ival = 0;
    }
    if (fetches.ival >= best_replays::kFetchesPerMinute) return Result::unavailable;
    ++fetches.ival;
    if (!c.rules.arePlayingFriends(c.me->userId, friendId)) return Result::unavailable;
    Account& friendAccount = c.account;
    if (!c.tx->findByUserId(friendId, &friendAccount))
        return c.tx->failed() ? Result::busy : Result::noAccount;
    const Entry* kept = friendAccount.find(EntryKind::bestReplay, std::to_string(c.week()));
    const size_t colon = kept ? kept->sval.find(':') : std::string::npos;
    if (!kept || colon == std::string::npos) return Result::unavailable;  // no verified game this week
    c.response[K::userId] = friendId;
    c.response[K::score] = Json::Int64(kept->ival);
    c.response[K::floor] = Json::Int64(std::strtoll(kept->sval.c_str(), nullptr, 10));
    c.response[K::replay] = kept->sval.substr(colon + 1);
    return Result::ok;
}

}  // namespace devserver
