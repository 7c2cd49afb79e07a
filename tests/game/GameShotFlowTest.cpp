// Aiming, firing and flying on the game screen: which touches aim and fire, the two bubbles queued at the
// shooter, the wind-up and the flight along the stored path, and that a run of shots neither loses nor
// makes a bubble node and replays the same way.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/data/SettingVal.h"
#include "Classes/game/BubbleTrajectory.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameShotRecords.h"
#include "tests/game/GameFieldTestSupport.h"

namespace {

using game_testing::GameLayerStage;

const eng::Vec2 kShooter(320, 92);

class ShotFlow : public GameLayerStage {
  protected:
    void SetUp() override {
        GameLayerStage::SetUp();
        layer = enterGame();
        ASSERT_NE(layer, nullptr);
        field = layer->bubbleField();
        queue = layer->bubbleQueue();
        ASSERT_NE(field, nullptr);
    }
    /// Where a shot at `target` would rest now.
    eng::Vec2 restFor(const eng::Vec2& target) {
        BubbleTrajectory t(*field);
        EXPECT_TRUE(t.make(kShooter, target));
        return t.path().empty() ? eng::Vec2() : t.path().back();
    }
    /// Bubble nodes on the bubble layer, the aim dots not counted.
    size_t bubbleNodes() const {
        size_t n = 0;
        for (eng::Node* child : layer->getBubbleLayer()->getChildren())
            n += dynamic_cast<GameBubbleManager*>(child) ? 1 : 0;
        return n - layer->traceDots().size();
    }
    /// Where every bubble node is accounted for: pool, field, shooter, flight and shot records.
    size_t accountedBubbles() const {
        size_t n =
            field->field().size() + field->pooledCount(1) + field->pooledCount(2) + field->pooledCount(3);
        n += (queue->current() ? 1 : 0) + (queue->next() ? 1 : 0) + (layer->flight().flying() ? 1 : 0);
        for (const auto& r : layer->shotRecords()->records()) n += r->popList.size() + r->dropList.size();
        return n;
    }
    bool settled() {
        return !layer->flight().flying() && !field->isMoving() && layer->shotRecords()->empty() &&
               queue->current() && queue->current()->isReady();
    }

    gamelayer* layer = nullptr;
    GameBubbleField* field = nullptr;
    GameBubbleQueue* queue = nullptr;
};

TEST_F(ShotFlow, TheGameStartsWithAReadyBubbleAtTheShooterAndOneWaiting) {
    ASSERT_NE(queue->current(), nullptr);
    ASSERT_NE(queue->next(), nullptr);
    EXPECT_TRUE(queue->current()->isReady());
    EXPECT_EQ(queue->current()->getPosition(), kShooter);
    EXPECT_FLOAT_EQ(queue->current()->getScaleX(), GameBubbleQueue::kWaitingScale);
    EXPECT_FALSE(queue->next()->isReady());
    EXPECT_EQ(queue->next()->getPosition(), eng::Vec2(196, 64));
    EXPECT_NE(queue->nextAppear(), nullptr);  // the first next bubble shows its appear animation
    EXPECT_TRUE(layer->isInputEnabled());
    EXPECT_TRUE(layer->isShotPossible());
}

TEST_F(ShotFlow, DraggingAimsWithDotsAndReleasingFiresAlongTheLastAim) {
    GameBubbleManager* shot = queue->current();
    GameBubbleManager* waiting = queue->next();
    layer->touchBeganAt({320, 500});
    EXPECT_EQ(layer->aimPoint(), eng::Vec2(320, 500));
    EXPECT_GT(layer->traceDots().visibleCount(), 0u);
    EXPECT_EQ(layer->traceDots().at(0)->getBubbleColor(), shot->getType());

    layer->touchMovedAt({322, 502});  // less than 5 points: the aim stays
    EXPECT_EQ(layer->aimPoint(), eng::Vec2(320, 500));
    layer->touchMovedAt({200, 400});
    EXPECT_EQ(layer->aimPoint(), eng::Vec2(200, 400));
    const eng::Vec2 rest = restFor({200, 400});

    layer->touchEndedAt({203, 401});  // released near the last aim: fires along that aim
    EXPECT_EQ(layer->flight().flying(), shot);
    EXPECT_EQ(layer->flight().path().back(), rest);
    EXPECT_EQ(layer->traceDots().visibleCount(), 0u);
    EXPECT_EQ(layer->aimPoint(), eng::Vec2(-1, -1));
    // The waiting bubble walks up; a new one waits.
    EXPECT_EQ(queue->current(), waiting);
    EXPECT_FALSE(waiting->isReady());
    EXPECT_NE(queue->next(), nullptr);
    EXPECT_FALSE(layer->isShotPossible());
}

TEST_F(ShotFlow, ATapWithoutADragComputesItsTrajectoryAtTheRelease) {
    const eng::Vec2 rest = restFor({450, 600});
    GameBubbleManager* shot = queue->current();
    layer->touchEndedAt({450, 600});
    EXPECT_EQ(layer->flight().flying(), shot);
    EXPECT_EQ(layer->flight().path().back(), rest);
}

TEST_F(ShotFlow, TouchesThatMustNotAimOrFire) {
    GameBubbleManager* shot = queue->current();
    // Below the aiming line: no aim, no dots, no shot.
    layer->touchBeganAt({320, 120});
    EXPECT_EQ(layer->aimPoint(), eng::Vec2(-1, -1));
    layer->touchMovedAt({320, 110});
    EXPECT_EQ(layer->traceDots().visibleCount(), 0u);
    layer->touchEndedAt({320, 110});
    EXPECT_EQ(layer->flight().flying(), nullptr);

    // A drag that leaves the aiming area hides the dots; ending below the window fires nothing and forgets
    // the aim, so a later release cannot fire along it.
    layer->touchBeganAt({320, 500});
    layer->touchMovedAt({320, 60});
    EXPECT_EQ(layer->traceDots().visibleCount(), 0u);
    layer->touchEndedAt({320, -40});
    EXPECT_EQ(layer->flight().flying(), nullptr);
    EXPECT_EQ(layer->aimPoint(), eng::Vec2(-1, -1));

    // A popup takes the touch away.
    layer->touchBeganAt({320, 500});
    EXPECT_GT(layer->traceDots().visibleCount(), 0u);
    layer->onTouchesCancelled({});
    EXPECT_EQ(layer->traceDots().visibleCount(), 0u);
    EXPECT_EQ(layer->aimPoint(), eng::Vec2(-1, -1));
    EXPECT_EQ(layer->flight().flying(), nullptr);

    // Input disabled: nothing at all.
    layer->setInputEnabled(false);
    layer->touchEndedAt({320, 500});
    EXPECT_EQ(layer->flight().flying(), nullptr);
    layer->setInputEnabled(true);
    EXPECT_EQ(queue->current(), shot);

    // A shot while the previous one is still on its way is ignored.
    layer->touchEndedAt({320, 500});
    ASSERT_EQ(layer->flight().flying(), shot);
    GameBubbleManager* walking = queue->current();
    layer->touchBeganAt({100, 500});
    EXPECT_EQ(layer->traceDots().visibleCount(), 0u);
    layer->touchEndedAt({100, 500});
    EXPECT_EQ(layer->flight().flying(), shot);
    EXPECT_EQ(queue->current(), walking);
    // So is one while the field still shifts after the landing.
    ASSERT_TRUE(stepUntil([&] { return !layer->flight().flying(); }));
    if (field->isMoving()) {
        layer->touchEndedAt({100, 500});
        EXPECT_EQ(layer->flight().flying(), nullptr);
    }
}

TEST_F(ShotFlow, AfterTimeOverOnlyTheLastShotFiresAndNoBubbleFollows) {
    layer->setTimeOver(true);
    layer->touchEndedAt({320, 500});
    EXPECT_EQ(layer->flight().flying(), nullptr);
    layer->setLastShotMode(true);
    GameBubbleManager* next = queue->next();
    layer->touchEndedAt({320, 500});
    EXPECT_NE(layer->flight().flying(), nullptr);
    EXPECT_TRUE(layer->isLastShotFired());
    EXPECT_EQ(queue->current(), nullptr);
    EXPECT_EQ(queue->next(), next);
}

TEST_F(ShotFlow, TheShotWindsUpThenFliesOnePathPointPerFrameAndRestsInItsSlot) {
    clearField(*field);
    // A field of a colour the shot does not have, so it stays where it lands.
    GameBubbleManager* shot = queue->current();
    const char other = shot->getType() == 1 ? 'B' : 'Y';
    fieldFromText(*field, {std::string(9, other)});
    eng::Node* shadow = layer->getMemberNode("mBubbleShadow");
    ASSERT_NE(shadow, nullptr);
    shadow->setVisible(true);

    layer->touchEndedAt({171, 300});  // one bounce off the left wall
    EXPECT_EQ(layer->shotBounces(), 1);
    const std::vector<eng::Vec2> path = layer->flight().path();
    const eng::Vec2 rest = path.back();
    stepFrames(15);  // 0.25 s: still winding up
    EXPECT_FALSE(shot->isLaunched());
    EXPECT_FALSE(layer->shotFlash()->isVisible());
    stepFrames(1);
    EXPECT_TRUE(shot->isLaunched());
    EXPECT_FLOAT_EQ(shot->getScaleX(), 1.0f);
    EXPECT_TRUE(layer->shotFlash()->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(effectPlays(gamelayer::kShotSound), SettingVal::isSoundOn() ? 1 : 0);

    stepFrames(1);
    EXPECT_EQ(shot->getPosition(), path[0]);
    stepFrames(1, 2.0f / 60);  // a long frame moves two points
    EXPECT_EQ(shot->getPosition(), path[2]);
    GameBubbleManager* neighbour = *field->field().begin();
    const eng::Vec2 neighbourBefore = neighbour->getPosition();
    ASSERT_TRUE(stepUntil([&] { return !layer->flight().flying(); }, 200));
    // It rests in its slot; the field's shift of the landing frame has moved it with every other bubble.
    const eng::Vec2 shift = neighbour->getPosition() - neighbourBefore;
    EXPECT_NEAR(shot->getPosition().x, rest.x + shift.x, 1e-3f);
    EXPECT_NEAR(shot->getPosition().y, rest.y + shift.y, 1e-3f);
    EXPECT_EQ(field->field().count(shot), 1u);
    EXPECT_NE(shot->getUpperRight() ? shot->getUpperRight() : shot->getUpperLeft(), nullptr);
}

// The landing that fills the fever gauge starts the fever on its own frame: the rest of the frame's
// update runs after a landing.
TEST_F(ShotFlow, TheLandingThatFillsTheFeverGaugeStartsTheFeverOnItsOwnFrame) {
    clearField(*field);
    GameBubbleManager* shot = queue->current();
    const char same = shot->getType() == 1 ? 'Y' : shot->getType() == 2 ? 'B' : 'R';
    fieldFromText(*field, {std::string(9, same)});
    GameFever& fever = layer->fever();
    for (int i = 0; i < fever.fireCount() - 1; ++i) fever.onScoringLanding();
    ASSERT_EQ(fever.counter(), fever.fireCount() - 1);
    layer->touchEndedAt({320, 300});
    ASSERT_NE(layer->flight().flying(), nullptr);
    int frames = 0;
    while (layer->flight().flying() && frames < 300) {
        EXPECT_FALSE(fever.isActive()) << "frame " << frames;
        stepFrames(1);
        ++frames;
    }
    ASSERT_EQ(layer->flight().flying(), nullptr) << "the shot landed";
    EXPECT_EQ(fever.counter(), fever.fireCount()) << "the landing popped a group";
    EXPECT_TRUE(fever.isActive()) << "on the landing frame itself";
}

TEST_F(ShotFlow, TheNewBubbleWalksToTheShooterAndColoursFollowTheField) {
    layer->touchEndedAt({320, 500});
    GameBubbleManager* walking = queue->current();
    stepFrames(30);  // 0.5 s
    EXPECT_FALSE(walking->isReady());
    // 0.5133 s of walk.
    stepFrames(2);
    EXPECT_TRUE(walking->isReady());
    EXPECT_EQ(walking->getPosition(), kShooter);
    EXPECT_EQ(queue->currentAppear(), nullptr);
    EXPECT_NE(queue->nextAppear(), nullptr);

    // Four yellow and one blue: yellow four times in five, never red.
    clearField(*field);
    fieldFromText(*field, {"YYYYB...."});
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < 2000; ++i) ++counts[queue->getReadyBubbleType()];
    EXPECT_EQ(counts[3], 0);
    EXPECT_NEAR(counts[1] / 2000.0, 0.8, 0.04);
}

TEST_F(ShotFlow, ARunOfShotsKeepsEveryBubbleNodeAccountedFor) {
    const size_t nodes = bubbleNodes();
    EXPECT_EQ(nodes, 150u);
    const eng::Vec2 aims[] = {{320, 500}, {100, 300}, {560, 300}, {0, 124}, {640, 124}, {250, 700}};
    for (int shot = 0; shot < 18; ++shot) {
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 600)) << "shot " << shot;
        layer->touchBeganAt(aims[shot % 6]);
        layer->touchEndedAt(aims[shot % 6]);
        ASSERT_NE(layer->flight().flying(), nullptr) << "shot " << shot;
        EXPECT_EQ(accountedBubbles(), bubbleNodes()) << "shot " << shot;
    }
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
    EXPECT_EQ(accountedBubbles(), bubbleNodes());
    // Every field bubble hangs in the grid below `top`.
    for (GameBubbleManager* b : field->field()) {
        auto slot = slotOf(*field, b->getPosition());
        EXPECT_NEAR(b->getPositionX(), field->columnX(slot.first, slot.second), 1e-2);
        EXPECT_NEAR(b->getPositionY(), field->rowY(slot.first), 1e-2);
    }
}

TEST_F(ShotFlow, TheSameShotsReplayTheSameFieldFrameByFrame) {
    const eng::Vec2 aims[] = {{320, 500}, {100, 300}, {560, 300}, {0, 124}, {640, 124}, {250, 700}};
    auto play = [&] {
        std::vector<std::string> states;
        for (int shot = 0; shot < 24; ++shot) {
            if (!stepUntil([&] { return settled(); }, 600)) break;
            std::vector<std::string> bubbles;
            for (GameBubbleManager* b : field->field()) {
                auto slot = slotOf(*field, b->getPosition());
                bubbles.push_back(std::to_string(slot.first) + "," + std::to_string(slot.second) + ":" +
                                  std::to_string(b->getBubbleColor()));
            }
            std::sort(bubbles.begin(), bubbles.end());
            std::string state = std::to_string(director().getTotalFrames()) + " next " +
                                std::to_string(queue->current()->getBubbleColor());
            for (const std::string& b : bubbles) state += " " + b;
            states.push_back(state);
            layer->touchBeganAt(aims[shot % 6]);
            layer->touchEndedAt(aims[shot % 6]);
        }
        return states;
    };
    const std::vector<std::string> first = play();
    ASSERT_EQ(first.size(), 24u);

    // The second game runs on a fresh stage with the same seed; its nodes sit at other addresses.
    TearDown();
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) blocks.push_back(::operator new(sizeof(GameBubbleManager)));
    for (void* block : blocks) ::operator delete(block);
    SetUp();
    EXPECT_EQ(play(), first);
}

}  // namespace
