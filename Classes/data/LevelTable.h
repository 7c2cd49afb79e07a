// The level table from the "level" section: experience thresholds, fruit upgrade prices and damage, and
// the score bonus per level. One instance for the process; every load merges into it.
#pragma once

#include <map>

#include "engine/base/Value.h"

class LevelTable {
  public:
    static LevelTable* Inst();

    /// Merges the rows of the "level" array; a null section or non-object rows are skipped.
    void loadTable(const eng::Value& levelRows);
    int expToLevel(int exp) const;
    /// Progress from the current level's threshold to the next one, in [0, 1].
    float expToNextLevelPercent(int exp) const;

    int getExp(int level) const { return lookup(exp_, level); }
    int getPay(int level) const { return lookup(pay_, level); }
    int getDamage(int level) const { return lookup(damage_, level); }
    float getBonus(int level) const {
        auto it = bonus_.find(level);
        return it == bonus_.end() ? 0.0f : it->second;
    }
    int getMaxLevel() const { return maxLevel_; }

    const std::map<int, int>& expMap() const { return exp_; }
    const std::map<int, int>& payMap() const { return pay_; }
    const std::map<int, int>& damageMap() const { return damage_; }
    const std::map<int, float>& bonusMap() const { return bonus_; }

  private:
    static int lookup(const std::map<int, int>& m, int level) {
        auto it = m.find(level);
        return it == m.end() ? 0 : it->second;
    }
    /// The level L in 1 .. max-1 with T[L] <= exp < T[L+1], or 0 when none qualifies.
    int bracketOf(int exp) const;

    std::map<int, int> exp_, pay_, damage_;
    std::map<int, float> bonus_;
    int maxLevel_ = 0;
};
