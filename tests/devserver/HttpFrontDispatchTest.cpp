// Where a request runs: on the event thread that read it, or, when the handler says the request may wait
// long, on a worker, while the event thread goes on serving its other connections (plain HTTP on loopback
// with one event thread, so every connection shares it); and which requests of the game say so.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "protocol/GF.h"
#include "server/HttpFront.h"
#include "server/RequestProcessor.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver::HttpAnswer;
using devserver::HttpFront;
using devserver::HttpRequest;

// A blocking client socket; receive() reads until `count` answers have arrived or 10 s pass.
class Client {
  public:
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~Client() { ::close(fd_); }
    bool connected() const { return connected_; }
    void send(const std::string& bytes) {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    std::string receive(int count) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (answers(got) < count && std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

  private:
    static int answers(const std::string& text) {
        int n = 0;
        for (size_t at = text.find("HTTP/1.1 200"); at != std::string::npos;
             at = text.find("HTTP/1.1 200", at + 1))
            ++n;
        return n;
    }
    int fd_ = -1;
    bool connected_ = false;
};

std::string post(const std::string& path) {
    return "POST " + path + " HTTP/1.1\r\nHost: t\r\nContent-Length: 0\r\n\r\n";
}

class FrontUnderTest {
  public:
    explicit FrontUnderTest(HttpFront::Handler handler) {
        std::string error;
        port_ = front_.bind("127.0.0.1", 0, &error);
        limits_.eventThreads = 1;
        limits_.workers = 2;
        thread_ = std::thread([this, handler] { front_.run(limits_, handler, {}); });
    }
    ~FrontUnderTest() {
        front_.stop();
        thread_.join();
    }
    int port() const { return port_; }

  private:
    HttpFront front_;
    int port_ = -1;
    devserver::HttpLimits limits_;
    std::thread thread_;
};

TEST(HttpFrontDispatch, ARequestThatMayWaitRunsOnAWorkerWhileTheEventThreadAnswersOthers) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> slowOnWorker{0}, fastOnEventThread{0};
    FrontUnderTest front([&](const HttpRequest& request) {
        HttpAnswer answer;
        if (request.path == "/slow") {
            if (request.onEventThread) {
                answer.runOnWorker = true;
                return answer;
            }
            ++slowOnWorker;
            // Held until the other connection was answered: were it on the event thread, that never comes.
            released.wait_for(std::chrono::seconds(10));
            answer.body = "slow";
            return answer;
        }
        if (request.onEventThread) ++fastOnEventThread;
        answer.body = "fast";
        return answer;
    });
    ASSERT_GT(front.port(), 0);
    Client slow(front.port()), fast(front.port());
    ASSERT_TRUE(slow.connected() && fast.connected());
    slow.send(post("/slow"));
    for (int waited = 0; slowOnWorker == 0 && waited < 10000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(slowOnWorker, 1) << "the request that may wait never reached a worker";
    fast.send(post("/fast"));
    const std::string fastAnswer = fast.receive(1);
    release.set_value();
    EXPECT_NE(fastAnswer.find("\r\n\r\nfast"), std::string::npos) << fastAnswer;
    EXPECT_EQ(fastOnEventThread, 1);
    const std::string slowAnswer = slow.receive(1);
    EXPECT_NE(slowAnswer.find("\r\n\r\nslow"), std::string::npos) << slowAnswer;
    EXPECT_EQ(slowOnWorker, 1);
}

TEST(HttpFrontDispatch, PipelinedRequestsAnsweredOnTheEventThreadComeBackInTheirOrder) {
    FrontUnderTest front([](const HttpRequest& request) {
        HttpAnswer answer;
        answer.body = request.path + ";";
        return answer;
    });
    Client client(front.port());
    ASSERT_TRUE(client.connected());
    client.send(post("/a") + post("/b") + post("/c"));
    const std::string got = client.receive(3);
    const size_t a = got.find("/a;"), b = got.find("/b;"), c = got.find("/c;");
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos) << got;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST(RequestPlacement, WhereNothingMayWaitReadsAreAnsweredAndWritesAreLeftUntouchedForAWorker) {
    devserver_test::ServerUnderTest server;
    ASSERT_TRUE(server.start());
    devserver_test::RawClient client(server.server().port(), server.server().caFile());
    ASSERT_TRUE(client.registerGuest("20270104000000_777"));
    const int64_t cookies = client.myInfo()[GF::Key::cookie].asInt64();
    devserver::RequestProcessor processor(server.server().rules(), server.server().storage(),
                                          [&server] { return server.now(); });
    auto body = [&client](const char* pt, Json::Value data) {
        return devserver_test::deflateText(devserver_test::envelopeText(pt, client.keyed(data), 900));
    };
    Json::Value ready(Json::objectValue);
    ready[GF::Key::gameItems] = "";
    ready[GF::Key::gold] = 0;
    ready[GF::Key::soul] = 0;

    devserver::RequestOutcome read;
    EXPECT_FALSE(
        processor.handle(body(GF::PT::myInfo, Json::Value(Json::objectValue)), &read, 0, false).empty());
    EXPECT_TRUE(read.succ);
    EXPECT_FALSE(read.deferred);

    devserver::RequestOutcome write;
    EXPECT_TRUE(processor.handle(body(GF::PT::readyGame, ready), &write, 0, false).empty());
    EXPECT_TRUE(write.deferred);
    EXPECT_EQ(client.myInfo()[GF::Key::cookie].asInt64(), cookies)
        << "a write left for a worker changed nothing";

    devserver::RequestOutcome onWorker;
    processor.handle(body(GF::PT::readyGame, ready), &onWorker, 0, true);
    EXPECT_TRUE(onWorker.succ);
    EXPECT_FALSE(onWorker.deferred);
    EXPECT_EQ(client.myInfo()[GF::Key::cookie].asInt64(), cookies - 1);
}

}  // namespace
