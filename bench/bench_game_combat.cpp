// The combat half of a game frame in fever, with the shipped catalogue: 50 fruits always in flight (each
// one that lands is sent again), every coin of the pools falling, the fever clock, the creature ball's
// follow-up, the monster's attack check and the top screen's time bar. These are the steps the play
// field's per-frame update adds to the field's own (bench_game_shot measures those on a full field).
// Reports frame_share (mean time as a share of a 1/60 s frame) and allocs (per iteration).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/FeverBarManager.h"
#include "Classes/game/GameCreatureBallManager.h"
#include "Classes/game/GameCreatureStrike.h"
#include "Classes/game/GameEffectPool.h"
#include "Classes/game/GameFever.h"
#include "Classes/game/GameFloorCombat.h"
#include "Classes/game/GameFruitManager.h"
#include "Classes/game/GameGoldManager.h"
#include "Classes/game/ui_main_top_z.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "bench/AllocationCounter.h"
#include "bench/GameBenchStage.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr size_t kFruitsInFlight = 50;

// The nodes and the blow pool are declared before combat, fever and strike, which are handed raw
// pointers to them. Members are destroyed in reverse order, so the users go first. ready stays
// false if the constructor returns early.
struct CombatStage : bench_support::GameBenchStage {
    eng::RefPtr<eng::Node> effects;
    eng::RefPtr<ui_main_top_z> top;
    eng::RefPtr<FeverBarManager> gauge;
    eng::RefPtr<GameCreatureBallManager> ball;
    GameEffectPool blows;
    GameFloorCombat combat;
    GameFever fever;
    GameCreatureStrike strike;
    bool ready = false;

    CombatStage() {
        std::ifstream in(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
        std::stringstream text;
        text << in.rdbuf();
        if (!Singleton<DataManager>::instance()->makeGameDataFromJSon(text.str())) return;
        InfoManager::Inst()->buildAllFromGameData();

        eng::Director& director = eng::Director::instance();
        effects = eng::make<eng::Node>();
        layer->addChild(effects.get());

        // dynamic_cast gives null both for a layout that did not load and for a root of another
        // class, so the one check below covers both.
        top = dynamic_cast<ui_main_top_z*>(Utils::readNodeFromLayout("ui/game/ui_main_top_z.ccbi", 0, 804));
        gauge =
            dynamic_cast<FeverBarManager*>(Utils::readNodeFromLayout("ui/game/ui_fever_bar.ccbi", 0, 170));
        ball = dynamic_cast<GameCreatureBallManager*>(
            Utils::readNodeFromLayout("ui/game/ui_creature_ball.ccbi", 560, 80));
        if (!top || !gauge || !ball) return;
        layer->addChild(top.get());
        layer->addChild(gauge.get());
        layer->addChild(ball.get());
        top->normalGameSetStart();
        // Plays the top screen's opening change to its end so that it is not measured. The limit
        // of 120 frames, 2 s of game time, keeps a change that does not finish from hanging the
        // run.
        for (int i = 0; i < 120 && top->isStageChanging(); ++i) director.stepFrame(kFrame);

        blows.fill(effects.get(), "effect/ef_Fruitblow.ccbi", 5);
        GameFloorCombat::Setup setup;
        setup.objectEffectDepth = effects.get();
        setup.motionEffectDepth = effects.get();
        setup.top = top.get();
        setup.fruitBlowPool = &blows;
        setup.damagePerFruit = 1;
        combat.resetForGame(setup);

        GameFever::Setup feverSetup;
        feverSetup.fireCount = 12;
        feverSetup.duration = 1e9f;  // the fever lasts the whole run
        // A full gauge lets the checkFeverStart() call below start the fever without any pops;
        // ready is then taken from isActive().
        feverSetup.startFull = true;
        feverSetup.gauge = gauge.get();
        feverSetup.feverLayer = effects.get();
        fever.resetForGame(feverSetup);
        fever.checkFeverStart();

        GameCreatureStrike::Setup strikeSetup;
        strikeSetup.readyCount = 30;
        strikeSetup.motionEffectDepth = effects.get();
        strikeSetup.ball = ball.get();
        strikeSetup.top = top.get();
        CreatureInfo c;
        c.id = "none";
        c.damage = 1;
        strikeSetup.creatures.assign(3, c);
        strike.resetForGame(strikeSetup);
        ready = fever.isActive();
    }
    // Restores the load before each frame. It runs outside the measured part, so neither its time
    // nor its allocations reach the counters.
    void keepEverythingMoving() {
        // Ends only because each sendFruit adds to flyingFruits(); a send that added nothing would
        // loop forever. The start x is a whole number from 0 to 639.
        while (combat.flyingFruits().size() < kFruitsInFlight)
            combat.sendFruit(eng::Vec2(static_cast<float>(eng::random::uniform32() % 640), 300));
        for (const auto& entry : combat.goldPool()) {
            for (const auto& coin : entry.second) {
                // A coin at rest has landed or was not yet used. It goes back to y 900 at a random
                // x and falls again, so the whole pool stays busy.
                if (!coin->isMoving()) {
                    coin->setPosition(static_cast<float>(eng::random::uniform32() % 640), 900);
                    coin->goldInit();
                    coin->setVisible(true);
                }
            }
        }
    }

    /// The combat steps of one frame, in the play field's order.
    void frame(float elapsed) {
        // The trailing numbers are each step's place in the play field's update; the gaps are
        // steps not run here. Each step gets the fixed kFrame, however long the real frame took.
        fever.updateFeverTiming(kFrame);                                                // 2
        fever.checkFeverStart();                                                        // 5
        combat.updateGoldCoins(kFrame);                                                 // 7
        strike.updateStrike(kFrame, false);                                             // 9
        combat.updateArrivingFruits(kFrame);                                            // 10
        // Imitates a 60 s game: at 15 s elapsed the bar gets 0.75 and the clock 45.
        top->refreshBottomBar(1.0f - elapsed / 60.0f, 60 - static_cast<int>(elapsed));  // 11
        combat.updateMonsterAttacks(kFrame, 1.0f);                                      // 12
        top->tick(kFrame);
        gauge->step();
    }
};

// The loop does not pause the library's timer, so its own time column includes the refill. Read
// frame_share, which comes from the clock around frame() alone.
void BM_CombatStepsInFever(benchmark::State& state) {
    CombatStage stage;
    if (!stage.ready) {
        state.SkipWithError("the combat stage did not build");
        return;
    }
    double seconds = 0;
    long allocations = 0;
    float elapsed = 0;
    for (auto _ : state) {
        stage.keepEverythingMoving();
        const long before = bench_support::allocationCount;
        auto start = std::chrono::steady_clock::now();
        stage.frame(elapsed);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench_support::allocationCount - before;
        elapsed += kFrame;
        // Starting over above 59 s keeps the bar's share above zero and the remaining seconds at 1
        // or more, however many iterations run.
        if (elapsed > 59) elapsed = 0;
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    // Mean seconds per iteration over the frame length: 0.5 ms against 16.67 ms gives 0.03.
    state.counters["frame_share"] = seconds / n / kFrame;
    state.counters["allocs"] = static_cast<double>(allocations) / n;
    // Read after the last frame with no refill, so it can be below 50 when fruits have just
    // landed.
    state.counters["fruits"] = static_cast<double>(stage.combat.flyingFruits().size());
    state.counters["floor"] = stage.top->getFloor();
}
BENCHMARK(BM_CombatStepsInFever);

}  // namespace
