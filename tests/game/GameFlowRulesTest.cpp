// The rules of a game's flow that need no stage: the play clock on a stepped clock, the items and the
// character's ability, the result values and the magic-time offer, and the guided first game.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/game/GameBoosts.h"
#include "Classes/game/GameFlowClock.h"
#include "Classes/game/GameResultReport.h"
#include "Classes/game/GameResults.h"
#include "Classes/game/GameTutorial.h"

namespace {

// One frame at 60 frames per second, so a frame index turns into seconds as (index + 1) / 60.
// Adding this inexact float hundreds of times drifts a little, which is why the frame checks below
// allow one frame either way.
constexpr float kFrame = 1.0f / 60;

TEST(GameFlowClockTest, CountdownTimeOverAndLastShotFallOnTheirFrames) {
    GameFlowClock clock;
    clock.start(10.0f, false);
    EXPECT_EQ(clock.secondsLeft(), 10);
    EXPECT_FLOAT_EQ(clock.ratioLeft(), 1.0f);
    int frame = 0, countdownFrame = -1, timeOverFrame = -1, lastShotFrame = -1;
    std::vector<int> opacities;
    // The loop ends at the first last-shot grant. The 14 s bound covers the 10 s of play and the 2
    // s wait after it; if the grant never came, lastShotFrame would stay -1 and the checks below
    // would fail instead of the loop hanging.
    for (; frame < 60 * 14 && lastShotFrame < 0; ++frame) {
        const GameFlowClock::Step s = clock.step(kFrame, false);
        if (s.countdownStarted) {
            EXPECT_EQ(countdownFrame, -1) << "the countdown starts once";
            countdownFrame = frame;
        }
        // A negative opacity means the pulse is not running, so collecting begins with the
        // countdown. 61 samples hold one whole period of 60 frames and the first value of the
        // next. In steps of 5, index 28 gives 10 + 28 * 5 = 150 and index 58 is back at 0.
        if (s.hurryOpacity >= 0 && opacities.size() < 61) opacities.push_back(s.hurryOpacity);
        if (s.timeOverNow) {
            timeOverFrame = frame;
            EXPECT_FLOAT_EQ(clock.elapsed(), 10.0f);  // held at the play time when it runs out
        }
        if (s.lastShotReady) lastShotFrame = frame;
    }
    // Frame n has elapsed (n + 1) / 60: more than 5 s at n = 300, more than 10 s at n = 600.
    EXPECT_NEAR(countdownFrame, 300, 1);
    EXPECT_NEAR(timeOverFrame, 600, 1);
    EXPECT_NEAR(lastShotFrame - timeOverFrame, 120, 1);  // 2.0 s after time-over
    EXPECT_EQ(clock.secondsLeft(), 0);
    EXPECT_FLOAT_EQ(clock.ratioLeft(), 0.0f);
    // The pulse rises 10, 15, ... to 150, falls to 0 and starts again every 60 frames.
    ASSERT_EQ(opacities.size(), 61u);
    EXPECT_EQ(opacities[0], 10);
    EXPECT_EQ(opacities[28], 150);
    EXPECT_EQ(opacities[58], 0);
    EXPECT_EQ(opacities[59], 5);
    EXPECT_EQ(opacities[60], 10);
}

TEST(GameFlowClockTest, SecondsLeftRoundUpAndTheLastShotModeStopsTheGrant) {
    GameFlowClock clock;
    clock.start(60.0f, false);
    // 59.5 s remain, which the whole-second display shows as 60 while the ratio keeps the
    // fraction.
    clock.step(0.5f, false);
    EXPECT_EQ(clock.secondsLeft(), 60);
    EXPECT_NEAR(clock.ratioLeft(), 59.5f / 60, 1e-6);
    clock.step(60.0f, false);
    EXPECT_TRUE(clock.isTimeOver());
    // A single step of 2.5 s jumps over the whole 2.0 s wait, so the grant must not depend on
    // hitting its moment exactly.
    EXPECT_TRUE(clock.step(2.5f, false).lastShotReady);
    EXPECT_FALSE(clock.step(kFrame, true).lastShotReady) << "granted once the mode is on";
}

TEST(GameFlowClockTest, TheTutorialClockStandsStill) {
    GameFlowClock clock;
    clock.start(5.0f, true);
    // 600 frames are 10 s, twice the play time. A running clock would have raised all three events
    // by then: the countdown near the start, time-over at 5 s and the last shot at 7 s.
    for (int i = 0; i < 600; ++i) {
        const GameFlowClock::Step s = clock.step(kFrame, false);
        ASSERT_FALSE(s.timeOverNow || s.countdownStarted || s.lastShotReady);
    }
    EXPECT_FLOAT_EQ(clock.elapsed(), 0.0f);
}

TEST(GameFlowClockTest, MagicTimeAddsTenSecondsFromTheOldEnd) {
    GameFlowClock clock;
    clock.start(30.0f, false);
    clock.step(31.0f, false);
    // This puts the clock 3 s past time-over, so the checks after the magic time also prove that
    // the overrun is dropped: the new end is 30 + 10 = 40 and a full 10 s are left, not 7.
    clock.step(3.0f, false);
    clock.addMagicTime();
    EXPECT_FALSE(clock.isTimeOver());
    EXPECT_FALSE(clock.countdownStarted());
    EXPECT_FLOAT_EQ(clock.playTime(), 40.0f);
    EXPECT_EQ(clock.secondsLeft(), 10);
    EXPECT_EQ(clock.hurryPulse(), 0);
    EXPECT_FLOAT_EQ(clock.sinceTimeOver(), 0.0f);
    EXPECT_FALSE(clock.step(4.9f, false).countdownStarted);  // 5.1 s left
    EXPECT_TRUE(clock.step(0.2f, false).countdownStarted);   // 4.9 s left
    // 35.1 s have been played by now, so 5.0 s more passes the new end at 40 and time-over is
    // reported a second time in the same game.
    EXPECT_TRUE(clock.step(5.0f, false).timeOverNow);
}

struct RatioCase {
    const char* name;
    std::vector<std::string> items;
    int abilityType, abilityValue;
    // These are extra shares, not factors: 0 changes nothing and 1.0 doubles. They multiply with
    // the boosts instead of adding to them, so a 50 % gold ability with 1.0 gives 1.5 * 2 = 3.0,
    // and 100 gold become 300.
    float goldDropTimes, expTimes;
    // raw 1000 score, 100 gold, 50 exp, 7 soul; level bonus 0.1
    int score, bonusScore, gold, exp, soul;
    float goldRatio, expRatio;
};

class GameResultsTable : public testing::TestWithParam<RatioCase> {};

TEST_P(GameResultsTable, ComputesTheResultValues) {
    const RatioCase& c = GetParam();
    GameBoosts boosts;
    for (const std::string& key : c.items) boosts.applyItem(key);
    boosts.applyAbility(c.abilityType, c.abilityValue);
    GameRawResults raw;
    raw.score = 1000, raw.gold = 100, raw.exp = 50, raw.floor = 4, raw.soul = 7;
    // The score boost comes before the level bonus: with ability 2 at 25, 1000 becomes 1250 and
    // the bonus is 10 % of that, 125, reported apart from the score. Fractions are dropped, so 7
    // souls at 1.5 give 10, not 10.5.
    const GameResults r = GameResults::compute(raw, boosts, 0.1f, c.goldDropTimes, c.expTimes);
    EXPECT_EQ(r.score, c.score);
    EXPECT_EQ(r.bonusScore, c.bonusScore);
    EXPECT_EQ(r.gold, c.gold);
    EXPECT_EQ(r.exp, c.exp);
    EXPECT_EQ(r.soul, c.soul);
    EXPECT_EQ(r.floor, 4);
    EXPECT_FLOAT_EQ(r.goldRatio, c.goldRatio);
    EXPECT_FLOAT_EQ(r.expRatio, c.expRatio);
}

// In "ExpEverything" the item, the ability and the exp times multiply: 2 * 1.1 * 2 = 4.4, and 50
// exp become 220. The lambda names each test after its row, so the names must be unique and hold
// only letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameResultsTable,
    testing::Values(
        RatioCase{"NoBonus", {}, 0, 0, 0, 0, 1000, 100, 100, 50, 7, 1.0f, 1.0f},
        RatioCase{"DoubleExpItem", {"Item_Uid04"}, 0, 0, 0, 0, 1000, 100, 100, 100, 7, 1.0f, 2.0f},
        RatioCase{"ExpAbility", {}, 1, 50, 0, 0, 1000, 100, 100, 75, 7, 1.0f, 1.5f},
        RatioCase{"ScoreAbility", {}, 2, 25, 0, 0, 1250, 125, 100, 50, 7, 1.0f, 1.0f},
        RatioCase{"GoldAbilityAndDropTimes", {}, 6, 50, 1.0f, 0, 1000, 100, 300, 50, 7, 3.0f, 1.0f},
        RatioCase{"SoulAbility", {}, 7, 50, 0, 0, 1000, 100, 100, 50, 10, 1.0f, 1.0f},
        RatioCase{"ExpEverything", {"Item_Uid04"}, 1, 10, 0, 1.0f, 1000, 100, 100, 220, 7, 1.0f, 4.4f},
        RatioCase{"UnknownAbility", {"nothing"}, 9, 99, 0, 0, 1000, 100, 100, 50, 7, 1.0f, 1.0f}),
    [](const testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

TEST(GameResultsTest, FiguresAtTheIntLimitSaturateInsteadOfWrapping) {
    // Game data may name any int: a boosted gold of 2147483647 stays at the limit.
    GameBoosts boosts;
    boosts.goldBonusRatio = 0.5f;
    boosts.soulBonusRatio = 0.5f;
    boosts.scoreBonusRatio = 1.0f;
    GameRawResults raw;
    raw.score = 2147483647, raw.gold = 2147483647, raw.exp = 2147483647, raw.soul = 2147483647;
    // Gold would reach 1.5 * 2 times the int limit, and converting a float that large to int is
    // undefined in C++, so the clamp has to come before the conversion. Exp has no boost set here;
    // its exp times of 1.0 alone push it over.
    const GameResults r = GameResults::compute(raw, boosts, 2.0f, 1.0f, 1.0f);
    EXPECT_EQ(r.score, 2147483647);
    EXPECT_EQ(r.bonusScore, 2147483647);
    EXPECT_EQ(r.gold, 2147483647);
    EXPECT_EQ(r.exp, 2147483647);
    EXPECT_EQ(r.soul, 2147483647);
}

TEST(GameBoostsTest, ItemsAndAbilitiesSetTheirEffects) {
    GameBoosts b;
    for (const char* key :
         {"Item_Uid01", "Item_Uid02", "Item_Uid03", "disturbance", "fever_1time_plus", "Item_Uid05"})
        b.applyItem(key);
    b.applyAbility(5, 20);
    EXPECT_TRUE(b.feverAtStart);
    EXPECT_EQ(b.damageBonus, 1);
    EXPECT_TRUE(b.oneColourStart);
    EXPECT_TRUE(b.friendship);
    EXPECT_FLOAT_EQ(b.monsterAttackFactor(), 0.3f);
    EXPECT_FLOAT_EQ(b.feverSecondsBonus, 1.0f);
    // The keys come back in the order they were applied, joined by commas with none at the end.
    EXPECT_EQ(b.joinedItemKeys(), "Item_Uid01,Item_Uid02,Item_Uid03,disturbance,fever_1time_plus,Item_Uid05");
    // A fresh object keeps the fever seconds of ability 3 apart from the 1.0 s already gathered
    // above. Its value counts as whole seconds, not as a percentage, and the second ability leaves
    // the first one's effect in place.
    GameBoosts a;
    a.applyAbility(3, 2);
    a.applyAbility(4, 5);
    EXPECT_FLOAT_EQ(a.feverSecondsBonus, 2.0f);
    EXPECT_EQ(a.creatureBallReadyReduction, 5);
}

TEST(GameMagicTimeOfferTest, OnlyAScoreCloseBelowTheBestIsOffered) {
    struct Case {
        int score, best;
        float ratio;
        bool available, offered;
    } cases[] = {
        {1000, 1000, 0.9f, true, true},    // equal to the best
        {1001, 1000, 0.9f, true, false},   // one point above
        {901, 1000, 0.9f, true, true},     // just above the ratio
        {900, 1000, 0.9f, true, false},    // at the ratio
        {1000, 1000, 0.9f, false, false},  // offered once already
        {0, 0, 0.9f, true, false},         // no best yet: not a number
        {500, 0, 0.9f, true, false},       // no best yet: infinite
    };
    // An offer needs score / best above the ratio and at most 1. The 900 row depends on float
    // arithmetic: 900 / 1000 and 0.9f round to the same float, while in double 0.9 would lie just
    // above 0.9f and the offer would be made.
    for (const Case& c : cases)
        EXPECT_EQ(offersMagicTime(c.score, c.best, c.ratio, c.available), c.offered)
            << c.score << " against " << c.best;
    // 999 plus 10 % is 1098.9, and the fraction is cut off rather than rounded up.
    EXPECT_EQ(finalScoreOf(999, 0.1f), 1098);
}

TEST(GameResultReportTest, StrikersArePaddedOrCutToFour) {
    std::vector<CreatureInfo> fired(2);
    fired[0].id = "Creature_Uid03";
    fired[1].id = "Creature_Uid07";
    // Fired creatures keep their places at the front, and the free places are filled with default
    // entries whose id is empty.
    std::vector<CreatureInfo> four = game_result_report::fourStrikers(fired);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[1].id, "Creature_Uid07");
    EXPECT_TRUE(four[2].id.empty() && four[3].id.empty());
    EXPECT_EQ(game_result_report::fourStrikers(std::vector<CreatureInfo>(6)).size(), 4u);
}

// One tutorial object is carried through all the steps, so the order of the calls matters. Touches
// advance steps 0, 2 and 3, while steps 1 and 4 move on only when the shot lands.
TEST(GameTutorialTest, GuidesThroughTheFirstShotsToTheCreatureBall) {
    GameTutorial t;
    t.start(true);
    EXPECT_FALSE(t.allowsCreatureBall());
    // Step 0: the first tap fires.
    EXPECT_TRUE(t.touchBegan().pass);
    GameTutorial::Answer a = t.touchEnded();
    EXPECT_TRUE(a.pass && a.hideGuide);
    EXPECT_EQ(t.step(), 1);
    // Step 1: touches wait for the landing, which asks to press and drag.
    EXPECT_FALSE(t.touchBegan().pass);
    EXPECT_FALSE(t.touchEnded().pass);
    a = t.landed();
    EXPECT_TRUE(a.showGuide && a.pressHint);
    EXPECT_EQ(t.step(), 2);
    // Step 2: a short drag fires nothing and shows the guide again; a longer one teaches aiming.
    EXPECT_TRUE(t.touchBegan().hideGuide);
    t.touchMoved(12);
    a = t.touchEnded();
    EXPECT_FALSE(a.pass);
    EXPECT_TRUE(a.showGuide);
    EXPECT_EQ(t.step(), 2);
    t.touchBegan();
    t.touchMoved(12);
    EXPECT_EQ(t.step(), 2) << "the drag total starts at 0 with each touch";
    // 12 + 9 = 21 passes the drag limit, which 12 alone did not. The step changes during the move,
    // before the release, so the release is already answered as an aimed shot and fires.
    t.touchMoved(9);
    EXPECT_EQ(t.step(), 3);
    a = t.touchEnded();
    EXPECT_TRUE(a.pass);
    EXPECT_EQ(t.step(), 4);
    EXPECT_FALSE(t.touchBegan().pass);
    a = t.landed();
    EXPECT_TRUE(a.ballHint);
    EXPECT_EQ(t.step(), 5);
    EXPECT_TRUE(t.allowsCreatureBall());
    // At step 5 an ordinary touch is still refused although the creature ball is allowed, and
    // another landing brings no new guide.
    EXPECT_FALSE(t.touchBegan().pass);
    EXPECT_FALSE(t.landed().showGuide);
}

TEST(GameTutorialTest, OutsideTheTutorialEveryTouchPasses) {
    GameTutorial t;
    t.start(false);
    // The && chain makes the three calls in touch order and stops at the first refusal. A move of
    // 100 is far over the drag limit, yet it changes nothing here.
    EXPECT_TRUE(t.touchBegan().pass && t.touchMoved(100).pass && t.touchEnded().pass);
    EXPECT_FALSE(t.landed().showGuide);
    EXPECT_TRUE(t.allowsCreatureBall());
}

}  // namespace
