// The most one game can yield under the game data, for the check of a reported result that no replay
// has proved. Worked out from game time, never from the server's clock (headless clients play faster
// than real time):
// - shots: a new bubble walks to the shooter for a fixed time before it can be fired, so the play time
//   and the one magic-time extension allow a bounded number of shots (plus the first, the one after magic
//   time and the last shot, which are ready at once);
// - bubbles: the field starts with six rows of nine and gains at most six rows per shot, plus every bubble
//   fired; each popped or fallen bubble sends at most one fruit, and each fruit one coin;
// - per floor: a game on floor F has met the monsters of floors 1..F (their experience) and defeated those
//   below F (their gold, points and souls), creature strikes included;
// - factors: the largest character ability, the experience item, the level bonus and the game data's
//   drop settings; a bonus stage's gold also the roulette's top multiplier.
// The flat "result_max_*" settings of the server section stay an outer ceiling.
#pragma once

#include <cstdint>

#include "server/GameRules.h"

namespace devserver {

struct GameResult {
    int64_t score = 0, gold = 0, exp = 0, floor = 0, soul = 0;
};

struct ResultLimits {
    int64_t floor = 0, score = 0, gold = 0, exp = 0, soul = 0;
};

/// Limits of a normal game that reached `floor` (1-based; clamped to the floors the list allows).
ResultLimits gameResultLimits(const GameRules& rules, int64_t floor);
/// Limits of a bonus stage with its roulette (reported with floor 0: gold only).
ResultLimits bonusStageLimits(const GameRules& rules);
/// True when every figure of `result` is within `limits` and none is negative.
bool isWithin(const GameResult& result, const ResultLimits& limits);

}  // namespace devserver
