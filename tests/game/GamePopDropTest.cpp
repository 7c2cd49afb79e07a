// What a landing sets off: the group that pops (and the ring of fever mode), the waves from its lowest
// row, the bubbles that fall, the fruits they send, the score of the shot and the combo.
#include <gtest/gtest.h>

#include "Classes/data/SettingVal.h"
#include "Classes/game/BubbleGroups.h"
#include "Classes/game/GameAfterCrashInfo.h"
#include "Classes/game/GameShotRecords.h"
#include "tests/game/GameFieldTestSupport.h"

namespace {

using game_testing::FieldStage;
using game_testing::GameLayerStage;
using Group = bubble_groups::Group;

struct CountingHandler : GameShotHandler {
    std::vector<eng::Vec2> fruits;
    int directHits = 0;
    void onFruitFrom(const eng::Vec2& from) override { fruits.push_back(from); }
    void onPoppedAboveField() override { ++directHits; }
};

class PopDrop : public FieldStage {
  protected:
    GameBubbleField& fieldOf(const std::vector<std::string>& rows) {
        GameBubbleField& f = newField();
        fieldFromText(f, rows);
        return f;
    }
    /// Lands a bubble of `type` in (row, column) and answers the pop group.
    Group land(GameBubbleField& f, int type, int row, int column, bool fever, bool* pops) {
        GameBubbleManager* shot = placeAt(f, type, row, column);
        Group pop;
        *pops = bubble_groups::makePopBubbleGroup(f, shot, fever, pop);
        return pop;
    }
};

TEST_F(PopDrop, GroupsOfThreeOrMorePopAndSmallerOnesStay) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int type, row, column;
        bool fever;
        size_t popSize;
    };
    const Case cases[] = {
        {"two of a colour and the shot pop", {"YY.RRRRRR"}, 1, 0, 2, false, 3},
        {"one of a colour and the shot do not", {"Y..RRRRRR"}, 1, 0, 1, false, 0},
        {"the group grows across rows", {"BBBRRRRRR", " Y........", "Y.Y......"}, 1, 1, 1, false, 4},
        // In fever mode the ring around the group joins it, whatever its colour, but not the next ring.
        // The group is the shot and its two yellow neighbours; the blue pair above touches it, the blue
        // bubble beside that pair only touches the ring.
        {"fever adds one ring of any colour", {"BBBRRRRRR", " Y........", "..Y......"}, 1, 2, 1, true, 3 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBubbleField& f = fieldOf(c.rows);
        const size_t before = f.field().size() + 1;
        bool pops = false;
        Group pop = land(f, c.type, c.row, c.column, c.fever, &pops);
        EXPECT_EQ(pops, c.popSize > 0);
        EXPECT_EQ(pop.size(), c.popSize);
        EXPECT_EQ(f.field().size(), before - c.popSize);
        for (GameBubbleManager* b : pop) {
            EXPECT_FALSE(b->hasNeighbours());
            EXPECT_EQ(f.field().count(b), 0u);
        }
        for (GameBubbleManager* b : f.field())
            for (int s = 0; s < kBubbleSideCount; ++s)
                EXPECT_EQ(std::count(pop.begin(), pop.end(), b->getNeighbour(BubbleSide(s))), 0);
    }
}

TEST_F(PopDrop, BubblesNoLongerHangingFromTheHighestRowFall) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int type, row, column;
        size_t drops;
    };
    const Case cases[] = {
        // The red pair in the first column hangs only from the yellow bubbles that pop.
        {"at the left edge", {"YY.BBBBBB", " R........", "R........"}, 1, 0, 2, 2},
        {"at the right edge", {"BBBBBB.YY", " ........R", "........R"}, 1, 0, 6, 2},
        // Held from the top row on the far side, the same pair stays.
        {"still hanging elsewhere stays", {"YY.BBBBBB", " RRRR.....", "R........"}, 1, 0, 2, 0},
        {"nothing falls when nothing pops", {"Y..BBBBBB", " R........"}, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBubbleField& f = fieldOf(c.rows);
        bool pops = false;
        land(f, c.type, c.row, c.column, false, &pops);
        Group drop;
        if (pops) bubble_groups::makeDropBubbleGroup(f, drop);
        EXPECT_EQ(drop.size(), c.drops);
        for (GameBubbleManager* b : drop) {
            EXPECT_EQ(b->getType(), 3);
            EXPECT_FALSE(b->hasNeighbours());
            EXPECT_EQ(f.field().count(b), 0u);
        }
    }
}

TEST_F(PopDrop, GroupsPopInWavesFromTheirLowestRowAndSendFruitsFromTheThird) {
    GameBubbleField& f = fieldOf({"RRRRRRRRR", " Y........", "YY.......", " Y........"});
    CountingHandler handler;
    GameEffectPool blows;
    blows.fill(layer_.get(), "effect/ef_DefaultBlow.ccbi", 20);
    GameShotRecords records(f, blows, handler);
    records.resetForGame();
    GameAfterCrashInfo* r = records.newRecord();
    GameBubbleManager* shot = placeAt(f, 1, 4, 0);  // below the lowest yellow
    ASSERT_TRUE(bubble_groups::makePopBubbleGroup(f, shot, false, r->popList));
    ASSERT_EQ(r->popList.size(), 5u);
    records.append(r);
    const size_t pooled = f.pooledCount(1);

    // Rows 4, 3, 2 (two bubbles) and 1, one wave each.
    const int waves[] = {1, 1, 2, 1};
    r->popped += records.popBubbleGroupPopProcess(r->popList, r->popped);
    EXPECT_EQ(r->popped, waves[0]);
    for (int w = 1; w < 4; ++w) {
        records.updatePopWaves(0.04f);  // not yet
        EXPECT_EQ(r->popList.size(), 5u - r->popped);
        records.updatePopWaves(0.02f);
        int sum = 0;
        for (int i = 0; i <= w; ++i) sum += waves[i];
        EXPECT_EQ(r->popped, sum) << "wave " << w;
    }
    EXPECT_TRUE(r->popList.empty());
    EXPECT_EQ(f.pooledCount(1), pooled + 5);
    EXPECT_EQ(handler.fruits.size(), 3u);  // the first two send none
    EXPECT_EQ(handler.directHits, 0);
    EXPECT_TRUE(blows.at(blows.size() - 1)->isVisible());  // the last one used went to the back
    records.removeFinished();
    EXPECT_TRUE(records.empty());
}

TEST_F(PopDrop, BubblesPoppedAboveTheVisibleFieldHitTheMonsterAtOnce) {
    GameBubbleField& f = newField();
    f.setTop(f.top() + 3 * geometry_.lineHeight);  // rows 0 to 2 hang above the layer
    fieldFromText(f, {"YYYY....."});
    CountingHandler handler;
    GameEffectPool blows;
    GameShotRecords records(f, blows, handler);
    Group pop(f.field().begin(), f.field().end());
    EXPECT_EQ(records.popBubbleGroupPopProcess(pop, 0), 4);
    EXPECT_EQ(handler.directHits, 2);
    EXPECT_TRUE(handler.fruits.empty());
}

TEST_F(PopDrop, AGroupLeftHangingAboveTheFieldsTopAfterAShiftStillPopsWaveByWave) {
    // The field shifted down while the group waited for its waves: every bubble left in it is now above
    // the field's top. Each wave must still pop the lowest of them, or the shot never ends.
    GameBubbleField& f = newField();
    fieldFromText(f, {"YYY......", " YY......"});
    Group pop(f.field().begin(), f.field().end());
    f.setTop(f.top() - 3 * geometry_.lineHeight);
    CountingHandler handler;
    GameEffectPool blows;
    GameShotRecords records(f, blows, handler);
    EXPECT_EQ(records.popBubbleGroupPopProcess(pop, 0), 2) << "the lower row first";
    EXPECT_EQ(records.popBubbleGroupPopProcess(pop, 2), 3);
    EXPECT_TRUE(pop.empty());
}

TEST_F(PopDrop, FallingBubblesDropOffTheFieldThenSendAFruitAndGoBackToThePool) {
    GameBubbleField& f = newField();
    CountingHandler handler;
    GameEffectPool blows;
    blows.fill(layer_.get(), "effect/ef_DefaultBlow.ccbi", 20);
    GameShotRecords records(f, blows, handler);
    records.resetForGame();
    GameAfterCrashInfo* r = records.newRecord();
    GameBubbleManager* b = f.takeBubble(2);
    b->setPosition(100, 300);
    r->dropList.push_back(b);
    records.append(r);
    const float perFrame = geometry_.shiftSpeed * 1.5f / 60;
    records.updateFalling(1.0f / 60);
    EXPECT_NEAR(b->getPositionY(), 300 - perFrame, 1e-3);
    int frames = 1;
    while (!r->dropList.empty() && frames < 100) {
        records.updateFalling(1.0f / 60);
        ++frames;
    }
    // It falls while it stays at or above the aiming line, then blows where it was.
    EXPECT_EQ(frames, static_cast<int>((300 - geometry_.shotTouchLine) / perFrame) + 1);
    ASSERT_EQ(handler.fruits.size(), 1u);
    EXPECT_GE(handler.fruits[0].y, geometry_.shotTouchLine);
    EXPECT_EQ(f.pooledCount(2), 150u / 3);
    records.removeFinished();
    EXPECT_TRUE(records.empty());
}

TEST(ShotScore, CountsComboGroupFallAndBouncesInRisingSteps) {
    struct Case {
        int combo, pop, drop, bounces, score;
    };
    const Case cases[] = {
        {1, 3, 0, 0, 3},   {1, 3, 0, 1, 6},  {2, 3, 0, 0, 5},
        {1, 4, 0, 0, 6},   {3, 5, 2, 1, 42},  // N = 3 + 2 + 1: 3 * 7 + 21
        {20, 3, 0, 0, 41},
    };
    for (const Case& c : cases) {
        auto record = eng::make<GameAfterCrashInfo>();
        record->combo = c.combo;
        record->bounces = c.bounces;
        record->popList.resize(c.pop);
        record->dropList.resize(c.drop);
        EXPECT_EQ(record->getScore(), c.score)
            << c.combo << " " << c.pop << " " << c.drop << " " << c.bounces;
        EXPECT_EQ(record->score, c.score);
    }
}

class Landing : public GameLayerStage {};

TEST_F(Landing, APoppingShotScoresDropsPlaysItsNoteAndTheFieldShiftsAndRefills) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    GameBubbleField& f = *layer->bubbleField();
    clearField(f);
    fieldFromText(f, {"BBBBBBBBB", " YY.......", "R........"});
    GameBubbleManager* shot = f.takeBubble(1);
    shot->setVisible(true);
    const eng::Vec2 slot(f.columnX(1, 2), f.rowY(1));
    layer->flight().fire(shot, {slot});
    shot->setLaunched(true);
    stepFrames(1);

    ASSERT_EQ(layer->shotRecords()->records().size(), 1u);
    const GameAfterCrashInfo& r = *layer->shotRecords()->records().front();
    EXPECT_EQ(r.combo, 1);
    EXPECT_EQ(r.score, 6);  // three popped (one beyond two) and one fallen: 1 + 2 + 3
    EXPECT_EQ(r.popped, 3);
    EXPECT_EQ(r.dropList.size(), 1u);
    EXPECT_EQ(layer->combo().combo(), 1);
    EXPECT_EQ(layer->missionValues().bubbleBlast, 4);
    EXPECT_EQ(layer->feverCounter(), 1);
    EXPECT_EQ(effectPlays("sound/7_do_02.mp3"), SettingVal::isSoundOn() ? 1 : 0);
    EXPECT_EQ(layer->flight().flying(), nullptr);
    ASSERT_NE(layer->combo().node(), nullptr);
    EXPECT_TRUE(layer->combo().node()->isVisible());

    // Only the blue row is left, far above the refill line: six new rows come in above and everything
    // comes down by six rows, back to the start height.
    EXPECT_EQ(f.field().size(), 9u + 54u);
    EXPECT_TRUE(f.isMoving());
    EXPECT_NEAR(f.top(), 804, 1e-3);
    ASSERT_TRUE(stepUntil([&] { return !f.isMoving() && layer->shotRecords()->empty(); }, 300));
    auto cells = grid(f);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(cells.at({6, c})->getType(), 2);
    EXPECT_EQ(cells.size(), 63u);
}

TEST_F(Landing, TheComboEndsOnlyByTimeAndItsTwentiethStepCountsOnce) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    GameComboCounter& combo = layer->combo();
    const float duration = combo.duration();
    ASSERT_GT(duration, 0);
    int missions = 0;
    for (int i = 0; i < 21; ++i) missions += combo.addPop() ? 1 : 0;
    EXPECT_EQ(missions, 1);
    EXPECT_FALSE(combo.update(duration * 2, true, false));  // fever holds the timer at 0
    EXPECT_FALSE(combo.update(duration * 2, false, true));  // last-shot mode stops it
    EXPECT_EQ(combo.combo(), 21);
    EXPECT_FALSE(combo.update(duration * 0.9f, false, false));
    EXPECT_TRUE(combo.update(duration * 0.2f, false, false));
    EXPECT_EQ(combo.combo(), 0);
    EXPECT_FALSE(combo.node()->isVisible());
}

}  // namespace
