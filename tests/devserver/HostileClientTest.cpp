// The dev server beside clients that misbehave on purpose: connections that idle, trickle a request a
// byte at a time, open too many from one address, or send bodies past the cap in any framing. Honest
// requests are timed against a baseline from the same run, never against a fixed wall time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocol/GF.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver_test::RawClient;
using devserver_test::ServerUnderTest;
using Clock = std::chrono::steady_clock;

/// A plain TCP connection to the server from `source` (any 127.x.y.z address reaches loopback).
class Socket {
  public:
    // Binds to `source` before connecting, so the server sees that address as its peer; the local
    // port stays 0 and the kernel picks a free one. A failed bind skips the connect. Either
    // failure is only recorded in connected_, so a test that needs the connection must ask for it
    // or notice at a later send or receive.
    Socket(int port, const char* source = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    // The object's lifetime is the connection's: a socket kept in a vector stays open on the
    // server's side, and dropping it from the vector gives its place back.
    ~Socket() { ::close(fd_); }
    bool connected() const { return connected_; }
    // Loops because ::send may accept only part of the bytes. False means the connection takes no
    // more, though an earlier part may already have gone out.
    bool send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a connection the server has closed into an error
            // return. Without it SIGPIPE would end the whole test process, and being cut off is an
            // expected outcome here.
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    /// What arrives until the server closes or `timeout` passes; `closed` tells which.
    std::string receive(std::chrono::milliseconds timeout, bool* closed = nullptr) {
        std::string got;
        const auto until = Clock::now() + timeout;
        bool ended = false;
        while (!ended && Clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            // The wait is worked out again on each pass, so many small arrivals cannot stretch the
            // call beyond `timeout`.
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
            // The clock can pass `until` after the loop's check, which makes `left` negative, and
            // poll takes a negative wait as "forever"; the floor of 1 ms prevents that. A poll
            // that times out or fails goes back to the clock check.
            if (::poll(&p, 1, std::max(left, 1)) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative result an error such as a reset. Both count
            // as closed, since a server that closes with bytes still unread can cause a reset.
            if (n <= 0)
                ended = true;
            else
                got.append(buffer, static_cast<size_t>(n));
        }
        if (closed) *closed = ended;
        return got;
    }
    /// Reads until `text` has arrived (or the server closes, or `timeout` passes).
    std::string receiveUntil(const std::string& text, std::chrono::milliseconds timeout) {
        std::string got;
        const auto until = Clock::now() + timeout;
        // The search covers all that has arrived, so a marker split over two reads is still found.
        // Bytes that came in the same read after the marker are returned too.
        while (got.find(text) == std::string::npos && Clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // On a close the partial text is returned as it is; the caller's own check on the text
            // tells success from failure.
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

// HTTP/1.1 without a Connection header asks for keep-alive by default, so the same socket can send
// this again.
std::string statusRequest() {
    return "GET /status HTTP/1.1\r\nHost: test\r\n\r\n";
}

// Takes a copy, so sorting leaves the caller's list alone; the list must hold at least one value.
// With 600 values and a share of 0.99 the index is 594, which leaves five larger values above it.
// A share of 1.0 would give 600, one past the end, and is held at 599.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(share * static_cast<double>(values.size())))];
}

// gtest builds a new fixture for each test, so every test has its own server and the limits it
// changes do not reach the others.
class HostileClients : public testing::Test {
  protected:
    // `adjust` runs after the fixture's own settings and can therefore override them; an empty one
    // is skipped.
    void startServer(const ServerUnderTest::Adjust& adjust = {}) {
        ASSERT_TRUE(server_.start(true, [&](devserver::ServerOptions& options) {
            // Socket writes raw HTTP bytes with no TLS handshake, so the server has to speak plain
            // HTTP.
            options.plainHttp = true;
            options.sandboxFile = "-";
            if (adjust) adjust(options);
        }));
    }
    int port() { return server_.server().port(); }

    /// Latencies (ms) of `perThread` "myInfo" requests from each of four honest clients.
    std::vector<double> honestLatencies(int perThread) {
        // Sized before the threads start and never resized, so each thread can append to its own
        // list without a lock. The failure count is shared and therefore atomic.
        std::vector<std::vector<double>> each(4);
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (size_t t = 0; t < each.size(); ++t) {
            threads.emplace_back([&, t] {
                RawClient client(port(), "");
                // The round number keeps guest names new when a test calls this twice: honest_0_0
                // in the first call, honest_0_1 in the second. Registration happens before the
                // clock starts and is not part of any latency.
                if (!client.registerGuest("honest_" + std::to_string(t) + "_" + std::to_string(round_))) {
                    ++failures;
                    return;
                }
                for (int i = 0; i < perThread; ++i) {
                    const auto started = Clock::now();
                    // A failed request still leaves its latency in the list; the check on
                    // `failures` after the join is what fails the test. The time includes building
                    // the keyed payload.
                    if (!client.send(GF::PT::myInfo, client.keyed()).succ) ++failures;
                    each[t].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                }
            });
        }
        // The join comes before round_ changes and before the lists are read, because the threads
        // use both.
        for (std::thread& th : threads) th.join();
        ++round_;
        EXPECT_EQ(failures.load(), 0);
        std::vector<double> all;
        for (auto& list : each) all.insert(all.end(), list.begin(), list.end());
        return all;
    }

    ServerUnderTest server_;
    int round_ = 0;
};

// Measures the honest clients alone, opens 264 hostile connections, measures again on the same
// server and compares the two 99th percentiles.
TEST_F(HostileClients, HonestRequestsKeepTheirLatencyBesideIdleAndSlowConnections) {
    // Fewer workers than attackers: a worker held by an idle or slow socket would show at once.
    startServer([](devserver::ServerOptions& options) { options.threads = 8; });
    // Taken before any hostile connection exists. Four clients with 150 requests each give 600
    // samples.
    const std::vector<double> baseline = honestLatencies(150);

    // 200 kept-alive connections that asked once and now idle, and 64 that trickle a request's head, from
    // eight addresses so that the per-address cap is not what protects the server here.
    std::vector<std::unique_ptr<Socket>> idle, slow;
    for (int i = 0; i < 200; ++i) {
        const std::string source = "127.0.0." + std::to_string(2 + i % 8);
        idle.push_back(std::make_unique<Socket>(port(), source.c_str()));
        // A complete, answered request puts the connection in the kept-alive state; a socket that
        // had sent nothing would still be waiting for its first request, which is a different
        // case.
        ASSERT_TRUE(idle.back()->send(statusRequest()));
        ASSERT_NE(idle.back()->receiveUntil("ok\n", std::chrono::seconds(5)).find("200 OK"),
                  std::string::npos);
    }
    for (int i = 0; i < 64; ++i) {
        const std::string source = "127.0.1." + std::to_string(2 + i % 8);
        slow.push_back(std::make_unique<Socket>(port(), source.c_str()));
        ASSERT_TRUE(slow.back()->connected());
    }
    std::atomic<bool> attacking{true};
    std::thread trickle([&] {
        // The head has no closing blank line, and starting over after the last byte does not make
        // one either, so the server never sees a finished request from these sockets.
        const std::string head = "POST /req/ HTTP/1.1\r\nHost: test\r\nContent-Length: 10\r\n";
        for (size_t at = 0; attacking; at = (at + 1) % head.size()) {
            // The result of send is ignored on purpose of the loop: if the server drops one slow
            // connection, the others must go on trickling. Each socket gets about ten bytes a
            // second.
            for (auto& s : slow) s->send(head.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const std::vector<double> underAttack = honestLatencies(150);
    // The flag must be cleared before the join, as it is the loop's only way out. The join in turn
    // must come before `slow` is destroyed, because the thread uses its sockets.
    attacking = false;
    trickle.join();

    // The comparison is relative: a p99 of 2 ms alone allows anything below 20 ms under load.
    const double before = percentile(baseline, 0.99), during = percentile(underAttack, 0.99);
    std::printf("honest p99: %.2f ms alone, %.2f ms beside 200 idle and 64 slow connections\n", before,
                during);
    // Starved, an honest request would wait seconds for a worker; a margin covers a shared machine's noise.
    EXPECT_LT(during, 10 * before);
}

TEST_F(HostileClients, ARequestTrickledPastItsDeadlineIsAnswered408AndClosed) {
    startServer(
        [](devserver::ServerOptions& options) { options.limits.requestDeadline = std::chrono::seconds(1); });
    Socket slow(port());
    const auto started = Clock::now();
    // These 33 bytes also lack the blank line that ends a head. At about 150 ms a byte they would
    // take nearly five seconds, while the one-second deadline falls around the seventh byte.
    const std::string head = "POST /req/ HTTP/1.1\r\nHost: test\r\n";
    bool closed = false;
    std::string answer;
    for (size_t i = 0; i < head.size() && !closed; ++i) {
        slow.send(head.substr(i, 1));
        // The receive is also the pacing: it waits 150 ms for an answer between two bytes and
        // returns early once the server closes, which ends the loop.
        answer += slow.receive(std::chrono::milliseconds(150), &closed);
    }
    // A result under three seconds shows that the server cut the request off, since the bytes
    // alone would have lasted longer.
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_TRUE(closed);
    EXPECT_NE(answer.find("408"), std::string::npos) << answer;
    // The deadline counts from the first byte, however steadily the bytes come.
    EXPECT_LT(seconds, 3.0);
}

TEST_F(HostileClients, KeptAliveConnectionsCloseAfterTheIdleTimeAndTheRequestCap) {
    startServer([](devserver::ServerOptions& options) {
        options.limits.idleTimeout = std::chrono::milliseconds(300);
        options.limits.maxRequestsPerConnection = 3;
    });
    Socket capped(port());
    std::string answers;
    // Three requests use up the cap exactly, so the first answers may offer keep-alive and the
    // last has to announce the close.
    for (int i = 0; i < 3; ++i) {
        capped.send(statusRequest());
        answers += capped.receiveUntil("ok\n", std::chrono::seconds(5));
    }
    bool closed = false;
    // Nothing more is sent, so the server must close by itself. The idle timeout of 300 ms would
    // also close within this wait; the "Connection: close" header is what shows that the cap was
    // applied.
    capped.receive(std::chrono::seconds(3), &closed);
    EXPECT_TRUE(closed);
    EXPECT_NE(answers.find("Connection: keep-alive"), std::string::npos);
    EXPECT_NE(answers.rfind("Connection: close"), std::string::npos);

    Socket idle(port());
    idle.send(statusRequest());
    idle.receiveUntil("ok\n", std::chrono::seconds(5));
    // The clock starts after the answer has been read, so it measures idle time alone. The limit
    // of three seconds lies well above the 300 ms timeout and below the five seconds receive would
    // wait.
    const auto started = Clock::now();
    idle.receive(std::chrono::seconds(5), &closed);
    EXPECT_TRUE(closed);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 3.0);
}

TEST_F(HostileClients, AnAddressPastItsConnectionCapIsRefusedWhileOthersAreServed) {
    startServer([](devserver::ServerOptions& options) { options.limits.maxConnectionsPerPeer = 4; });
    std::vector<std::unique_ptr<Socket>> held;
    // These connections send nothing; being open is enough to count towards the cap.
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<Socket>(port(), "127.0.0.5"));
    // The four are counted once the server has accepted them.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The kernel can complete a connect before the server has looked at the peer, so the refusal
    // shows as a close without a single byte of answer, not as a failed connect.
    Socket fifth(port(), "127.0.0.5");
    bool closed = false;
    fifth.send(statusRequest());
    EXPECT_EQ(fifth.receive(std::chrono::seconds(3), &closed), "");
    EXPECT_TRUE(closed);

    // The first address is still at its cap here, which shows that the count is kept per address.
    Socket other(port(), "127.0.0.6");
    other.send(statusRequest());
    EXPECT_NE(other.receiveUntil("ok\n", std::chrono::seconds(5)).find("200 OK"), std::string::npos);
    // Destroying one Socket closes its connection and takes the address from four to three. The
    // pause lets the server notice the close before the next connection arrives.
    held.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Socket again(port(), "127.0.0.5");
    again.send(statusRequest());
    EXPECT_NE(again.receiveUntil("ok\n", std::chrono::seconds(5)).find("200 OK"), std::string::npos);
}

TEST_F(HostileClients, AFullConnectionTableGivesUpItsIdleConnectionsForNewClients) {
    startServer([](devserver::ServerOptions& options) {
        options.limits.maxConnections = 12;
        options.limits.eventThreads = 2;
    });
    // Idle sockets from three addresses fill the table; none of them ever sends a byte.
    std::vector<std::unique_ptr<Socket>> idle;
    for (int i = 0; i < 12; ++i) {
        const std::string source = "127.0.0." + std::to_string(7 + i % 3);
        idle.push_back(std::make_unique<Socket>(port(), source.c_str()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Socket honest(port(), "127.0.0.10");
        ASSERT_TRUE(honest.send(statusRequest()));
        EXPECT_NE(honest.receiveUntil("ok\n", std::chrono::seconds(5)).find("200 OK"), std::string::npos);
    }
    // The table never grew past its cap: some idle sockets were closed to make room.
    int closedIdle = 0;
    for (auto& s : idle) {
        bool closed = false;
        s->receive(std::chrono::milliseconds(20), &closed);
        closedIdle += closed;
    }
    EXPECT_GE(closedIdle, 1);
}

TEST_F(HostileClients, ABodyPastTheCapIsAnswered413BeforeTheRestIsSent) {
    startServer();
    // Hex 10000 is 65536 bytes, so four of these chunks make 262144, exactly the 256 KB cap, and
    // the announcement of one more byte goes past it.
    const std::string chunk64k = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    struct Case {
        // Shown through SCOPED_TRACE, so a failure names its case.
        const char* what;
        std::string head;
        std::string firstPart;  // what is sent before the answer is awaited; the rest never is
        const char* status;
    };
    // Both 262145 and hex 40001 are one byte past the cap of 262144. The overflowing size has more
    // hex digits than the 16 that fit in 64 bits, so a parser that wraps around would misread it.
    // A length together with chunks gives two conflicting ends for the body, hence 400. The last
    // head never ends, so its 431 has to come from the size alone.
    const Case cases[] = {
        {"a length past the cap", "POST /req/ HTTP/1.1\r\nHost: t\r\nContent-Length: 1000000000\r\n\r\n", "",
         "413"},
        {"a length past the cap, waiting for 100 Continue",
         "POST /req/ HTTP/1.1\r\nHost: t\r\nContent-Length: 262145\r\nExpect: 100-continue\r\n\r\n", "",
         "413"},
        {"one chunk announced past the cap",
         "POST /req/ HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", "40001\r\n", "413"},
        {"small chunks that add up past the cap",
         "POST /req/ HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n",
         chunk64k + chunk64k + chunk64k + chunk64k + "1\r\n", "413"},
        {"a chunk size that overflows",
         "POST /req/ HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", "ffffffffffffffffffff1\r\n",
         "413"},
        {"a length and chunks at once",
         "POST /req/ HTTP/1.1\r\nHost: t\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", "",
         "400"},
        {"an encoding other than chunked",
         "POST /req/ HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: gzip\r\n\r\n", "", "501"},
        {"a head past its cap", "GET /status HTTP/1.1\r\nX-Fill: " + std::string(20000, 'a'), "", "431"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection for each case, since the server is expected to close it after the
        // answer.
        Socket s(port());
        ASSERT_TRUE(s.send(c.head + c.firstPart));
        bool closed = false;
        const std::string answer = s.receive(std::chrono::seconds(3), &closed);
        // Twelve characters are "HTTP/1.1 " and the three digits of the status. The answer must
        // begin with them, so an interim "100 Continue" before the 413 would fail the case.
        EXPECT_EQ(answer.compare(0, 12, std::string("HTTP/1.1 ") + c.status), 0) << answer.substr(0, 80);
        EXPECT_TRUE(closed);
    }

    // The same framing under the cap is read and answered by the protocol (a request frame, here a bad one).
    Socket fine(port());
    // One 64 KB chunk followed by the zero-size chunk that ends the body stays under the cap.
    fine.send("POST /req/ HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk64k +
              "0\r\n\r\n");
    EXPECT_EQ(fine.receiveUntil("\r\n\r\n", std::chrono::seconds(5)).compare(0, 15, "HTTP/1.1 200 OK"), 0);
}

TEST_F(HostileClients, AnEndlessChunkedUploadIsCutWithoutTheServerHoldingIt) {
    startServer();
    Socket s(port());
    s.send("POST /req/ HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Hex 1000 is 4096 bytes, so 64 of these chunks already fill the 256 KB.
    const std::string chunk = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
    // Up to 1 GB offered; the server answers and closes after 256 KB, so the sending stops long before.
    size_t sent = 0;
    while (sent < (size_t{1} << 30) && s.send(chunk)) sent += chunk.size();
    // The bound is far above 256 KB because `sent` also counts bytes the kernel's socket buffers
    // took and the server never read. A server that went on reading would let the loop reach 1 GB.
    EXPECT_LT(sent, size_t{64} << 20);
}

TEST(HttpFrontPort, ASecondServerOnATakenPortExitsWithAddressInUse) {
    ServerUnderTest first;
    ASSERT_TRUE(first.start());
    // The second server gets a data folder of its own, so the port is the one thing the two
    // compete for.
    testing_support::TempDir dir;
    // 2>&1 sends the error output into the same pipe, so `text` holds both streams.
    const std::string command = std::string(BC_DEVSERVER_BINARY) + " --sandbox - --data-dir " + dir.path() +
                                " --port " + std::to_string(first.server().port()) + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    // pclose waits for the command to end and returns its wait status, which is non-zero for a
    // failing exit code as well as for a signal.
    const int status = ::pclose(out);
    EXPECT_NE(status, 0);
    EXPECT_NE(text.find("address in use"), std::string::npos) << text;
    EXPECT_EQ(text.find("listening"), std::string::npos) << text;
}

}  // namespace

namespace {

TEST_F(HostileClients, AUserIdWithALineBreakIsRefusedAndNeverReachesTheLogOrAnAccount) {
    startServer();
    RawClient client(port(), "");
    const std::string forged = "evil\nbubbleclimb-server: myInfo user=admin result=ok\r\t\x01";
    const devserver_test::Frame f = client.send(
        GF::PT::registerUser, devserver_test::guestLogin(forged, "a-device-secret-long-enough-32b!"));
    EXPECT_FALSE(f.succ);
    EXPECT_EQ(f.errCode, devserver::Result::invalid);
    int refusals = 0;
    for (const std::string& line : server_.logLines()) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        EXPECT_EQ(line.find("admin"), std::string::npos) << line;
        if (line.find("registerUser user=- result=fail errCode=-3") != std::string::npos) ++refusals;
    }
    EXPECT_EQ(refusals, 1);
    // A name that is only a request's word, never an account, even when it is then asked for.
    Json::Value ask(Json::objectValue);
    ask["val"] = forged + ",";
    EXPECT_EQ(client.send(GF::PT::friendPublicInfo, ask).errCode, devserver::Result::invalid);
}

}  // namespace
