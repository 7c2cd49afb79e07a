// The engine gallery rendered headless for 30 frames with a fixed seed, compared with the reference
// picture tests/fixtures/render/gallery_30.png. Any change in transforms, colour modulation, clipping,
// text or the generated art shows as a mismatch. BC_UPDATE_GOLDEN=1 rewrites the reference instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "platform/desktop/Gallery.h"
#include "tests/render/GoldenPicture.h"

namespace {

constexpr int kFrames = 30;
constexpr uint32_t kSeed = 1;
const std::string kReference = std::string(BC_TEST_FIXTURES) + "/render/gallery_30.png";

class GalleryGolden : public ::testing::Test {
  protected:
    eng::SdlRenderer renderer_;  // outlives the stage: the Director is destroyed in TearDown, before it

    void SetUp() override {
        eng::Director::destroy();
        savedPaths_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({BC_RESOURCES_DIR});
        eng::random::setFixedSeed(kSeed);
    }
    void TearDown() override {
        // The Director goes first so that its scene lets go of its nodes, then the pool drains
        // what was autoreleased, and the caches are emptied last. All this happens while renderer_
        // still exists, since fixture members are destroyed after TearDown.
        eng::Director::destroy();
        eng::AutoreleasePool::instance().drain();
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        eng::TextureCache::instance().removeAllTextures();
        eng::LabelBMFont::purgeCachedData();
        eng::FileUtils::instance().setSearchPaths(savedPaths_);
        eng::random::clearFixedSeed();
    }

    // The host's headless loop: the gallery on a 640 x 960 offscreen target, stepped 1/60 s per frame.
    void renderGallery() {
        eng::SdlRenderer& renderer = renderer_;
        ASSERT_TRUE(renderer.createHeadless(eng::Size(640, 960)));
        eng::Director& director = eng::Director::instance();
        director.setDesignResolutionSize(eng::Size(640, 960), eng::ResolutionPolicy::ShowAll);
        director.setFrameSize(renderer.pixelSize());
        director.setAnimationInterval(1.0 / 60);
        director.setRenderer(&renderer);
        director.runWithScene(host::createGalleryScene());
        // The time step is a constant, not the wall clock, so the animations reach the same point
        // on any machine: 30 steps of 1/60 s make half a second.
        for (int frame = 0; frame < kFrames; ++frame) director.stepFrame(1.0f / 60);
    }

    std::vector<std::string> savedPaths_;
};

TEST_F(GalleryGolden, ThirtyFramesMatchTheReference) {
    ASSERT_TRUE(std::filesystem::exists(std::string(BC_RESOURCES_DIR) + "/game/bubbles.plist"))
        << "the generated resources are missing: build the target `resources`";
    renderGallery();
    const std::string actualPath = std::filesystem::absolute("gallery_30.actual.png").string();
    ASSERT_TRUE(renderer_.saveScreenshot(actualPath));

    const render_testing::GoldenResult result = render_testing::compareWithGolden(actualPath, kReference);
    if (result.outcome == render_testing::GoldenResult::kUpdated)
        GTEST_SKIP() << result.describe(actualPath, kReference);
    EXPECT_EQ(result.outcome, render_testing::GoldenResult::kMatches)
        << result.describe(actualPath, kReference);
    if (result.outcome == render_testing::GoldenResult::kMatches) std::filesystem::remove(actualPath);
}

}  // namespace
