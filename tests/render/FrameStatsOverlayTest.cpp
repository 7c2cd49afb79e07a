// The developer build's frame-statistics overlay, drawn by the real renderer over a running scene.
#include <gtest/gtest.h>

#include <regex>

#include "engine/scene/FrameStats.h"
#include "engine/scene/LayerColor.h"
#include "tests/render/RenderTestSupport.h"

namespace {

class FrameStatsOverlay : public render_testing::HeadlessStage {};

TEST_F(FrameStatsOverlay, ShowsFramesMillisecondsAndNodesAtTheBottomLeftOnceARefreshIsDue) {
    eng::Director& d = eng::Director::instance();
    scene_->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 80, 255)));
    d.setDisplayStats(true);
    ASSERT_NE(d.frameStats(), nullptr);
    for (int i = 0; i < eng::FrameStats::kFramesPerRefresh - 1; ++i) d.stepFrame(1.0f / 60);
    EXPECT_EQ(d.frameStats()->text(), "") << "nothing before the first refresh";
    d.stepFrame(1.0f / 60);
    // The scene and its layer.
    EXPECT_TRUE(std::regex_match(d.frameStats()->text(), std::regex(R"(\d+\.\d fps  \d+\.\d\d ms  2 nodes)")))
        << d.frameStats()->text();

    d.drawScene();
    int yellow = 0;
    for (int y = 930; y < 960; ++y)
        for (int x = 0; x < 200; ++x) {
            const eng::Color4B p = renderer_.readPixel(x, y);
            yellow += p.r > 200 && p.g > 200 && p.b < 100 ? 1 : 0;
        }
    EXPECT_GT(yellow, 30) << "the figures are drawn in the bottom-left corner";
    EXPECT_EQ(renderer_.readPixel(320, 480), eng::Color4B(0, 0, 80, 255)) << "the scene is drawn under it";

    d.setDisplayStats(false);
    EXPECT_EQ(d.frameStats(), nullptr);
}

}  // namespace
