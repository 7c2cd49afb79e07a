// The creature draw of the creature shop: one creature of the box's grade range, each with the weight the
// creature table gives it ("prob", or "prob_first" for an account's very first draw). The weights come from
// the draw table the game's shop shows its chances from (protocol/CreatureDrawTable.h).
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/CreatureDrawTable.h"
#include "server/GameRules.h"

namespace devserver {

/// The rows of the creature table as the shared draw table reads them.
std::vector<protocol::CreatureDrawRow> creatureDrawRows(const GameRules& rules);
/// The sum of the weights of the box's candidates (0 when the range holds none).
int64_t drawWeightTotal(const GameRules& rules, const CreatureBoxRule& box, bool firstDraw);
/// The creature that the roll `r` (0 <= r < total) selects; null when there is no candidate.
const CreatureRule* drawCreature(const GameRules& rules, const CreatureBoxRule& box, bool firstDraw,
                                 uint64_t r);

}  // namespace devserver
