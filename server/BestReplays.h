// The verified replay of each player's best game of the week, kept with the account so friends can watch
// it: "resultGame" keeps it when the game's replay was played to its figures and the game is the week's
// new best (floor, then score), replacing the last one; "bestReplay" gives a friend's to a caller who is
// that friend's playing friend, a few fetches a minute; a ghost climb ("readyGame" with "ghostOf") is
// dealt the seed of that kept game. Runs inside the request's transaction, on the
// request's thread; a replay above kMaxBytes is not kept (the best figures still count).
#pragma once

#include <cstdint>
#include <string>

#include "server/RequestContext.h"

namespace devserver {

namespace best_replays {

/// The largest replay kept, as its base64 text (a long, busy game compresses to a few tens of KB).
inline constexpr size_t kMaxBytes = 128 * 1024;
/// Fetches of friends' replays per account and minute.
inline constexpr int64_t kFetchesPerMinute = 10;

/// After a verified game that became the week's best: keeps its replay in place of the last one.
void keep(RequestContext& c, int64_t floor, int64_t score);
/// For a ghost climb: the seed of `friendId`'s kept game of this week, for a playing friend of theirs.
/// Result::ok, or the refusal (unavailable: not friends or no game kept; noAccount; busy).
int friendSeed(RequestContext& c, const std::string& friendId, uint32_t* seed);

}  // namespace best_replays

}  // namespace devserver
