// One headless frame draw of a busy stage: 40 parents of 49 sprites each (2,000 nodes) with
// positions, scales and rotations, visited into a null renderer that only counts. The counter
// frame_share is the mean time of one Director::drawScene() as a share of a 1/60 s frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace {

constexpr int kParents = 40;
// With the parent itself this makes 50 nodes per group, and 40 groups make the 2,000.
constexpr int kSpritesPerParent = 49;

void BM_DrawSceneOf2000Nodes(benchmark::State& state) {
    using namespace eng;
    // Declared before the texture and the frames so that it is destroyed after them; the texture
    // is given a pointer to it.
    NullRenderer renderer;
    renderer.setRecording(false);
    // The library may call this function several times while it settles on an iteration count, so
    // each call starts from a new director.
    Director::destroy();
    Director& director = Director::instance();
    director.setRenderer(&renderer);

    RefPtr<Texture2D> texture =
        make<Texture2D>("bench.png", renderer.makeSolidTexture(256, 256, {}), &renderer);
    RefPtr<SpriteFrame> frames[4];
    for (int i = 0; i < 4; ++i) {
        // Four 48 x 40 cuts from one texture, at x = 0, 64, 128 and 192; only the last one sets
        // the flag.
        frames[i] =
            make<SpriteFrame>(texture.get(), Rect(64.0f * i, 0, 48, 40), i == 3, Vec2(), Size(48, 40));
    }

    RefPtr<Scene> scene = make<Scene>();
    for (int p = 0; p < kParents; ++p) {
        Sprite* parent = Sprite::createWithSpriteFrame(frames[p % 4].get());
        // Eight columns 80 apart and five rows 190 apart: p = 39 lands at (560, 760).
        parent->setPosition(16.0f * (p % 8) * 5, 190.0f * (p / 8));
        parent->setScale(0.8f + 0.01f * p);
        parent->setRotation(3.0f * p);
        // Runs from 200 to 239, so the cast to uint8_t does not wrap; the sprites' green value
        // below peaks at 5 * 48 = 240 for the same reason.
        parent->setOpacity(static_cast<uint8_t>(200 + p));
        for (int s = 0; s < kSpritesPerParent; ++s) {
            Sprite* sprite = Sprite::createWithSpriteFrame(frames[s % 4].get());
            sprite->setPosition(12.0f * (s % 7), 12.0f * (s / 7));
            sprite->setScale(0.5f + 0.02f * (s % 10), 0.6f + 0.01f * (s % 13));
            sprite->setRotation(7.0f * s);
            sprite->setColor(Color3B(255, static_cast<uint8_t>(5 * s), 128));
            sprite->setFlipX(s % 2 == 0);
            // The z order cycles through -1, 0 and 1, so the order of adding is not the drawing
            // order.
            parent->addChild(sprite, s % 3 - 1);
        }
        scene->addChild(parent);
    }
    director.runWithScene(scene.get());
    // Done before timing, so the work of entering is not part of the mean.
    director.stepFrame(0);  // the scene enters the stage
    // 40 * 50 = 2000: one call for each sprite, parents included, and none for the scene.
    const size_t expectedCalls = kParents * (kSpritesPerParent + 1);

    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        director.drawScene();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Compares with a single frame's calls however many frames were drawn, so it relies on the
    // renderer's count starting over with each frame.
    if (renderer.callCount() != expectedCalls) state.SkipWithError("the frame did not draw every sprite");
    double perFrame = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
    state.counters["frame_share"] = perFrame / (1.0 / 60);
    state.counters["draw_calls"] = static_cast<double>(renderer.callCount());

    // The scene and the director go while the renderer they draw with still exists; draining the
    // pool then releases the sprites it still holds.
    scene.reset();
    Director::destroy();
    AutoreleasePool::instance().drain();
}

}  // namespace

BENCHMARK(BM_DrawSceneOf2000Nodes)->Unit(benchmark::kMicrosecond);
