// The dev server against the bare library it stands on, over loopback HTTPS with kept-alive
// connections, one client thread per connection (8, 64 and 512 of them), in the same run:
//   BM_BareHandler/C: a bare cpp-httplib HTTPS handler with a thread for every connection it is given,
//     answering a fixed 200-byte body (checked);
//   BM_DevServerMyInfo/C: "myInfo" of a registered guest per connection, each answer inflated and its
//     "succ" checked (a refusal stops the benchmark with an error);
//   BM_DevServerReadyResultPairs/C: a "readyGame" and its "resultGame" with figures a first floor allows,
//     both accepted (checked), on a server that takes results without a replay on the per-game bounds
//     (--accept-unverified); a guest out of cookies is replaced by a new one outside the timing.
// BM_DevServerMyInfoStored/N is the p99 of "myInfo" for random accounts among N stored ones (one client):
// how the account lookup grows with the database. Compare items_per_second (requests or pairs per
// second) of each with the bare handler's at the same connection count; server_cpu_us is the server
// process's CPU time per request while the timing ran. Targets: bench/README.md.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <json/value.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The most connections any benchmark here opens at once; both servers take them all from one address.
constexpr int kMostConnections = 512;

// Starts `dev` quiet, on a free port, in the folder `dir`.
void startQuietServer(devserver::DevServer& dev, const std::string& dir, bool acceptUnverified = false) {
    devserver::ServerOptions options;
    options.dataDir = dir;
    options.port = 0;
    options.limits.maxConnectionsPerPeer = kMostConnections + 16;
    options.results.acceptUnverified = acceptUnverified;
    options.log = [](const std::string&) {};
    std::string error;
    if (!dev.start(options, &error)) {
        std::fprintf(stderr, "bench_devserver: the dev server did not start: %s\n", error.c_str());
        std::abort();
    }
}

// A server in a process of its own, forked before any thread exists: its sockets never count against the
// clients' (cpp-httplib waits with select(), which takes no descriptor number past 1024), and its CPU
// shows apart from theirs. `serve` starts it and answers its port (0: failed); the child then serves until
// SIGTERM, and dies with the benchmark.
struct ServerProcess {
    pid_t pid = -1;
    int port = 0;

    template <class Serve>
    explicit ServerProcess(Serve serve) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) std::abort();
        pid = ::fork();
        if (pid < 0) std::abort();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            sigset_t stop;
            sigemptyset(&stop);
            sigaddset(&stop, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &stop, nullptr);
            ::signal(SIGPIPE, SIG_IGN);
            auto stopServer = serve(&port);
            ssize_t put = ::write(pipeFds[1], &port, sizeof port);
            (void)put;
            int signal = 0;
            if (port > 0) sigwait(&stop, &signal);
            stopServer();
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        if (::read(pipeFds[0], &port, sizeof port) != sizeof port || port <= 0) {
            std::fprintf(stderr, "bench_devserver: a server did not start\n");
            std::abort();
        }
        ::close(pipeFds[0]);
    }
    ~ServerProcess() {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
};

// cpp-httplib listens with a queue of 5, which drops most of 512 connects that come at once (they are
// tried again seconds later): the queue of its listening socket, found by its port, is made as long as
// the dev server's.
void widenListenQueue(int port) {
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        int listening = 0;
        socklen_t flagSize = sizeof listening;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == port &&
            ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagSize) == 0 && listening)
            ::listen(fd, 1024);
    }
}

// A dev server in a process of its own, on a fresh folder made from `pattern`.
std::unique_ptr<ServerProcess> devServerProcess(const std::string& dir, bool acceptUnverified) {
    return std::make_unique<ServerProcess>([dir, acceptUnverified](int* port) {
        auto dev = std::make_shared<devserver::DevServer>();
        startQuietServer(*dev, dir, acceptUnverified);
        *port = dev->port();
        return [dev] { dev->stop(); };
    });
}

std::string tempDir(std::string pattern) {
    return ::mkdtemp(&pattern[0]);
}

struct Servers {
    std::string dir = tempDir("/tmp/bench-devserver-XXXXXX");
    std::string pairsDir = tempDir("/tmp/bench-devserver-pairs-XXXXXX");
    std::unique_ptr<ServerProcess> dev, pairs, bare;  // pairs takes results on the bounds alone

    Servers() {
        ::signal(SIGPIPE, SIG_IGN);  // a connection the server dropped fails its request instead
        // Every connection holds a socket, and the bare server a thread per connection.
        rlimit files{};
        if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
            files.rlim_cur = files.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
        dev = devServerProcess(dir, false);
        pairs = devServerProcess(pairsDir, true);
        const std::string certFile = dir + "/server-ca.pem", keyFile = dir + "/server-key.pem";
        bare = std::make_unique<ServerProcess>([certFile, keyFile](int* port) {
            auto server = std::make_shared<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
            // A kept-alive connection holds its thread: one thread for every connection, so none waits.
            server->new_task_queue = [] { return new httplib::ThreadPool(kMostConnections + 16); };
            server->set_keep_alive_max_count(100000);
            server->set_tcp_nodelay(true);
            server->Post("/req/", [](const httplib::Request&, httplib::Response& res) {
                res.set_content(fixedAnswer(), "application/octet-stream");
            });
            // Connections wait for the slowest of them to connect before the timing starts.
            server->set_keep_alive_timeout(120);
            *port = server->bind_to_any_port("127.0.0.1");
            widenListenQueue(*port);
            auto listening = std::make_shared<std::thread>([server] { server->listen_after_bind(); });
            return [server, listening] {
                server->stop();
                listening->join();
            };
        });
    }
    ~Servers() {
        dev.reset();
        pairs.reset();
        bare.reset();
        std::system(("rm -rf '" + dir + "' '" + pairsDir + "'").c_str());
    }
    static const std::string& fixedAnswer() {
        static const std::string fixed(200, 'x');
        return fixed;
    }
};

Servers& servers() {
    static Servers s;
    return s;
}
// The servers start before main(), while no thread exists that a fork would leave behind.
[[maybe_unused]] const Servers& startedServers = servers();

// Packs a request as an envelope, then compact JSON, then compressed bytes. size goes in as the
// buffer's capacity and comes back as the compressed length; the 256 spare bytes are for text that
// does not shrink.
std::string body(const std::string& pt, const Json::Value& data, unsigned uuid) {
    const std::string& text = devserver::writeCompact(protocol::makeRequestEnvelope(pt, data, "1.0.0", uuid));
    std::vector<unsigned char> out(text.size() + 256);
    size_t size = out.size();
    protocol::ezcompress(out.data(), &size, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

// The response frame of an answer; null when there was none, or it was not a frame.
Json::Value answer(const httplib::Result& res) {
    Json::Value root;
    if (!res || res->status != 200) return root;
    thread_local std::vector<unsigned char> out(protocol::kBufferSize);
    size_t size = out.size();
    if (protocol::ezuncompress(out.data(), &size, reinterpret_cast<const unsigned char*>(res->body.data()),
                               res->body.size()) != 0)
        return root;
    devserver::parseJsonText(reinterpret_cast<const char*>(out.data()), size, &root);
    return root;
}

bool accepted(const httplib::Result& res) {
    const Json::Value frame = answer(res);
    return frame.isObject() && frame["succ"].isBool() && frame["succ"].asBool();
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

// A fresh guest with a device secret of its own, as the game registers one; answers its keyed data
// object, or null when the server refused it.
Json::Value registerGuest(httplib::SSLClient& c, unsigned& uuid) {
    static std::atomic<int> next{0};
    thread_local std::mt19937_64 random(std::random_device{}());
    char secret[65];
    std::snprintf(secret, sizeof secret, "%016llx%016llx%016llx%016llx",
                  static_cast<unsigned long long>(random()), static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()), static_cast<unsigned long long>(random()));
    Json::Value data(Json::objectValue);
    data["userId"] = "bench_" + std::to_string(next++);
    data["accToken"] = "lonepilot-markvalue";
    data["fbUserName"] = "fb_singleuser";
    data["migrateFrom"] = "";
    data["guestSecret"] = secret;
    const Json::Value frame =
        answer(c.Post("/req/", body(GF::PT::registerUser, data, uuid++), "application/octet-stream"));
    if (!frame["succ"].isBool() || !frame["succ"].asBool()) return Json::Value();
    Json::Value keyed(Json::objectValue);
    keyed["privateKey"] = frame["data"]["privateKey"];
    keyed["publicKey"] = frame["data"]["publicKey"];
    return keyed;
}

// Sorts the caller's samples in place. With 1000 samples the index is 1000 * 99 / 100 = 990, the
// 991st smallest. kAvgThreads divides the sum over the threads, so p99_ms is the mean of the
// threads' own p99 values, while their item counts add up.
void reportLatency(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = benchmark::Counter(ms[ms.size() * 99 / 100], benchmark::Counter::kAvgThreads);
    state.SetItemsProcessed(static_cast<int64_t>(ms.size()));
}

using Clock = std::chrono::steady_clock;

// The user and system CPU seconds of process `pid`, all its threads, so far.
double processCpuSeconds(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return 0;
    char text[1024] = {0};
    const size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[got] = 0;
    const char* p = std::strrchr(text, ')');  // the name may hold spaces; the fields follow it
    unsigned long long user = 0, system = 0;
    if (!p ||
        std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return 0;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The server's CPU time per request while a benchmark's timing runs: the first thread reads the
// server's clock at its first timed request and again after the last (when every thread is done), and
// every thread counts the requests it had answered. Reported as server_cpu_us (per request).
class ServerCpu {
  public:
    ServerCpu(benchmark::State& state, pid_t server) : state_(state), server_(server) {}
    void counted(int requests) {
        if (!started_ && state_.thread_index() == 0) {
            requests_ = 0;
            start_ = processCpuSeconds(server_);
        }
        started_ = true;
        requests_ += requests;
    }
    ~ServerCpu() {
        if (state_.thread_index() == 0 && requests_ > 0 && !state_.error_occurred())
            state_.counters["server_cpu_us"] = (processCpuSeconds(server_) - start_) * 1e6 / requests_;
    }

  private:
    benchmark::State& state_;
    pid_t server_;
    bool started_ = false;
    static inline std::atomic<int64_t> requests_{0};
    static inline double start_ = 0;
};

void BM_BareHandler(benchmark::State& state) {
    auto c = client(servers().bare->port);
    const std::string fixed = body(GF::PT::myInfo, Json::Value(Json::objectValue), 1);
    // The connection is made before the timing, as the dev server's clients make theirs by registering;
    // a connect may wait behind the bare server's short listen queue, so a few tries.
    bool connected = false;
    for (int attempt = 0; attempt < 20 && !connected; ++attempt) {
        auto res = c->Post("/req/", fixed, "application/octet-stream");
        connected = res && res->status == 200;
    }
    if (!connected) {
        state.SkipWithError("the bare handler took no connection");
        return;
    }
    std::vector<double> ms;
    ServerCpu cpu(state, servers().bare->pid);
    for (auto _ : state) {
        cpu.counted(1);
        const auto t0 = Clock::now();
        auto res = c->Post("/req/", fixed, "application/octet-stream");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!res || res->status != 200 || res->body != Servers::fixedAnswer()) {
            state.SkipWithError("the bare handler did not answer its body");
            break;
        }
    }
    reportLatency(state, ms);
}

void BM_DevServerMyInfo(benchmark::State& state) {
    auto c = client(servers().dev->port);
    unsigned uuid = 1000u + static_cast<unsigned>(state.thread_index()) * 1000000u;
    const Json::Value keyed = registerGuest(*c, uuid);
    if (keyed.isNull()) {
        state.SkipWithError("guest registration was refused");
        return;
    }
    const std::string request = body(GF::PT::myInfo, keyed, uuid++);
    std::vector<double> ms;
    ServerCpu cpu(state, servers().dev->pid);
    for (auto _ : state) {
        cpu.counted(1);
        const auto t0 = Clock::now();
        auto res = c->Post("/req/", request, "application/octet-stream");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!accepted(res)) {
            state.SkipWithError("myInfo was refused or not answered");
            break;
        }
    }
    reportLatency(state, ms);
}

// A game started with nothing bought.
Json::Value readyOf(const Json::Value& keyed) {
    Json::Value ready = keyed;
    ready["gameItems"] = "";
    ready["gold"] = 0;
    ready["soul"] = 0;
    return ready;
}

// Figures one game on the first floor can yield (a first floor pays no souls).
Json::Value resultOf(const Json::Value& keyed) {
    Json::Value result = keyed;
    result["score"] = 100;
    result["gold"] = 50;
    result["exp"] = 10;
    result["floor"] = 1;
    result["soul"] = 0;
    return result;
}

// One item is one accepted pair: the "readyGame" that opens a game and the "resultGame" that ends it.
void BM_DevServerReadyResultPairs(benchmark::State& state) {
    auto c = client(servers().pairs->port, servers().pairsDir + "/server-ca.pem");
    unsigned uuid = 1000u + static_cast<unsigned>(state.thread_index()) * 1000000u;
    Json::Value keyed = registerGuest(*c, uuid);
    if (keyed.isNull()) {
        state.SkipWithError("guest registration was refused");
        return;
    }
    std::vector<double> ms;
    ServerCpu cpu(state, servers().pairs->pid);  // per request: half a pair
    for (auto _ : state) {
        cpu.counted(2);
        const auto t0 = Clock::now();
        if (!accepted(c->Post("/req/", body(GF::PT::readyGame, readyOf(keyed), uuid++),
                              "application/octet-stream"))) {
            // Out of cookies: a new player, outside the timing, and its first game.
            state.PauseTiming();
            keyed = registerGuest(*c, uuid);
            state.ResumeTiming();
            if (keyed.isNull() || !accepted(c->Post("/req/", body(GF::PT::readyGame, readyOf(keyed), uuid++),
                                                    "application/octet-stream"))) {
                state.SkipWithError("readyGame was refused to a new player");
                break;
            }
        }
        if (!accepted(c->Post("/req/", body(GF::PT::resultGame, resultOf(keyed), uuid++),
                              "application/octet-stream"))) {
            state.SkipWithError("resultGame was refused");
            break;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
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
        dir = tempDir("/tmp/bench-devserver-stored-XXXXXX");
        startQuietServer(dev, dir);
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

// One client thread per connection.
BENCHMARK(BM_BareHandler)->Threads(8)->Threads(64)->Threads(kMostConnections)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DevServerMyInfo)
    ->Threads(8)
    ->Threads(64)
    ->Threads(kMostConnections)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_DevServerReadyResultPairs)->Threads(64)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DevServerMyInfoStored)->Arg(1000)->Arg(100000)->Arg(1000000)->UseRealTime()->MinTime(2.0);
