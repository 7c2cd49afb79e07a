// The painted loading screen in both languages: its backdrop is a picture with light and depth, not a
// few flat colour bands, and the tip panel stays readable on it (loading_screen_en.png,
// loading_screen_ko.png beside the test).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Scenes.h"
#include "tests/render/GameScreenStage.h"

namespace {

// Distinct colours down one pixel column (top-left origin), from y0 to y1.
size_t coloursDownColumn(eng::SdlRenderer& renderer, int x, int y0, int y1) {
    std::set<unsigned> colours;
    for (int y = y0; y < y1; ++y) {
        const eng::Color4B c = renderer.readPixel(x, y);
        colours.insert(c.r << 16 | c.g << 8 | c.b);
    }
    return colours.size();
}

class SceneryScreen : public render_testing::GameScreenStage,
                      public ::testing::WithParamInterface<std::string> {};

TEST_P(SceneryScreen, TheLoadingScreenIsPaintedBehindItsTip) {
    loadGameData();
    useLanguage(GetParam());
    InfoManager::Inst()->buildAllFromGameData();  // the tips in the chosen language
    GameLoadingScene* loading = GameLoadingScene::create();
    ASSERT_NE(loading, nullptr);
    scene()->addChild(loading);
    step(10);
    // A band layout gives a handful of colours down the edge of the screen; a painted sky, hills and
    // ground give a great many.
    EXPECT_GT(coloursDownColumn(renderer_, 20, 0, 960), 60u);
    EXPECT_TRUE(renderer_.saveScreenshot("loading_screen_" + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SceneryScreen, ::testing::Values("en", "ko"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
