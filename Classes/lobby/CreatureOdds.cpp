#include "Classes/lobby/CreatureOdds.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/InfoManager.h"

namespace creature_odds {

std::vector<protocol::CreatureDrawRow> catalogueRows() {
    std::vector<protocol::CreatureDrawRow> rows;
    for (const auto& [uid, item] : InfoManager::Inst()->getCreatureItem())
        rows.push_back({uid, item.grade, item.prob, item.prob_first});
    return rows;
}

bool BoxOdds::firstDiffers() const {
    for (const Chance& c : creatures)
        if (c.weight * firstTotal != c.firstWeight * total) return true;
    return false;
}

BoxOdds oddsOf(const std::vector<protocol::CreatureDrawRow>& rows, int minGrade, int maxGrade) {
    const auto regular = protocol::creatureDrawTable(rows, minGrade, maxGrade, false);
    const auto first = protocol::creatureDrawTable(rows, minGrade, maxGrade, true);
    BoxOdds odds;
    odds.total = protocol::drawTableTotal(regular);
    odds.firstTotal = protocol::drawTableTotal(first);
    for (int grade = minGrade; grade <= maxGrade; ++grade) {
        Chance line{"", grade, 0, 0};
        for (size_t i = 0; i < regular.size(); ++i) {
            if (regular[i].grade != grade) continue;
            line.weight += regular[i].weight;
            line.firstWeight += first[i].weight;
            odds.creatures.push_back({regular[i].uid, grade, regular[i].weight, first[i].weight});
        }
        odds.grades.push_back(line);
    }
    return odds;
}

BoxOdds oddsOf(const CreatureBuyItemInfo& box) {
    return oddsOf(catalogueRows(), box.min_grade, box.max_grade);
}

std::string percentText(int64_t weight, int64_t total) {
    if (total <= 0 || weight <= 0) return "0%";
    // Hundredths of a percent, rounded half up, in integers so the text never drifts from the weights.
    const int64_t hundredths = (weight * 20000 / total + 1) / 2;
    if (hundredths == 0) return "<0.01%";  // possible, though rarer than the figure could show
    char text[32];
    if (hundredths % 100 == 0)
        std::snprintf(text, sizeof text, "%lld%%", static_cast<long long>(hundredths / 100));
    else
        std::snprintf(text, sizeof text, "%lld.%02lld%%", static_cast<long long>(hundredths / 100),
                      static_cast<long long>(hundredths % 100));
    return text;
}

}  // namespace creature_odds
