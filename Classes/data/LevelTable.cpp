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
    for (int level = 1; level < maxLevel_; ++level) {
        if (getExp(level) <= exp && exp < getExp(level + 1)) return level;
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
