// The play field drawn by the real renderer before and during a fever: the fever gauge, the creature
// ball and its button are on screen, and the fever swaps the grass for the fever wall and tints the sky.
// Both frames are written beside the test (game_field_screen.png, game_fever_screen.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/GameCreatureStrike.h"
#include "Classes/game/GameNodeLoaders.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "tests/render/GameScreenStage.h"
#include "tests/support/TestSupport.h"

namespace {

namespace member = layout_contract::game;

// A ground pixel clear of the ready bubbles, the gauge and the ball (top-left origin).
constexpr int kGroundX = 605;
constexpr int kGroundY = 930;
// A sky pixel between the bubbles and the ground.
constexpr int kSkyX = 430;
constexpr int kSkyY = 700;

int distance(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class GameFeverScreen : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        frameSeconds_ = 1.0f / 30;
    }
};

TEST_F(GameFeverScreen, TheGaugeAndTheBallShowAndTheFeverChangesTheScenery) {
    gamelayer* layer = enterTimedGame();
    ASSERT_NE(layer, nullptr);
    for (const char* name : {member::mFeverBar, member::mCreatureBallFillObject, member::mBtnCreatureBall,
                             member::mGrassSprite, member::mFeverWallSprite, member::mFeverBGColorLayer,
                             member::feverlayer, member::attacktargetposition}) {
        EXPECT_NE(layer->getMemberNode(name), nullptr) << name;
    }
    step(5);
    ASSERT_TRUE(layer->getMemberNode(member::mFeverBar)->isVisible());
    ASSERT_TRUE(layer->getMemberNode(member::mCreatureBallFillObject)->isVisible());
    const eng::Color4B groundBefore = renderer_.readPixel(kGroundX, kGroundY);
    const eng::Color4B skyBefore = renderer_.readPixel(kSkyX, kSkyY);
    EXPECT_LT(distance(groundBefore, {92, 164, 82, 255}), 30) << "the grass";
    EXPECT_TRUE(renderer_.saveScreenshot("game_field_screen.png"));

    // All lamps but one lit first, so the gauge shows them when the last shot starts the fever.
    const int lamps = Singleton<DataManager>::instance()->getSettingInt(SettingKey::kFeverfireCount);
    ASSERT_GT(lamps, 1);
    for (int i = 0; i < lamps - 1; ++i) layer->fever().onScoringLanding();
    step(lamps + 2);
    layer->fever().onScoringLanding();
    step(20);
    ASSERT_TRUE(layer->fever().isActive());
    EXPECT_FALSE(layer->getMemberNode(member::mGrassSprite)->isVisible());
    EXPECT_TRUE(layer->getMemberNode(member::mFeverWallSprite)->isVisible());
    EXPECT_TRUE(layer->getMemberNode(member::mFeverBGColorLayer)->isVisible());

    const eng::Color4B ground = renderer_.readPixel(kGroundX, kGroundY);
    const eng::Color4B sky = renderer_.readPixel(kSkyX, kSkyY);
    EXPECT_LT(distance(ground, {122, 30, 34, 255}), 30) << "the fever floor";
    EXPECT_GT(distance(sky, skyBefore), 30) << "the fever tint over the sky";
    EXPECT_TRUE(renderer_.saveScreenshot("game_fever_screen.png"));
}

// The pause popup over a running game: its dimmed background covers the whole screen, the top bar and
// the gauges included (game_pause_screen.png).
TEST_F(GameFeverScreen, ThePausePopupDimsTheWholeGameScreen) {
    gamelayer* layer = enterTimedGame();
    ASSERT_NE(layer, nullptr);
    step(5);
    const eng::Color4B topBefore = renderer_.readPixel(600, 40);
    const eng::Color4B groundBefore = renderer_.readPixel(kGroundX, kGroundY);
    layer->gamePause();
    ASSERT_NE(layer->openPopup(), nullptr);
    step(20);
    const eng::Color4B top = renderer_.readPixel(600, 40);
    const eng::Color4B ground = renderer_.readPixel(kGroundX, kGroundY);
    EXPECT_LT(top.r + top.g + top.b, (topBefore.r + topBefore.g + topBefore.b) * 3 / 4)
        << "the top bar is dimmed";
    EXPECT_LT(ground.r + ground.g + ground.b, (groundBefore.r + groundBefore.g + groundBefore.b) * 3 / 4)
        << "the ground is dimmed";
    EXPECT_TRUE(renderer_.saveScreenshot("game_pause_screen.png"));
    layer->openPopup()->sendMessageToHandler(DlgMessageBox::kResultClose);
}

// A player with a creature equipped: the ball fills with pops, and pressing it sends the creature across
// the screen (game_strike_screen.png beside the test).
TEST_F(GameFeverScreen, AnEquippedCreatureStrikesWhenTheFullBallIsPressed) {
    loadGameData();
    Json::Value profile;
    profile["creature"]["items"]["creature_01"]["lev"] = 3;
    profile["creature"]["order"]["slot1"] = "creature_01";
    MyUserInfo::Inst()->updateFromMyInfo(profile);

    gamelayer* layer = enterTimedGame();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(MyUserInfo::Inst()->getEquipedCreature().size(), 1u);
    step(100);  // the quiet time after the start
    GameCreatureStrike& strike = layer->creatureStrike();
    strike.creatureBallReadyCheck(1000);
    ASSERT_TRUE(strike.isReady());
    strike.press(false);
    bool shown = false;
    for (int i = 0; i < 120 && !shown; ++i) {
        step(1);
        shown = strike.isStrikeShown();
    }
    ASSERT_TRUE(shown);
    step(6);
    EXPECT_TRUE(renderer_.saveScreenshot("game_strike_screen.png"));
    Singleton<DataManager>::instance()->clearAll();
    InfoManager::clearAll();
}

}  // namespace
