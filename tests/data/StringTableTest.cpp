#include <gtest/gtest.h>

#include "Classes/data/DataManager.h"
#include "Classes/data/GameLanguage.h"
#include "Classes/data/StringTable.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Language.h"
#include "engine/render/FontFace.h"
#include "tests/support/TestSupport.h"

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
    // A key without a text comes back as the key itself.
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
    // The Korean case may have left its text under t_both, so English is loaded first. The
    // document has an "fr" section, but support_language does not list fr, so loadTable must not
    // bring in "Bonjour".
    StringTable::Inst()->loadStringTable("en");
    StringTable::Inst()->loadTable();
    EXPECT_EQ(StringTable::String("t_both"), "Hello");
}

TEST_F(StringTableTest, LanguageListIsSortedByCodeAndSkipsMissingRows) {
    StringTable::Inst()->loadSupportLang();
    // The order list reads ko, en, ja, missing; the last has no row under data and drops out.
    EXPECT_EQ(StringTable::Inst()->getSupportLangList(), (std::vector<std::string>{"en", "ja", "ko"}));
    EXPECT_EQ(StringTable::Inst()->getSupportLangMap().at("ja"), "Japanese");
    EXPECT_TRUE(StringTable::Inst()->isSupportLanguage("ko"));
    EXPECT_FALSE(StringTable::Inst()->isSupportLanguage("missing"));
}

TEST_F(StringTableTest, MissingSectionsLeaveTheTableAsItWas) {
    eng::setLanguageOverride("en");
    StringTable::Inst()->loadTable();
    ASSERT_EQ(StringTable::String("t_en_only"), "Only English");
    // The document is accepted although its string section is an array; loadTable then finds no
    // texts to apply.
    ASSERT_TRUE(
        Singleton<DataManager>::instance()->makeGameDataFromJSon(R"({"string": ["not", "an", "object"]})"));
    StringTable::Inst()->loadTable();
    EXPECT_EQ(StringTable::String("t_en_only"), "Only English");
    // Unlike the texts, the language list does not outlast a document without support_language.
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

// Each key the player's language lacks is named once, however often the table loads; the texts it
// has are not named.
TEST_F(StringTableTest, AKeyThePlayersLanguageLacksShowsEnglishAndIsLoggedOnce) {
    testing_support::LogCapture log;
    eng::setLanguageOverride("ko");
    StringTable::Inst()->loadTable();
    StringTable::Inst()->loadTable();
    EXPECT_EQ(StringTable::String("t_en_only"), "Only English");
    EXPECT_EQ(log.count("'t_en_only'"), 1u) << log.joined();
    EXPECT_EQ(log.count("'t_empty_ko'"), 1u) << log.joined();  // an empty text is no text
    EXPECT_EQ(log.count("'t_both'"), 0u) << log.joined();
}

// The device names its language with a locale; the game offers codes with a script or region where one
// language has two forms. The nearest offered code wins; a language offered in no form stays unoffered.
TEST(GameLanguage, TheDeviceLocaleFindsTheNearestOfferedLanguage) {
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"ko_KR.UTF-8", "ko"},     {"ja_JP", "ja"},      {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_SG", "zh-Hans"},      {"zh_TW", "zh-Hant"}, {"zh_HK", "zh-Hant"},
        {"zh-Hant-MO", "zh-Hant"}, {"zh", "zh-Hans"},    {"pt_BR", "pt-BR"},
        {"pt_PT", "pt-BR"},        {"es_MX", "es"},      {"fr_CA", "fr"},
        {"de_AT@euro", "de"},      {"en_GB", "en"},      {"it_IT", "it"},
        {"C.UTF-8", "en"},
    };
    for (const auto& c : cases) {
        eng::setLanguageOverride(c.locale);
        EXPECT_EQ(game_language::deviceLanguage(game_language::knownCodes()), c.expected) << c.locale;
    }
    eng::setLanguageOverride("");
    // Offered codes are matched without regard to case, and a two-form language finds either form.
    EXPECT_EQ(game_language::bestOffered("ZH-hant-tw", {"en", "zh-Hant"}), "zh-Hant");
    EXPECT_EQ(game_language::bestOffered("zh-Hant-TW", {"en", "zh-Hans"}), "zh-Hans");
    EXPECT_EQ(game_language::bestOffered("it-IT", {"en", "es"}), "");
}

// Loading the table in a language puts its texts in the face that writes them; English and Korean keep
// the game font, and so does a language the game data does not offer (its texts stay English).
TEST_F(StringTableTest, TheLoadedLanguageChoosesTheFaceItsTextsAreDrawnIn) {
    const struct {
        const char* device;
        int face;  // -1: the game font
    } cases[] = {{"ja", 0}, {"ko", -1}, {"en", -1}, {"fr", -1}};
    for (const auto& c : cases) {
        eng::setLanguageOverride(c.device);
        StringTable::Inst()->loadTable();
        const eng::FontFace& face = eng::defaultFontFace();
        if (c.face < 0) {
            EXPECT_TRUE(face.file.empty()) << c.device;
        } else {
            EXPECT_EQ(face, (eng::FontFace{game_language::kCollectionFont, c.face})) << c.device;
        }
    }
    eng::setDefaultFontFace({});
}

}  // namespace
