// Requests per second and p99 latency of the dev server's "myInfo" and "resultGame" with 8 client threads
// over loopback HTTPS (kept-alive connections), beside a bare cpp-httplib HTTPS handler that answers a
// fixed body, on the same machine in the same run. Compare items_per_second of the two.
// BM_DevServerMyInfoStored/N is the p99 of "myInfo" for random accounts among N stored ones (one client):
// how the account lookup grows with the database (target: 1,000,000 accounts within 2x of 1,000).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <json/value.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "protocol/Envelope.h"
#include "protocol/GF.h"
#include "protocol/ZlibBuffer.h"
#include "server/DevServer.h"
#include "server/KeyMaker.h"
#include "server/ServerJson.h"

namespace {

constexpr int kThreads = 8;

// Starts `dev` quiet, on a free port with 32 workers, in a fresh folder made from `pattern`; answers it.
std::string startQuietServer(devserver::DevServer& dev, std::string pattern) {
    const std::string dir = ::mkdtemp(&pattern[0]);
    devserver::ServerOptions options;
    options.dataDir = dir;
    options.port = 0;
    options.threads = 32;
    options.log = [](const std::string&) {};
    std::string error;
    if (!dev.start(options, &error)) std::abort();
    return dir;
}

struct Servers {
    std::string dir;
    devserver::DevServer dev;
    std::unique_ptr<httplib::SSLServer> bare;
    std::thread bareThread;
    int barePort = 0;

    Servers() {
        dir = startQuietServer(dev, "/tmp/bench-devserver-XXXXXX");
        bare = std::make_unique<httplib::SSLServer>((dir + "/server-ca.pem").c_str(), (dir + "/server-key.pem").c_str());
        bare->new_task_queue = [] { return new httplib::ThreadPool(32); };
        bare->set_keep_alive_max_count(100000);
        bare->set_tcp_nodelay(true);
        static const std::string fixed(200, 'x');
        bare->Post("/req/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(fixed, "application/octet-stream");
        });
        barePort = bare->bind_to_any_port("127.0.0.1");
        bareThread = std::thread([this] { bare->listen_after_bind(); });
    }
    ~Servers() {
        bare->stop();
        bareThread.join();
        dev.stop();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
};

Servers& servers() {
    static Servers s;
    return s;
}

std::string body(const std::string& pt, const Json::Value& data, unsigned uuid) {
    const std::string& text = devserver::writeCompact(protocol::makeRequestEnvelope(pt, data, "1.0.0", uuid));
    std::vector<unsigned char> out(text.size() + 256);
    size_t size = out.size();
    protocol::ezcompress(out.data(), &size, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

Json::Value answer(const httplib::Result& res) {
    Json::Value root;
    if (!res || res->status != 200) return root;
    std::vector<unsigned char> out(protocol::kBufferSize);
    size_t size = out.size();
    if (protocol::ezuncompress(out.data(), &size, reinterpret_cast<const unsigned char*>(res->body.data()),
                               res->body.size()) != 0)
        return root;
    devserver::parseJsonText(reinterpret_cast<const char*>(out.data()), size, &root);
    return root;
}

std::unique_ptr<httplib::SSLClient> client(int port,
                                           const std::string& caFile = servers().dir + "/server-ca.pem") {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    c->set_ca_cert_path(caFile.c_str());
    c->enable_server_certificate_verification(true);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    return c;
}

// A fresh guest; answers its keyed data object.
Json::Value registerGuest(httplib::SSLClient& c, unsigned& uuid) {
    static std::atomic<int> next{0};
    Json::Value data(Json::objectValue);
    data["userId"] = "bench_" + std::to_string(next++);
    data["accToken"] = "lonepilot-markvalue";
    data["fbUserName"] = "fb_singleuser";
    data["migrateFrom"] = "";
    Json::Value keys = answer(c.Post("/req/", body(GF::PT::registerUser, data, uuid++), "application/octet-stream"))["data"];
    Json::Value keyed(Json::objectValue);
    keyed["privateKey"] = keys["privateKey"];
    keyed["publicKey"] = keys["publicKey"];
    return keyed;
}

void reportLatency(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = benchmark::Counter(ms[ms.size() * 99 / 100], benchmark::Counter::kAvgThreads);
    state.SetItemsProcessed(static_cast<int64_t>(ms.size()));
}

using Clock = std::chrono::steady_clock;

void BM_BareHandler(benchmark::State& state) {
    auto c = client(servers().barePort);
    const std::string fixed = body(GF::PT::myInfo, Json::Value(Json::objectValue), 1);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto res = c->Post("/req/", fixed, "application/octet-stream");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!res) state.SkipWithError("bare handler did not answer");
    }
    reportLatency(state, ms);
}

void BM_DevServerMyInfo(benchmark::State& state) {
    auto c = client(servers().dev.port());
    unsigned uuid = 1000u + static_cast<unsigned>(state.thread_index()) * 1000000u;
    const Json::Value keyed = registerGuest(*c, uuid);
    const std::string request = body(GF::PT::myInfo, keyed, uuid++);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto res = c->Post("/req/", request, "application/octet-stream");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!res) state.SkipWithError("no answer");
    }
    reportLatency(state, ms);
}

// A game started with nothing bought.
void setReadyGame(Json::Value* ready) {
    (*ready)["gameItems"] = "";
    (*ready)["gold"] = 0;
    (*ready)["soul"] = 0;
}

// Each result needs a started game: the readyGame before it runs outside the timing.
void BM_DevServerResultGame(benchmark::State& state) {
    auto c = client(servers().dev.port());
    unsigned uuid = 1000u + static_cast<unsigned>(state.thread_index()) * 1000000u;
    Json::Value keyed = registerGuest(*c, uuid);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        Json::Value ready = keyed;
        setReadyGame(&ready);
        if (!answer(c->Post("/req/", body(GF::PT::readyGame, ready, uuid++), "application/octet-stream"))["succ"]
                 .asBool()) {
            keyed = registerGuest(*c, uuid);  // out of cookies: a new player
            ready = keyed;
            setReadyGame(&ready);
            c->Post("/req/", body(GF::PT::readyGame, ready, uuid++), "application/octet-stream");
        }
        Json::Value result = keyed;
        result["score"] = 1000;
        result["gold"] = 20;
        result["exp"] = 5;
        result["floor"] = 2;
        result["soul"] = 1;
        const std::string request = body(GF::PT::resultGame, result, uuid++);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        auto res = c->Post("/req/", request, "application/octet-stream");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!res) state.SkipWithError("no answer");
    }
    reportLatency(state, ms);
}

// A dev server of its own whose database holds `count` accounts, written in one transaction before it
// serves: account i has the keys "stored-key-<i>" and "stored-pub-<i>" and a new player's entries (the
// start character and creature, three creature slots).
struct StoredServer {
    std::string dir;
    devserver::DevServer dev;
    int64_t count;

    explicit StoredServer(int64_t accounts) : count(accounts) {
        dir = startQuietServer(dev, "/tmp/bench-devserver-stored-XXXXXX");
        const devserver::ServerParams& p = dev.rules().params();
        auto tx = dev.storage().begin(true);
        for (int64_t i = 0; i < count; ++i) {
            devserver::Account a;
            a.userId = "stored_" + std::to_string(i);
            a.guest = true;
            a.privateKeyHash = devserver::sha256Hex(privateKey(i));
            a.publicKey = publicKey(i);
            a.cookie = p.startCookie;
            a.gold = p.startGold;
            a.selectedChar = p.startChar;
            a.entry(devserver::EntryKind::character, p.startChar);
            a.entry(devserver::EntryKind::creature, p.startCreature.empty() ? "creature" : p.startCreature)
                .ival = 1;
            for (const char* slot : {"slot1", "slot2", "slot3"}) a.entry(devserver::EntryKind::order, slot);
            if (!tx->insertAccount(&a)) std::abort();
        }
        if (!tx->commit()) std::abort();
    }
    ~StoredServer() {
        dev.stop();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    static std::string privateKey(int64_t i) { return "stored-key-" + std::to_string(i); }
    static std::string publicKey(int64_t i) { return "stored-pub-" + std::to_string(i); }
};

// One stored server at a time: the one of the running size.
StoredServer& storedServer(int64_t count) {
    static std::unique_ptr<StoredServer> server;
    if (!server || server->count != count) {
        server.reset();
        server = std::make_unique<StoredServer>(count);
    }
    return *server;
}

void BM_DevServerMyInfoStored(benchmark::State& state) {
    StoredServer& stored = storedServer(state.range(0));
    auto c = client(stored.dev.port(), stored.dev.caFile());
    std::mt19937_64 pick(7);
    unsigned uuid = 1;
    std::vector<double> ms;
    for (auto _ : state) {
        const int64_t i = static_cast<int64_t>(pick() % static_cast<uint64_t>(stored.count));
        Json::Value keyed(Json::objectValue);
        keyed["privateKey"] = StoredServer::privateKey(i);
        keyed["publicKey"] = StoredServer::publicKey(i);
        const std::string request = body(GF::PT::myInfo, keyed, uuid++);
        const auto t0 = Clock::now();
        auto res = c->Post("/req/", request, "application/octet-stream");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!res || !answer(res)["succ"].asBool()) state.SkipWithError("no profile");
    }
    reportLatency(state, ms);
}

}  // namespace

BENCHMARK(BM_BareHandler)->Threads(kThreads)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DevServerMyInfo)->Threads(kThreads)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DevServerResultGame)->Threads(kThreads)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DevServerMyInfoStored)->Arg(1000)->Arg(100000)->Arg(1000000)->UseRealTime()->MinTime(2.0);
