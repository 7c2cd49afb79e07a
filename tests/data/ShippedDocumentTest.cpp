#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/GameLanguage.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/StringTable.h"
#include "engine/base/Json.h"
#include "tests/support/TestSupport.h"

namespace {

// From the build's resource folder, not from __FILE__: a compiler cache with a base folder makes that
// path relative, and the tests run from another folder.
std::string shippedPath() {
    return std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json";
}

enum class Kind { Str, Int, Num, Obj, Any };

// Looks at the stored type without converting. The record builders would accept "75" for a number,
// but the shipped document is held to the exact type.
bool hasKind(const eng::Value& v, Kind k) {
    switch (k) {
        case Kind::Str:
            return v.isString();
        case Kind::Int:
            return v.isIntegral();
        case Kind::Num:
            return v.isNumber();
        case Kind::Obj:
            return v.isDictionary();
        case Kind::Any:
            return !v.isNull();
    }
    // Reached for no listed kind; it gives the function a result on the path after the switch.
    return false;
}

// The name is a plain pointer, which is fine for the string literals in the table below, as they
// live as long as the program.
struct Member {
    const char* name;
    Kind kind;
};

// Every member that the code reads from each catalogue row, with the type it reads it as.
const std::vector<std::pair<const char*, std::vector<Member>>>& catalogueMembers() {
    // Built on the first call and then shared, so callers may keep references into it. The first
    // member of each list must be the one that holds the row's own id, because the row test
    // compares it with the row's key. For most catalogues this is uid, but "otherappinstall" uses
    // intid and "support_language" uses language_code.
    static const std::vector<std::pair<const char*, std::vector<Member>>> m = {
        {"char",
         {{"uid", Kind::Str},
          {"name", Kind::Str},
          {"nickname", Kind::Str},
          {"desc", Kind::Str},
          {"ccbi", Kind::Str},
          {"image", Kind::Str},
          {"resultimage", Kind::Str},
          {"challengedesc", Kind::Str},
          {"challengetask", Kind::Int},
          {"challengetaskcost", Kind::Str},
          {"challengepricetype", Kind::Str},
          {"challengeprice", Kind::Int},
          {"directpricetype", Kind::Str},
          {"directprice", Kind::Int},
          {"power", Kind::Int},
          {"abilitytype", Kind::Int},
          {"abilityvar", Kind::Int},
          {"abilitydesc", Kind::Str}}},
        {"gemshop",
         {{"uid", Kind::Str}, {"gem", Kind::Int}, {"store_price", Kind::Str}, {"store_id", Kind::Str}}},
        {"goldshop", {{"uid", Kind::Str}, {"gold", Kind::Int}, {"price", Kind::Obj}}},
        {"item",
         {{"uid", Kind::Str},
          {"img", Kind::Str},
          {"desc", Kind::Str},
          {"paytype", Kind::Str},
          {"price", Kind::Int}}},
        {"mission",
         {{"uid", Kind::Str}, {"missiontype", Kind::Str}, {"goalvalue", Kind::Int}, {"desc", Kind::Str}}},
        {"monster",
         {{"uid", Kind::Str},
          {"image", Kind::Str},
          {"name", Kind::Str},
          {"nickname", Kind::Str},
          {"desc", Kind::Str},
          {"grade", Kind::Str},
          {"slot", Kind::Int},
          {"attribute", Kind::Int},
          {"hp", Kind::Int},
          {"skill", Kind::Obj},
          {"exp", Kind::Int},
          {"gold", Kind::Int},
          {"soul", Kind::Int},
          {"point", Kind::Int}}},
        {"tip", {{"uid", Kind::Str}, {"text", Kind::Str}, {"image", Kind::Str}, {"ccbi", Kind::Str}}},
        {"creature",
         {{"uid", Kind::Str},
          {"image", Kind::Str},
          {"shop_image", Kind::Str},
          {"gacha_image", Kind::Str},
          {"grade", Kind::Int},
          {"damage", Kind::Int},
          {"powerup", Kind::Int},
          {"effect_type", Kind::Int},
          {"max_level", Kind::Int},
          {"prob", Kind::Int},
          {"prob_first", Kind::Int},
          {"prob_interpolation", Kind::Int},
          {"creature_name", Kind::Str},
          {"creature_desc", Kind::Str}}},
        {"creatureshop",
         {{"uid", Kind::Str},
          {"min_grade", Kind::Int},
          {"max_grade", Kind::Int},
          {"price_type", Kind::Str},
          {"price", Kind::Int},
          {"discount_tag", Kind::Str},
          {"discount_percent", Kind::Int},
          {"item_type", Kind::Str}}},
        {"cookieshop", {{"uid", Kind::Str}, {"cookie", Kind::Int}, {"gold", Kind::Int}}},
        {"invite", {{"uid", Kind::Str}, {"invite_cnt", Kind::Int}, {"diamond", Kind::Int}}},
        {"otherappinstall",
         {{"intid", Kind::Str},
          {"appname", Kind::Str},
          {"market", Kind::Str},
          {"pkgname", Kind::Str},
          {"urlscheme", Kind::Str},
          {"appid", Kind::Str}}},
        {"ingameevent",
         {{"uid", Kind::Str},
          {"starttime", Kind::Str},
          {"endtime", Kind::Str},
          {"condition", Kind::Str},
          {"conditionlimit", Kind::Int},
          {"sellprice", Kind::Str},
          {"goods", Kind::Str},
          {"goodscount", Kind::Int},
          {"getlimit", Kind::Int},
          {"originalprice", Kind::Str},
          {"saleratio", Kind::Int},
          {"blockday", Kind::Int},
          {"storeuid", Kind::Str}}},
        {"support_language", {{"language_code", Kind::Str}, {"name", Kind::Str}}},
    };
    return m;
}

// Text keys that screens show by name (besides the keys that catalogue rows name).
const char* const kScreenTextKeys[] = {"str_achieve_gold",
                                       "str_app_end",
                                       "str_bonus_stage_out",
                                       "str_buy_character",
                                       "str_buy_character_thankyou",
                                       "str_cashshop_thankyou",
                                       "str_char_challenge_complete",
                                       "str_cookieshop_nogold",
                                       "str_cookieshop_thankyou",
                                       "str_creatureshop_nogem",
                                       "str_creatureshop_nogold",
                                       "str_creatureshop_nosoul",
                                       "str_creatureshop_rolling",
                                       "str_csmail_title",
                                       "str_desc_add_time",
                                       "str_desc_add_time_title",
                                       "str_desc_cookies",
                                       "str_desc_creature_shop",
                                       "str_desc_facebook_login",
                                       "str_desc_ghost",
                                       "str_desc_mission",
                                       "str_desc_nday_notshow",
                                       "str_desc_upgrade_weapon",
                                       "str_errcode_0",
                                       "str_eula_check",
                                       "str_exit_game",
                                       "str_facebook_login_fail",
                                       "str_facebook_login_notice",
                                       "str_facebook_login_waiting",
                                       "str_facebook_migration_fail",
                                       "str_facebook_migration_notice",
                                       "str_facebook_migration_waiting",
                                       "str_facebooklogin_reward_1",
                                       "str_fb_cookie_message",
                                       "str_fb_post_caption",
                                       "str_fb_post_desc",
                                       "str_fb_post_head",
                                       "str_gem",
                                       "str_goldshop_buy_msg",
                                       "str_goldshop_nogem",
                                       "str_goldshop_thankyou",
                                       "str_lobby_default_gamemsg",
                                       "str_lobby_gamemsg_msg",
                                       "str_migration_reward_noti",
                                       "str_newscore_bonus_soul",
                                       "str_no_friend",
                                       "str_option_go_community",
                                       "str_plant_desc_1",
                                       "str_plant_desc_2",
                                       "str_popup_invite_friend_invite_cnt",
                                       "str_popup_invite_info",
                                       "str_popup_invite_msg",
                                       "str_popup_msgbox_info",
                                       "str_popup_msgbox_msg",
                                       "str_popup_option_logout",
                                       "str_popup_option_qa",
                                       "str_popup_option_unregister",
                                       "str_ready_to_open",
                                       "str_review_desc",
                                       "str_today_gift",
                                       "str_today_mission_clear",
                                       "str_topscore_text",
                                       "str_tutorial_creature_free",
                                       "str_tutorial_creatureball",
                                       "str_tutorial_finished",
                                       "str_tutorial_finished_play_game",
                                       "str_tutorial_lobby_creature",
                                       "str_tutorial_press",
                                       "str_tutorial_result_soul_info",
                                       "str_tutorial_touch",
                                       "str_tutorial_weapon",
                                       "str_use_character",
                                       "str_use_character_thankyou"};

// Holds the document twice: root_ is the plain parsed tree, while DataManager has its own load of
// the same text. A test can therefore compare what was written with what the game's classes make
// of it.
class ShippedDocument : public ::testing::Test {
  protected:
    // Each step needs the one before it. A failed ASSERT here keeps the test body from running, so
    // the tests can take a readable, parsed document for granted.
    void SetUp() override {
        text_ = testing_support::readFile(shippedPath());
        // Prints the path on failure, since a wrong location is a likely reason for an empty text.
        ASSERT_FALSE(text_.empty()) << shippedPath();
        ASSERT_TRUE(eng::parseJson(text_, root_));
        // Removes an instance left by another test before the shipped text is loaded.
        DataManager::clearAll();
        ASSERT_TRUE(Singleton<DataManager>::instance()->makeGameDataFromJSon(text_));
    }
    // The built records are cleared along with the data, so later tests in the same program start
    // without them.
    void TearDown() override {
        DataManager::clearAll();
        InfoManager::clearAll();
    }
    std::string text_;
    eng::Value root_;
};

// First asks DataManager for its sections, then checks the rows in root_ against the member table.
TEST_F(ShippedDocument, EverySectionAndRowMemberIsPresentWithItsType) {
    for (int s = 0; s < DataManager::kSectionCount; ++s) {
        EXPECT_FALSE(
            Singleton<DataManager>::instance()->getSection(static_cast<DataManager::Section>(s)).isNull())
            << DataManager::sectionKey(static_cast<DataManager::Section>(s));
    }
    for (const auto& [section, members] : catalogueMembers()) {
        const eng::Value& cat = root_[section];
        ASSERT_TRUE(cat["order"].isArray()) << section;
        // An empty order list would let the loop below pass without checking a single row.
        ASSERT_FALSE(cat["order"].empty()) << section;
        // Walks the order list and not the data, so an id that is listed without a row is found as
        // well.
        for (const eng::Value& key : cat["order"].arrayItems()) {
            ASSERT_TRUE(key.isString()) << section;
            const eng::Value& row = cat["data"][key.stringRef()];
            ASSERT_TRUE(row.isDictionary()) << section << "/" << key.stringRef();
            for (const Member& m : members) {
                // EXPECT rather than ASSERT, so one run reports the wrong members of a row
                // together, each with section, row and member name.
                EXPECT_TRUE(hasKind(row[m.name], m.kind))
                    << section << "/" << key.stringRef() << "." << m.name;
            }
            // The row repeats its key in its id member, and the two must agree; a row copied under
            // a new key without changing its id fails here.
            const char* idKey = members.front().name;
            EXPECT_EQ(row[idKey].asString(), key.stringRef()) << section;
        }
    }
    // The table says only that a gold-shop price is an object. The amount sits one level deeper,
    // as the member "price" inside "price", and is checked here.
    for (const auto& entry : root_["goldshop"]["data"].dictionaryItems()) {
        EXPECT_TRUE(entry.second["price"]["price"].isIntegral()) << entry.first;
    }
    // Skill is likewise an object whose own members the table does not describe. This loop covers
    // the rows in "data" whether or not the order list names them.
    for (const auto& entry : root_["monster"]["data"].dictionaryItems()) {
        const eng::Value& skill = entry.second["skill"];
        EXPECT_TRUE(skill["type"].isString() && skill["cooltime"].isIntegral() &&
                    skill["chance"].isIntegral())
            << entry.first;
    }
}

TEST_F(ShippedDocument, TablesAreLargeEnoughAndTheSettingsAreComplete) {
    EXPECT_GE(root_["monster"]["order"].size(), 60u);
    EXPECT_EQ(root_["creature"]["order"].size(), 16u);
    EXPECT_EQ(root_["invite"]["order"].size(), 3u);  // the invitation popup shows exactly three tiers
    std::set<int> grades;
    for (const auto& entry : root_["creature"]["data"].dictionaryItems())
        grades.insert(entry.second["grade"].asInt());
    EXPECT_EQ(grades, (std::set<int>{1, 2, 3, 4}));
    std::set<std::string> missionTypes;
    for (const auto& entry : root_["mission"]["data"].dictionaryItems())
        missionTypes.insert(entry.second["missiontype"].asString());
    EXPECT_EQ(missionTypes, (std::set<std::string>{"misson_bubble_blast", "misson_get_gold",
                                                   "misson_play_count", "misson_20combo_count",
                                                   "misson_10bubble_blast", "misson_invite_friend"}));
    std::set<std::string> items;
    for (const auto& entry : root_["item"]["data"].dictionaryItems()) items.insert(entry.first);
    EXPECT_EQ(items, (std::set<std::string>{"Item_Uid01", "Item_Uid02", "Item_Uid03", "Item_Uid04",
                                            "Item_Uid05", "disturbance", "fever_1time_plus"}));

    const eng::Value& levels = root_["level"];
    ASSERT_EQ(levels.size(), 40u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const eng::Value& row = levels[i];
        EXPECT_EQ(row["lev"].asInt(), static_cast<int>(i + 1));
        for (const char* m : {"exp", "pay", "damage"}) EXPECT_TRUE(row[m].isIntegral()) << i << m;
        EXPECT_TRUE(row["bonus"].isNumber());
        // The bonus is a share of the game's score that grows with the level, never a second copy of it.
        EXPECT_GT(row["bonus"].asDouble(), 0) << i;
        EXPECT_LT(row["bonus"].asDouble(), 1) << i;
        if (i > 0) {
            EXPECT_GT(row["exp"].asInt(), levels[i - 1]["exp"].asInt()) << i;
            EXPECT_GT(row["bonus"].asDouble(), levels[i - 1]["bonus"].asDouble()) << i;
        }
    }

    // Every setting is in the document with the type it is read as; none falls back to its default.
    testing_support::LogCapture log;
    const eng::Value& settings = root_["setting"];
    for (const char* key :
         {SettingKey::kGamePlayTimeSec, SettingKey::kBonusStagePlayTimeSec, SettingKey::kComboDurationTime,
          SettingKey::kBigCloudDurationTime, SettingKey::kSmallCloudDurationTime,
          SettingKey::kFeverDurationTime, SettingKey::kGameGolddropTimes, SettingKey::kGameExpTimes,
          SettingKey::kMagictimeRatio}) {
        EXPECT_TRUE(settings[key].isNumber()) << key;
        Singleton<DataManager>::instance()->getSettingFloat(key);
    }
    for (const char* key :
         {SettingKey::kGameBonusGameGold, SettingKey::kGameBonusGameBubble,
          SettingKey::kCreatureBallReadyCount, SettingKey::kFeverfireCount, SettingKey::kMagictimeGem,
          SettingKey::kSendCookieRewardSoul, SettingKey::kMigrationBonusGem, SettingKey::kGameShare}) {
        EXPECT_TRUE(settings[key].isIntegral()) << key;
        Singleton<DataManager>::instance()->getSettingInt(key);
    }
    EXPECT_TRUE(settings[SettingKey::kCouponVisible].isString());
    Singleton<DataManager>::instance()->getSettingString(SettingKey::kCouponVisible);
    EXPECT_EQ(log.count("using its default"), 0u) << log.joined();
}

// A text key shows as itself when no language has it; in both shipped languages every key has a text.
TEST_F(ShippedDocument, NoTextKeyShowsAsItselfInEitherLanguage) {
    std::set<std::string> keys(std::begin(kScreenTextKeys), std::end(kScreenTextKeys));
    std::regex textKey("^str_[a-z0-9_]+$");
    for (const auto& catalogue : catalogueMembers()) {
        // A lambda cannot capture a structured binding in C++17 (clang refuses it): plain names here.
        const auto& members = catalogue.second;
        forEachCatalogueRow(root_[catalogue.first], [&](const std::string&, const eng::Value& row) {
            for (const Member& m : members) {
                const std::string v = row[m.name].asString();
                if (std::regex_match(v, textKey)) keys.insert(v);
            }
        });
    }
    for (const auto& entry : root_["ingameevent"]["data"].dictionaryItems()) {
        keys.insert("str_ingameevent_desc_" + entry.second["condition"].asString());
    }
    EXPECT_GT(keys.size(), 150u);
    for (const std::string& lang : game_language::knownCodes()) {
        const eng::Value& texts = root_["string"][lang];
        for (const std::string& key : keys) {
            const eng::Value& text = texts[key];
            EXPECT_TRUE(text.isString() && !text.stringRef().empty() && text.stringRef() != key)
                << lang << " " << key;
        }
    }
}

// The texts the client shows before any game data say what the game data says later, in each language.
TEST_F(ShippedDocument, TheBuiltInTextsAreTheGameDatasInEveryLanguage) {
    for (const std::string& lang : game_language::knownCodes()) {
        const std::map<std::string, std::string> builtIn = StringTable::builtInTexts(lang);
        EXPECT_EQ(builtIn.size(), 2u) << lang;
        for (const auto& [key, text] : builtIn)
            EXPECT_EQ(text, root_["string"][lang][key].asString()) << lang << " " << key;
    }
}

// The printf placeholders of a text, in order ("%d", "%s", "%%"), and how many line breaks it has.
std::pair<std::vector<std::string>, long> formatOf(const std::string& text) {
    static const std::regex placeholder("%[-+ 0-9.]*[dsfu%]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.push_back(it->str());
    return {found, std::count(text.begin(), text.end(), '\n')};
}

// Every language the game offers is listed under its own code and has every English key, with the
// same placeholders in the same order (the code fills them positionally) and the same line breaks.
TEST_F(ShippedDocument, EveryOfferedLanguageHasEveryEnglishTextWithItsPlaceholders) {
    const eng::Value& langs = root_["support_language"];
    std::vector<std::string> listed;
    forEachCatalogueRow(langs, [&](const std::string& key, const eng::Value& row) {
        EXPECT_EQ(row["language_code"].asString(), key);
        EXPECT_FALSE(row["name"].asString().empty()) << key;
        listed.push_back(key);
    });
    EXPECT_EQ(listed, game_language::knownCodes());
    const eng::Value& english = root_["string"]["en"];
    ASSERT_GT(english.dictionaryItems().size(), 500u);
    for (const std::string& lang : listed) {
        const eng::Value& texts = root_["string"][lang];
        ASSERT_TRUE(texts.isDictionary()) << lang;
        EXPECT_EQ(texts.dictionaryItems().size(), english.dictionaryItems().size()) << lang;
        for (const auto& [key, en] : english.dictionaryItems()) {
            const eng::Value& text = texts[key];
            ASSERT_TRUE(text.isString() && !text.stringRef().empty()) << lang << " lacks " << key;
            EXPECT_EQ(formatOf(text.stringRef()), formatOf(en.stringRef())) << lang << " " << key;
        }
    }
}

// Runs the game's own classes over the shipped data, in the order they depend on each other: texts
// first, then the records that use them.
TEST_F(ShippedDocument, BuildsEveryRecordAndTheLevelTable) {
    StringTable::Inst()->loadTable();
    InfoManager::Inst()->buildAllFromGameData();
    LevelTable table;
    table.loadTable(Singleton<DataManager>::instance()->getLevel());
    // Matches the 40 rows checked above: the table takes its maximum from the rows and has no
    // fixed limit of its own here.
    EXPECT_EQ(table.getMaxLevel(), 40);
    EXPECT_EQ(table.expToLevel(0), 1);
    InfoManager* im = InfoManager::Inst();
    EXPECT_GE(im->getMonsterInfoList().size(), 60u);
    EXPECT_EQ(im->getCreatureItem().size(), 16u);
    // The sizes agree only if no listed character was dropped during the build.
    EXPECT_EQ(im->getCharacterItemList().size(), root_["char"]["order"].size());
    // A mission text has to carry its goal. With goalvalue 30 the finished text must contain "30"
    // and no "%" that would hint at an unfilled conversion. This also means that a mission text
    // cannot use a percent sign.
    for (const MissionInfo* m : im->getMissionInfoList()) {
        EXPECT_EQ(m->desc.find('%'), std::string::npos) << m->uid << ": " << m->desc;
        // The cast gives plain digits without a decimal part, in the form a %d conversion writes
        // them.
        EXPECT_NE(m->desc.find(std::to_string(static_cast<int>(m->goalvalue))), std::string::npos) << m->desc;
    }
    // Unreadable hit points become 0 in the record, so a value above 0 shows that the member was
    // really read.
    for (const MonsterInfo* m : im->getMonsterInfoList()) EXPECT_GT(m->hp, 0) << m->uid;
    EXPECT_FALSE(im->getTipInfoList().empty());
}

}  // namespace
