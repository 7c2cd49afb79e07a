// Floors and monsters on the top screen: damage, floor changes, rewards, the catalogue's edge cases, the
// time bar, the monster's attack timer, fruits, coins and the creature strike across floors.
#include <gtest/gtest.h>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/game/GameEffectPool.h"
#include "Classes/game/GameFloorCombat.h"
#include "Classes/game/GameFruitManager.h"
#include "Classes/game/GameGoldManager.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/Label.h"
#include "tests/game/GameCombatTestSupport.h"

using game_testing::CombatStage;
using game_testing::MonsterRow;

namespace {

// Plays the top screen against small monster lists and checks what hits, strikes and fruits do to
// hit points, floors and rewards. A test loads its list before newTop builds the screen, then
// waits until the monster has come in, because a hit during a floor change is lost. Damage reaches
// the monster directly through the screen, or through a GameFloorCombat whose fruits fly up and
// land. Two tables run one check over several cases, while the fruit picture and coin tests need
// no stage.
struct HitCase {
    int hp;
    int damage;
    bool dies;
    int hpLeft;  // of the monster hit (when it lives)
};

// Joins the stage fixture with a table row, which the test reads through GetParam.
class FloorDamageTest : public CombatStage, public ::testing::WithParamInterface<HitCase> {};

TEST_P(FloorDamageTest, AHitKillsExactlyAtItsHitPoints) {
    const HitCase c = GetParam();
    // After the id, a row gives hit points, experience, gold, soul and score; attack type, cool
    // time, chance and art may follow. The rewards differ from each other so that a mix-up would
    // show.
    loadMonsters({{"m1", c.hp, 5, 7, 100, 11}, {"m2", 40, 6, 8, 100, 12}});
    ui_main_top_z& top = newTop();
    waitForMonster();
    const bool alive = top.attackMonsterAndIsAbleNextAttack(c.damage);
    // The answer tells whether the monster still stands: false for the hit that defeats it.
    EXPECT_EQ(alive, !c.dies);
    if (c.dies) {
        EXPECT_EQ(top.getFloor(), 2);
        EXPECT_EQ(top.getGold(), 7);
        EXPECT_EQ(top.getScore(), 11);
        EXPECT_EQ(InfoManager::Inst()->getClearedMonsterInfoList().size(), 1u);
        EXPECT_EQ(top.getHpBar(), nullptr);
        EXPECT_TRUE(top.isStageChanging());
        waitForMonster();
        ASSERT_TRUE(top.getMonster());
        // Surplus damage of a plain hit is not carried over: 25 on 10 hit points leaves 15, yet m2
        // still has its 40.
        EXPECT_EQ(top.getMonster()->getHp(), 40);  // the next monster comes in whole
    } else {
        EXPECT_EQ(top.getFloor(), 1);
        ASSERT_TRUE(top.getMonster());
        EXPECT_EQ(top.getMonster()->getHp(), c.hpLeft);
        EXPECT_EQ(top.getGold(), 0);
    }
}

// The rows sit around the limit: damage equal to the hit points defeats, one less leaves 1, and 0
// changes nothing. hpLeft is not read in rows where the monster dies.
INSTANTIATE_TEST_SUITE_P(Table, FloorDamageTest,
                         ::testing::Values(HitCase{10, 10, true, 0}, HitCase{10, 9, false, 1},
                                           HitCase{10, 0, false, 10}, HitCase{10, 25, true, 0},
                                           HitCase{1, 1, true, 0}),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             // GoogleTest requires unique names of letters, digits and
                             // underscores, such as hp10_hit9, so no two rows may share both
                             // numbers.
                             return "hp" + std::to_string(info.param.hp) + "_hit" +
                                    std::to_string(info.param.damage);
                         });

class FloorTest : public CombatStage {};

TEST_F(FloorTest, FloorsPayGoldScoreAndTheSoulOfTheLastMonster) {
    loadMonsters({{"m1", 5, 3, 10, 100, 100}, {"m2", 5, 4, 20, 200, 200}, {"m3", 50, 5, 30, 300, 300}});
    ui_main_top_z& top = newTop();
    EXPECT_EQ(top.getExp(), 3);  // earned when the monster appears
    hitWhenReady(5);
    hitWhenReady(5);
    waitForMonster();
    EXPECT_EQ(top.getFloor(), 3);
    EXPECT_EQ(top.getGold(), 30);
    EXPECT_EQ(top.getScore(), 300);
    // The third monster counts although it is undefeated, whereas gold and score cover only the
    // two that fell.
    EXPECT_EQ(top.getExp(), 3 + 4 + 5);
    // 90 % to 105 % of the second monster's soul, not a sum over the floors.
    EXPECT_GE(top.getRewardSoul(), 180);
    // The upper limit rules out a sum: 100 + 200 with the same spread would give at least 270.
    EXPECT_LE(top.getRewardSoul(), 210);
    EXPECT_EQ(InfoManager::Inst()->getClearedMonsterInfoList().size(), 2u);
}

TEST_F(FloorTest, HitsDuringTheFloorChangeDoNothing) {
    loadMonsters({{"m1", 5, 0, 1, 1, 1}, {"m2", 5, 0, 1, 1, 1}});
    ui_main_top_z& top = newTop();
    hitWhenReady(5);
    ASSERT_TRUE(top.isStageChanging());
    // True here means that attacking may go on, not that something was hit. Five damage would have
    // defeated m2, so floor 2 and its full 5 hit points show that the hit was dropped.
    EXPECT_TRUE(top.attackMonsterAndIsAbleNextAttack(5));  // no monster: nothing to hit
    EXPECT_EQ(top.getFloor(), 2);
    waitForMonster();
    EXPECT_EQ(top.getMonster()->getHp(), 5);
}

TEST_F(FloorTest, ClimbingPastTheListFightsItsLastMonsterAgain) {
    loadMonsters({{"m1", 3, 0, 1, 1, 1}, {"m2", 4, 0, 2, 1, 1}});
    ui_main_top_z& top = newTop();
    hitWhenReady(3);
    hitWhenReady(4);
    waitForMonster();
    EXPECT_EQ(top.getFloor(), 3);
    ASSERT_TRUE(top.getMonster());
    // The two monsters differ in hit points, so a maximum of 4 identifies m2.
    EXPECT_EQ(top.getMonster()->getMaxHp(), 4);
    hitWhenReady(4);
    EXPECT_EQ(top.getFloor(), 4);
    // The repeated last monster pays its gold again each time it falls.
    EXPECT_EQ(top.getGold(), 1 + 2 + 2);
}

TEST_F(FloorTest, AMonsterWithUnknownArtStillFights) {
    loadMonsters(
        {{"m1", 6, 0, 1, 1, 1, "", 0, 0, "char/mon_from_a_newer_server.ccbi"}, {"m2", 5, 0, 1, 1, 1}});
    ui_main_top_z& top = newTop();
    ASSERT_TRUE(top.getMonster());
    EXPECT_FALSE(top.isStageChanging());  // no coming-in timeline to wait for
    // Hit without waiting, since this monster can be fought at once. Its successor has normal art
    // and has to be waited for.
    EXPECT_FALSE(top.attackMonsterAndIsAbleNextAttack(6));
    EXPECT_EQ(top.getFloor(), 2);
    waitForMonster();
    EXPECT_EQ(top.getMonster()->getHp(), 5);
}

TEST_F(FloorTest, AnEmptyMonsterListLeavesNoMonsterAndNoCrash) {
    loadMonsters({});
    ui_main_top_z& top = newTop();
    EXPECT_EQ(top.getMonster(), nullptr);
    // With no monster the hit still answers true, the same as during a floor change.
    EXPECT_TRUE(top.attackMonsterAndIsAbleNextAttack(10));
    top.creatureBallFire(100);
    EXPECT_EQ(top.getFloor(), 1);
    EXPECT_EQ(top.checkMonsterAttack(10, 1), "");
}

TEST_F(FloorTest, TimeBarBurnsFromTheFuse) {
    loadMonsters({{"m1", 5, 0, 1, 1, 1}});
    ui_main_top_z& top = newTop();
    // At half time the bar is cut to 266, the fuse sits at that same x, and the sprite is shifted
    // left by 266.
    top.refreshBottomBar(0.5f, 30);
    ASSERT_TRUE(top.getTimeBar());
    EXPECT_FLOAT_EQ(top.getTimeBar()->getContentSize().width, 266);
    EXPECT_FLOAT_EQ(top.getFuse()->getPositionX(), 266);
    EXPECT_FLOAT_EQ(top.getTimeBarSprite()->getPositionX(), -266);
    // A time slightly below zero must give an empty bar, not a negative width.
    top.refreshBottomBar(-0.2f, 0);
    EXPECT_FLOAT_EQ(top.getTimeBar()->getContentSize().width, 0);
    eng::Node* label = top_->getChildByName("time_label");
    // The text is checked only if the layout has a label of that name and type.
    if (auto* text = dynamic_cast<eng::Label*>(label)) {
        EXPECT_EQ(text->getString(), "0");
    }
}

TEST_F(FloorTest, AttackCheckFiresOnceTheTimerPassesTheCoolTime) {
    MonsterInfo info;
    info.hp = 10;
    info.type = "big_cloud";
    info.cooltime = 5;
    info.chance = 1000;  // every draw succeeds
    eng::RefPtr<GameMonsterManager> monster = GameMonsterManager::create();
    monster->setMonsterInfos(info);
    // Eleven half-second steps reach 5.5 s without an attack; the twelfth brings the timer to 6.0.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(monster->checkMonsterAttack(0.5f, 1.0f), "") << "at " << (i + 1) * 0.5;
    EXPECT_EQ(monster->checkMonsterAttack(0.5f, 1.0f), "big_cloud");  // the timer reached 6.0
    EXPECT_EQ(monster->checkMonsterAttack(0.5f, 1.0f), "");           // and starts again
    info.chance = 0;
    monster->setMonsterInfos(info);
    // Twenty seconds cover the cool time several times over, so the silence comes from the chance
    // of 0.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(monster->checkMonsterAttack(0.5f, 1.0f), "");
}

// The creature strike: damage that defeats a monster carries on through the following floors.
struct StrikeCase {
    // One monster per entry, in floor order.
    std::vector<int> hps;
    int damage;
    // Floors count from 1, so this is one more than the number of monsters defeated.
    int floorAfter;
    int goldAfter;  // each monster pays its hit points in gold here
    int hpOfNext;   // the monster fighting after the strike
};

class StrikeAcrossFloorsTest : public CombatStage, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeAcrossFloorsTest, CarriesOnAndDropsTheRest) {
    const StrikeCase c = GetParam();
    std::vector<MonsterRow> rows;
    // Gold equals the hit points, so the gold total shows which monsters fell: 20 + 20 gives 40.
    for (size_t i = 0; i < c.hps.size(); ++i)
        rows.push_back({"m" + std::to_string(i), c.hps[i], 100 + static_cast<int>(i), c.hps[i],
                        10 * static_cast<int>(i + 1), 1});
    loadMonsters(rows);
    ui_main_top_z& top = newTop();
    waitForMonster();
    top.creatureBallFire(c.damage);
    EXPECT_EQ(top.getFloor(), c.floorAfter);
    EXPECT_EQ(top.getGold(), c.goldAfter);
    waitForMonster();
    ASSERT_TRUE(top.getMonster());
    EXPECT_EQ(top.getMonster()->getHp(), c.hpOfNext);
}

// Damage moves on only through monsters it defeats. A strike of 50 takes 20 and 20, and the last
// 10, too few for the third, leave it at 40. A strike of 80 defeats all three and ends on floor 4,
// where the last monster stands again.
INSTANTIATE_TEST_SUITE_P(Table, StrikeAcrossFloorsTest,
                         ::testing::Values(StrikeCase{{20, 20, 40}, 50, 3, 40, 40},  // 10 points lost
                                           StrikeCase{{20, 20, 40}, 20, 2, 20, 20},  // next untouched
                                           StrikeCase{{20, 20, 40}, 19, 1, 0, 1},
                                           StrikeCase{{20, 20, 40}, 80, 4, 80, 40}),  // past the list
                         [](const ::testing::TestParamInfo<StrikeCase>& info) {
                             // The name holds only the damage, so each row needs a different one.
                             return "strike" + std::to_string(info.param.damage);
                         });

TEST_F(FloorTest, StrikeEarnsExperienceAndSoulOfTheMonstersItSkips) {
    loadMonsters({{"m1", 20, 1, 0, 100, 5}, {"m2", 20, 2, 0, 77, 6}, {"m3", 40, 4, 0, 300, 7}});
    ui_main_top_z& top = newTop();
    waitForMonster();
    top.creatureBallFire(50);
    EXPECT_EQ(top.getRewardSoul(), 77);  // the catalogue value of the second monster, without the spread
    EXPECT_EQ(top.getScore(), 11);
    // The second monster's experience is paid although the strike passed straight through it.
    EXPECT_EQ(top.getExp(), 1 + 2);  // the first paid on appearing; the third not yet in
    waitForMonster();
    EXPECT_EQ(top.getExp(), 1 + 2 + 4);
    EXPECT_EQ(InfoManager::Inst()->getClearedMonsterInfoList().size(), 2u);
}

TEST(FruitArtTest, AFruitLevelPastTheTableStillPicksAPicture) {
    for (uint32_t draw : {0u, 7u, 39u, 40u, 12345u}) {
        // Levels from below zero to far too high must all give a picture number from 1 to
        // kArtCount, and those up to 1 give the first whatever the draw.
        for (int level : {-3, 0, 1, 40, 41, 999}) {
            const int art = GameFruitManager::artIndexFor(level, draw);
            EXPECT_GE(art, 1);
            EXPECT_LE(art, GameFruitManager::kArtCount);
            if (level <= 1) {
                EXPECT_EQ(art, 1);
            }
        }
    }
}

TEST(GoldCoinTest, BouncesOffTheWallsAndGoesBelowTheTopScreen) {
    eng::RefPtr<GameGoldManager> coin = GameGoldManager::create();
    // The sideways speed is random in size and direction, so the test checks its range and then
    // sets its own.
    EXPECT_GE(std::abs(coin->vx()), 100);
    EXPECT_LT(std::abs(coin->vx()), 300);
    coin->setPosition(5, 900);
    coin->setVelocity(-200, 0);
    coin->dropPositionUpdate(0.1f);
    // 5 - 200 * 0.1 = -15, mirrored at the wall to 15.
    EXPECT_FLOAT_EQ(coin->getPositionX(), 15);  // reflected at x = 0
    EXPECT_GT(coin->vx(), 0);
    coin->setPosition(635, 900);
    coin->dropPositionUpdate(0.1f);
    // The first bounce left the speed at +200, so 635 + 20 = 655 is mirrored to 625.
    EXPECT_FLOAT_EQ(coin->getPositionX(), 625);  // reflected at x = 640
    EXPECT_LT(coin->vx(), 0);
    // The limit of 600 steps, ten seconds, keeps a coin that never stops from hanging the test.
    for (int i = 0; i < 600 && coin->isMoving(); ++i) coin->dropPositionUpdate(1.0f / 60);
    EXPECT_TRUE(coin->isRemoveTarget());
    EXPECT_GE(coin->getPositionY(), GameGoldManager::kFloorY);
}

class FloorCombatTest : public CombatStage {
  protected:
    void SetUp() override {
        CombatStage::SetUp();
        effects_ = eng::Node::create();
        scene()->addChild(effects_.get());
    }
    void TearDown() override {
        // The combat goes before the effect layer, which it knows by plain pointer.
        combat_.reset();
        effects_->removeFromParent();
        CombatStage::TearDown();
    }
    // Both effect depths share one node. Three damage per fruit and a 50 coin for every tenth
    // fruit are the numbers behind the totals below.
    GameFloorCombat& newCombat(bool bonus = false) {
        combat_ = std::make_unique<GameFloorCombat>();
        GameFloorCombat::Setup setup;
        setup.objectEffectDepth = effects_.get();
        setup.motionEffectDepth = effects_.get();
        setup.top = top_.get();
        setup.fruitBlowPool = &blows_;
        setup.damagePerFruit = 3;
        setup.bonusStage = bonus;
        setup.bonusCoinEvery = 10;
        setup.bonusCoinValue = 50;
        // The pool is filled before resetForGame receives it through the setup.
        blows_.fill(effects_.get(), "effect/ef_Fruitblow.ccbi", 5);
        combat_->resetForGame(setup);
        return *combat_;
    }
    // Moves the fruits and then the stage, frame by frame, until all have landed or 600 frames
    // have passed. The ASSERT leaves only this helper, not the test that called it.
    void landAll(GameFloorCombat& combat) {
        for (int i = 0; i < 600 && !combat.flyingFruits().empty(); ++i) {
            combat.updateArrivingFruits(1.0f / 60);
            stepFrames(1);
        }
        ASSERT_TRUE(combat.flyingFruits().empty());
    }

    eng::RefPtr<eng::Node> effects_;
    GameEffectPool blows_;
    std::unique_ptr<GameFloorCombat> combat_;
};

TEST_F(FloorCombatTest, FruitsHitTheMonsterAndDropCoins) {
    loadMonsters({{"m1", 1000, 0, 0, 1, 0}});
    ui_main_top_z& top = newTop();
    GameFloorCombat& combat = newCombat();
    EXPECT_EQ(combat.fruitPoolSize(), 50u);
    EXPECT_EQ(combat.goldPool().at(1).size(), 30u);
    EXPECT_EQ(combat.goldPool().at(50).size(), 3u);  // one big coin for every tenth of thirty
    waitForMonster();
    // Ten more than the 50 pooled fruits: all 60 must fly, and the extra ones join the pool after
    // landing.
    for (int i = 0; i < 60; ++i) combat.sendFruit(eng::Vec2(100 + i, 300));  // more than the pool holds
    EXPECT_EQ(combat.flyingFruits().size(), 60u);
    landAll(combat);
    EXPECT_EQ(top.getMonster()->getHp(), 1000 - 60 * 3);
    EXPECT_EQ(combat.damageNumbersShown(), 60);
    EXPECT_EQ(top.getGold(), 60);
    EXPECT_GE(combat.fruitPoolSize(), 60u);
}

TEST_F(FloorCombatTest, ABurstOfHitsShowsOneGrowingFigureAndALaterHitStartsAFreshOne) {
    loadMonsters({{"m1", 1000, 0, 0, 1, 0}});
    newTop();
    GameFloorCombat& combat = newCombat();
    waitForMonster();
    auto figures = [this] {
        int n = 0;
        for (eng::Node* child : effects_->getChildren())
            if (dynamic_cast<eng::LabelBMFont*>(child)) ++n;
        return n;
    };
    for (int i = 0; i < 8; ++i) combat.sendFruit(eng::Vec2(280 + 10 * i, 300));
    landAll(combat);
    EXPECT_EQ(combat.damageNumbersShown(), 8);
    EXPECT_EQ(figures(), 1);
    ASSERT_NE(combat.risingDamage(), nullptr);
    EXPECT_EQ(combat.risingDamage()->getString(), "24");  // 8 hits of 3

    stepFrames(40);  // the figure has risen and gone
    EXPECT_EQ(combat.risingDamage(), nullptr);
    EXPECT_EQ(figures(), 0);
    combat.sendFruit(eng::Vec2(300, 300));
    landAll(combat);
    ASSERT_NE(combat.risingDamage(), nullptr);
    EXPECT_EQ(combat.risingDamage()->getString(), "3");
}

TEST_F(FloorCombatTest, FruitsArrivingDuringTheFloorChangeGiveGoldOnly) {
    loadMonsters({{"m1", 3, 0, 0, 1, 0}, {"m2", 100, 0, 0, 1, 0}});
    ui_main_top_z& top = newTop();
    GameFloorCombat& combat = newCombat();
    waitForMonster();
    combat.sendFruit(eng::Vec2(300, 300));
    // One fruit does 3 damage, exactly the hit points of m1, and so starts the floor change.
    landAll(combat);
    EXPECT_EQ(combat.damageNumbersShown(), 1);
    ASSERT_TRUE(top.isStageChanging());
    // The loop below moves the fruits without stepping the stage, so the change cannot finish
    // before they land.
    combat.sendFruit(eng::Vec2(300, 300));
    combat.sendFruit(eng::Vec2(320, 300));
    while (!combat.flyingFruits().empty()) combat.updateArrivingFruits(1.0f / 60);  // within the change
    EXPECT_EQ(combat.damageNumbersShown(), 1);
    EXPECT_EQ(top.getGold(), 3);
    waitForMonster();
    EXPECT_EQ(top.getMonster()->getHp(), 100);
}

TEST_F(FloorCombatTest, BonusStageGivesABigCoinEveryTenthFruit) {
    loadMonsters({{"m1", 100, 0, 0, 1, 0}});
    ui_main_top_z& top = newTop();
    top.setBonusStageDoor();
    GameFloorCombat& combat = newCombat(true);
    EXPECT_EQ(combat.activeCloud(), nullptr);
    for (int i = 0; i < 20; ++i) combat.sendFruit(eng::Vec2(300, 300));
    landAll(combat);
    // The tenth and twentieth fruits pay 50 each, the other 18 pay 1: 118 in all.
    EXPECT_EQ(top.getGold(), 18 + 2 * 50);
    EXPECT_EQ(combat.damageNumbersShown(), 0);
}

TEST_F(FloorCombatTest, ACloudComesShowsAndLeaves) {
    loadMonsters({{"m1", 100, 0, 0, 1, 0, "small_cloud", 0, 1000}});
    newTop();
    GameFloorCombat& combat = newCombat();
    waitForMonster();
    combat.updateMonsterAttacks(1.0f, 1.0f);  // the timer passes the cool time of 0
    // The cloud exists at once but stays hidden until the next update.
    ASSERT_NE(combat.activeCloud(), nullptr);
    EXPECT_FALSE(combat.activeCloud()->isVisible());
    combat.updateMonsterAttacks(0.3f, 1.0f);
    EXPECT_TRUE(combat.isCloudShown());
    EXPECT_TRUE(combat.activeCloud()->isVisible());
    combat.updateMonsterAttacks(2.9f, 1.0f);
    // Its three seconds run from when it is shown: counted from its arrival, 0.3 + 2.9 would
    // already be too long.
    EXPECT_NE(combat.activeCloud(), nullptr);
    combat.updateMonsterAttacks(0.2f, 1.0f);  // 3.1 s of a 3 s cloud
    EXPECT_EQ(combat.activeCloud(), nullptr);
}

TEST_F(FloorCombatTest, EndOfGameRemovesEveryCoin) {
    loadMonsters({{"m1", 100, 0, 0, 1, 0}});
    newTop();
    GameFloorCombat& combat = newCombat();
    waitForMonster();
    combat.sendFruit(eng::Vec2(300, 300));
    landAll(combat);
    combat.removeAllCoins();
    combat.updateGoldCoins(1.0f / 60);
    // Goes through the pools of both coin values, including coins that were never dropped.
    for (const auto& entry : combat.goldPool())
        for (const auto& coin : entry.second) {
            EXPECT_TRUE(coin->isRemoveTarget());
            EXPECT_FALSE(coin->isVisible());
        }
}

}  // namespace
