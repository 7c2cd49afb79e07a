/*
 * Computes what the fruit half displays from a level and the level table, without touching any
 * node. The level is first clamped into the table's range, and the price, damage, bar and grid
 * figures then follow from that clamped level. With an empty table the defaults stay, which also
 * keeps the later division by the highest level away from zero.
 */
#include "Classes/lobby/FruitUpgradeFigures.h"

#include <algorithm>

#include "Classes/data/LevelTable.h"

FruitUpgradeFigures FruitUpgradeFigures::of(int fruitLevel, const LevelTable& table) {
    FruitUpgradeFigures f;
    f.maxLevel = table.getMaxLevel();
    if (f.maxLevel < 1) return f;
    f.level = std::clamp(fruitLevel, 1, f.maxLevel);
    f.levelOutsideTable = f.level != fruitLevel || table.damageMap().count(f.level) == 0;
    f.atMax = f.level == f.maxLevel;
    // A table with a gap sells nothing past it: the price of a level it lacks is no price.
    f.hasNext = !f.atMax && table.payMap().count(f.level + 1) > 0;
    if (!f.atMax && !f.hasNext) f.levelOutsideTable = true;
    if (f.hasNext) {
        f.nextPrice = table.getPay(f.level + 1);
        f.nextDamage = table.getDamage(f.level + 1);
    }
    f.nowDamage = table.getDamage(f.level);
    // Level 5 of 20 fills 5 * 396 / 20 = 99 of the bar's width.
    f.progressWidth = static_cast<float>(f.level) * kProgressWidth / static_cast<float>(f.maxLevel);
    // Two fruits share a column: level 11 has its newest fruit in column 5 counted from 0, so the
    // grid is 6 columns and 471 wide, and the newest offset is -78.5.
    const int lastColumn = (f.level - 1) / 2;
    f.columns = std::max(kMinColumns, lastColumn + 1);
    f.gridWidth = static_cast<float>(f.columns) * kCellSize;
    return f;
}

// Fruits fill a column from top to bottom before the next one starts. Index 3 is column 1, lower
// row: x = 117.75, y = 217 - 117.75 = 99.25.
eng::Vec2 FruitUpgradeFigures::fruitPosition(int index) {
    const float half = kCellSize / 2;
    return eng::Vec2(static_cast<float>(index / 2) * kCellSize + half,
                     kGridHeight - (static_cast<float>(index % 2) * kCellSize + half));
}
