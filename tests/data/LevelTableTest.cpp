/*
 * Tests LevelTable, which maps experience to a level and to the progress towards the next one.
 * Tables are loaded from JSON rows or from generated ones, and lookups are checked at the
 * thresholds, past both ends and with odd rows. Levels without a row read as 0 throughout, and
 * that rule decides the results for tables with gaps.
 */
#include <gtest/gtest.h>

#include "Classes/data/LevelTable.h"
#include "engine/base/Json.h"

namespace {

eng::Value rows(const std::string& json) {
    eng::Value v;
    EXPECT_TRUE(eng::parseJson(json, v)) << json;
    return v;
}

// Makes regular rows in which damageOffset marks the load they came from; level n starts at (n -
// 1) * 100 experience.
eng::Value levels(int from, int to, int damageOffset) {
    eng::Value a = eng::Value::makeArray();
    for (int lev = from; lev <= to; ++lev) {
        eng::Value row = eng::Value::makeDictionary();
        row.set("lev", lev);
        row.set("exp", (lev - 1) * 100);
        row.set("pay", lev * 10);
        row.set("damage", lev + damageOffset);
        row.set("bonus", 1.0 + lev / 100.0);
        a.push(row);
    }
    return a;
}

// Progress is the share of the way between two thresholds: 150 lies 50 into the 150 points from
// 100 to 250, so a third. Below the first threshold it stays 0, and at the last level it is 1.
TEST(LevelTable, ExperienceToLevelAndProgressAtAndPastTheEnds) {
    LevelTable t;
    t.loadTable(rows(R"([{"lev": 1, "exp": 0}, {"lev": 2, "exp": 100}, {"lev": 3, "exp": 250}])"));
    struct Case {
        int exp, level;
        float percent;
    } cases[] = {{-5, 1, 0.0f},      {0, 1, 0.0f},           {1, 1, 0.01f},  {99, 1, 0.99f},   {100, 2, 0.0f},
                 {150, 2, 1 / 3.0f}, {249, 2, 149 / 150.0f}, {250, 3, 1.0f}, {100000, 3, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.expToLevel(c.exp), c.level) << c.exp;
        EXPECT_NEAR(t.expToNextLevelPercent(c.exp), c.percent, 1e-5) << c.exp;
    }
}

TEST(LevelTable, RowsReadTheirViewsAndSkipWhatIsNotAnObject) {
    LevelTable t;
    t.loadTable(rows(R"([{"lev": 1, "exp": 0, "pay": 0, "damage": 10, "bonus": 1.25}, 7, "x", null,
                        {"lev": 2, "exp": "120", "pay": 2.9, "damage": true, "bonus": "oops"}])"));
    EXPECT_EQ(t.getMaxLevel(), 2);
    EXPECT_FLOAT_EQ(t.getBonus(1), 1.25f);
    EXPECT_EQ(t.getDamage(1), 10);
    EXPECT_EQ(t.getPay(2), 2);
    EXPECT_EQ(t.getExp(2), 120);
    EXPECT_EQ(t.getDamage(41), 0);  // a level the table lacks reads as 0
    // Neither a null value nor an object in place of the array changes the table, so the maximum
    // stays 2 and does not become 9.
    t.loadTable(eng::Value());
    t.loadTable(rows(R"({"lev": 9})"));
    EXPECT_EQ(t.getMaxLevel(), 2);
}

// Rows of the second load replace those of the same level: level 30 now has damage 30 + 1000,
// while 31 keeps the 31 of the first load.
TEST(LevelTable, ALaterShorterLoadMergesAndNeverLowersTheMaximum) {
    LevelTable t;
    t.loadTable(levels(1, 40, 0));
    t.loadTable(levels(1, 30, 1000));
    EXPECT_EQ(t.getMaxLevel(), 40);
    EXPECT_EQ(t.getDamage(30), 1030);
    EXPECT_EQ(t.getDamage(31), 31);
    EXPECT_EQ(t.expToLevel(t.getExp(40)), 40);
}

// The distance between the first two thresholds is 4294967295, too much for a 32-bit int, so the
// share must not be computed in int.
TEST(LevelTable, EmptyTableAndHostileThresholdsStayInRange) {
    LevelTable empty;
    EXPECT_EQ(empty.expToLevel(0), 1);
    EXPECT_FLOAT_EQ(empty.expToNextLevelPercent(0), 0.0f);
    LevelTable t;
    t.loadTable(
        rows(R"([{"lev": 1, "exp": -2147483648}, {"lev": 2, "exp": 2147483647}, {"lev": 3, "exp": 5}])"));
    float p = t.expToNextLevelPercent(1);
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 1.0f);
}

TEST(LevelTable, ARowNamingAHugeLevelCostsOneRowNotTwoBillionLevels) {
    // Served game data named level 2147483647: every lookup used to walk each level up to it.
    LevelTable t;
    t.loadTable(
        rows(R"([{"lev": 1, "exp": 0}, {"lev": 2, "exp": 100}, {"lev": 2147483647, "exp": 2147483647}])"));
    EXPECT_EQ(t.getMaxLevel(), 2147483647);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(t.expToLevel(50), 1);
        // The absent level just below the last row reads 0 and brackets everything under that row.
        EXPECT_EQ(t.expToLevel(100), 2147483646);
    }
    // Reaching the last row's threshold exactly already gives the maximum level.
    EXPECT_EQ(t.expToLevel(2147483647), 2147483647);
    EXPECT_FLOAT_EQ(t.expToNextLevelPercent(50), 0.5f);
}

TEST(LevelTable, LevelsWithGapsAnswerAsIfEveryMissingLevelReadZero) {
    // The reference: the first level L in 1 .. max-1 with T[L] <= exp < T[L+1], absent levels reading 0.
    LevelTable t;
    t.loadTable(
        rows(R"([{"lev": -3, "exp": 7}, {"lev": 1, "exp": 0}, {"lev": 2, "exp": 50}, {"lev": 4, "exp": 300},
                        {"lev": 5, "exp": 200}, {"lev": 7, "exp": 900}, {"lev": 8, "exp": 400}])"));
    // With this table 100 gives level 3, since level 2 is followed by an absent level 3 that reads
    // 0, and 0 <= 100 < 300. In the same way 350 gives 6. The row for level -3 plays no part, as
    // the search starts at 1.
    auto reference = [&t](int exp) {
        if (exp <= 0) return 1;
        // The last level's threshold is tested first, so from 400 on the answer is 8, although
        // level 7 asks for 900.
        if (exp >= t.getExp(t.getMaxLevel())) return t.getMaxLevel();
        for (int level = 1; level < t.getMaxLevel(); ++level)
            if (t.getExp(level) <= exp && exp < t.getExp(level + 1)) return level;
        return t.getMaxLevel();
    };
    // The range runs from below zero to above the highest threshold of 900, so each boundary is
    // crossed.
    for (int exp = -1; exp <= 1000; ++exp) EXPECT_EQ(t.expToLevel(exp), reference(exp)) << exp;
}

}  // namespace
