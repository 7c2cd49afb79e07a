// The creature shop's draw table: which creatures a box can give and with what weight. The dev server's draw
// picks from it and the shop shows its chances from it, so what a player reads is what the draw does.
// A creature's weight is its "prob" ("prob_first" for an account's very first draw; a row without
// "prob_first" uses "prob"); a negative weight counts as 0. Pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace protocol {

/// One row of the game data's creature table, as far as the draw reads it.
struct CreatureDrawRow {
    std::string uid;
    int grade = 0;
    int64_t prob = 0;
    int64_t probFirst = 0;
};

/// One candidate of a box and its weight.
struct CreatureDrawEntry {
    std::string uid;
    int grade = 0;
    int64_t weight = 0;
};

/// The candidates of a box (grades minGrade..maxGrade), in table order, weightless ones included.
std::vector<CreatureDrawEntry> creatureDrawTable(const std::vector<CreatureDrawRow>& rows, int minGrade,
                                                 int maxGrade, bool firstDraw);
/// The sum of the weights (0 when the table is empty or weighs nothing).
int64_t drawTableTotal(const std::vector<CreatureDrawEntry>& table);
/// The index of the entry the roll `r` (0 <= r < total) selects; -1 when `r` selects none.
int pickFromDrawTable(const std::vector<CreatureDrawEntry>& table, uint64_t r);

}  // namespace protocol
