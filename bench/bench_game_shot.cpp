// A shot's share of a game frame on a full field (18 hanging rows reaching the up-line), with the heap
// allocations each step makes once the pools are warm (operator new is counted):
//   - the trajectory and its dots for one touch move,
//   - the landing of one shot that pops: linking, the pop group, the falling bubbles, the shot record and
//     its first pop wave,
//   - one frame of the field's update while a bubble flies (push-back, flight, walk, shift, waves, falls).
// Each reports frame_share (mean time as a share of a 1/60 s frame) and allocs (per iteration).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Classes/game/BubbleGroups.h"
#include "Classes/game/BubbleTraceDots.h"
#include "Classes/game/BubbleTrajectory.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleFlight.h"
#include "Classes/game/GameComboCounter.h"
#include "Classes/game/GameEffectPool.h"
#include "Classes/game/GameShotRecords.h"
#include "bench/AllocationCounter.h"
#include "bench/GameBenchStage.h"

namespace {

constexpr int kFills = 3;
constexpr float kFrame = 1.0f / 60;
const eng::Vec2 kShooter(320, 92);

// Ignores both callbacks, so the shot records run without the cost of fruits or combat.
struct NoFruits : GameShotHandler {
    void onFruitFrom(const eng::Vec2&) override {}
    void onPoppedAboveField() override {}
};

// field, blows and handler are declared before trajectory and records, which are built on
// references to them. Reverse destruction then removes the users first; keep this order when
// adding members.
struct ShotStage : bench_support::GameBenchStage {
    std::unique_ptr<GameBubbleField> field;
    std::unique_ptr<BubbleTrajectory> trajectory;
    BubbleTraceDots dots;
    GameEffectPool blows;
    NoFruits handler;
    std::unique_ptr<GameShotRecords> records;

    ShotStage() {
        BubbleFieldGeometry g = BubbleFieldGeometry::fromDataManager();
        field = std::make_unique<GameBubbleField>(layer.get(), g);
        field->resetForGame();
        const int rows = GameBubbleField::kDefaultRows;
        // The top of the lowest fill, chosen so that its last row, rows - 1 line heights further
        // down, lies half a bubble above the up-line.
        float lowestTop = g.upLine + g.halfBubble() + (rows - 1) * g.lineHeight;
        // Stacks the fills from the highest to the lowest. With six rows a fill, their tops lie
        // 12, 6 and 0 line heights above lowestTop.
        for (int fill = kFills - 1; fill >= 0; --fill) {
            field->setTop(lowestTop + fill * rows * g.lineHeight);
            field->addDefaultBubbles();
        }
        // The loop leaves the top at the lowest fill, so it is set back to the highest one, the
        // real top of the stacked field.
        field->setTop(lowestTop + (kFills - 1) * rows * g.lineHeight);
        trajectory = std::make_unique<BubbleTrajectory>(*field);
        dots.fill(layer.get());
        blows.fill(layer.get(), "effect/ef_DefaultBlow.ccbi", 20);
        records = std::make_unique<GameShotRecords>(*field, blows, handler);
        records->resetForGame();
    }
};

void report(benchmark::State& state, double seconds, long allocations, double perIterationFrames = 1) {
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["frame_share"] = seconds / n / (kFrame * perIterationFrames);
    state.counters["allocs"] = static_cast<double>(allocations) / n;
}

void BM_TrajectoryPerTouchMove(benchmark::State& state) {
    ShotStage stage;
    // Cycled in turn, so the result is a mean over steep and flat shots. The aim at (0, 124) is
    // only 32 above the shooter over a width of 320.
    const eng::Vec2 aims[] = {{320, 500}, {100, 300}, {560, 300}, {0, 124}, {640, 124}, {250, 700}};
    int i = 0;
    double seconds = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount;
        auto start = std::chrono::steady_clock::now();
        stage.trajectory->make(kShooter, aims[i++ % 6]);
        stage.dots.show(stage.trajectory->path(), 1);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench_support::allocationCount - before;
    }
    report(state, seconds, allocations);
    state.counters["bubbles"] = static_cast<double>(stage.field->field().size());
}

void BM_LandingMatchingDroppingAfterOneShot(benchmark::State& state) {
    ShotStage stage;
    GameBubbleField& field = *stage.field;
    // A slot below the lowest row whose landing pops: the shot takes the colour of a bubble that has a
    // neighbour of its own colour.
    eng::Vec2 slot;
    int type = 0;
    for (GameBubbleManager* b : field.field()) {
        // A bubble with a lower neighbour is not at the bottom edge, so the slot under it may be
        // taken.
        if (b->getLowerLeft() || b->getLowerRight()) continue;
        GameBubbleManager* n = b->getLeft() ? b->getLeft() : b->getRight();
        if (!n || n->getType() != b->getType()) continue;
        // Moves towards the matching neighbour and one line down, into the gap under the pair. For
        // a bubble at x 100 with its match on the left, the slot is at x 67. The shot then touches
        // two bubbles of its own colour.
        slot = eng::Vec2(b->getPositionX() + (n == b->getLeft() ? -33.f : 33.f),
                         b->getPositionY() - field.geometry().lineHeight);
        type = b->getType();
        break;
    }
    if (!type) {
        state.SkipWithError("no popping slot");
        return;
    }
    struct Saved {
        int type;
        eng::Vec2 at;
    };
    std::vector<Saved> saved;
    // Reserved up front, and clear() keeps the capacity, so noting up to 256 bubbles in the
    // measured part adds nothing to allocs.
    saved.reserve(256);
    double seconds = 0;
    long allocations = 0;
    size_t popped = 0, dropped = 0;
    for (auto _ : state) {
        GameBubbleManager* shot = field.takeBubble(type);
        shot->setPosition(slot);
        const long before = bench_support::allocationCount;
        auto start = std::chrono::steady_clock::now();
        field.crashProcess(shot, true);
        GameAfterCrashInfo* record = stage.records->newRecord();
        bubble_groups::makePopBubbleGroup(field, shot, false, record->popList);
        // Must follow the pop group, since which bubbles lose their hold depends on which ones
        // pop.
        bubble_groups::makeDropBubbleGroup(field, record->dropList);
        record->combo = 1;
        record->getScore();
        // Notes type and place before the pop wave and returnBubble handle the bubbles, so that
        // the field can be rebuilt. This small copy is part of the measured time.
        saved.clear();
        for (GameBubbleManager* b : record->popList) saved.push_back({b->getType(), b->getPosition()});
        for (GameBubbleManager* b : record->dropList) saved.push_back({b->getType(), b->getPosition()});
        popped = record->popList.size();
        dropped = record->dropList.size();
        stage.records->append(record);
        record->popped += stage.records->popBubbleGroupPopProcess(record->popList, record->popped);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench_support::allocationCount - before;

        // Put the field back as it was (not timed); the shot itself is not put back.
        for (GameBubbleManager* b : record->popList) field.returnBubble(b);
        for (GameBubbleManager* b : record->dropList) field.returnBubble(b);
        // The lists are emptied before removeFinished so that the record no longer points at
        // bubbles already handed back.
        record->popList.clear();
        record->dropList.clear();
        stage.records->removeFinished();
        // Starts at 1 because entry 0 is taken to be the shot, which relies on makePopBubbleGroup
        // listing it first. With three popped and none dropped, two bubbles are put back, and the
        // next iteration meets the same field.
        for (size_t k = 1; k < saved.size(); ++k) {
            GameBubbleManager* b = field.takeBubble(saved[k].type);
            b->setPosition(saved[k].at);
            field.crashProcess(b, false);
        }
    }
    report(state, seconds, allocations);
    // Both counts come from the last iteration, and popped includes the shot itself.
    state.counters["popped"] = static_cast<double>(popped);
    state.counters["dropped"] = static_cast<double>(dropped);
}

void BM_FieldFrameInFlight(benchmark::State& state) {
    ShotStage stage;
    GameBubbleField& field = *stage.field;
    GameBubbleFlight flight;
    GameComboCounter combo;
    combo.resetForGame(nullptr, 3.0f);
    std::vector<eng::Vec2> path;
    // A made-up path straight up from the shooter's position: y runs from 92 to 691, then jumps
    // back to 92 at i = 600. Its length makes arrivals rare, so nearly all measured frames have a
    // bubble in flight.
    for (int i = 0; i < 100000; ++i) path.emplace_back(320.f, 92.f + (i % 600));
    GameBubbleManager* shot = field.takeBubble(1);
    flight.fire(shot, path);
    // Runs the start of the shot to its launch before measuring, so the first timed frame is
    // already one of flight.
    while (flight.update(kFrame) != GameBubbleFlight::Progress::Launched) {
    }
    double seconds = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount;
        auto start = std::chrono::steady_clock::now();
        field.runPushBack();
        combo.update(kFrame, false, false);
        // Fires the same bubble again at the end of the path, so a long run does not go on with
        // nothing in flight.
        if (flight.update(kFrame) == GameBubbleFlight::Progress::Arrived) flight.fire(shot, path);
        field.moveField(kFrame);
        // No record is appended in this benchmark, so the three calls on records show their cost
        // with no shot to process.
        stage.records->updatePopWaves(kFrame);
        stage.records->updateFalling(kFrame);
        stage.records->removeFinished();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench_support::allocationCount - before;
    }
    report(state, seconds, allocations);
    state.counters["bubbles"] = static_cast<double>(field.field().size());
}

}  // namespace

BENCHMARK(BM_TrajectoryPerTouchMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingMatchingDroppingAfterOneShot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldFrameInFlight)->Unit(benchmark::kMicrosecond);
