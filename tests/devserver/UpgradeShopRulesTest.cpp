// The dev server's rules for the upgrade shop's three requests, run on an account in memory with the
// shipped game data: the fruit upgrade, buying a character and choosing the one to play. Every price is
// the game data's whatever the client names; a refusal changes nothing on the account.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "protocol/GF.h"
#include "server/HandlerSupport.h"
#include "server/RequestHandlers.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace devserver;

// Reads the game data from the source tree that the build names in BC_SOURCE_RESOURCES_DIR. The
// literal prices and goals in the tests below, such as 30 diamond for char_02, mirror that
// document and have to change along with it.
std::string shippedDocument() {
    return testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
}

// A gtest ASSERT can only stand in a function that returns void, so a failed load is recorded by
// EXPECT with its error text, and the caller goes on with the rules as they are.
GameRules loadRules(const std::string& document) {
    GameRules rules;
    std::string error;
    EXPECT_TRUE(rules.load(document, &error)) << error;
    return rules;
}

/// What a refusal must leave as it was.
struct Snapshot {
    // Characters are compared by number: a refusal that still added one shows as 2 against 1.
    int64_t diamond, gold, soul, fruitLevel;
    std::string selectedChar;
    size_t characters;
    explicit Snapshot(const Account& a)
        : diamond(a.diamond),
          gold(a.gold),
          soul(a.soul),
          fruitLevel(a.fruitLevel),
          selectedChar(a.selectedChar),
          characters(a.entries(EntryKind::character).size()) {}
    bool operator==(const Snapshot& o) const {
        return diamond == o.diamond && gold == o.gold && soul == o.soul && fruitLevel == o.fruitLevel &&
               selectedChar == o.selectedChar && characters == o.characters;
    }
};

// Fruit level 3 makes level 4 the next one for sale. The 40 diamond cover char_02 at 30 but not
// char_03 at 50, so a test can tell a wrong price from a lack of money.
Account starter() {
    Account a;
    a.userId = "player";
    a.gold = 5000;
    a.diamond = 40;
    a.soul = 100;
    a.fruitLevel = 3;
    a.selectedChar = "char_01";
    // Called for its effect on the account: this entry makes char_01 owned, which the alreadyOwned
    // case relies on.
    a.entry(EntryKind::character, "char_01");
    return a;
}

// Starts from an object value, so an empty list gives an object without members rather than null.
// A key listed twice keeps its last value.
Json::Value members(std::initializer_list<std::pair<const char*, Json::Value>> list) {
    Json::Value v(Json::objectValue);
    for (const auto& m : list) v[m.first] = m.second;
    return v;
}

struct Outcome {
    int result;
    Account account;
    Json::Value response;
};

// Gives the rule a fresh starter account, so no case sees what an earlier one bought. The random
// seed and the numbers in the context are fixed, which keeps a run repeatable.
Outcome run(const GameRules& rules, int (*rule)(RequestContext&), const Json::Value& data,
            const std::function<void(Account&)>& setup = nullptr) {
    std::mt19937_64 random(1);
    Outcome out{0, starter(), Json::Value()};
    if (setup) setup(out.account);
    RequestContext c{rules, nullptr, data, 1, 1718445600, random};
    // The rule changes out.account in place through this pointer, so out has to exist before the
    // context and the setup has to come before the call.
    c.me = &out.account;
    out.result = rule(c);
    out.response = c.response;
    return out;
}

TEST(UpgradeShopRules, EveryRefusalNamesItsReasonAndChangesNothing) {
    const GameRules rules = loadRules(shippedDocument());
    const int64_t price4 = rules.fruitPrice(4);
    struct Case {
        const char* what;
        int (*rule)(RequestContext&);
        Json::Value data;
        std::function<void(Account&)> setup;
        int result;
    };
    // Each row is meant to fail for one reason alone. The purchases refused over their price name
    // char_02, which the 40 diamond would cover, or come with 100000 gold from the setup, so lack
    // of money is not what stops them. For char_03 the right 50 diamond are named and only the
    // balance is short, which gives noDiamond. Its 30000 gold price needs fruit level 15, and the
    // setup stops one short at 14.
    const Case cases[] = {
        {"an upgrade at a price below the game data's", upgradeFruit,
         members({{"gold", Json::Int64(price4 - 1)}}), nullptr, Result::invalid},
        {"an upgrade above the game data's price", upgradeFruit, members({{"gold", Json::Int64(price4 + 1)}}),
         nullptr, Result::invalid},
        {"an upgrade without a price", upgradeFruit, members({}), nullptr, Result::invalid},
        {"an upgrade priced as text", upgradeFruit, members({{"gold", std::to_string(price4)}}), nullptr,
         Result::invalid},
        {"an upgrade the player cannot afford", upgradeFruit, members({{"gold", Json::Int64(price4)}}),
         [price4](Account& a) { a.gold = price4 - 1; }, Result::noGold},
        {"an upgrade at the top level", upgradeFruit, members({{"gold", 0}}),
         [&rules](Account& a) { a.fruitLevel = rules.maxLevel(); }, Result::alreadyOwned},
        {"an upgrade past the table", upgradeFruit, members({{"gold", 0}}),
         [&rules](Account& a) { a.fruitLevel = rules.maxLevel() + 5; }, Result::alreadyOwned},
        {"a character that does not exist", buyChar,
         members({{"uid", "char_99"}, {"gold", 0}, {"diamond", 30}, {"soul", 0}}), nullptr,
         Result::unavailable},
        {"a character owned already", buyChar,
         members({{"uid", "char_01"}, {"gold", 0}, {"diamond", 0}, {"soul", 0}}), nullptr,
         Result::alreadyOwned},
        {"a character the player cannot afford", buyChar,
         members({{"uid", "char_03"}, {"gold", 0}, {"diamond", 50}, {"soul", 0}}), nullptr,
         Result::noDiamond},
        {"a character below its price", buyChar,
         members({{"uid", "char_02"}, {"gold", 0}, {"diamond", 29}, {"soul", 0}}), nullptr, Result::invalid},
        {"a character in another currency", buyChar,
         members({{"uid", "char_02"}, {"gold", 30}, {"diamond", 0}, {"soul", 0}}), nullptr, Result::invalid},
        {"a character for nothing", buyChar,
         members({{"uid", "char_02"}, {"gold", 0}, {"diamond", 0}, {"soul", 0}}), nullptr, Result::invalid},
        {"a character paid twice", buyChar,
         members({{"uid", "char_02"}, {"gold", 15000}, {"diamond", 30}, {"soul", 0}}),
         [](Account& a) { a.gold = 100000; }, Result::invalid},
        {"a challenge price before the challenge is met", buyChar,
         members({{"uid", "char_03"}, {"gold", 30000}, {"diamond", 0}, {"soul", 0}}),
         [](Account& a) { a.gold = 100000, a.fruitLevel = 14; }, Result::invalid},
        {"a character without its amounts", buyChar, members({{"uid", "char_02"}}), nullptr, Result::invalid},
        {"a change to a character not owned", changeChar, members({{"selectedChar", "char_02"}}), nullptr,
         Result::unavailable},
        {"a change to a character that does not exist", changeChar, members({{"selectedChar", "char_99"}}),
         nullptr, Result::unavailable},
        {"a change without a character", changeChar, members({}), nullptr, Result::invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Account before = starter();
        // The same setup runs here and inside run(), so the two accounts can differ only by what
        // the rule did. Without it, the case that starts with price4 - 1 gold would be compared
        // with 5000.
        if (c.setup) c.setup(before);
        const Outcome out = run(rules, c.rule, c.data, c.setup);
        EXPECT_EQ(out.result, c.result);
        EXPECT_TRUE(Snapshot(out.account) == Snapshot(before));
    }
}

TEST(UpgradeShopRules, AnUpgradeChargesTheGameDataPriceForTheNextLevel) {
    const GameRules rules = loadRules(shippedDocument());
    const int64_t price = rules.fruitPrice(4);
    // A missing level is priced -1, and a price of 0 would leave the gold at 5000 whether or not
    // it was charged, so the checks below need a price above zero.
    ASSERT_GT(price, 0);
    const Outcome out = run(rules, upgradeFruit, members({{"gold", Json::Int64(price)}}));
    ASSERT_EQ(out.result, Result::ok);
    EXPECT_EQ(out.account.fruitLevel, 4);
    EXPECT_EQ(out.account.gold, 5000 - price);
    // The response carries the new totals, not the amount spent.
    EXPECT_EQ(out.response[GF::Key::fruitLevel].asInt64(), 4);
    EXPECT_EQ(out.response[GF::Key::gold].asInt64(), 5000 - price);
    // The last level up is still sold; nothing after it.
    const Outcome last =
        run(rules, upgradeFruit, members({{"gold", Json::Int64(rules.fruitPrice(rules.maxLevel()))}}),
            [&rules](Account& a) { a.fruitLevel = rules.maxLevel() - 1, a.gold = 10000000; });
    EXPECT_EQ(last.result, Result::ok);
    EXPECT_EQ(last.account.fruitLevel, rules.maxLevel());
}

TEST(UpgradeShopRules, CharactersSellAtTheirDirectPriceOrAtTheirChallengePriceOnceMet) {
    const GameRules rules = loadRules(shippedDocument());
    const Outcome direct =
        run(rules, buyChar, members({{"uid", "char_02"}, {"gold", 0}, {"diamond", 30}, {"soul", 0}}));
    ASSERT_EQ(direct.result, Result::ok);
    // 40 - 30 = 10.
    EXPECT_EQ(direct.account.diamond, 10);
    EXPECT_TRUE(direct.account.has(EntryKind::character, "char_02"));
    EXPECT_TRUE(direct.response[GF::Key::charList].isMember("char_02"));

    // char_03's goal: fruit level 15; then 30,000 gold.
    const Outcome challenge =
        run(rules, buyChar, members({{"uid", "char_03"}, {"gold", 30000}, {"diamond", 0}, {"soul", 0}}),
            [](Account& a) { a.gold = 30000, a.fruitLevel = 15; });
    ASSERT_EQ(challenge.result, Result::ok);
    // The account held exactly the price, so having just enough is enough and the balance may
    // reach 0.
    EXPECT_EQ(challenge.account.gold, 0);

    // The bought character can then be chosen.
    std::mt19937_64 random(1);
    // A copy, because direct is const and the rule writes to the account. The context is built by
    // hand here since run() would start again from a starter account that does not own char_02.
    Account a = direct.account;
    const Json::Value data = members({{"selectedChar", "char_02"}});
    RequestContext c{rules, nullptr, data, 1, 0, random};
    c.me = &a;
    EXPECT_EQ(changeChar(c), Result::ok);
    EXPECT_EQ(a.selectedChar, "char_02");
}

TEST(UpgradeShopRules, LevelRowsArePlacedByTheirLevelAndAGapSellsNothing) {
    // Rows out of order, and level 4 missing.
    std::string document = shippedDocument();
    Json::Value doc;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    ASSERT_TRUE(reader->parse(document.data(), document.data() + document.size(), &doc, &errors)) << errors;
    Json::Value levels(Json::arrayValue);
    // Level 2 gets exp 100 and pay 222, level 3 gets 200 and 333, level 5 gets 400 and 555. With
    // pay tied to the level, a row stored by its place in the list would show a wrong price.
    for (int lev : {3, 1, 2, 5}) {
        Json::Value row;
        row["lev"] = lev, row["exp"] = (lev - 1) * 100, row["pay"] = lev * 111, row["damage"] = lev;
        levels.append(row);
    }
    // Only the level table is replaced; the rest stays as shipped, so the document still loads as
    // a whole.
    doc["level"] = levels;
    const GameRules rules = loadRules(Json::writeString(Json::StreamWriterBuilder(), doc));
    // The top is the highest level named, 5, not the number of rows, 4.
    EXPECT_EQ(rules.maxLevel(), 5);
    EXPECT_EQ(rules.fruitPrice(2), 222);
    // -1 stands for a level without a row.
    EXPECT_EQ(rules.fruitPrice(4), -1);
    // 150 lies between level 2 at 100 and level 3 at 200, so the lower one counts.
    EXPECT_EQ(rules.levelOfExp(150), 2);

    const Outcome fromTwo =
        run(rules, upgradeFruit, members({{"gold", 333}}), [](Account& a) { a.fruitLevel = 2; });
    EXPECT_EQ(fromTwo.result, Result::ok);
    EXPECT_EQ(fromTwo.account.gold, 5000 - 333);
    const Outcome intoGap = run(rules, upgradeFruit, members({{"gold", 0}}));  // level 3 -> the missing 4
    // Neither alreadyOwned, as level 5 lies above the gap, nor invalid, although the named 0
    // differs from the price of -1: a missing row is answered before the prices are compared.
    EXPECT_EQ(intoGap.result, Result::unavailable);
    EXPECT_EQ(intoGap.account.fruitLevel, 3);
    EXPECT_EQ(intoGap.account.gold, 5000);
}

}  // namespace
