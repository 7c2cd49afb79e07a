// The game screen's share of a frame, on the real game scene of a timed game with a full field (three
// fills of six rows, reaching the up-line):
//   - one whole per-frame update of gamelayer while the shooter fires whenever it can (flights, landings,
//     pop waves, falling bubbles, fruits, coins, the clock and the end check all run);
//   - one headless frame draw of the game screen with the SDL software renderer;
//   - the same draw in the busiest moment the field's feel can show (the particle buffer full, forty
//     fallen bubbles' stand-ins, every score figure rising, the hold's zoom);
//   - the feel's own per-frame step with the particle buffer kept full.
// Each reports frame_share, the mean time as a share of a 1/60 s frame. Targets: bench/README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameFieldFeel.h"
#include "Classes/game/GameNodeLoaders.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFills = 3;
// Far enough that the clock never runs out while measuring.
constexpr float kLongGame = 1.0e6f;

struct GameStage {
    eng::SdlRenderer renderer;
    gamelayer* layer = nullptr;

    // The stage goes before the renderer it draws with.
    ~GameStage() {
        eng::Director::destroy();
        MyUserInfo::clearAll();
    }

    bool open() {
        eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR, BC_RESOURCES_DIR});
        registerGameNodeLoaders(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        eng::random::setFixedSeed(11);
        eng::Director::destroy();
        if (!renderer.createHeadless(eng::Size(640, 960))) return false;
        eng::Director& d = eng::Director::instance();
        d.setDesignResolutionSize(eng::Size(640, 960));
        d.setFrameSize(renderer.pixelSize());
        d.setRenderer(&renderer);
        Json::Value profile;
        profile["gameTutorialFinished"] = 4;  // a timed game
        MyUserInfo::Inst()->updateFromMyInfo(profile);
        GameScene* game = GameScene::create();
        if (!game) return false;
        d.runWithScene(game);
        d.stepFrame(0);
        layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
        if (!layer || !layer->bubbleField()) return false;
        fillField();
        layer->unschedule(gamelayer::kRealStartKey);
        layer->gameRealStart();
        layer->clock().start(kLongGame, false);
        return true;
    }
    void fillField() {
        GameBubbleField& field = *layer->bubbleField();
        const BubbleFieldGeometry& g = field.geometry();
        const int rows = GameBubbleField::kDefaultRows;
        const float lowestTop = g.upLine + g.halfBubble() + (rows - 1) * g.lineHeight;
        for (int fill = kFills - 1; fill >= 1; --fill) {  // the first fill is the game's own
            field.setTop(lowestTop + fill * rows * g.lineHeight);
            field.addDefaultBubbles();
        }
        field.setTop(lowestTop + (kFills - 1) * rows * g.lineHeight);
    }
    /// Fires up into the field whenever a shot is possible, alternating sides so groups keep popping.
    void shootWhenReady(int& shots) {
        if (!layer->isShotPossible()) return;
        const eng::Vec2 aim(shots % 2 ? 200.0f : 440.0f, 700.0f);
        layer->touchBeganAt(aim);
        layer->touchEndedAt(aim);
        ++shots;
    }
};

void BM_GameLayerFrameFullField(benchmark::State& state) {
    GameStage stage;
    if (!stage.open()) {
        state.SkipWithError("the game scene could not be built");
        return;
    }
    int shots = 0;
    double seconds = 0;
    state.counters["bubbles_at_start"] = static_cast<double>(stage.layer->bubbleField()->field().size());
    for (auto _ : state) {
        stage.shootWhenReady(shots);
        const auto t0 = std::chrono::steady_clock::now();
        stage.layer->movingBubblesPositionUpdate(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["frame_share"] = seconds / n / kFrame;
    state.counters["shots"] = shots;
    state.counters["bubbles"] = static_cast<double>(stage.layer->bubbleField()->field().size());
}
BENCHMARK(BM_GameLayerFrameFullField)->Iterations(1200);

// Times whole frame draws of the stage as it stands and reports their mean share of a frame.
void timeDraws(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        eng::Director::instance().drawScene();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["frame_share"] = seconds / n / kFrame;
}

void BM_GameScreenDrawHeadless(benchmark::State& state) {
    GameStage stage;
    if (!stage.open()) {
        state.SkipWithError("the game scene could not be built");
        return;
    }
    eng::Director::instance().drawScene();  // labels are rasterised once here
    timeDraws(state);
}
BENCHMARK(BM_GameScreenDrawHeadless);

void BM_GameScreenDrawWithEveryEffect(benchmark::State& state) {
    GameStage stage;
    if (!stage.open() || !stage.layer->feel()) {
        state.SkipWithError("the game scene could not be built");
        return;
    }
    GameFieldFeel& feel = *stage.layer->feel();
    const std::vector<GameBubbleManager*> all(stage.layer->bubbleField()->field().begin(),
                                              stage.layer->bubbleField()->field().end());
    const std::vector<GameBubbleManager*> drop(all.begin(), all.begin() + std::min<size_t>(40, all.size()));
    for (size_t i = 0; i < GameFieldFeel::kScoreFigures; ++i)
        feel.groupScored(eng::Vec2(100.0f + 80 * i, 600), 12345, 12, 20, 30);
    for (GameBubbleManager* b : all) feel.bubblePopped(b->getPosition(), b->getType());
    feel.update(0);  // the hold starts: the field is drawn zoomed
    // The stand-ins last while nothing steps the feel again (these bubbles do not really fall).
    feel.dropStarted(drop);
    // A feel that showed nothing would time a quiet frame under this row's name.
    if (feel.aliveParticles() == 0 || feel.fallingStandIns() == 0) {
        state.SkipWithError("the effects did not start");
        return;
    }
    eng::Director::instance().drawScene();
    timeDraws(state);
    state.counters["particles"] = static_cast<double>(feel.aliveParticles());
    state.counters["stand_ins"] = static_cast<double>(feel.fallingStandIns());
}
BENCHMARK(BM_GameScreenDrawWithEveryEffect);

void BM_FieldFeelStepFullBuffer(benchmark::State& state) {
    GameStage stage;
    if (!stage.open() || !stage.layer->feel()) {
        state.SkipWithError("the game scene could not be built");
        return;
    }
    GameFieldFeel& feel = *stage.layer->feel();
    feel.setReduceMotion(true);  // no hold: every particle moves
    const std::vector<GameBubbleManager*> all(stage.layer->bubbleField()->field().begin(),
                                              stage.layer->bubbleField()->field().end());
    double seconds = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < 30 && i < all.size(); ++i) feel.bubblePopped(all[i]->getPosition(), 1);
        const auto t0 = std::chrono::steady_clock::now();
        feel.update(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["frame_share"] = seconds / n / kFrame;
    state.counters["particles"] = static_cast<double>(feel.aliveParticles());
}
BENCHMARK(BM_FieldFeelStepFullBuffer);

}  // namespace
