// The creature shop's shown chances against the dev server's draw: both read the shipped game data, the
// game through its catalogue and the server through its rules, and must give every creature of every box
// the same weight out of the same total; many draws stay within the chances shown.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/lobby/CreatureOdds.h"
#include "server/CreatureDraw.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace devserver;

class CreatureOdds : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string document =
            testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
        std::string error;
        ASSERT_TRUE(rules_.load(document, &error)) << error;
        InfoManager::clearAll();
        DataManager::clearAll();
        ASSERT_TRUE(Singleton<DataManager>::instance()->makeGameDataFromJSon(document));
        InfoManager::Inst()->buildAllFromGameData();
        ASSERT_FALSE(InfoManager::Inst()->getCreatureBuyItemInfo().empty());
    }
    void TearDown() override {
        InfoManager::clearAll();
        DataManager::clearAll();
    }
    GameRules rules_;
};

TEST_F(CreatureOdds, EveryBoxShowsTheWeightsAndTotalTheServerDrawsWith) {
    for (const CreatureBuyItemInfo* box : InfoManager::Inst()->getCreatureBuyItemInfo()) {
        const CreatureBoxRule* rule = rules_.creatureBox(box->uid);
        ASSERT_NE(rule, nullptr) << box->uid;
        const creature_odds::BoxOdds shown = creature_odds::oddsOf(*box);
        EXPECT_EQ(shown.total, drawWeightTotal(rules_, *rule, false)) << box->uid;
        EXPECT_EQ(shown.firstTotal, drawWeightTotal(rules_, *rule, true)) << box->uid;
        std::map<std::string, const creature_odds::Chance*> byCreature;
        for (const creature_odds::Chance& c : shown.creatures) byCreature[c.uid] = &c;
        // Every creature the server can draw from the box is shown, with its weight in both draws.
        for (const CreatureRule& c : rules_.creatures()) {
            const bool inBox = c.grade >= rule->minGrade && c.grade <= rule->maxGrade;
            ASSERT_EQ(byCreature.count(c.uid), inBox ? 1u : 0u) << box->uid << " " << c.uid;
            if (!inBox) continue;
            EXPECT_EQ(byCreature[c.uid]->weight, c.prob) << c.uid;
            EXPECT_EQ(byCreature[c.uid]->firstWeight, c.probFirst) << c.uid;
        }
        // The grade lines add up their creatures, and together make the whole.
        int64_t sum = 0;
        for (const creature_odds::Chance& g : shown.grades) sum += g.weight;
        EXPECT_EQ(sum, shown.total) << box->uid;
    }
}

// Draws as the server makes them (a uniform roll modulo the total) land on each creature as often as its
// shown chance says, within five standard deviations.
TEST_F(CreatureOdds, ManyDrawsStayWithinTheShownChances) {
    std::mt19937_64 random(20270105);
    constexpr int kDraws = 200000;
    for (const CreatureBuyItemInfo* box : InfoManager::Inst()->getCreatureBuyItemInfo()) {
        const CreatureBoxRule* rule = rules_.creatureBox(box->uid);
        ASSERT_NE(rule, nullptr);
        for (bool first : {false, true}) {
            const int64_t total = drawWeightTotal(rules_, *rule, first);
            ASSERT_GT(total, 0);
            std::map<std::string, int> hits;
            for (int i = 0; i < kDraws; ++i) {
                const CreatureRule* c =
                    drawCreature(rules_, *rule, first, random() % static_cast<uint64_t>(total));
                ASSERT_NE(c, nullptr);
                ++hits[c->uid];
            }
            const creature_odds::BoxOdds shown = creature_odds::oddsOf(*box);
            for (const creature_odds::Chance& c : shown.creatures) {
                const double p = static_cast<double>(first ? c.firstWeight : c.weight) /
                                 static_cast<double>(first ? shown.firstTotal : shown.total);
                const double sigma = std::sqrt(kDraws * p * (1 - p));
                EXPECT_NEAR(hits[c.uid], kDraws * p, 5 * sigma + 1)
                    << box->uid << " " << c.uid << " first " << first;
            }
        }
    }
}

TEST(CreatureOddsText, PercentsRoundToTwoDecimalsAndNeverShowAChanceAsNone) {
    const struct {
        int64_t weight, total;
        const char* text;
    } cases[] = {{1, 4, "25%"},       {1, 3, "33.33%"},       {2, 3, "66.67%"},
                 {20, 1720, "1.16%"}, {1, 1000000, "<0.01%"}, {0, 10, "0%"},
                 {5, 0, "0%"},        {10, 10, "100%"},       {1, 200, "0.50%"}};
    for (const auto& c : cases)
        EXPECT_EQ(creature_odds::percentText(c.weight, c.total), c.text) << c.weight << "/" << c.total;
}

}  // namespace
