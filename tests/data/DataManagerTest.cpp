/*
 * Checks the DataManager singleton, which keeps the sections of one game-data document next to a
 * little state that passes between screens: result values, checked items and the bonus flag. Tests
 * load a JSON text and then read sections, items and settings through the getters. Bad input is
 * expected to give null values or built-in defaults, and LogCapture counts the log lines that go
 * with it. The singleton is cleared before and after each test, since it would otherwise carry its
 * content into the next one.
 */
#include <gtest/gtest.h>

#include "Classes/data/DataManager.h"
#include "tests/support/TestSupport.h"

namespace {

// A small document: a few sections of each shape, an "order" key that "data" lacks, an unknown
// top-level key and no "support_language".
const char* const kFixture = R"({
  "item": {"order": ["Item_Uid01", "ghost", "Item_Uid02"],
           "data": {"Item_Uid01": {"uid": "Item_Uid01", "img": "a.png", "desc": "str_a", "paytype": "gold", "price": 100},
                    "Item_Uid02": {"uid": "Item_Uid02", "img": "b.png", "desc": "str_b", "paytype": "soul", "price": 7}}},
  "level": [{"lev": 1, "exp": 0, "pay": 0, "damage": 10, "bonus": 1.0}],
  "setting": {"setting_game_play_time_sec": 45.5, "setting_feverfire_count": 9, "setting_coupon_visible": "on",
              "setting_combo_duration_time": "fast", "setting_magictime_gem": 2.9},
  "char": {"order": [], "data": {}},
  "unknown_section": [1, 2, 3]
})";

class DataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { DataManager::clearAll(); }
    void TearDown() override { DataManager::clearAll(); }
    // Fetches the instance on each call instead of keeping a reference, so it still works after
    // clearAll() has ended the old instance.
    DataManager& dm() { return *Singleton<DataManager>::instance(); }
};

// The row height is the bubble radius times the square root of 3, the row distance of closely
// packed circles: 66 / 2 * 1.7320508 = 57.157677. The larger derived values get a wider tolerance,
// as single precision is coarser there.
TEST_F(DataManagerTest, GeometryGettersAnswerTheFixedField) {
    EXPECT_EQ(DataManager::getMovingBubbleSpeedPerSec(), 2313);
    EXPECT_EQ(DataManager::getBubbleLayerWidth(), 640);
    EXPECT_EQ(DataManager::getBubbleLayerHeight(), 771);
    EXPECT_EQ(DataManager::getBubbleSize(), 66);
    EXPECT_EQ(DataManager::getBubbleMinimumPositionY(), 290);
    EXPECT_EQ(DataManager::getBubbleMinimumTouchAreaHeight(), 190);
    EXPECT_EQ(DataManager::getMaximumBubblesPerLine(), 9);
    EXPECT_NEAR(DataManager::getBubbleLineDHeight(), 57.157677f, 1e-4);
    EXPECT_NEAR(DataManager::getBubblePositionUpdateSpeed(), 714.47095f, 1e-3);
    EXPECT_NEAR(DataManager::getMaginotLineForBubblesMoveUpSide(), 255.58093f, 1e-3);
    EXPECT_NEAR(DataManager::getMaginotLineForBubbleShotTouchArea(), 123.58093f, 1e-3);
    EXPECT_NEAR(DataManager::getMaginotLineForAddDefaultBubbleAndBubblesMoveDownSide(), 600.52698f, 1e-3);
    // Row height in single precision from the double square root of 3.
    EXPECT_EQ(DataManager::getBubbleLineDHeight(), 33.0f * static_cast<float>(1.7320508075688772));
}

// A section that the document lacks is null, which differs from one that is present but empty,
// such as "char" here. The unknown top-level key does not make the load fail.
TEST_F(DataManagerTest, SectionsAreTakenAndAbsentOnesAreNull) {
    ASSERT_TRUE(dm().makeGameDataFromJSon(kFixture));
    EXPECT_TRUE(dm().getLevel().isArray());
    EXPECT_TRUE(dm().getSettings().isDictionary());
    EXPECT_TRUE(dm().getCharacter().isDictionary());
    EXPECT_TRUE(dm().getSupportLanguage().isNull());
    EXPECT_TRUE(dm().getMonsterInfo().isNull());
    // The order list is handed out as it stands, including "ghost", which has no row. Whoever
    // walks it must expect a null item.
    EXPECT_EQ(dm().getItemOrder().size(), 3u);
    EXPECT_EQ(dm().getItemData("Item_Uid02")["price"].asInt(), 7);
    EXPECT_TRUE(dm().getItemData("ghost").isNull());
    EXPECT_EQ(std::string(DataManager::sectionKey(DataManager::kSupportLanguage)), "support_language");
}

// Covers empty text, broken and truncated JSON, and valid JSON whose root is not an object; the
// last kind parses but is still refused.
TEST_F(DataManagerTest, BadDocumentsLeaveEverySectionNullWithOneLogLine) {
    for (const char* text : {"", "not json", "[1, 2]", "42", "\"text\"", "null", "{\"item\": "}) {
        // A good document is loaded first in each round, so the nulls below prove that a failed
        // load discards the earlier data. The log capture starts after it and counts lines of the
        // bad load alone.
        ASSERT_TRUE(dm().makeGameDataFromJSon(kFixture));
        testing_support::LogCapture log;
        EXPECT_FALSE(dm().makeGameDataFromJSon(text)) << text;
        EXPECT_EQ(log.count("DataManager"), 1u) << text;
        for (int s = 0; s < DataManager::kSectionCount; ++s) {
            EXPECT_TRUE(dm().getSection(static_cast<DataManager::Section>(s)).isNull())
                << text << " section " << s;
        }
        EXPECT_TRUE(dm().getItemOrder().isNull());
        EXPECT_TRUE(dm().getItemData("Item_Uid01").isNull());
    }
}

// A number in place of the order list has size 0, and an array in place of the row object finds no
// item. Neither makes the load itself fail, as the section shapes are checked on reading.
TEST_F(DataManagerTest, ItemLookupsAnswerNullForSectionsOfTheWrongShape) {
    ASSERT_TRUE(dm().makeGameDataFromJSon(R"({"item": {"order": 5, "data": ["Item_Uid01"]}})"));
    EXPECT_EQ(dm().getItemOrder().size(), 0u);
    EXPECT_TRUE(dm().getItemData("Item_Uid01").isNull());
    ASSERT_TRUE(dm().makeGameDataFromJSon(R"({"item": "broken"})"));
    EXPECT_TRUE(dm().getItemOrder().isNull());
}

// The good reads come before the log capture, so the counts below belong to the fallbacks.
TEST_F(DataManagerTest, SettingsReadTheirViewAndFallBackToDefaultsWithOneWarningPerKey) {
    ASSERT_TRUE(dm().makeGameDataFromJSon(kFixture));
    EXPECT_FLOAT_EQ(dm().getSettingFloat(SettingKey::kGamePlayTimeSec), 45.5f);
    EXPECT_EQ(dm().getSettingInt(SettingKey::kFeverfireCount), 9);
    EXPECT_EQ(dm().getSettingInt(SettingKey::kMagictimeGem), 2);  // integer view truncates
    EXPECT_EQ(dm().getSettingString(SettingKey::kCouponVisible), "on");

    testing_support::LogCapture log;
    // Wrong type and missing key: the built-in default, one warning per key however often it is read.
    EXPECT_FLOAT_EQ(dm().getSettingFloat(SettingKey::kComboDurationTime),
                    DataManager::defaultSettingFloat(SettingKey::kComboDurationTime));
    // The second read of the same key must give the default again without a second warning, hence
    // the count of 1 below.
    EXPECT_FLOAT_EQ(dm().getSettingFloat(SettingKey::kComboDurationTime),
                    DataManager::defaultSettingFloat(SettingKey::kComboDurationTime));
    EXPECT_EQ(dm().getSettingInt(SettingKey::kCreatureBallReadyCount),
              DataManager::defaultSettingInt(SettingKey::kCreatureBallReadyCount));
    EXPECT_EQ(log.count("setting_combo_duration_time"), 1u);
    EXPECT_EQ(log.count("setting_creature_ball_ready_count"), 1u);
    EXPECT_GT(DataManager::defaultSettingFloat(SettingKey::kGamePlayTimeSec), 0.0f);
    // A key without a built-in default reads as 0.
    EXPECT_EQ(dm().getSettingInt("setting_nobody_reads_this"), 0);
}

// The six result values differ from one another, so two swapped arguments would be noticed. The -5
// shows that a negative value is stored unchanged.
TEST_F(DataManagerTest, ResultValuesCheckedItemsAndBonusFlag) {
    EXPECT_EQ(dm().getResultScore(), 0);
    dm().setResultValues(12345, 678, 90, -5, 7, 3);
    EXPECT_EQ(dm().getResultScore(), 12345);
    EXPECT_EQ(dm().getResultBonusScore(), 678);
    EXPECT_EQ(dm().getResultGold(), 90);
    EXPECT_EQ(dm().getResultExp(), -5);
    EXPECT_EQ(dm().getResultFloor(), 7);
    EXPECT_EQ(dm().getResultRewardSoul(), 3);

    ASSERT_TRUE(dm().makeGameDataFromJSon(kFixture));
    dm().addCheckedItem("Item_Uid01", dm().getItemData("Item_Uid01"));
    // Stores the second item's row under the first item's id, so the price changes from 100 to 7
    // while the size stays 1.
    dm().addCheckedItem("Item_Uid01", dm().getItemData("Item_Uid02"));  // replaces
    EXPECT_EQ(dm().getCheckedItems().size(), 1u);
    EXPECT_EQ(dm().getCheckedItems()["Item_Uid01"]["price"].asInt(), 7);
    // Removing an id that was not added does nothing.
    dm().removeCheckedItem("absent");
    EXPECT_EQ(dm().getCheckedItems().size(), 1u);
    dm().removeCheckedItem("Item_Uid01");
    EXPECT_TRUE(dm().getCheckedItems().empty());
    dm().addCheckedItem("Item_Uid02", dm().getItemData("Item_Uid02"));
    dm().clearCheckedItems();
    EXPECT_TRUE(dm().getCheckedItems().empty());

    EXPECT_FALSE(dm().isBonusStage());
    // Reading the flag also clears it: the first isBonusStage() gives true, the next false. A
    // caller that needs the answer twice has to keep it.
    dm().setBonusStage();
    EXPECT_TRUE(dm().isBonusStage());
    EXPECT_FALSE(dm().isBonusStage());
}

// Fills each kind of state first, so that the empty answers after clearAll() mean something.
TEST_F(DataManagerTest, ClearAllStartsAnEmptyStoreAndKeepsHeldSectionsAlive) {
    ASSERT_TRUE(dm().makeGameDataFromJSon(kFixture));
    dm().setResultValues(1, 2, 3, 4, 5, 6);
    dm().setBonusStage();
    dm().addCheckedItem("Item_Uid01", dm().getItemData("Item_Uid01"));
    eng::Value held = dm().getLevel();  // a reader that keeps a section

    DataManager::clearAll();
    // This has to be asked before dm() is called again, because dm() creates a new instance.
    EXPECT_FALSE(Singleton<DataManager>::exists());
    EXPECT_TRUE(dm().getLevel().isNull());
    EXPECT_EQ(dm().getResultFloor(), 0);
    EXPECT_FALSE(dm().isBonusStage());
    EXPECT_TRUE(dm().getCheckedItems().empty());
    // The held value still reads its row although the store it came from is gone, so a reader need
    // not fear a clearAll() while it uses a section.
    EXPECT_EQ(held[0]["damage"].asInt(), 10);
}

}  // namespace
