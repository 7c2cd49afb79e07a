/*
 * Builds the real game scene on a test stage and checks what stands on its field: the hanging
 * bubbles, the pooled ones, the blow effects and the timelines that animate them. Each test enters
 * through the fixture, which writes a player profile, creates the scene, steps one frame and hands
 * back the field layer. The tests then read the layer's pools directly or take nodes from them.
 * The profile lives in a user-info singleton that outlasts a test, so the fixture clears it on the
 * way out.
 */
#include <gtest/gtest.h>

#include "Classes/frame/Scenes.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/gamelayer.h"
#include "engine/layout/TimelineManager.h"
#include "tests/game/GameFieldTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using game_testing::FieldStage;

class PlayField : public FieldStage {
  protected:
    /// The game scene as the frame builds it, on the stage.
    gamelayer* enterPlayField() {
        // The profile has to be stored before the scene is created, so that the scene already
        // finds a player who has finished the tutorial.
        Json::Value profile;  // a player past the tutorial: a timed game
        profile["gameTutorialFinished"] = 4;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
        GameScene* game = GameScene::create();
        if (!game) return nullptr;
        scene()->addChild(game);
        stepFrames(1);
        // The cast gives null when the field root is no gamelayer, so callers assert the result
        // before using it.
        return dynamic_cast<gamelayer*>(game->getFieldRoot());
    }
    void TearDown() override {
        // The stage is taken down first, so the user info is still there while the scene goes
        // away.
        FieldStage::TearDown();
        MyUserInfo::clearAll();
    }
};

TEST_F(PlayField, EnteringTheGameBuildsPoolsAndSixHangingRowsOnTheBubbleLayer) {
    // The capture must exist before the scene is built, or the warnings logged while the layouts
    // load would be missed.
    testing_support::LogCapture log;
    gamelayer* layer = enterPlayField();
    ASSERT_NE(layer, nullptr);
    // Layout faults and missing members show here (the generated art is not on a unit test's search path).
    for (const auto& line : log.lines()) {
        if (line.level >= eng::LogLevel::Warn && (line.tag == "Layout" || line.tag == "Assert"))
            ADD_FAILURE() << line.tag << ": " << line.message;
    }
    ASSERT_NE(layer->getBubbleLayer(), nullptr);
    ASSERT_NE(layer->bubbleField(), nullptr);

    GameBubbleField& field = *layer->bubbleField();
    // Six rows of nine bubbles.
    EXPECT_EQ(field.field().size(), 54u);
    EXPECT_FLOAT_EQ(field.top(), 804);
    for (GameBubbleManager* b : field.field()) {
        EXPECT_EQ(b->getParent(), layer->getBubbleLayer());
        EXPECT_TRUE(b->isVisible());
        ASSERT_NE(b->getSprite(), nullptr);
        ASSERT_NE(b->getTimelineManager(), nullptr);
        EXPECT_EQ(b->getTimelineManager()->getRunningSequenceName(), "Default Timeline");
    }
    // The other 96 wait in the pool, but for the two already at the shooter.
    ASSERT_NE(layer->bubbleQueue(), nullptr);
    EXPECT_NE(layer->bubbleQueue()->current(), nullptr);
    EXPECT_NE(layer->bubbleQueue()->next(), nullptr);
    EXPECT_EQ(field.pooledCount(1) + field.pooledCount(2) + field.pooledCount(3), 94u);

    ASSERT_EQ(layer->defaultBlowPool().size(), size_t(gamelayer::kDefaultBlowCount));
    ASSERT_EQ(layer->fruitBlowPool().size(), size_t(gamelayer::kFruitBlowCount));
    EXPECT_EQ(layer->defaultBlowPool().at(0)->getParent(), layer->getBubbleLayer());
    EXPECT_EQ(layer->fruitBlowPool().at(0)->getParent(), layer->getObjectEffectDepth());
    EXPECT_FALSE(layer->defaultBlowPool().at(0)->isVisible());
    EXPECT_EQ(BaseLayer::CurrLayer, "game");
}

TEST_F(PlayField, EachBubbleLayoutShowsItsColourAndChangesColourByTimeline) {
    gamelayer* layer = enterPlayField();
    ASSERT_NE(layer, nullptr);
    GameBubbleField& field = *layer->bubbleField();
    GameBubbleManager* b = field.takeBubble(2);
    ASSERT_NE(b, nullptr);
    // A bubble fresh from the pool of type 2 has no colour yet; -1 stands until changeColor is
    // called.
    EXPECT_EQ(b->getBubbleColor(), -1);
    b->changeColor(3);
    EXPECT_EQ(b->getBubbleColor(), 3);
    EXPECT_EQ(b->getTimelineManager()->getRunningSequenceName(), "red");
    b->changeColor(7);  // no timeline for it: stored, nothing plays
    EXPECT_EQ(b->getBubbleColor(), 7);
}

TEST_F(PlayField, EffectPoolHandsOutItsEffectsInRotation) {
    gamelayer* layer = enterPlayField();
    ASSERT_NE(layer, nullptr);
    GameEffectPool& pool = layer->defaultBlowPool();
    GameBubbleEffectManager* first = pool.at(0);
    GameBubbleEffectManager* second = pool.at(1);
    EXPECT_EQ(pool.useFront(), first);
    // Taking the front effect moves it to the back, so first, second, third becomes second, third,
    // first. The effect used longest ago is therefore the next to be reused.
    EXPECT_EQ(pool.at(pool.size() - 1), first);
    EXPECT_EQ(pool.useFront(), second);

    first->setVisible(true);
    first->runTimeLine("play_and_remove");
    ASSERT_NE(first->getTimelineManager(), nullptr);
    EXPECT_EQ(first->getTimelineManager()->getRunningSequenceName(), "play_and_remove");
    // Half a second at 60 frames per second, enough for the timeline to end; an empty sequence
    // name then means that nothing is running.
    stepFrames(30);
    // The effect stays in its pool; its picture has played out.
    EXPECT_EQ(first->getParent(), layer->getBubbleLayer());
    EXPECT_EQ(first->getTimelineManager()->getRunningSequenceName(), "");
    ASSERT_EQ(first->getChildrenCount(), 1u);
    EXPECT_FALSE(first->getChildren()[0]->isVisible());
}

TEST_F(PlayField, LeavingTheStageDetachesBubblesFromTheirTimelines) {
    gamelayer* layer = enterPlayField();
    ASSERT_NE(layer, nullptr);
    GameBubbleManager* b = *layer->bubbleField()->field().begin();
    eng::RefPtr<eng::TimelineManager> timelines = b->getTimelineManager();
    // Both references are taken before the removal. They keep the layer and the timeline manager
    // alive, so the cleared links must come from leaving the stage and not from the destruction of
    // the nodes.
    eng::RefPtr<gamelayer> hold = layer;
    layer->removeFromParent();
    EXPECT_EQ(timelines->getDelegate(), nullptr);
    EXPECT_EQ(timelines->getRootNode(), nullptr);
}

}  // namespace
