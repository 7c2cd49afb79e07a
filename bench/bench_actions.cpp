// One action-manager step for a busy stage: 1,000 nodes, each looping a move, a scale and a fade.
// frame_share is the step's mean time as a share of one 1/60 s frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kNodes = 1000;
constexpr double kFrameSeconds = 1.0 / 60;

void BM_ActionManagerUpdate(benchmark::State& state) {
    using namespace eng;
    Director::destroy();
    Director& director = Director::instance();
    director.setRenderer(nullptr);
    RefPtr<Scene> scene = make<Scene>();
    director.runWithScene(scene.get());
    director.stepFrame(0);
    for (int i = 0; i < kNodes; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 40) * 16, static_cast<float>(i / 40) * 16);
        scene->addChild(n);
        // Durations differ per node so rounds end on different frames, as on a real stage.
        float d = 0.2f + 0.001f * static_cast<float>(i % 97);
        n->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(d, {8, -4}), ScaleTo::create(d, 1.0f + 0.1f * (i % 3)),
                              FadeTo::create(d, static_cast<uint8_t>(i % 256))})));
    }
    director.stepFrame(0);  // drains the pool; the actions take their first step

    ActionManager& actions = director.actionManager();
    double seconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        actions.update(static_cast<float>(kFrameSeconds));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double perUpdate = seconds / static_cast<double>(state.iterations());
    state.counters["frame_share"] = perUpdate / kFrameSeconds;
    state.counters["nodes"] = kNodes;

    scene.reset();
    Director::destroy();
}

}  // namespace

BENCHMARK(BM_ActionManagerUpdate)->Unit(benchmark::kMicrosecond);
