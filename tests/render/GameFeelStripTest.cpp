// Frame strips of the play field's moments: a landing, a pop, a big drop, the fever, the hurry-up and the
// result with the new best's celebration, and the end of the guided game, each a row of frames a few steps
// apart drawn headless into one picture (<atlas>/strips/NAME.png, where <atlas> is $BC_SCREENS_DIR or
// "screens" beside the tests), so the motion can be reviewed in one look. Each strip also checks what it
// shows: sparks after a pop, stand-ins falling after a drop and gone when the drop is over, embers in the
// fever, and the bubbles' own colours kept under the hurry-up's pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameCreatureStrike.h"
#include "Classes/game/GameFieldFeel.h"
#include "Classes/game/GameRewardCelebration.h"
#include "Classes/game/GameShotRecords.h"
#include "Classes/game/gamelayer.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/server/MyUserInfo.h"
#include "tests/render/ContactSheet.h"
#include "tests/render/ScreenAtlasStage.h"

namespace {

namespace fs = std::filesystem;
using render_testing::ScreenAtlasStage;

fs::path stripDir() {
    const char* dir = std::getenv("BC_SCREENS_DIR");
    return fs::absolute(dir && *dir ? fs::path(dir) : fs::path("screens")) / "strips";
}

/// Empties the field and hangs `rows` of colour letters from its top: K is the ready ball's colour, a and
/// b the two others, '.' an empty slot.
void buildField(gamelayer* layer, const std::vector<std::string>& rows) {
    GameBubbleField& field = *layer->bubbleField();
    std::vector<GameBubbleManager*> all(field.field().begin(), field.field().end());
    for (GameBubbleManager* b : all) {
        field.removeFromField(b);
        field.returnBubble(b);
    }
    const int key = layer->bubbleQueue()->current()->getType();
    const int a = key % 3 + 1, b = (key + 1) % 3 + 1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const char ch = rows[r][c];
            const int type = ch == 'K' ? key : ch == 'a' ? a : ch == 'b' ? b : 0;
            if (!type) continue;
            GameBubbleManager* bubble = field.takeBubble(type);
            bubble->setPosition(field.columnX(r, c), field.rowY(r));
            bubble->setVisible(true);
            field.crashProcess(bubble, false);
        }
}

class GameFeelStrips : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(stripDir());
        stage_.begin("en");
    }
    void TearDown() override { stage_.end(); }

    /// Draws `count` frames `every` steps apart and writes them as the strip `name`; `check` runs after
    /// each frame is drawn.
    void strip(const std::string& name, int count, int every, const std::function<void(int)>& check = {}) {
        std::vector<render_testing::ContactSheetEntry> frames;
        const fs::path dir = stripDir() / name;
        fs::create_directories(dir);
        for (int i = 0; i < count; ++i) {
            if (i > 0) stage_.run(every);
            const fs::path path = dir / ("frame_" + std::to_string(i) + ".png");
            ASSERT_TRUE(stage_.save(path.string()));
            if (check) check(i);
            frames.push_back({"+" + std::to_string(i * every), path.string()});
        }
        render_testing::ContactSheetLayout layout;
        layout.columns = count;
        layout.cellWidth = 240;
        layout.cellHeight = 360;
        EXPECT_TRUE(render_testing::writeContactSheet(frames, name,
                                                      std::string(BC_RESOURCES_DIR) + "/font/NanumGothicBold.ttf",
                                                      (stripDir() / (name + ".png")).string(), layout));
    }

    /// Fires at `at` (bubble-layer points) and runs until the shot has landed.
    void fireAndLand(gamelayer* layer, const eng::Vec2& at) {
        layer->touchBeganAt(at);
        layer->touchEndedAt(at);
        for (int i = 0; i < 120 && layer->flight().flying(); ++i) stage_.run(1);
    }

    ScreenAtlasStage stage_;
};

TEST_F(GameFeelStrips, APopThrowsSparksInTheBubblesColourAndAScoreFigureRises) {
    gamelayer* layer = stage_.enterGame();
    ASSERT_NE(layer, nullptr);
    stage_.run(60);
    buildField(layer, {"ababababa", "babababa", "ababababa", "babKKbab"});
    GameBubbleField& field = *layer->bubbleField();
    fireAndLand(layer, eng::Vec2(field.columnX(4, 4), field.rowY(4)));
    ASSERT_FALSE(layer->shotRecords()->empty()) << "the shot popped its group";
    strip("pop", 8, 3, [&](int i) {
        if (i == 1) {
            EXPECT_GT(layer->feel()->aliveParticles(), 20u) << "sparks fly";
            ASSERT_NE(layer->feel()->scoreFigure(0), nullptr);
            EXPECT_TRUE(layer->feel()->scoreFigure(0)->isVisible()) << "the score figure rises";
        }
    });
}

TEST_F(GameFeelStrips, ABigDropFallsWithGravityHopsOnceAndLeavesNothingBehind) {
    gamelayer* layer = stage_.enterGame();
    ASSERT_NE(layer, nullptr);
    stage_.run(60);
    // The ready ball's colour holds the whole field from the top along its left edge.
    buildField(layer, {"KKKKKKKKK", "Kabababa", "Kbababab", "Kabababa", "Kbababab", "Kabababa"});
    GameBubbleField& field = *layer->bubbleField();
    fireAndLand(layer, eng::Vec2(field.columnX(6, 0), field.rowY(6)));
    ASSERT_FALSE(layer->shotRecords()->empty());
    const size_t falling = layer->feel()->fallingStandIns();
    EXPECT_GT(falling, 20u) << "the fallen bubbles are drawn by their stand-ins";
    // A drop this big holds the field, zoomed on the group, then shakes it.
    EXPECT_GT(layer->feel()->holdFramesLeft(), 0);
    size_t coins = 0;
    bool shook = false;
    strip("big_drop", 10, 8, [&](int) {
        coins = std::max(coins, layer->feel()->flyingCoins());
        shook = shook || layer->feel()->shakeOffset().length() > 0;
    });
    EXPECT_TRUE(shook);
    for (int i = 0; i < 600 && !layer->shotRecords()->empty(); ++i) {
        stage_.run(1);
        coins = std::max(coins, layer->feel()->flyingCoins());
    }
    EXPECT_EQ(layer->feel()->fallingStandIns(), 0u) << "every stand-in leaves with its bubble";
    EXPECT_GT(coins, 0u) << "the fruits' coins fly to the counter";
}

TEST_F(GameFeelStrips, TheFeverBurnsWithEmbers) {
    gamelayer* layer = stage_.enterGame();
    ASSERT_NE(layer, nullptr);
    stage_.run(5);
    const int lamps = Singleton<DataManager>::instance()->getSettingInt(SettingKey::kFeverfireCount);
    for (int i = 0; i < lamps; ++i) {
        layer->fever().onScoringLanding();
        stage_.run(2);
    }
    ASSERT_TRUE(layer->fever().isActive());
    strip("fever", 8, 8, [&](int i) {
        if (i == 7) {
            EXPECT_GT(layer->feel()->aliveParticles(), 30u) << "embers rise";
        }
    });
}

TEST_F(GameFeelStrips, TheHurryUpPulseLeavesEveryBubblesColourTrue) {
    gamelayer* layer = stage_.enterGame();
    ASSERT_NE(layer, nullptr);
    stage_.run(10);
    // A bubble of the lowest row, far from the shooter and the bars.
    const GameBubbleManager* probe = nullptr;
    for (const GameBubbleManager* b : layer->bubbleField()->field())
        if (!probe || b->getPositionY() < probe->getPositionY()) probe = b;
    ASSERT_NE(probe, nullptr);
    const eng::Vec2 at = probe->getParent()->convertToWorldSpace(probe->getPosition() + eng::Vec2(-12, 12));
    const int px = static_cast<int>(at.x), py = 960 - static_cast<int>(at.y);
    stage_.run(1);
    const eng::Color4B calm = stage_.renderer().readPixel(px, py);
    layer->clock().start(5.2f, false);
    stage_.run(12);
    int pulsed = 0;
    strip("hurry_up", 6, 10, [&](int) {
        if (layer->hurryLayer()->getOpacity() < 60) return;
        ++pulsed;
        const eng::Color4B hurried = stage_.renderer().readPixel(px, py);
        EXPECT_NEAR(hurried.r, calm.r, 10);
        EXPECT_NEAR(hurried.g, calm.g, 10);
        EXPECT_NEAR(hurried.b, calm.b, 10);
    });
    EXPECT_GT(pulsed, 0) << "the strip caught the pulse";
}

TEST_F(GameFeelStrips, TheResultCountsUpAndANewBestIsCelebrated) {
    gamelayer* layer = stage_.enterGame(true);
    ASSERT_NE(layer, nullptr);
    layer->unschedule(gamelayer::kRealStartKey);
    InfoManager::Inst()->clearClearedMonsterInfoList();
    GlobalVars::GuestMode = false;
    GlobalVars::lastTopScore = 30120;
    GlobalVars::lastTopFloor = 3;
    MyUserInfo::Inst()->topScore = 33463;
    Singleton<DataManager>::instance()->setResultValues(31870, 1593, 1240, 86, 3, 45);
    auto* result = dynamic_cast<PopupGameResult*>(
        DlgMessageBox::createDialog(layer, layout_contract::result::file, false));
    ASSERT_NE(result, nullptr);
    strip("result", 8, 9);
    eng::Node* celebration = nullptr;
    for (int i = 0; i < 600 && !celebration; ++i) {
        stage_.run(1);
        if (DlgMessageBox* newest = stage_.newest<DlgMessageBox>(); newest && newest != result)
            celebration = newest->getChildByName("celebration");
    }
    ASSERT_NE(celebration, nullptr) << "the new best opens with its celebration";
    strip("new_best", 6, 8);
}

TEST_F(GameFeelStrips, TheGuidedGameEndsOnACelebrationOverTheField) {
    gamelayer* layer = stage_.enterTutorialGame();
    ASSERT_NE(layer, nullptr);
    stage_.run(30);
    GameCreatureStrike& strike = layer->creatureStrike();
    strike.creatureBallReadyCheck(1000);
    ASSERT_TRUE(strike.isReady());
    strike.press(false);
    for (int i = 0; i < 120 && !strike.isStrikeShown(); ++i) stage_.run(1);
    ASSERT_TRUE(strike.isStrikeShown());
    eng::Node* depth = layer->getMemberNode(layout_contract::game::mMotionEffectDepth);
    ASSERT_NE(depth, nullptr);
    EXPECT_NE(depth->getChildByName("celebration"), nullptr);
    strip("guided_game_end", 6, 10);
}

TEST_F(GameFeelStrips, ALandingSquashesTheBallAndSwellsItsNeighbours) {
    gamelayer* layer = stage_.enterGame();
    ASSERT_NE(layer, nullptr);
    stage_.run(60);
    // Nothing of the ready ball's colour in the field: the shot only lands.
    buildField(layer, {"ababababa", "babababa", "ababababa", "babababa"});
    GameBubbleField& field = *layer->bubbleField();
    fireAndLand(layer, eng::Vec2(field.columnX(4, 4), field.rowY(4)));
    ASSERT_TRUE(layer->shotRecords()->empty()) << "nothing popped";
    const GameBubbleManager* landed = nullptr;
    for (const GameBubbleManager* b : field.field())
        if (!landed || b->getPositionY() < landed->getPositionY()) landed = b;
    ASSERT_NE(landed, nullptr);
    EXPECT_GT(landed->getScaleX(), 1.05f) << "flattened on the hit";
    EXPECT_LT(landed->getScaleY(), 0.95f);
    strip("landing", 8, 2);
    stage_.run(30);
    EXPECT_FLOAT_EQ(landed->getScaleX(), 1.0f) << "and round again";
    EXPECT_FLOAT_EQ(landed->getScaleY(), 1.0f);
}

}  // namespace
