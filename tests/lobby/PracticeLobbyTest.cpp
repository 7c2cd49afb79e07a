// Practice from the lobby: its button over the ranking opens the practice popup, whose two choices mark the
// next game as practice (timed or without a time limit) and send nothing; a practice's result says so,
// counts for nothing and sends nothing either.
#include <gtest/gtest.h>

#include "Classes/frame/GamePractice.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/lobby/PopupPractice.h"
#include "engine/scene/ControlButton.h"
#include "tests/lobby/CurrencyShopStage.h"

namespace {

namespace L = layout_contract;

class PracticeFromTheLobby : public lobby_test::CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        MyUserInfo::Inst()->gameTutorialStep = 4;
    }
    void TearDown() override {
        game_practice::end();
        CurrencyShopStage::TearDown();
    }
    LobbyMainLayer* enter() {
        auto* lobby =
            dynamic_cast<LobbyMainLayer*>(RegisterNodeLoader::Inst()->loadNodeFromLayout(L::lobby::file));
        if (lobby) screen_->addChild(lobby);
        stepFrames(2);
        return lobby;
    }
    void tapCentre(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
        stepFrames(2);
    }
};

// Each choice on a fresh stage: a start switches the screen at the end of its frame.
class PracticeChoice : public PracticeFromTheLobby, public ::testing::WithParamInterface<bool> {};

TEST_P(PracticeChoice, StartsItsPracticeWithoutARequest) {
    const bool untimed = GetParam();
    LobbyMainLayer* lobby = enter();
    ASSERT_NE(lobby, nullptr);
    stepFrames(30);
    dropRequests();  // what the lobby itself asks on entering
    const uint32_t before = requestState();
    tapCentre(lobby->getChildByName(LobbyMainLayer::kPracticeButtonName));
    auto* popup = findFirst<PopupPractice>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(game_practice::active()) << "opening the popup starts nothing";
    tapCentre(popup->getButton(untimed ? L::practice::mBtnUntimed : L::practice::mBtnTimed));
    EXPECT_TRUE(game_practice::active());
    EXPECT_EQ(game_practice::untimed(), untimed);
    EXPECT_FALSE(game_practice::fromTitle());
    EXPECT_EQ(requestsSince(before), 0);
}

INSTANTIATE_TEST_SUITE_P(TimedOrNot, PracticeChoice, ::testing::Bool());

TEST_F(PracticeFromTheLobby, APracticesResultSaysSoAndSendsNothing) {
    game_practice::begin({false, false});
    const uint32_t before = requestState();
    auto* result = open<PopupGameResult>(L::result::file);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(stepUntil([&] { return result->isMissionStepDone(); }, 60 * 20));
    auto* note = dynamic_cast<eng::Label*>(findFirst<PopupGameResult>() ? [&]() -> eng::Node* {
        auto all = findAll([](eng::Node* n) { return n->getName() == PopupGameResult::kPracticeNoteName; });
        return all.empty() ? nullptr : all.back();
    }() : nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), StringTable::String("str_result_practice"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(requestsSince(before), 0);
}

}  // namespace
