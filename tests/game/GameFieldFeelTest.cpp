// The feel of the play field stays outside the game: a recorded game plays again to the same state
// hashes with every effect on, with "Reduce motion" on, without the feel and with nothing drawn; the
// character throws at every shot; and a drop far larger than the particle buffer keeps the newest particles
// and no more.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/frame/LayoutContracts.h"
#include "Classes/game/GameCharManager.h"
#include "Classes/game/GameFieldFeel.h"
#include "engine/layout/TimelineManager.h"
#include "tests/game/ReplayTestSupport.h"

namespace {

using replay_testing::GameCase;
using replay_testing::PlayedGame;

gamelayer* findLayer(eng::Node* node) {
    if (auto* layer = dynamic_cast<gamelayer*>(node)) return layer;
    for (eng::Node* child : node->getChildren())
        if (gamelayer* found = findLayer(child)) return found;
    return nullptr;
}

class GameFieldFeelTest : public replay_testing::ReplayStage {};

TEST_F(GameFieldFeelTest, ARecordedGamePlaysAgainToTheSameHashesWithReducedMotionAndUndrawn) {
    GameCase c{"fever-heavy"};
    c.items = {"Item_Uid01", "fever_1time_plus", "Item_Uid02"};
    size_t mostParticles = 0;
    bool shook = false;
    const PlayedGame first = replay_testing::playCase(c, scene(), [&] {
        if (gamelayer* layer = findLayer(scene()); layer && layer->feel()) {
            mostParticles = std::max(mostParticles, layer->feel()->aliveParticles());
            shook = shook || layer->feel()->holdFramesLeft() > 0 || layer->feel()->shakeOffset().length() > 0;
        }
        stepFrames(1);
    });
    ASSERT_GT(first.frameHashes.size(), 600u);
    ASSERT_TRUE(first.ended);
    EXPECT_GT(mostParticles, 20u) << "the recording ran with its effects";
    EXPECT_TRUE(shook) << "a big combo held and shook the field";

    // "Reduce motion" on from the first frame: no hold, no shake, the same game.
    bool stillShook = false;
    const std::vector<uint32_t> reduced = replay_testing::replayGame(
        first.replay, scene(),
        [&] {
            if (gamelayer* layer = findLayer(scene()); layer && layer->feel()) {
                layer->feel()->setReduceMotion(true);
                stillShook = stillShook || layer->feel()->holdFramesLeft() > 0 ||
                             layer->feel()->shakeOffset().length() > 0 || layer->feel()->punchScale() != 1;
            }
            stepFrames(1);
        },
        nullptr);
    EXPECT_EQ(reduced, first.frameHashes);
    EXPECT_FALSE(stillShook);

    // Without the feel at all.
    const std::vector<uint32_t> plain = replay_testing::replayGame(
        first.replay, scene(),
        [&] {
            if (gamelayer* layer = findLayer(scene())) layer->dropFeel();
            stepFrames(1);
        },
        nullptr);
    EXPECT_EQ(plain, first.frameHashes);

    // Nothing drawn at all, as the server's verifier plays it.
    director().setDrawsFrames(false);
    const std::vector<uint32_t> undrawn = replay_testing::replayGame(
        first.replay, scene(), [this] { stepFrames(1); }, nullptr);
    director().setDrawsFrames(true);
    EXPECT_EQ(undrawn, first.frameHashes);
}

TEST_F(GameFieldFeelTest, TheCharacterThrowsAtEveryShot) {
    Json::Value profile;
    profile["gameTutorialFinished"] = 4;
    profile["selectedChar"] = "char_01";
    MyUserInfo::Inst()->updateFromMyInfo(profile);
    GameScene* game = GameScene::create();
    scene()->addChild(game);
    stepFrames(1);
    auto* layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
    ASSERT_NE(layer, nullptr);
    layer->unschedule(gamelayer::kRealStartKey);
    layer->gameRealStart();
    eng::Node* depth = layer->getMemberNode(layout_contract::game::mGameCharDepth);
    ASSERT_NE(depth, nullptr);
    ASSERT_FALSE(depth->getChildren().empty());
    auto* character = dynamic_cast<GameCharManager*>(depth->getChildren().front());
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->timelineManager(), nullptr);
    const eng::Vec2 direction = layer->feel()->launcherDirection();
    for (eng::Vec2 at : {eng::Vec2(200, 700), eng::Vec2(450, 720)}) {
        ASSERT_TRUE(stepUntil([&] { return layer->isShotPossible(); }, 300));
        EXPECT_EQ(character->timelineManager()->getRunningSequenceName(), "stay");
        layer->touchBeganAt(at);
        stepFrames(1);
        layer->touchEndedAt(at);
        EXPECT_EQ(character->timelineManager()->getRunningSequenceName(), "attack") << "the throw";
        stepFrames(40);
        EXPECT_EQ(character->timelineManager()->getRunningSequenceName(), "stay") << "and back to standing";
    }
    EXPECT_NE(layer->feel()->launcherDirection().x, direction.x) << "the launcher follows the aim";
}

TEST_F(GameFieldFeelTest, TheLargestDropKeepsTheNewestParticlesWithinTheCap) {
    eng::RefPtr<GameFieldFeel> feel = GameFieldFeel::create();
    scene()->addChild(feel.get());
    feel->resetForGame(GameFieldFeel::Setup());
    // A first group far to the left, then every pooled bubble of the field popping far to the right.
    for (int i = 0; i < 10; ++i) feel->bubblePopped(eng::Vec2(-1000, 0), 1);
    const size_t wholeField = 150;
    for (size_t i = 0; i < wholeField; ++i) feel->bubblePopped(eng::Vec2(1000, 0), 2);
    EXPECT_EQ(feel->aliveParticles(), GameFieldFeel::kMaxParticles);
    const std::vector<eng::Vec2> alive = feel->particlePositions();
    EXPECT_TRUE(std::all_of(alive.begin(), alive.end(), [](const eng::Vec2& p) { return p.x > 0; }))
        << "the oldest particles went first";
    stepFrames(120);
    EXPECT_EQ(feel->aliveParticles(), 0u) << "and every one dies out";
}

}  // namespace
