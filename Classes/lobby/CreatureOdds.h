// The chances the creature shop shows for a box: each grade's and each creature's share of the draw table
// the server draws from (protocol/CreatureDrawTable.h), read from the catalogue of the loaded game data.
// The regular draw and an account's very first draw weigh differently; both are computed. Main thread
// only (it reads InfoManager).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/data/CatalogueRecords.h"
#include "protocol/CreatureDrawTable.h"

namespace creature_odds {

/// The creature catalogue as the draw table reads it, in uid order.
std::vector<protocol::CreatureDrawRow> catalogueRows();

/// One line of the chances: a weight out of the box's total.
struct Chance {
    std::string uid;  ///< the creature's id; "" on a grade line
    int grade = 0;
    int64_t weight = 0;
    int64_t firstWeight = 0;  ///< the same for an account's first draw
};

struct BoxOdds {
    int64_t total = 0, firstTotal = 0;
    std::vector<Chance> grades;     ///< one per grade of the box, from its minimum up
    std::vector<Chance> creatures;  ///< grade by grade, catalogue order within a grade
    /// Whether the first draw's chances differ from the regular ones anywhere.
    bool firstDiffers() const;
};

BoxOdds oddsOf(const std::vector<protocol::CreatureDrawRow>& rows, int minGrade, int maxGrade);
BoxOdds oddsOf(const CreatureBuyItemInfo& box);

/// "12.34%": the weight's share of the total to two decimals, rounded half up; "0%" when nothing weighs.
std::string percentText(int64_t weight, int64_t total);

}  // namespace creature_odds
