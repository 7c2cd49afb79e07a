// Results sent to stop the server, against a server process whose verifier is the real game host: an
// account with open games sends 60 replays of a hundred thousand aim moves at once, four times a second,
// and then 60 connections send small replays that inflate to a flood of empty lists, as often. Every one is
// refused, no balance moves, the honest "myInfo" p99 stays within twice its baseline of the same run, and
// the server's peak memory stays under 200 MB.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Base64.h"
#include "protocol/Envelope.h"
#include "protocol/GF.h"
#include "protocol/GameReplay.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/devserver/ServerProcess.h"
#include "tests/support/TestSupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif


namespace K = GF::Key;
using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerProcess;
using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

/// Peak resident memory of process `pid` in MB (VmHWM), or -1.
double peakMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

/// A flooding account and the games it has open.
struct Flooder {
    std::string privateKey, publicKey;
    std::vector<std::pair<uint32_t, std::string>> games;  // seed, nonce
};

/// The version of the game data the server decides by (the shipped document).
std::string shippedGameDataVersion() {
    std::ifstream in(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value document;
    EXPECT_TRUE(protocol::parseJson(text.data(), text.size(), &document));
    return protocol::gameDataVersionOf(document);
}

/// A replay of `game` whose inputs are a hundred thousand aim moves over three minutes of frames.
std::string aimFlood(const std::pair<uint32_t, std::string>& game) {
    protocol::GameReplay r;
    r.seed = game.first;
    r.nonce = game.second;
    r.gameDataVersion = shippedGameDataVersion();  // nothing but its size tells it from a real game
    r.frames = 11000;
    r.hashes.assign(r.frames / protocol::kReplayHashEvery, 0);
    for (int i = 0; i < 100000; ++i)
        r.events.push_back(
            {i * r.frames / 100000, protocol::ReplayInput::KeyAimMoved, 100.5f, 300.25f, 0, {}});
    r.ended = true;
    std::string bytes;
    EXPECT_TRUE(protocol::writeGameReplay(r, &bytes));
    return protocol::base64Encode(bytes);
}

/// A few hundred bytes of replay that inflate to two megabytes of empty lists.
std::string inflatingReplay() {
    std::string text = "{\"format\":1,\"events\":[";
    for (int i = 0; i < 690000; ++i) text += "[],";
    text += "[]]}";
    return protocol::base64Encode(devserver_test::deflateText(text));
}

class ResultFlood : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ =
            std::make_unique<ServerProcess>(dir_.path() + "/data", testing_support::unusedLoopbackPort(),
                                            devserver_test::freshTestDatabase());
        server_->verifyWith(BC_HOST_BINARY);
        ASSERT_TRUE(server_->start());
    }
    std::unique_ptr<RawClient> client() {
        return std::make_unique<RawClient>(server_->port(), server_->caFile());
    }
    /// A guest past the tutorial with three games open.
    Flooder flooder(const std::string& id) {
        auto c = client();
        Flooder f;
        EXPECT_TRUE(c->registerGuest(id));
        Json::Value step(Json::objectValue);
        step[K::gameTutorialFinished] = 4;
        const Frame last = c->send(GF::PT::gameTutorialFinished, c->keyed(step));
        f.games.push_back({last.data[K::seed].asUInt(), last.data[K::gameNonce].asString()});
        for (int i = 0; i < 2; ++i) {
            Json::Value ready(Json::objectValue);
            ready[K::gameItems] = "", ready[K::gold] = 0, ready[K::soul] = 0;
            const Frame dealt = c->send(GF::PT::readyGame, c->keyed(ready));
            EXPECT_TRUE(dealt.succ);
            f.games.push_back({dealt.data[K::seed].asUInt(), dealt.data[K::gameNonce].asString()});
        }
        f.privateKey = c->privateKey, f.publicKey = c->publicKey;
        return f;
    }
    /// Latencies (ms) of 150 "myInfo" requests from each of four honest clients.
    std::vector<double> honestLatencies() {
        std::vector<std::vector<double>> each(4);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < each.size(); ++t)
            threads.emplace_back([&, t] {
                auto c = client();
                if (!c->registerGuest("honest_" + std::to_string(t) + "_" + std::to_string(round_))) return;
                for (int i = 0; i < 150; ++i) {
                    const auto started = Clock::now();
                    EXPECT_TRUE(c->send(GF::PT::myInfo, c->keyed()).succ);
                    each[t].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                }
            });
        for (std::thread& th : threads) th.join();
        ++round_;
        std::vector<double> all;
        for (auto& list : each) all.insert(all.end(), list.begin(), list.end());
        EXPECT_EQ(all.size(), 600u);
        return all;
    }

    testing_support::TempDir dir_;
    std::unique_ptr<ServerProcess> server_;
    int round_ = 0;
};

TEST_F(ResultFlood, FloodedResultsAreRefusedWhileHonestRequestsKeepTheirLatency) {
    std::vector<Flooder> flooders;
    for (int i = 0; i < 4; ++i) flooders.push_back(flooder("flooder_" + std::to_string(i)));
    std::vector<Json::Value> before;
    for (const Flooder& f : flooders) {
        auto c = client();
        c->privateKey = f.privateKey, c->publicKey = f.publicKey;
        before.push_back(c->myInfo());
    }
    const std::string inflating = inflatingReplay();
    std::vector<std::string> aims;
    for (const Flooder& f : flooders) aims.push_back(aimFlood(f.games[0]));
    EXPECT_LT(inflating.size(), 8192u) << "a small request";

    std::printf("request sizes: aim flood %zu bytes of base64, inflating replay %zu\n", aims[0].size(),
                inflating.size());

    // The rows, as the red team sent them: one account sends 60 results at once, and 60 connections of
    // all four accounts send the inflating replay at once; each burst again every 250 ms while the honest
    // clients are measured. Each row runs seven rounds of the honest clients alone and then beside the
    // bursts, and compares the medians of the rounds' p99, so one noisy moment of a shared machine does
    // not decide.
    struct Row {
        const char* name;
        bool oneAccount;
        bool inflating;
    };
    const Row rows[] = {{"one account floods aim-move results", true, false},
                        {"60 connections send inflating replays", false, true}};
    constexpr int kConnections = 60;  // one address may hold 64; the four honest clients come from it too
    constexpr std::chrono::milliseconds kBurstEvery{250};
    constexpr int kRounds = 7;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> alone, during;
        std::atomic<int> sent{0}, accepted{0}, otherAnswers{0};
        for (int round = 0; round < kRounds; ++round) {
            alone.push_back(percentile(honestLatencies(), 0.99));
            std::atomic<bool> flooding{true};
            std::atomic<int> bursts{0};
            std::vector<std::thread> attackers;
            for (int i = 0; i < kConnections; ++i)
                attackers.emplace_back([&, i] {
                    const size_t who = row.oneAccount ? 0 : static_cast<size_t>(i) % flooders.size();
                    const Flooder& f = flooders[who];
                    auto c = client();
                    c->privateKey = f.privateKey, c->publicKey = f.publicKey;
                    // The bodies are made once: the flood costs the attacker nothing but sending.
                    std::vector<std::string> bodies;
                    for (const auto& game : f.games) {
                        Json::Value r = c->keyed();
                        r[K::score] = 0, r[K::gold] = 0, r[K::exp] = 0, r[K::floor] = 1, r[K::soul] = 0;
                        r[K::gameNonce] = game.second;
                        r[K::replay] = row.inflating ? inflating : aims[who];
                        bodies.push_back(devserver_test::deflateText(devserver_test::envelopeText(
                            GF::PT::resultGame, r, static_cast<unsigned>(1000 + i))));
                    }
                    for (size_t n = 0; flooding; ++n) {
                        while (flooding && bursts.load() <= static_cast<int>(n))
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        if (!flooding) break;
                        const Frame answer = c->postBody(bodies[n % bodies.size()]);
                        ++sent;
                        if (answer.succ) ++accepted;
                        if (answer.errCode != devserver::Result::unverified &&
                            answer.errCode != devserver::Result::busy && ++otherAnswers == 1)
                            ADD_FAILURE() << "answered " << answer.errCode << " (transport "
                                          << answer.transportOk << ")";
                    }
                });
            std::thread ticker([&] {
                for (; flooding; std::this_thread::sleep_for(kBurstEvery)) ++bursts;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            during.push_back(percentile(honestLatencies(), 0.99));
            flooding = false;
            ticker.join();
            for (std::thread& t : attackers) t.join();
        }
        const double peak = peakMegabytes(server_->pid());
        std::printf(
            "%s: honest p99 (median of %d rounds) %.2f ms alone, %.2f ms beside %d flooded results; server "
            "peak %.1f MB\n",
            row.name, kRounds, median(alone), median(during), sent.load(), peak);
        EXPECT_GT(sent.load(), 200);
        EXPECT_EQ(accepted.load(), 0);
        EXPECT_EQ(otherAnswers.load(), 0) << "every flooded result is refused as unproven, or busy";
        // Twice the baseline, with 5 ms of room: a baseline of a fraction of a millisecond is within the
        // scheduler's noise on a busy two-core machine, while a flood that reaches the honest requests has
        // cost them seconds.
        EXPECT_LE(median(during), std::max(2 * median(alone), median(alone) + 5.0));
        EXPECT_GT(peak, 0);
        // The address sanitizer's shadow memory and quarantine make any process several times larger, so
        // the bound on the server's memory holds for the plain build only.
        if (!kSanitized) {
            EXPECT_LT(peak, 200);
        }
    }
    for (size_t i = 0; i < flooders.size(); ++i) {
        auto c = client();
        c->privateKey = flooders[i].privateKey, c->publicKey = flooders[i].publicKey;
        const Json::Value after = c->myInfo();
        for (const char* key : {K::gold, K::exp, K::soul, K::diamond, K::leaderBoard})
            EXPECT_EQ(after[key], before[i][key]) << key;
    }
}

}  // namespace
