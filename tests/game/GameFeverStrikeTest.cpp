// Fever charge, fever time and the creature ball: thresholds, the quiet time after a strike, a game
// without creatures and a strike that waits for the monster.
#include <gtest/gtest.h>

#include "Classes/frame/GlobalVars.h"
#include "Classes/game/FeverBarManager.h"
#include "Classes/game/GameCreatureBallManager.h"
#include "Classes/game/GameCreatureStrike.h"
#include "Classes/game/GameFever.h"
#include "engine/scene/ClippingLayer.h"
#include "tests/game/GameCombatTestSupport.h"

using game_testing::CombatStage;

namespace {

// Drives a GameFever and a GameCreatureStrike through their rules on a running stage, with one
// fixture for each. The fever tests report landings, call checkFeverStart to let a full count take
// effect, then advance the fever's clock by hand through updateFeverTiming, while stage frames
// move the lamps of the gauge. The strike tests load monsters and build the top screen before
// newStrike, because the strike is given that screen; they then fill the ball, press it and call
// updateStrike, which is where a pending strike happens.
class FeverTest : public CombatStage {
  protected:
    void SetUp() override {
        CombatStage::SetUp();
        gauge_ = dynamic_cast<FeverBarManager*>(Utils::readNodeFromLayout("ui/game/ui_fever_bar.ccbi", 0, 0));
        ASSERT_TRUE(gauge_);
        scene()->addChild(gauge_.get());
        // Grass and wall stay outside the scene, since the tests read only their visible flags.
        grass_ = eng::Node::create();
        wall_ = eng::Node::create();
        feverLayer_ = eng::Node::create();
        scene()->addChild(feverLayer_.get());
    }
    void TearDown() override {
        gauge_->removeFromParent();
        feverLayer_->removeFromParent();
        CombatStage::TearDown();
    }
    // Resets the one fever_ member, so a second call restarts the same object. The setup receives
    // plain pointers; the fixture's RefPtrs keep those nodes alive.
    GameFever& newFever(int fireCount, float duration, bool bonus = false, bool full = false) {
        GameFever::Setup setup;
        setup.fireCount = fireCount;
        setup.duration = duration;
        setup.bonusStage = bonus;
        setup.startFull = full;
        setup.gauge = gauge_.get();
        setup.grass = grass_.get();
        setup.feverWall = wall_.get();
        setup.feverLayer = feverLayer_.get();
        fever_.resetForGame(setup);
        return fever_;
    }
    // Counts lamps at full opacity, so a lamp that is missing or still fading counts as unlit. The
    // names run from mLight1 to mLight20.
    int litLamps() const {
        int lit = 0;
        for (int i = 1; i <= 20; ++i) {
            eng::Node* lamp = gauge_->getMemberNode("mLight" + std::to_string(i));
            if (lamp && lamp->getOpacity() == 255) ++lit;
        }
        return lit;
    }

    eng::RefPtr<FeverBarManager> gauge_;
    eng::RefPtr<eng::Node> grass_, wall_, feverLayer_;
    GameFever fever_;
};

TEST_F(FeverTest, TheFifthScoringShotStartsTheFeverAndALapseEmptiesTheGauge) {
    GameFever& fever = newFever(5, 10);
    // Each landing answers the count before it, 0 to 3, and the check after it must not start a
    // fever one shot short of five.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fever.onScoringLanding(), i);  // the note index
        fever.checkFeverStart();
    }
    EXPECT_FALSE(fever.isActive());
    stepFrames(2);
    EXPECT_EQ(litLamps(), 2);  // one lamp per frame
    // The counter already stands at 4 while two lamps are lit. Four more frames could light six,
    // so this also shows that the lamps stop at the count.
    stepFrames(4);
    EXPECT_EQ(litLamps(), 4);
    // The counter drops to 0 at once, but the lamps go out one per frame: 4, then 3, then 0 after
    // three more.
    fever.onComboLapsed();
    EXPECT_EQ(fever.counter(), 0);
    stepFrames(1);
    EXPECT_EQ(litLamps(), 3);
    stepFrames(3);
    EXPECT_EQ(litLamps(), 0);
    for (int i = 0; i < 5; ++i) fever.onScoringLanding();
    fever.checkFeverStart();
    EXPECT_TRUE(fever.isActive());
    EXPECT_EQ(gauge_->state(), FeverBarManager::Running);
    EXPECT_FALSE(grass_->isVisible());
    EXPECT_TRUE(wall_->isVisible());
    EXPECT_EQ(fever.onScoringLanding(), -1);  // the counter does not grow in fever
}

TEST_F(FeverTest, TenSecondsWarnAtThreeLeftAndEndJustPastTen) {
    GameFever& fever = newFever(1, 10);
    fever.onScoringLanding();
    fever.checkFeverStart();
    ASSERT_TRUE(fever.isActive());
    // Steps of 0.5 add up without rounding error in binary, so the limits at exactly 7.0 s and
    // 10.0 s are really tested: the warning includes its limit, the end does not.
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(fever.updateFeverTiming(0.5f));  // 6.5 s
    EXPECT_FALSE(fever.isWarned());
    EXPECT_TRUE(fever.updateFeverTiming(0.5f));  // 7.0 s: 3 s left
    EXPECT_TRUE(fever.isWarned());
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(fever.updateFeverTiming(0.5f));  // 10.0 s: still running
    // The false answer marks the step that ends the fever. That same step clears the counter and
    // swaps grass and wall back.
    EXPECT_FALSE(fever.updateFeverTiming(0.5f));                             // 10.5 s: over
    EXPECT_FALSE(fever.isActive());
    EXPECT_EQ(fever.counter(), 0);
    EXPECT_EQ(gauge_->state(), FeverBarManager::Ending);
    EXPECT_TRUE(grass_->isVisible());
    EXPECT_FALSE(wall_->isVisible());
}

TEST_F(FeverTest, ABonusStagePlaysInFeverToTheEnd) {
    // A full start needs no landing, so the first check begins the fever although the fire count
    // is 12.
    GameFever& fever = newFever(12, 20, true, true);
    fever.checkFeverStart();  // the first frame of play
    ASSERT_TRUE(fever.isActive());
    // A hundred seconds against a duration of 20: in a bonus stage the clock never ends the fever.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(fever.updateFeverTiming(1.0f));
    fever.endAtTimeOver();
    EXPECT_TRUE(fever.isActive());  // time-over ends a fever only outside a bonus stage
}

TEST_F(FeverTest, TimeOverEndsARunningFever) {
    GameFever& fever = newFever(12, 20, false, true);
    fever.checkFeverStart();
    ASSERT_TRUE(fever.isActive());
    fever.endAtTimeOver();
    EXPECT_FALSE(fever.isActive());
    EXPECT_TRUE(grass_->isVisible());
}

// Surrounds a strike with a ball read from its layout, an effect layer and the top screen. The
// tutorial callback only counts its calls, so a test can tell one call from several.
class CreatureStrikeTest : public CombatStage {
  protected:
    void SetUp() override {
        CombatStage::SetUp();
        effects_ = eng::Node::create();
        scene()->addChild(effects_.get());
        ball_ = dynamic_cast<GameCreatureBallManager*>(
            Utils::readNodeFromLayout("ui/game/ui_creature_ball.ccbi", 560, 80));
        ASSERT_TRUE(ball_);
        scene()->addChild(ball_.get());
    }
    void TearDown() override {
        // The strike goes first because it was handed plain pointers to the ball, the effect layer
        // and the top screen.
        strike_.reset();
        ball_->removeFromParent();
        effects_->removeFromParent();
        CombatStage::TearDown();
    }
    // Builds the creatures from catalogue ids and takes their damage from there; the results below
    // rest on 50 for cr_normal and 30 for cr_fire and cr_odd. Each call destroys the previous
    // strike, so a reference from an earlier call must not be used afterwards.
    GameCreatureStrike& newStrike(std::vector<std::string> ids, int readyCount = 30, bool tutorial = false) {
        GameCreatureStrike::Setup setup;
        for (const std::string& id : ids) {
            CreatureInfo c;
            c.id = id;
            c.damage = InfoManager::Inst()->getCreatureItemById(id).damage;
            setup.creatures.push_back(c);
        }
        setup.readyCount = readyCount;
        setup.tutorial = tutorial;
        setup.motionEffectDepth = effects_.get();
        setup.ball = ball_.get();
        setup.top = top_.get();
        setup.onTutorialStrikeShown = [this] { ++tutorialFinished_; };
        strike_ = std::make_unique<GameCreatureStrike>();
        strike_->resetForGame(setup);
        return *strike_;
    }
    /// Frames of play with the follow-up step, as the play field runs it.
    void play(GameCreatureStrike& strike, float seconds, bool timeOver = false) {
        // Adding 0.5 rounds to the nearest frame, so 3.1 s gives 186 frames even if the float
        // product falls just under.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            strike.updateStrike(1.0f / 60, timeOver);
            stepFrames(1);
        }
    }

    eng::RefPtr<eng::Node> effects_;
    eng::RefPtr<GameCreatureBallManager> ball_;
    std::unique_ptr<GameCreatureStrike> strike_;
    int tutorialFinished_ = 0;
};

TEST_F(CreatureStrikeTest, TheBallReadiesAtItsCountAndFillsFromTheBottom) {
    loadMonsters({{"m1", 500, 0, 0, 1, 0}});
    newTop();
    GameCreatureStrike& strike = newStrike({"cr_normal"});
    ASSERT_TRUE(ball_->clip());
    EXPECT_FLOAT_EQ(ball_->clip()->getContentSize().height, 35);
    // Half of the 30 needed raises the clip by 47 above its empty height of 35.
    strike.creatureBallReadyCheck(15);
    EXPECT_FLOAT_EQ(ball_->clip()->getContentSize().height, 35 + 47);
    strike.creatureBallReadyCheck(14);
    EXPECT_FALSE(strike.isReady());
    // 15 + 14 left the ball one short. Seven more make 36, which is held at 30, and later pops add
    // nothing.
    strike.creatureBallReadyCheck(7);
    EXPECT_TRUE(strike.isReady());
    EXPECT_EQ(strike.fill(), 30);
    strike.creatureBallReadyCheck(5);
    EXPECT_EQ(strike.fill(), 30);
}

TEST_F(CreatureStrikeTest, AStrikeWaitsForTheMonsterAndNeverHappensInTimeOver) {
    loadMonsters({{"m1", 10, 0, 0, 1, 0}, {"m2", 500, 0, 0, 1, 0}});
    ui_main_top_z& top = newTop();
    GameCreatureStrike& strike = newStrike({"cr_normal", "cr_fire"});
    // Ten damage on ten hit points defeats m1, so the strike is pressed while no monster can be
    // hit.
    hitWhenReady(10);  // the floor changes
    strike.creatureBallReadyCheck(30);
    strike.press(false);
    EXPECT_TRUE(strike.isStrikePending());
    strike.updateStrike(1.0f / 60, false);
    EXPECT_TRUE(strike.isStrikePending());  // the new monster is not in yet
    play(strike, 0.2f, true);
    waitForMonster();
    // The monster is in by now, so time over is the one thing still holding the strike back.
    strike.updateStrike(1.0f / 60, true);
    EXPECT_TRUE(strike.isStrikePending());  // time over: it waits for magic time
    strike.updateStrike(1.0f / 60, false);
    EXPECT_FALSE(strike.isStrikePending());
    // The first creature in the list strikes first: 500 - 50 = 450.
    EXPECT_EQ(top.getMonster()->getHp(), 450);
    EXPECT_EQ(strike.firedCreatures().size(), 1u);
    EXPECT_EQ(strike.strikeEffect(), strike.effectNode(GameCreatureStrike::kNormalName));
    EXPECT_EQ(GlobalVars::lastFloor, 2);
}

TEST_F(CreatureStrikeTest, PopsInTheThreeSecondsAfterAStrikeDoNotFillTheBall) {
    loadMonsters({{"m1", 500, 0, 0, 1, 0}});
    newTop();
    waitForMonster();
    // The second creature matters: once the last one has struck, the ball no longer fills, and the
    // final check for 10 would fail.
    GameCreatureStrike& strike = newStrike({"cr_normal", "cr_fire"});
    strike.creatureBallReadyCheck(30);
    strike.press(false);
    strike.updateStrike(1.0f / 60, false);
    ASSERT_TRUE(strike.isStrikeShown());
    // Pops during the quiet time are dropped, not saved up: after it the ball holds 10, not 20.
    strike.creatureBallReadyCheck(10);
    EXPECT_EQ(strike.fill(), 0);
    play(strike, 3.1f);
    EXPECT_FALSE(strike.isStrikeShown());
    EXPECT_FALSE(strike.effectNode(GameCreatureStrike::kNormalName)->isVisible());
    strike.creatureBallReadyCheck(10);
    EXPECT_EQ(strike.fill(), 10);
}

TEST_F(CreatureStrikeTest, ThreeCreaturesStrikeThreeTimesThenTheBallStaysEmpty) {
    loadMonsters({{"m1", 5000, 0, 0, 1, 0}});
    ui_main_top_z& top = newTop();
    waitForMonster();
    GameCreatureStrike& strike = newStrike({"cr_normal", "cr_fire", "cr_odd"});
    // Each round outlasts the three quiet seconds, so the next fill counts. The fourth round has
    // no creature left, and its press changes nothing.
    for (int i = 0; i < 4; ++i) {
        strike.creatureBallReadyCheck(30);
        strike.press(false);
        strike.updateStrike(1.0f / 60, false);
        play(strike, 3.1f);
    }
    EXPECT_EQ(strike.firedCreatures().size(), 3u);
    EXPECT_TRUE(strike.creatures().empty());
    EXPECT_EQ(top.getMonster()->getHp(), 5000 - 50 - 30 - 30);
    strike.creatureBallReadyCheck(30);
    EXPECT_EQ(strike.fill(), 0);
    EXPECT_FALSE(strike.isReady());
}

TEST_F(CreatureStrikeTest, NoEquippedCreatureOrNoReadyCountNeverReadiesTheBall) {
    loadMonsters({{"m1", 50, 0, 0, 1, 0}});
    newTop();
    GameCreatureStrike& none = newStrike({});
    none.creatureBallReadyCheck(100);
    none.press(false);
    play(none, 0.1f);
    EXPECT_FALSE(none.isReady());
    EXPECT_FALSE(none.isStrikePending());
    // A plain test of fill against count would already hold for an empty ball when the count is 0
    // or -4, so such counts need their own rule.
    GameCreatureStrike& zero = newStrike({"cr_normal"}, 0);
    zero.creatureBallReadyCheck(100);
    EXPECT_FALSE(zero.isReady());
    GameCreatureStrike& negative = newStrike({"cr_normal"}, -4);
    negative.creatureBallReadyCheck(100);
    EXPECT_FALSE(negative.isReady());
}

TEST_F(CreatureStrikeTest, TheJumpBannerShowsOnlyWhenFloorsWereClimbed) {
    loadMonsters({{"m1", 20, 0, 0, 1, 0}, {"m2", 20, 0, 0, 1, 0}, {"m3", 900, 0, 0, 1, 0}});
    newTop();
    waitForMonster();
    GameCreatureStrike& strike = newStrike({"cr_normal", "cr_fire"});
    eng::Node* jump = strike.effectNode(GameCreatureStrike::kJumpName);
    ASSERT_TRUE(jump);
    strike.creatureBallReadyCheck(30);
    strike.press(false);
    strike.updateStrike(1.0f / 60, false);  // 50 on 20 + 20: two floors up
    // lastFloor keeps the floor on which the strike began, not floor 3, where it ended.
    EXPECT_EQ(GlobalVars::lastFloor, 1);
    play(strike, 3.1f);
    EXPECT_TRUE(jump->isVisible());
    // Hidden by hand, so that the check at the end can only see a banner shown by the second
    // strike.
    jump->setVisible(false);
    strike.creatureBallReadyCheck(30);
    strike.press(false);
    play(strike, 3.2f);  // 30 on the 900-point monster: no floor
    EXPECT_FALSE(jump->isVisible());
}

TEST_F(CreatureStrikeTest, TheTutorialStrikesWithoutAPictureAndLeavesAfterThreeSeconds) {
    loadMonsters({{"m1", 500, 0, 0, 1, 0}});
    newTop();
    waitForMonster();
    GameCreatureStrike& strike = newStrike({"cr_fire"}, 30, true);
    EXPECT_EQ(strike.effectNode(GameCreatureStrike::kFireName), nullptr);
    strike.creatureBallReadyCheck(30);
    strike.press(false);
    strike.updateStrike(1.0f / 60, false);
    EXPECT_EQ(strike.strikeEffect(), nullptr);
    EXPECT_EQ(strike.firedCreatures().size(), 1u);
    // 174 frames stay short of the three seconds; the 12 that follow pass them, and the callback
    // must have run exactly once.
    play(strike, 2.9f);
    EXPECT_EQ(tutorialFinished_, 0);
    play(strike, 0.2f);
    EXPECT_EQ(tutorialFinished_, 1);
}

}  // namespace
