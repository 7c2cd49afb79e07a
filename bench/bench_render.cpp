// Headless frames on the SDL software renderer with the generated art.
//   BM_Frame500Sprites50Labels/E: one whole frame (clear, 500 bubble sprites from the bubble sheet, 50
//     labels, present). E of the sprites are effects (scaled, rotated, tinted
//     and faded), the rest plain upright sprites as the bubbles of a field are: E = 0 is a quiet play frame,
//     E = 50 a busy one, E = 500 the worst case.
//   BM_Redraw50UnchangedLabels: a frame of 50 labels whose text does not change — the cached textures are
//     drawn again, nothing is rasterised (checked). labels_share is the frame minus an empty frame (clear and
//     present of the 640 x 960 target): the labels' own cost.
// frame_share is the mean time of one Director::drawScene() as a share of a 1/60 s frame. Targets:
// bench/README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace {

using namespace eng;

// Counts text rasterisations, so a redraw that re-renders a label is caught.
class CountingRenderer : public SdlRenderer {
  public:
    BackendTexture renderText(const TextSpec& spec) override {
        ++rasterised;
        return SdlRenderer::renderText(spec);
    }
    long rasterised = 0;
};

constexpr const char* kBubbles[] = {"bubble_yellow.png", "bubble_blue.png", "bubble_red.png"};

class Stage {
  public:
    bool open() {
        FileUtils::instance().setSearchPaths({BC_RESOURCES_DIR});
        Director::destroy();
        if (!renderer.createHeadless(Size(640, 960))) return false;
        Director& d = Director::instance();
        d.setDesignResolutionSize(Size(640, 960));
        d.setFrameSize(renderer.pixelSize());
        d.setRenderer(&renderer);
        scene = make<Scene>();
        return SpriteFrameCache::instance().addSpriteFramesWithFile("game/bubbles.plist");
    }
    void start() {
        Director::instance().runWithScene(scene.get());
        Director::instance().stepFrame(0);  // enters the stage and renders every label once
    }
    void addLabels(int count) {
        for (int i = 0; i < count; ++i) {
            Label* label = Label::create("score " + std::to_string(1000 * i + 7), "font/NanumGothicBold.ttf",
                                         18 + i % 4 * 4);
            label->setPosition(Vec2(80.0f + 160 * (i % 4), 30.0f + 18.5f * i));
            label->setColor(Color3B(255, static_cast<uint8_t>(120 + 2 * i), 80));
            scene->addChild(label, 1);
        }
    }
    void addSprites(int count, int effects) {
        const int every = effects > 0 ? std::max(1, count / effects) : 0;
        for (int i = 0; i < count; ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName(kBubbles[i % 3]);
            s->setPosition(Vec2(33.0f + 25 * (i % 24), 40.0f + 36 * (i / 24)));
            if (every > 0 && i % every == 0) {
                s->setRotation(static_cast<float>(7 + 7 * i % 350));
                s->setScale(0.7f + 0.01f * (i % 40));
                s->setOpacity(static_cast<uint8_t>(160 + i % 96));
                s->setColor(Color3B(255, static_cast<uint8_t>(200 + i % 56), 255));
            }
            scene->addChild(s);
        }
    }
    ~Stage() {
        scene.reset();
        Director::destroy();
        AutoreleasePool::instance().drain();
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
    }

    CountingRenderer renderer;
    RefPtr<Scene> scene;
};

void timeFrames(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Director::instance().drawScene();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double perFrame = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
    state.counters["frame_share"] = perFrame / (1.0 / 60);
}

void BM_Frame500Sprites50Labels(benchmark::State& state) {
    Stage stage;
    if (!stage.open()) {
        state.SkipWithError("no headless renderer or no generated bubble sheet (build `resources`)");
        return;
    }
    stage.addSprites(500, static_cast<int>(state.range(0)));
    stage.addLabels(50);
    stage.start();
    timeFrames(state);
}

double meanDrawSeconds(int frames) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) Director::instance().drawScene();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_Redraw50UnchangedLabels(benchmark::State& state) {
    Stage stage;
    if (!stage.open()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    stage.start();
    // The cost of a frame without labels (clear, present), to tell the labels' own share apart.
    const double emptyFrame = meanDrawSeconds(200);
    stage.addLabels(50);
    Director::instance().drawScene();  // the labels are rasterised here, once
    long before = stage.renderer.rasterised;
    if (before < 50) state.SkipWithError("the first frame did not render every label");
    timeFrames(state);
    const double perFrame = state.counters["frame_share"] * (1.0 / 60);
    state.counters["labels_share"] = std::max(0.0, perFrame - emptyFrame) / (1.0 / 60);
    state.counters["empty_frame_share"] = emptyFrame / (1.0 / 60);
    state.counters["rasterised"] = static_cast<double>(stage.renderer.rasterised - before);
    if (stage.renderer.rasterised != before) state.SkipWithError("unchanged labels were rasterised again");
}

}  // namespace

BENCHMARK(BM_Frame500Sprites50Labels)->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw50UnchangedLabels)->Unit(benchmark::kMicrosecond);
