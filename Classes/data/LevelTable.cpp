#include "Classes/data/LevelTable.h"

#include <cstdint>

LevelTable* LevelTable::Inst() {
    static LevelTable* instance = new LevelTable();
    return instance;
}

void LevelTable::loadTable(const eng::Value& levelRows) {
    for (const eng::Value& row : levelRows.arrayItems()) {
        if (!row.isDictionary()) continue;
        int lev = row["lev"].asInt();
        exp_[lev] = row["exp"].asInt();
        pay_[lev] = row["pay"].asInt();
        damage_[lev] = row["damage"].asInt();
        bonus_[lev] = row["bonus"].asFloat();
        if (lev > maxLevel_) maxLevel_ = lev;
    }
}

int LevelTable::bracketOf(int exp) const {
    // Only a level whose next level has a row can qualify (an absent threshold reads as 0, and exp is
    // positive here), so the rows are walked instead of every number up to the largest level a row
    // names: the cost follows the rows that exist.
    for (auto next = exp_.lower_bound(2); next != exp_.end(); ++next) {
        const int level = next->first - 1;
        if (getExp(level) <= exp && exp < next->second) return level;
    }
    return 0;
}

int LevelTable::expToLevel(int exp) const {
    if (exp <= 0) return 1;
    if (exp >= getExp(maxLevel_)) return maxLevel_;
    int level = bracketOf(exp);
    return level ? level : maxLevel_;
}

float LevelTable::expToNextLevelPercent(int exp) const {
    if (exp <= 0) return 0.0f;
    if (exp >= getExp(maxLevel_)) return 1.0f;
    int level = bracketOf(exp);
    if (!level) return 0.0f;
    // Differences in 64 bits: the table comes from the network and may hold any integers.
    int64_t done = static_cast<int64_t>(exp) - getExp(level);
    int64_t span = static_cast<int64_t>(getExp(level + 1)) - getExp(level);
    return static_cast<float>(done) / static_cast<float>(span);
}
