#include "protocol/CreatureDrawTable.h"

namespace protocol {

std::vector<CreatureDrawEntry> creatureDrawTable(const std::vector<CreatureDrawRow>& rows, int minGrade,
                                                 int maxGrade, bool firstDraw) {
    std::vector<CreatureDrawEntry> table;
    for (const CreatureDrawRow& row : rows) {
        if (row.grade < minGrade || row.grade > maxGrade) continue;
        const int64_t w = firstDraw ? row.probFirst : row.prob;
        table.push_back({row.uid, row.grade, w > 0 ? w : 0});
    }
    return table;
}

int64_t drawTableTotal(const std::vector<CreatureDrawEntry>& table) {
    int64_t total = 0;
    for (const CreatureDrawEntry& e : table) total += e.weight;
    return total;
}

int pickFromDrawTable(const std::vector<CreatureDrawEntry>& table, uint64_t r) {
    for (size_t i = 0; i < table.size(); ++i) {
        const uint64_t w = static_cast<uint64_t>(table[i].weight);
        if (r < w) return static_cast<int>(i);
        r -= w;
    }
    return -1;
}

}  // namespace protocol
