// The stage the game benchmarks run on: the game's layout classes and resources, a fixed seed, a
// director drawing into a null renderer that records nothing, and one layer on the running scene.
#pragma once

#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/game/GameNodeLoaders.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace bench_support {

struct GameBenchStage {
    eng::NullRenderer renderer;
    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<eng::Layer> layer;

    GameBenchStage() {
        renderer.setRecording(false);
        eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR, BC_RESOURCES_DIR});
        registerGameNodeLoaders(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        eng::random::setFixedSeed(7);
        eng::Director::destroy();
        eng::Director& director = eng::Director::instance();
        director.setRenderer(&renderer);
        scene = eng::make<eng::Scene>();
        layer = eng::make<eng::Layer>();
        scene->addChild(layer.get());
        director.runWithScene(scene.get());
        director.stepFrame(0);
    }
    // The derived stage's members go first, while the director still runs; then the stage itself.
    ~GameBenchStage() {
        layer.reset();
        scene.reset();
        eng::Director::destroy();
        eng::AutoreleasePool::instance().drain();
        eng::random::clearFixedSeed();
    }
};

}  // namespace bench_support
