#include <gtest/gtest.h>

#include "Classes/data/DataManager.h"
#include "Classes/data/StringTable.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Language.h"

namespace {

// The table lives for the process and is never emptied, so each case uses keys of its own.
const char* const kDocument = R"({
  "support_language": {"order": ["ko", "en", "ja", "missing"],
                       "data": {"ko": {"language_code": "ko", "name": "Korean"},
                                "en": {"language_code": "en", "name": "English"},
                                "ja": {"language_code": "ja", "name": "Japanese"}}},
  "string": {
    "en": {"t_both": "Hello", "t_en_only": "Only English", "t_empty_ko": "English kept", "t_num": "Text", "": "no key"},
    "ko": {"t_both": "안녕", "t_empty_ko": "", "t_num": 5},
    "fr": {"t_both": "Bonjour"}
  }
})";

class StringTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DataManager::clearAll();
        ASSERT_TRUE(Singleton<DataManager>::instance()->makeGameDataFromJSon(kDocument));
    }
    void TearDown() override {
        eng::setLanguageOverride("");
        DataManager::clearAll();
    }
};

TEST(StringTableBuiltIn, KnowsTheExitAndNetworkTextsBeforeAnyData) {
    EXPECT_EQ(StringTable::String("str_errcode_0"), "Network error occurred.");
    EXPECT_EQ(StringTable::String("str_exit_game"), "Do you want to exit?");
    EXPECT_EQ(StringTable::String("str_today_gift_unknown_here"), "str_today_gift_unknown_here");
}

// Without a platform store the stored language reads empty, so the device language applies.
TEST_F(StringTableTest, PlayerLanguageOverEnglishKeyByKey) {
    eng::setLanguageOverride("ko");
    StringTable::Inst()->loadTable();
    EXPECT_EQ(StringTable::String("t_both"), "안녕");
    EXPECT_EQ(StringTable::String("t_en_only"), "Only English");
    EXPECT_EQ(StringTable::String("t_empty_ko"), "English kept");
    EXPECT_EQ(StringTable::String("t_num"), "Text");  // non-string values are ignored
    EXPECT_EQ(StringTable::String(""), "");
}

TEST_F(StringTableTest, UnlistedDeviceLanguageStaysEnglish) {
    eng::setLanguageOverride("fr");
    StringTable::Inst()->loadStringTable("en");
    StringTable::Inst()->loadTable();
    EXPECT_EQ(StringTable::String("t_both"), "Hello");
}

TEST_F(StringTableTest, LanguageListIsSortedByCodeAndSkipsMissingRows) {
    StringTable::Inst()->loadSupportLang();
    EXPECT_EQ(StringTable::Inst()->getSupportLangList(), (std::vector<std::string>{"en", "ja", "ko"}));
    EXPECT_EQ(StringTable::Inst()->getSupportLangMap().at("ja"), "Japanese");
    EXPECT_TRUE(StringTable::Inst()->isSupportLanguage("ko"));
    EXPECT_FALSE(StringTable::Inst()->isSupportLanguage("missing"));
}

TEST_F(StringTableTest, MissingSectionsLeaveTheTableAsItWas) {
    eng::setLanguageOverride("en");
    StringTable::Inst()->loadTable();
    ASSERT_EQ(StringTable::String("t_en_only"), "Only English");
    ASSERT_TRUE(
        Singleton<DataManager>::instance()->makeGameDataFromJSon(R"({"string": ["not", "an", "object"]})"));
    StringTable::Inst()->loadTable();
    EXPECT_EQ(StringTable::String("t_en_only"), "Only English");
    EXPECT_TRUE(StringTable::Inst()->getSupportLangList().empty());
}

// Before any server answers, the texts of the game data shipped with the game show, in the player's
// language; without that file the table stays as it was.
TEST(StringTableShipped, TheShippedGameDataGivesTextsBeforeAnyServerAnswers) {
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::vector<std::string> paths = files.searchPaths();
    files.setSearchPaths({"/nonexistent-resources"});
    EXPECT_FALSE(StringTable::Inst()->loadShippedTexts());
    EXPECT_EQ(StringTable::String("str_title_guest_login"), "str_title_guest_login");

    files.setSearchPaths({BC_SOURCE_RESOURCES_DIR});
    eng::setLanguageOverride("ko");
    EXPECT_TRUE(StringTable::Inst()->loadShippedTexts());
    EXPECT_EQ(StringTable::String("str_title_guest_login"), "게스트로 시작");
    EXPECT_EQ(StringTable::String("str_common_ok"), "확인");
    eng::setLanguageOverride("en");
    EXPECT_TRUE(StringTable::Inst()->loadShippedTexts());
    EXPECT_EQ(StringTable::String("str_msgbox_title"), "Notice");
    EXPECT_TRUE(StringTable::Inst()->isSupportLanguage("ko"));
    eng::setLanguageOverride("");
    files.setSearchPaths(paths);
}

}  // namespace
