// The engine gallery rendered headless for 30 frames with a fixed seed, compared with the reference
// picture tests/fixtures/render/gallery_30.png. Any change in transforms, colour modulation, clipping,
// text or the generated art shows as a mismatch. BC_UPDATE_GOLDEN=1 rewrites the reference instead.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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

namespace {

// Renders the gallery scene off screen and decides whether the resulting picture still matches a
// stored one. The fixture puts shared engine state (Director, search paths, random seed) into a
// known condition, and renderGallery steps the scene into the renderer the fixture owns. The test
// saves that picture as a PNG, then either copies it over the reference and skips, or loads both
// files back and counts differing pixels. A failed comparison leaves the actual picture and a diff
// image on disk, while a passing one removes its output.
constexpr int kFrames = 30;
constexpr uint32_t kSeed = 1;
// A pixel differs when one channel is off by more than this; a few such pixels (glyph edges) are allowed.
constexpr int kChannelTolerance = 16;
constexpr double kMaxDifferingShare = 0.0001;  // 61 of 640 x 960

const std::string kReference = std::string(BC_TEST_FIXTURES) + "/render/gallery_30.png";

// Lets unique_ptr own surfaces that SDL allocated and that must go back through SDL_FreeSurface.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Returns null when loading or conversion fails, so callers must check before use. RGBA32 fixes
// the byte order in memory as R, G, B, A, which lets compare index single bytes.
Surface loadRgba(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Comparison {
    long differing = 0;
    int worst = 0;
};

// Compares two RGBA32 surfaces of one size and paints the differing pixels red into `diff`.
Comparison compare(SDL_Surface* a, SDL_Surface* b, SDL_Surface* diff) {
    Comparison result;
    for (int y = 0; y < a->h; ++y) {
        // Rows are stepped by pitch rather than by 4 * w, because SDL may pad the end of a row.
        // Each surface uses its own pitch, as the three can differ.
        const auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        auto* pd = static_cast<uint8_t*>(diff->pixels) + y * diff->pitch;
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            // The largest gap of the four channels stands for the pixel. Red 200 against 183 gives
            // 17 and counts as differing, while 200 against 184 gives 16 and is tolerated.
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(pa[4 * x + c] - pb[4 * x + c]));
            // Recorded for tolerated pixels too, so the reported worst value can come from a
            // picture with no differing pixels.
            result.worst = std::max(result.worst, worst);
            bool differs = worst > kChannelTolerance;
            if (differs) ++result.differing;
            // The reference dimmed, with the differences in red on top.
            pd[4 * x + 0] = differs ? 255 : pa[4 * x + 0] / 4;
            pd[4 * x + 1] = differs ? 0 : pa[4 * x + 1] / 4;
            pd[4 * x + 2] = differs ? 0 : pa[4 * x + 2] / 4;
            pd[4 * x + 3] = 255;
        }
    }
    return result;
}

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
    // One generated sheet stands for the whole resource build, so a missing build gives a clear
    // message instead of a confusing picture mismatch.
    ASSERT_TRUE(std::filesystem::exists(std::string(BC_RESOURCES_DIR) + "/game/bubbles.plist"))
        << "the generated resources are missing: build the target `resources`";
    renderGallery();
    const std::string actualPath = std::filesystem::absolute("gallery_30.actual.png").string();
    ASSERT_TRUE(renderer_.saveScreenshot(actualPath));

    const char* update = std::getenv("BC_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the reference. An unset variable is null and must be tested
    // before it becomes a string.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(kReference).parent_path());
        std::filesystem::copy_file(actualPath, kReference, std::filesystem::copy_options::overwrite_existing);
        // Leaves the test body here, so a rewriting run compares nothing and reports a skip
        // instead of a pass.
        GTEST_SKIP() << "reference rewritten: " << kReference;
    }

    Surface actual = loadRgba(actualPath);
    Surface reference = loadRgba(kReference);
    ASSERT_TRUE(actual) << IMG_GetError();
    ASSERT_TRUE(reference) << "no reference picture at " << kReference
                           << " (run with BC_UPDATE_GOLDEN=1 to create it)";
    // compare walks all surfaces by the size of the first one, so unequal sizes would read outside
    // the second.
    ASSERT_EQ(actual->w, reference->w);
    ASSERT_EQ(actual->h, reference->h);
    Surface diff(SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_RGBA32));
    // The reference is passed first because compare uses its first surface as the dimmed
    // background of the diff.
    Comparison result = compare(reference.get(), actual.get(), diff.get());
    // The cast rounds down: 0.0001 * 640 * 960 is 61.44, so 61 differing pixels pass and 62 fail.
    const long allowed = static_cast<long>(kMaxDifferingShare * actual->w * actual->h);
    if (result.differing > allowed) {
        const std::string diffPath = std::filesystem::absolute("gallery_30.diff.png").string();
        IMG_SavePNG(diff.get(), diffPath.c_str());
        ADD_FAILURE() << result.differing << " pixels differ from the reference by more than "
                      << kChannelTolerance << " (allowed: " << allowed << "; worst channel difference "
                      << result.worst << ").\n  actual:    " << actualPath << "\n  reference: " << kReference
                      << "\n  diff:      " << diffPath
                      << "\n  If the change is intended, refresh with BC_UPDATE_GOLDEN=1.";
    } else {
        std::filesystem::remove(actualPath);
    }
}

}  // namespace
