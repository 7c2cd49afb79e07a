// Taking the shipped game data document as the title screen does: parse it into the container tree,
// then load the level table and the texts and build every catalogue record. frame_share is the mean
// time of the whole load as a share of a 1/60 s frame; its target (bench/README.md) keeps the title
// screen's progress bar from stalling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::string readShippedDocument() {
    std::ifstream in(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_LoadShippedGameData(benchmark::State& state) {
    const std::string document = readShippedDocument();
    if (document.empty()) {
        state.SkipWithError("resources/gamedata/gamedata.json is missing");
        return;
    }
    double seconds = 0;
    size_t monsters = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        DataManager::clearAll();
        InfoManager::clearAll();
        DataManager* dm = Singleton<DataManager>::instance();
        if (!dm->makeGameDataFromJSon(document)) {
            state.SkipWithError("the shipped document did not parse");
            break;
        }
        LevelTable::Inst()->loadTable(dm->getLevel());
        StringTable::Inst()->loadTable();
        InfoManager::Inst()->buildAllFromGameData();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        monsters = InfoManager::Inst()->getMonsterInfoList().size();
        benchmark::DoNotOptimize(monsters);
    }
    if (state.iterations() > 0) {
        state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
        state.counters["bytes"] = static_cast<double>(document.size());
        state.counters["monsters"] = static_cast<double>(monsters);
    }
}
BENCHMARK(BM_LoadShippedGameData)->Unit(benchmark::kMillisecond);

}  // namespace
