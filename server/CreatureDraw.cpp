#include "server/CreatureDraw.h"

namespace devserver {

std::vector<protocol::CreatureDrawRow> creatureDrawRows(const GameRules& rules) {
    std::vector<protocol::CreatureDrawRow> rows;
    rows.reserve(rules.creatures().size());
    for (const CreatureRule& c : rules.creatures()) rows.push_back({c.uid, c.grade, c.prob, c.probFirst});
    return rows;
}

int64_t drawWeightTotal(const GameRules& rules, const CreatureBoxRule& box, bool firstDraw) {
    return protocol::drawTableTotal(
        protocol::creatureDrawTable(creatureDrawRows(rules), box.minGrade, box.maxGrade, firstDraw));
}

const CreatureRule* drawCreature(const GameRules& rules, const CreatureBoxRule& box, bool firstDraw,
                                 uint64_t r) {
    const std::vector<protocol::CreatureDrawEntry> table =
        protocol::creatureDrawTable(creatureDrawRows(rules), box.minGrade, box.maxGrade, firstDraw);
    const int picked = protocol::pickFromDrawTable(table, r);
    return picked < 0 ? nullptr : rules.creature(table[static_cast<size_t>(picked)].uid);
}

}  // namespace devserver
