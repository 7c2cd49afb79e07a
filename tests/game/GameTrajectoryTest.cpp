// Aimed shots from the shooting point: where the computed path comes to rest, how many wall bounces it
// counts, and how the path and its dots are laid out.
#include <gtest/gtest.h>

#include "Classes/game/BubbleTraceDots.h"
#include "Classes/game/BubbleTrajectory.h"
#include "tests/game/GameFieldTestSupport.h"

namespace {

using game_testing::FieldStage;

const eng::Vec2 kShooter(320, 92);  // "hittingPoint" of the game layout

class Trajectory : public FieldStage {};

TEST_F(Trajectory, AimedShotsComeToRestInTheirSlot) {
    const std::vector<std::string> fullTopRow = {"YYYYYYYYY"};
    const std::vector<std::string> glancing = {"YYYYYYYYY", " ....Y....", "......B..."};
    const std::vector<std::string> topRowGap = {"YYY.YYYYY"};
    struct Case {
        const char* what;
        std::vector<std::string> field;
        eng::Vec2 target;
        int row, column, bounces;
    };
    const Case cases[] = {
        {"straight up into an empty field snaps to the column under it", {}, {320, 500}, 0, 4, 0},
        {"straight up under a full top row takes the slot below the bubble hit",
         fullTopRow,
         {320, 500},
         1,
         4,
         0},
        // Unfolded, the line reaches the top at x = -166: mirrored at x = 33 that is x = 232.
        {"one bounce off the left wall", {}, {171, 300}, 0, 3, 1},
        // Unfolded x = -654: past the left wall and back off the right one to x = 493.
        {"two bounces", {}, {165, 200}, 0, 7, 2},
        // The line passes 43 points beside the blue bubble and touches it within its row.
        {"glancing contact takes the free slot beside the bubble in its row", glancing, {320, 500}, 2, 4, 0},
        {"a gap of the top row takes the bubble in", topRowGap, {275.5f, 431.5f}, 0, 3, 0},
        {"beyond the last column of the top row snaps to the last column", {}, {460, 431.5f}, 0, 8, 0},
        {"the steepest aim, straight up at the edge of the aiming area", {}, {320, 124}, 0, 4, 0},
        // Flattest aims at the corners of the aiming area: twelve bounces, unfolded x = -6470 and 7110.
        {"the flattest aim to the left", {}, {0, 124}, 0, 6, 12},
        {"the flattest aim to the right", {}, {640, 124}, 0, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBubbleField& field = newField();
        fieldFromText(field, c.field);
        BubbleTrajectory trajectory(field);
        ASSERT_TRUE(trajectory.make(kShooter, c.target));
        const eng::Vec2 rest = trajectory.path().back();
        EXPECT_NEAR(rest.x, field.columnX(c.row, c.column), 1e-3);
        EXPECT_NEAR(rest.y, field.rowY(c.row), 1e-3);
        EXPECT_EQ(trajectory.bounceCount(), c.bounces);
        // The resting slot is free and inside the walls.
        for (GameBubbleManager* b : field.field()) EXPECT_GT(b->getPosition().distance(rest), 60);
    }
}

TEST_F(Trajectory, PathKeepsEveryTenthStepThenTheLastFreePositionAndTheSlot) {
    GameBubbleField& field = newField();
    BubbleTrajectory trajectory(field);
    ASSERT_TRUE(trajectory.make(kShooter, {320, 500}));
    const auto& path = trajectory.path();
    ASSERT_GE(path.size(), 4u);
    EXPECT_FLOAT_EQ(path[0].y, kShooter.y + 6);  // the first step is kept
    for (size_t i = 1; i + 2 < path.size(); ++i) EXPECT_NEAR(path[i].distance(path[i - 1]), 60, 1e-3);
    // The last free position lies one step before the line of the highest row.
    const eng::Vec2 lastFree = path[path.size() - 2];
    EXPECT_LT(lastFree.y + 33, field.top());
    EXPECT_GT(lastFree.y + 33 + 6, field.top());
}

TEST_F(Trajectory, AnAimThatDoesNotRiseGivesNoPath) {
    GameBubbleField& field = newField();
    BubbleTrajectory trajectory(field);
    EXPECT_FALSE(trajectory.make(kShooter, {100, 92}));
    EXPECT_TRUE(trajectory.path().empty());
    EXPECT_FALSE(trajectory.make(kShooter, {320, 50}));
}

TEST_F(Trajectory, TouchingAHighestRowBubbleNeverTakesASlotAboveIt) {
    GameBubbleField& field = newField();
    // Both row neighbours taken: a bubble arriving at the row's height must go below.
    fieldFromText(field, {"...YYY..."});
    BubbleTrajectory trajectory(field);
    GameBubbleManager* middle = grid(field).at({0, 4});
    eng::Vec2 pos(middle->getPositionX() + 20, middle->getPositionY() + 2);
    ASSERT_TRUE(trajectory.checkCrashOtherBubble(pos));
    EXPECT_EQ(slotOf(field, pos).first, 1);
}

// make() looks only at the bubbles near each step; stepping against the whole field must give the same
// path, bounce for bounce, on a ragged field where many aims glance off bubbles or slip through gaps.
TEST_F(Trajectory, NearbyBubblesGiveTheSamePathAsTheWholeField) {
    GameBubbleField& field = newField();
    fieldFromText(field, {"YYYY.YYYY", "BBB..BBBR", "RR.YY.RRY", ".Y.B.BY.R", "B...R...Y", "..Y...B..",
                          "R.......B", "....Y...."});
    BubbleTrajectory trajectory(field);
    BubbleTrajectory wholeField(field);
    int aims = 0;
    for (float x = 0; x <= 640; x += 7.5f) {
        for (float y : {124.0f, 180.0f, 300.0f, 520.0f}) {
            SCOPED_TRACE(testing::Message() << "aim " << x << ", " << y);
            ASSERT_TRUE(trajectory.make(kShooter, {x, y}));
            eng::Vec2 pos = kShooter, dir = eng::Vec2(x, y) - kShooter;
            int steps = 0;
            while (!wholeField.setTraceBubblePositionAndCrashCheck(pos, dir, trajectory.stepLength()))
                ASSERT_LT(++steps, BubbleTrajectory::kMaxSteps);
            ASSERT_EQ(trajectory.path().size(), size_t(steps / BubbleTrajectory::kKeepEvery + 3) -
                                                    (steps % BubbleTrajectory::kKeepEvery == 0 ? 1 : 0));
            EXPECT_EQ(trajectory.path().back(), pos);
            EXPECT_EQ(trajectory.bounceCount(), wholeField.bounceCount());
            wholeField.clear();
            ++aims;
        }
    }
    EXPECT_GT(aims, 300);
}

TEST_F(Trajectory, DotsShowOnlyTheThirtyPointsNearestTheRestingSlot) {
    newField();
    BubbleTraceDots dots;
    ASSERT_EQ(dots.fill(layer_.get()), size_t(BubbleTraceDots::kDotCount));
    std::vector<eng::Vec2> path;
    for (int i = 0; i < 40; ++i) path.emplace_back(100, 100 + 10 * i);
    dots.show(path, 3);
    EXPECT_EQ(dots.visibleCount(), 30u);
    EXPECT_EQ(dots.at(0)->getPosition(), path[38]);  // the resting slot itself shows none
    EXPECT_EQ(dots.at(29)->getPosition(), path[9]);
    EXPECT_EQ(dots.at(0)->getBubbleColor(), 3);
    EXPECT_FLOAT_EQ(dots.at(0)->getScaleX(), 2.0f);

    dots.show(std::vector<eng::Vec2>(path.begin(), path.begin() + 5), 1);
    EXPECT_EQ(dots.visibleCount(), 4u);
    dots.hideBubbleTrace();
    EXPECT_EQ(dots.visibleCount(), 0u);
}

}  // namespace
