// Play-count rewards of the in-game events: every finished game counts towards each running event, kept
// in the platform store per event ("<uid>_PlayCount", modulo the event's "conditionlimit"), and every
// conditionlimit-th game inside the event's window pays out while the player's use count is below
// "getlimit". A "daily_play_game" event pays at most once a day ("<uid>_LastPlayGameDay").
#pragma once

#include <string>

struct InGameEventInfo;

namespace in_game_event_play_count {

constexpr const char* kDailyConnection = "daily_connection";
constexpr const char* kDailyPlayGame = "daily_play_game";
constexpr const char* kFree = "free";

std::string playCountKey(const std::string& uid);
std::string lastPlayGameDayKey(const std::string& uid);

/// Counts one finished game towards `event` and answers whether this game earns its reward. `today` is
/// yyyymmdd and `now` yyyymmddhhmm of the local clock; `useCount` is how often the player has taken the
/// reward. Without a clock, or with a conditionlimit below 1, nothing is counted.
bool countGame(const InGameEventInfo& event, int useCount, const std::string& today, const std::string& now);
/// The stored day of the last "daily_play_game" payout ("" when none).
std::string lastPaidDay(const InGameEventInfo& event);
/// A reward that could not be shown stays due: the count stands one game short of the limit again and
/// the payout day goes back to `previousDay`, so the next counted game pays instead of this one.
void keepRewardForNextGame(const InGameEventInfo& event, const std::string& previousDay);

}  // namespace in_game_event_play_count
