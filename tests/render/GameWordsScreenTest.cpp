// The big words of a game's flow drawn by the real renderer: GO! at the start, TIME OVER and LAST SHOT!
// at the end, each an outlined word picture centred over the field, in English and in Korean; the combo
// beside the creature ball, clear of the shooter; and the hurry-up tint over the sky and the top bar, at
// half strength there. Each frame is written beside the test (game_go_screen.png, game_time_over_screen.png,
// game_last_shot_screen.png, the same with _ko for Korean, game_combo_screen.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/frame/GameApplication.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/io/Language.h"
#include "engine/scene/Sprite.h"
#include "tests/render/GameScreenStage.h"

namespace {

namespace member = layout_contract::game;

// The first visible sprite under `node`, depth first.
eng::Sprite* visibleSprite(eng::Node* node) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) return sprite;
    for (eng::Node* child : node->getChildren())
        if (eng::Sprite* found = visibleSprite(child)) return found;
    return nullptr;
}

eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

class GameWordsScreen : public render_testing::GameScreenStage {
  protected:
    /// A timed game on the shipped game data, from its start.
    gamelayer* enterGame() {
        loadGameData();
        return enterTimedGame(false);
    }
    // A word picture is shown, wide enough to read, and centred on the screen's middle column.
    void expectCentredWord(eng::Node* effect, const char* what) {
        eng::Sprite* word = visibleSprite(effect);
        ASSERT_NE(word, nullptr) << what;
        const eng::Vec2 centre = worldCentre(word);
        EXPECT_NEAR(centre.x, 320, 4) << what;
        EXPECT_GT(centre.y, 300) << what << " sits over the field, above the shooter";
        EXPECT_LT(centre.y, 780) << what << " stays below the top bar";
        EXPECT_GT(word->getContentSize().width * word->getScaleX(), 200) << what;
    }
};

// The word pictures of a language: Korean ones replace the English ones of the same name.
class GameWordsInLanguage : public GameWordsScreen, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        GameWordsScreen::SetUp();
        eng::setLanguageOverride(GetParam());
        GameApplication::loadLocalizedSpriteFrames();
    }
    void TearDown() override {
        eng::setLanguageOverride("");
        GameApplication::loadLocalizedSpriteFrames();
        GameWordsScreen::TearDown();
    }
    std::string picture(const char* screen) const {
        const std::string lang = GetParam();
        return std::string(screen) + (lang == "en" ? "" : "_" + lang) + ".png";
    }
};

TEST_P(GameWordsInLanguage, GoTimeOverAndLastShotShowCentredOverTheField) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    // The start runs by its own timer: 3-2-1 for 2.4 s, then GO!
    step(60 * 2.4 + 8);
    expectCentredWord(layer->effectNode("Ani321Go"), "GO!");
    EXPECT_TRUE(renderer_.saveScreenshot(picture("game_go_screen")));

    layer->timeOverProcess();
    step(30);
    expectCentredWord(layer->effectNode("TimeOver"), "TIME OVER");
    EXPECT_TRUE(renderer_.saveScreenshot(picture("game_time_over_screen")));

    layer->lastShotReadyProcess();
    step(30);
    EXPECT_FALSE(layer->effectNode("TimeOver")->isVisible());
    expectCentredWord(layer->effectNode("LastShot"), "LAST SHOT!");
    EXPECT_TRUE(renderer_.saveScreenshot(picture("game_last_shot_screen")));
}

INSTANTIATE_TEST_SUITE_P(Languages, GameWordsInLanguage, ::testing::Values("en", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

TEST_F(GameWordsScreen, TheComboStaysOffTheShooterAndTheHurryTintOffTheTopBar) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    step(5);
    layer->combo().refreshComboNode(7);
    step(20);
    eng::Sprite* word = visibleSprite(layer->combo().node());
    ASSERT_NE(word, nullptr);
    const eng::Vec2 shooter(320, 92);  // the ready bubble, on a field layer at the screen's origin
    EXPECT_GT(worldCentre(word).distance(shooter), 120) << "the combo covers the shooter";
    EXPECT_TRUE(renderer_.saveScreenshot("game_combo_screen.png"));

    // Top-left origin: (600, 60) is on the top bar, (430, 600) in the sky over the field.
    const eng::Color4B barBefore = renderer_.readPixel(600, 60);
    const eng::Color4B skyBefore = renderer_.readPixel(430, 600);
    ASSERT_NE(layer->hurryLayer(), nullptr);
    layer->setHurryTint(160);
    step(1);
    const eng::Color4B bar = renderer_.readPixel(600, 60);
    const eng::Color4B sky = renderer_.readPixel(430, 600);
    EXPECT_GT(bar.r - bar.b, barBefore.r - barBefore.b + 20) << "the top bar warns too";
    EXPECT_LT(bar.r - bar.b, barBefore.r - barBefore.b + (sky.r - sky.b) - (skyBefore.r - skyBefore.b))
        << "the top bar is tinted less than the sky, so its counters still read";
    EXPECT_GT(sky.r - sky.b, skyBefore.r - skyBefore.b + 40) << "the field turns red";
}

}  // namespace
