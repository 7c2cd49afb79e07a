#include "server/BestReplays.h"

#include <cstdlib>
#include <vector>

#include "protocol/Base64.h"
#include "protocol/GF.h"
#include "protocol/GameReplay.h"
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
    protocol::GameReplay read;
    std::string bytes, why;
    if (!protocol::base64Decode(replay, &bytes) || !protocol::readGameReplay(bytes, &read, &why)) return;
    kept.sval = std::to_string(floor) + ":" + std::to_string(read.seed) + ":" + replay;
}

namespace {

/// The kept game of this week of `owner`: floor, seed and replay text; false when none is kept.
bool keptGame(const RequestContext& c, const Account& owner, int64_t* score, int64_t* floor, uint32_t* seed,
              std::string* replay) {
    const Entry* kept = owner.find(EntryKind::bestReplay, std::to_string(c.week()));
    if (!kept) return false;
    const size_t first = kept->sval.find(':');
    const size_t second = first == std::string::npos ? first : kept->sval.find(':', first + 1);
    if (second == std::string::npos) return false;
    *score = kept->ival;
    *floor = std::strtoll(kept->sval.c_str(), nullptr, 10);
    *seed = static_cast<uint32_t>(std::strtoul(kept->sval.c_str() + first + 1, nullptr, 10));
    if (replay) *replay = kept->sval.substr(second + 1);
    return true;
}

/// Loads `friendId` into c.account when the caller is a playing friend of theirs.
int loadFriend(RequestContext& c, const std::string& friendId) {
    if (!c.rules.arePlayingFriends(c.me->userId, friendId)) return Result::unavailable;
    if (!c.tx->findByUserId(friendId, &c.account)) return c.tx->failed() ? Result::busy : Result::noAccount;
    return Result::ok;
}

}  // namespace

int friendSeed(RequestContext& c, const std::string& friendId, uint32_t* seed) {
    if (int r = loadFriend(c, friendId); r != Result::ok) return r;
    int64_t score = 0, floor = 0;
    return keptGame(c, c.account, &score, &floor, seed, nullptr) ? Result::ok : Result::unavailable;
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
    if (int r = best_replays::loadFriend(c, friendId); r != Result::ok) return r;
    int64_t score = 0, floor = 0;
    uint32_t seed = 0;
    std::string replay;
    if (!best_replays::keptGame(c, c.account, &score, &floor, &seed, &replay))
        return Result::unavailable;  // no verified game this week
    c.response[K::userId] = friendId;
    c.response[K::score] = Json::Int64(score);
    c.response[K::floor] = Json::Int64(floor);
    c.response[K::seed] = Json::UInt(seed);
    c.response[K::replay] = replay;
    return Result::ok;
}

}  // namespace devserver
