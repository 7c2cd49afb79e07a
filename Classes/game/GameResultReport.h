// Hands the results of a finished game to the daily missions and to the web log ("game_result").
#pragma once

#include <vector>

#include "Classes/data/UserInfo.h"
#include "Classes/server/MissionValues.h"

struct GameBoosts;
struct GameResults;

namespace game_result_report {

/// The creatures that struck, brought to exactly four entries (empty records pad it).
std::vector<CreatureInfo> fourStrikers(const std::vector<CreatureInfo>& fired);

/// Updates the missions with `missions` and logs the "game_result" event for a player of `level`.
void report(const GameResults& results, const GameBoosts& boosts, const MissionValues& missions, int level,
            const std::vector<CreatureInfo>& fired);

}  // namespace game_result_report
