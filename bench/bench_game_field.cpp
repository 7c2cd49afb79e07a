// The play field's share of a game frame on a full field: 18 hanging rows (162 bubbles, the six rows of a
// refill above a field that reaches the up-line), every bubble shifting and every bubble in its push-back
// animation (pushes re-armed every fourth frame, more than any landing starts). The counter frame_share is
// the mean time of one frame's push-back step and field shift as a share of a 1/60 s frame. A second case
// times the linking of one resting bubble into that field, which a landing does once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Classes/game/BubbleFieldGeometry.h"
#include "Classes/game/GameBubbleField.h"
#include "bench/GameBenchStage.h"

namespace {

constexpr int kFills = 3;
constexpr float kFrame = 1.0f / 60;

// A running stage with a bubble layer and a field of kFills fills stacked from the top.
struct FullField : bench_support::GameBenchStage {
    std::unique_ptr<GameBubbleField> field;

    FullField() {
        BubbleFieldGeometry geometry = BubbleFieldGeometry::fromDataManager();
        field = std::make_unique<GameBubbleField>(layer.get(), geometry);
        field->resetForGame();
        // The lowest fill reaches just below the up-line; the others hang above it.
        const int rows = GameBubbleField::kDefaultRows;
        float lowestTop = geometry.upLine - 1 + geometry.halfBubble() + (rows - 1) * geometry.lineHeight;
        for (int fill = 0; fill < kFills; ++fill) {
            field->setTop(lowestTop + fill * rows * geometry.lineHeight);
            field->addDefaultBubbles();
        }
    }
    void armPushes() {
        for (GameBubbleManager* b : field->field()) b->setCrashMoving(11.3f, -11.3f);
    }
};

void BM_FieldFrameOnFullField(benchmark::State& state) {
    FullField stage;
    GameBubbleField& field = *stage.field;
    // A field lower than the up-line starts a shift of every bubble; a far target keeps it running.
    field.afterCrashProcess();
    for (GameBubbleManager* b : field.movingList()) b->setTargetDy(1e9f, false);
    if (field.movingList().size() != field.field().size()) state.SkipWithError("not every bubble shifts");

    double seconds = 0;
    int frame = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (frame++ % 4 == 0) stage.armPushes();
        field.runPushBack();
        field.moveField(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double perFrame = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
    state.counters["frame_share"] = perFrame / kFrame;
    state.counters["bubbles"] = static_cast<double>(field.field().size());
}

void BM_LandingLinksIntoFullField(benchmark::State& state) {
    FullField stage;
    GameBubbleField& field = *stage.field;
    GameBubbleManager* landing = field.takeBubble(1);
    // An empty slot under the lowest row, between two of its bubbles.
    landing->setPosition(field.columnX(0, 3), field.rowY(kFills * GameBubbleField::kDefaultRows));

    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        field.crashProcess(landing, true);
        field.removeFromField(landing);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double perLanding = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
    state.counters["frame_share"] = perLanding / kFrame;
}

}  // namespace

BENCHMARK(BM_FieldFrameOnFullField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingLinksIntoFullField)->Unit(benchmark::kMicrosecond);
