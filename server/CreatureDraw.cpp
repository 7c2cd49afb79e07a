/*
 * Draws a creature by weight: drawWeightTotal gives the bound for the roll, and drawCreature walks
 * the same candidates in the same order, so both need the same box and firstDraw.
 */
#include "server/CreatureDraw.h"

namespace devserver {
namespace {

int64_t weightOf(const CreatureRule& c, bool firstDraw) {
    const int64_t w = firstDraw ? c.probFirst : c.prob;
    return w > 0 ? w : 0;
}

bool inBox(const CreatureRule& c, const CreatureBoxRule& box) {
    return c.grade >= box.minGrade && c.grade <= box.maxGrade;
}

}  // namespace

int64_t drawWeightTotal(const GameRules& rules, const CreatureBoxRule& box, bool firstDraw) {
    int64_t total = 0;
    for (const CreatureRule& c : rules.creatures())
        if (inBox(c, box)) total += weightOf(c, firstDraw);
    return total;
}

const CreatureRule* drawCreature(const GameRules& rules, const CreatureBoxRule& box, bool firstDraw,
                                 uint64_t r) {
    for (const CreatureRule& c : rules.creatures()) {
        if (!inBox(c, box)) continue;
        const uint64_t w = static_cast<uint64_t>(weightOf(c, firstDraw));
        // With weights 5, 0 and 3, a roll of 6 becomes 1 after the first, passes the zero weight
        // and selects the third.
        if (r < w) return &c;
        r -= w;
    }
    return nullptr;
}

}  // namespace devserver
