// The server's own rules where a request cannot show them cheaply: the creature draw's weights, cookie
// regeneration, day stamps and the schema migrations.
#include <gtest/gtest.h>

#include <map>

#include "server/CreatureDraw.h"
#include "server/RequestContext.h"
#include "server/SqliteStorage.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace devserver;

// Loads the shipped game data, so the tests follow the weights in that file. EXPECT is used
// because gtest's ASSERT cannot return from a function that has a result.
GameRules shippedRules() {
    GameRules rules;
    std::string error;
    EXPECT_TRUE(rules.load(testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json"),
                           &error))
        << error;
    return rules;
}

// Every roll from 0 to total - 1 once: each creature is drawn exactly as often as its weight says, and
// only creatures of the box's grades are drawn.
TEST(CreatureDrawRule, EachCandidateIsDrawnInProportionToItsWeight) {
    const GameRules rules = shippedRules();
    for (const char* boxId : {"cshop_01", "cshop_02", "cshop_03"}) {
        const CreatureBoxRule* box = rules.creatureBox(boxId);
        ASSERT_NE(box, nullptr);
        // A first draw takes its weights from probFirst and a later one from prob, so the two have
        // separate totals.
        for (bool first : {false, true}) {
            const int64_t total = drawWeightTotal(rules, *box, first);
            // With a total of 0 the loop below would not run at all and no draw would be tested.
            ASSERT_GT(total, 0);
            std::map<std::string, int64_t> hits;
            // `r` takes the place of the random number. Going through the whole range makes the
            // check exact: weights of 3 and 1 give a total of 4, and the four rolls must hit the
            // first creature three times and the second once.
            for (int64_t r = 0; r < total; ++r) {
                const CreatureRule* c = drawCreature(rules, *box, first, static_cast<uint64_t>(r));
                ASSERT_NE(c, nullptr);
                ++hits[c->uid];
            }
            for (const CreatureRule& c : rules.creatures()) {
                const bool inBox = c.grade >= box->minGrade && c.grade <= box->maxGrade;
                // hits[] yields 0 for a creature that was never drawn, so creatures outside the
                // box's grades and those with a weight of 0 are checked too.
                EXPECT_EQ(hits[c.uid], inBox ? (first ? c.probFirst : c.prob) : 0) << boxId << " " << c.uid;
            }
            // The total itself is one past the last valid roll and must give null, so a caller has
            // to bring its random number below the total first.
            EXPECT_EQ(drawCreature(rules, *box, first, static_cast<uint64_t>(total)), nullptr);
        }
    }
}

TEST(CookieRule, RegeneratesOnePerIntervalUpToTheLimitAndKeepsTheRemainder) {
    ServerParams p;
    p.rechargableCookie = 5;
    p.cookieRegenInterval = 480;
    Account a;
    a.cookie = 1;
    a.cookieLastUsedAt = 1000;
    // 479 seconds is one short of an interval, so nothing is added.
    regenerateCookies(p, 1000 + 479, &a);
    EXPECT_EQ(a.cookie, 1);
    // 1060 seconds hold two full intervals and 100 seconds more: the count goes from 1 to 3 and
    // the stored time moves to 1960, not 2060. The next cookie is therefore due at 2440.
    regenerateCookies(p, 1000 + 2 * 480 + 100, &a);
    EXPECT_EQ(a.cookie, 3);
    EXPECT_EQ(a.cookieLastUsedAt, 1000 + 2 * 480);  // the started interval keeps counting
    // 98 further intervals have passed since 1960, but the count stops at the limit of 5.
    regenerateCookies(p, 1000 + 100 * 480, &a);
    EXPECT_EQ(a.cookie, 5);
    a.cookie = 12;  // bought cookies above the limit stay
    regenerateCookies(p, 1000 + 200 * 480, &a);
    EXPECT_EQ(a.cookie, 12);
}

TEST(DayRule, AcceptsTheServerDayAndItsNeighboursOnly) {
    const int64_t noon = 1718445600;  // 2024-06-15 10:00 UTC
    EXPECT_EQ(dayStamp(noon), "20240615");
    // One day either way is accepted, so a client whose local date differs from the server's by a
    // day still passes.
    EXPECT_TRUE(isNearDay("20240614", noon));
    EXPECT_TRUE(isNearDay("20240616", noon));
    EXPECT_FALSE(isNearDay("20240617", noon));
    // Seven digits fail on length; the next stamp has the right length but holds a letter, so the
    // characters must be checked as well.
    EXPECT_FALSE(isNearDay("2024061", noon));
    EXPECT_FALSE(isNearDay("2024o615", noon));
}

TEST(SchemaRule, MigratesOnceAndReopensAtTheSameVersion) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/db.sqlite";
    std::string error;
    {
        // The block ends the first storage and its transactions before the file is opened again,
        // so what is found later was read back from disk.
        SqliteStorage storage;
        ASSERT_TRUE(storage.open(path, &error)) << error;
        // The version equals the number of migrations. Seeing the same number after the reopen
        // shows that none was counted a second time.
        EXPECT_EQ(storage.schemaVersion(), static_cast<int>(SqliteStorage::migrations().size()));
        auto tx = storage.begin(true);
        Account a;
        a.userId = "kept";
        a.gold = 7;
        // An entry added to the account before the insert must come back with it, which the
        // reopened storage is asked for below.
        a.entry(EntryKind::character, "char_01");
        ASSERT_TRUE(tx->insertAccount(&a));
        ASSERT_TRUE(tx->commit());
        // A transaction dropped without commit changes nothing.
        auto dropped = storage.begin(true);
        Account b;
        b.userId = "dropped";
        ASSERT_TRUE(dropped->insertAccount(&b));
    }
    SqliteStorage reopened;
    ASSERT_TRUE(reopened.open(path, &error)) << error;
    EXPECT_EQ(reopened.schemaVersion(), static_cast<int>(SqliteStorage::migrations().size()));
    auto tx = reopened.begin(false);
    Account a;
    ASSERT_TRUE(tx->findByUserId("kept", &a));
    EXPECT_EQ(a.gold, 7);
    EXPECT_TRUE(a.has(EntryKind::character, "char_01"));
    EXPECT_FALSE(tx->findByUserId("dropped", &a));
    // A balance below zero is refused by the schema itself.
    a.gold = -1;
    auto write = reopened.begin(true);
    Account kept;
    // The stored account is loaded first, so the negative gold is the one change the save can be
    // refused for.
    ASSERT_TRUE(write->findByUserId("kept", &kept));
    kept.gold = -1;
    EXPECT_FALSE(write->saveAccount(&kept));
    // The refusal also stays on the transaction, so code that missed the result of saveAccount can
    // still find out.
    EXPECT_TRUE(write->failed());
}

}  // namespace
