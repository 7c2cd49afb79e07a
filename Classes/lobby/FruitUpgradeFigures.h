// The figures of the upgrade shop's fruit half for one fruit level, read from the level table: damage now
// and at the next level, the gold the next level costs, the progress bar and the grid of collected fruits
// (two rows, newest on the right). A level outside the table is shown as the nearest level it has, and a
// next level the table lacks is not offered; both count as outside the table.
#pragma once

#include "engine/base/Geometry.h"

class LevelTable;

struct FruitUpgradeFigures {
    static constexpr float kCellSize = 78.5f;
    static constexpr float kGridHeight = 217;
    static constexpr float kViewWidth = 392.5f;  // five columns
    static constexpr int kMinColumns = 5;
    static constexpr float kProgressWidth = 396;
    static constexpr float kProgressHeight = 36;

    int level = 0;                   ///< the level shown, within 1 .. maxLevel
    int maxLevel = 0;                ///< 0 when no table is loaded
    bool levelOutsideTable = false;  ///< the level, or the next one, is not in the table
    bool atMax = false;
    bool hasNext = false;
    int nextPrice = 0;
    int nextDamage = 0;
    int nowDamage = 0;
    float progressWidth = 0;
    int columns = 0;
    float gridWidth = 0;

    static FruitUpgradeFigures of(int fruitLevel, const LevelTable& table);
    /// The centre of fruit `index` (0 = the first fruit) in the grid.
    static eng::Vec2 fruitPosition(int index);
    /// The scroll offset that shows the newest fruits.
    eng::Vec2 newestOffset() const { return eng::Vec2(kViewWidth - gridWidth, 0); }
};
