// The chances of a creature-shop box: its "Chances" button opens them over the shop without starting a
// draw, they list each grade and each creature of the box, and a second column appears only for a box
// whose first draw weighs differently.
#include <gtest/gtest.h>

#include "Classes/lobby/CreatureBuyItem.h"
#include "Classes/lobby/PopupCreatureOdds.h"
#include "Classes/lobby/PopupCreatureShop.h"
#include "engine/scene/ControlButton.h"
#include "tests/lobby/CurrencyShopStage.h"

namespace {

namespace L = layout_contract::creature_shop;

class CreatureOddsPopup : public lobby_test::CurrencyShopStage {
  protected:
    PopupCreatureShop* openShop() {
        auto* shop = open<PopupCreatureShop>(L::file);
        stepFrames(20);
        return shop;
    }
    eng::ControlButton* chancesOf(const std::string& boxUid) const {
        for (eng::Node* n :
             findAll([](eng::Node* n) { return dynamic_cast<CreatureBuyItem*>(n) != nullptr; })) {
            auto* ball = static_cast<CreatureBuyItem*>(n);
            if (!ball->getBox() || ball->getBox()->uid != boxUid) continue;
            for (eng::Node* child : ball->getChildren())
                if (auto* b = dynamic_cast<eng::ControlButton*>(child);
                    b && b->getSelectorName() == CreatureBuyItem::kChancesSelector)
                    return b;
        }
        return nullptr;
    }
    void tapButton(eng::ControlButton* button) {
        ASSERT_NE(button, nullptr);
        tapAt(button->convertToWorldSpace(eng::Vec2(0, 0)) +
              eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        stepFrames(2);
    }
};

TEST_F(CreatureOddsPopup, TheChancesButtonOpensTheBoxsGradesAndCreaturesWithoutADraw) {
    auto* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const uint32_t before = requestState();
    tapButton(chancesOf("cshop_03"));  // grades A and S: 4 x 100 and 4 x 20, the first draw alike
    auto* odds = findFirst<PopupCreatureOdds>();
    ASSERT_NE(odds, nullptr);
    EXPECT_TRUE(shop->getPendingDraw().uid.empty()) << "the chances never start a draw";
    EXPECT_EQ(requestsSince(before), 0);

    const auto& rows = odds->getRows();
    ASSERT_EQ(rows.size(), 1u + 2u + 8u);
    EXPECT_EQ(rows[0].chance, StringTable::String("str_creature_odds_chance"));
    EXPECT_TRUE(rows[0].firstChance.empty()) << "no first-draw column where the first draw weighs alike";
    EXPECT_EQ(rows[1].name, "Grade A");
    EXPECT_EQ(rows[1].chance, "83.33%");
    EXPECT_EQ(rows[2].chance, "20.83%");
    EXPECT_EQ(rows[2].name, "  " + StringTable::String("str_creature_09_name"));
    EXPECT_EQ(rows[6].name, "Grade S");
    EXPECT_EQ(rows[6].chance, "16.67%");
    EXPECT_EQ(rows[7].chance, "4.17%");

    pressBack();
    stepFrames(30);
    EXPECT_EQ(findFirst<PopupCreatureOdds>(), nullptr);
    EXPECT_FALSE(shop->isBusy());
}

TEST_F(CreatureOddsPopup, ABoxWhoseFirstDrawWeighsOtherwiseShowsBothColumns) {
    ASSERT_NE(openShop(), nullptr);
    tapButton(chancesOf("cshop_02"));  // grades C to A: S-grade-free, A weighs 100 (first 50)
    auto* odds = findFirst<PopupCreatureOdds>();
    ASSERT_NE(odds, nullptr);
    const auto& rows = odds->getRows();
    ASSERT_EQ(rows.size(), 1u + 3u + 12u);
    EXPECT_EQ(rows[0].firstChance, StringTable::String("str_creature_odds_first"));
    // C: 2400 of 3920, first 2400 of 3720; A: 400 of 3920, first 200 of 3720.
    EXPECT_EQ(rows[1].chance, "61.22%");
    EXPECT_EQ(rows[1].firstChance, "64.52%");
    EXPECT_EQ(rows[11].name, "Grade A");
    EXPECT_EQ(rows[11].chance, "10.20%");
    EXPECT_EQ(rows[11].firstChance, "5.38%");
}

TEST_F(CreatureOddsPopup, TheBallBelowTheChancesStillAsksToDraw) {
    auto* shop = openShop();
    ASSERT_NE(shop, nullptr);
    eng::ControlButton* chances = chancesOf("cshop_01");
    ASSERT_NE(chances, nullptr);
    // Just below the chances strip lies the ball's own button.
    tapAt(chances->convertToWorldSpace(eng::Vec2(chances->getContentSize().width / 2, -6)));
    stepFrames(2);
    EXPECT_EQ(findFirst<PopupCreatureOdds>(), nullptr);
    EXPECT_EQ(shop->getPendingDraw().uid, "cshop_01");
}

}  // namespace
