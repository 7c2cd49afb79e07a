// How fast results are proven. Once per run, the host's bot plays a new player's first session against an
// in-process dev server and leaves its replays in a data folder; the longest one is then verified the way
// the server does it, by the verifier pool starting `bubbleclimb --replay FILE --verify` processes.
//
// BM_VerifyOneGame: one verification at a time; `wall_per_game_second` is wall time ÷ played game time.
// BM_VerifierPool/threads:8: eight results proven at once by one pool; items_per_second is results/s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "protocol/GameReplay.h"
#include "server/DevServer.h"
#include "server/ReplayVerifierPool.h"

namespace {

const char* kHost = BC_HOST_BINARY;
const std::string kGameData = std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RecordedGame {
    std::string bytes;
    protocol::GameReplay replay;
};

// The longest replay of a first session the bot plays headless.
RecordedGame recordFirstSession() {
    char pattern[] = "/tmp/bench-replay-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    devserver::DevServer server;
    devserver::ServerOptions options;
    options.dataDir = dir + "/server";
    options.port = 0;
    options.log = [](const std::string&) {};
    options.results.verifier.binary = kHost;
    std::string error;
    if (!server.start(options, &error)) {
        std::fprintf(stderr, "bench_replay_verify: the dev server did not start: %s\n", error.c_str());
        std::abort();
    }
    const std::string command = "cd '" + dir + "' && '" + kHost + "' --headless --seed 1 --data-dir '" + dir +
                                "/data' --autoplay --script '" + BC_SOURCE_DIR +
                                "/tests/e2e/shot_first_session_autoplay.script' --server https://127.0.0.1:" +
                                std::to_string(server.port()) + " --ca '" + dir + "/server/server-ca.pem' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "bench_replay_verify: the bot's first session failed\n");
        std::abort();
    }
    server.stop();

    RecordedGame longest;
    const std::string replays = dir + "/data/replays";
    if (DIR* d = ::opendir(replays.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            RecordedGame game;
            game.bytes = readFile(replays + "/" + e->d_name);
            std::string why;
            if (protocol::readGameReplay(game.bytes, &game.replay, &why) && game.replay.ended &&
                game.replay.frames > longest.replay.frames)
                longest = game;
        }
        ::closedir(d);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    if (longest.replay.frames == 0) {
        std::fprintf(stderr, "bench_replay_verify: the session left no ended replay\n");
        std::abort();
    }
    return longest;
}

const RecordedGame& game() {
    static const RecordedGame g = recordFirstSession();
    return g;
}

devserver::VerifierSettings settings(int workers) {
    devserver::VerifierSettings s;
    s.binary = kHost;
    s.gameDataFile = kGameData;
    s.workers = workers;
    return s;
}

void verifyOnce(benchmark::State& state, devserver::ReplayVerifierPool& pool) {
    const devserver::VerifierVerdict verdict = pool.verify(game().bytes);
    if (verdict.status != devserver::VerifierVerdict::Status::Matched)
        state.SkipWithError(("the replay did not verify: " + verdict.detail).c_str());
}

void BM_VerifyOneGame(benchmark::State& state) {
    game();  // recorded before the clock starts
    devserver::ReplayVerifierPool pool(settings(1));
    for (auto _ : state) verifyOnce(state, pool);
    const double gameSeconds = game().replay.frames / 60.0;
    state.counters["game_seconds"] = gameSeconds;
    state.counters["wall_per_game_second"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VerifyOneGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifierPool(benchmark::State& state) {
    game();
    static devserver::ReplayVerifierPool pool(settings(0));
    for (auto _ : state) verifyOnce(state, pool);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) state.counters["workers"] = pool.workers();
}
BENCHMARK(BM_VerifierPool)->Threads(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
