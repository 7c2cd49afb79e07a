#include <gtest/gtest.h>

#include "tests/game/GameFieldTestSupport.h"

namespace {

using game_testing::FieldStage;

class FieldShift : public FieldStage {
  protected:
    /// Runs the field shift frame by frame until the moving list empties; answers the frames it took.
    int settle(GameBubbleField& field) {
        int frames = 0;
        while (field.isMoving() && frames < 600) {
            field.moveField(1.0f / 60);
            ++frames;
        }
        return frames;
    }
    /// One resting bubble at (x, y).
    GameBubbleManager* rest(GameBubbleField& field, float x, float y) {
        GameBubbleManager* b = looseBubble(x, y);
        field.crashProcess(b, false);
        return b;
    }
};

TEST_F(FieldShift, StepMovesByTheStepUntilOnlyTheRestIsLeft) {
    GameBubbleManager* b = looseBubble(50, 100);
    b->setTargetDy(25, false);
    EXPECT_FALSE(b->moveToTargetDyWithDy(10));
    EXPECT_FLOAT_EQ(b->getPositionY(), 90);
    EXPECT_FALSE(b->moveToTargetDyWithDy(10));
    EXPECT_TRUE(b->moveToTargetDyWithDy(10));
    EXPECT_FLOAT_EQ(b->getPositionY(), 75);
    EXPECT_FLOAT_EQ(b->getTargetDy(), 0);
    b->setTargetDy(7, true);
    EXPECT_TRUE(b->moveToTargetDyWithDy(10));
    EXPECT_FLOAT_EQ(b->getPositionY(), 82);
}

TEST_F(FieldShift, FieldBelowTheUpLineMovesUpOneRow) {
    GameBubbleField& field = newField();
    field.addDefaultBubbles();
    GameBubbleManager* low = rest(field, 330, geometry_.upLine - 10);
    std::vector<eng::Vec2> before = positions(field);
    field.afterCrashProcess();

    EXPECT_NEAR(field.top(), 804 + geometry_.lineHeight, 1e-3);
    EXPECT_EQ(field.movingList().size(), field.field().size());
    for (GameBubbleManager* b : field.movingList()) EXPECT_TRUE(b->isMovingUp());
    // One row at 714.47 points per second: five frames of 1/60 s.
    EXPECT_EQ(settle(field), 5);
    std::vector<eng::Vec2> after = positions(field);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].x, before[i].x);
        EXPECT_NEAR(after[i].y, before[i].y + geometry_.lineHeight, 1e-3);
    }
    EXPECT_NEAR(low->getPositionY(), geometry_.upLine - 10 + geometry_.lineHeight, 1e-3);
}

TEST_F(FieldShift, LowestBubbleWithinThreePointsAboveTheUpLineKeepsTheFieldStill) {
    for (float above : {0.0f, 1.5f, 2.9f}) {
        GameBubbleField& field = newField();
        field.setTop(804 + 4 * geometry_.lineHeight);
        rest(field, 330, geometry_.upLine + above);
        field.afterCrashProcess();
        EXPECT_FALSE(field.isMoving()) << above;
        EXPECT_NEAR(field.top(), 804 + 4 * geometry_.lineHeight, 1e-3) << above;
    }
}

TEST_F(FieldShift, NewFieldAtItsStartHeightDoesNotMove) {
    GameBubbleField& field = newField();
    field.addDefaultBubbles();
    field.afterCrashProcess();
    EXPECT_FALSE(field.isMoving());
    EXPECT_FLOAT_EQ(field.top(), 804);
    EXPECT_EQ(field.field().size(), 54u);
}

TEST_F(FieldShift, RaisedFieldComesDownAsFarAsTheUpLineAllows) {
    GameBubbleField& field = newField();
    const float line = geometry_.lineHeight;
    field.setTop(804 + 3 * line);
    // Lowest bubble two rows and a bit above the up-line: two rows down, and it stays below the refill line.
    GameBubbleManager* b = rest(field, 330, geometry_.upLine + 2 * line + 10);
    field.afterCrashProcess();
    EXPECT_NEAR(field.top(), 804 + line, 1e-3);
    EXPECT_EQ(field.field().size(), 1u);
    settle(field);
    EXPECT_NEAR(b->getPositionY(), geometry_.upLine + 10, 1e-3);
}

TEST_F(FieldShift, HighFieldGetsSixRowsAboveAndComesDownByItsRowsPlusSix) {
    GameBubbleField& field = newField();
    const float line = geometry_.lineHeight;
    field.setTop(804 + 2 * line);
    // One bubble in the highest row: even after two rows down it hangs above the refill line.
    GameBubbleManager* old = rest(field, 33, field.rowY(0));
    field.afterCrashProcess();

    EXPECT_FLOAT_EQ(field.top(), 804);
    EXPECT_EQ(field.field().size(), 55u);
    EXPECT_EQ(field.movingList().size(), 55u);
    for (GameBubbleManager* b : field.movingList()) {
        EXPECT_FALSE(b->isMovingUp());
        EXPECT_NEAR(b->getTargetDy(), 8 * line, 1e-3);
    }
    settle(field);
    // The new rows hang from the start height; the old bubble sits right under them as row six.
    auto cells = grid(field);
    EXPECT_EQ(cells.size(), 55u);
    EXPECT_EQ(cells.at({6, 0}), old);
    EXPECT_NEAR(old->getPositionY(), 771 - 6 * line, 1e-3);
    EXPECT_EQ(old->getUpperRight(), cells.at({5, 0}));
}

TEST_F(FieldShift, EmptyFieldAlwaysRefills) {
    GameBubbleField& field = newField();
    field.afterCrashProcess();
    EXPECT_EQ(field.field().size(), 54u);
    EXPECT_FLOAT_EQ(field.top(), 804);
    // The new rows start six rows above their place and slide down into it.
    for (GameBubbleManager* b : field.field())
        EXPECT_GT(b->getPositionY(), 771 - 5 * geometry_.lineHeight + 6 * 57);
    settle(field);
    EXPECT_EQ(grid(field).size(), 54u);
    for (GameBubbleManager* b : field.field())
        EXPECT_GE(b->getPositionY(), 771 - 5 * geometry_.lineHeight - 1e-3);
}

TEST_F(FieldShift, PushBackRunsForFieldBubblesWhosePushIsActive) {
    GameBubbleField& field = newField();
    GameBubbleManager* q = rest(field, 234, 400);
    GameBubbleManager* p = looseBubble(300, 400);
    field.crashProcess(p, true);
    ASSERT_TRUE(q->isCrashMoving());
    field.runPushBack();
    EXPECT_FLOAT_EQ(q->getSprite()->getPositionX(), -8);
    for (int i = 0; i < 3; ++i) field.runPushBack();
    EXPECT_FALSE(q->isCrashMoving());
    EXPECT_EQ(q->getSprite()->getPosition(), eng::Vec2());
}

}  // namespace
