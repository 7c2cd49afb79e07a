// Where a request runs: on the event thread that read it, or, when the handler says the request may wait
// long, on a worker, while the event thread goes on serving its other connections (plain HTTP on loopback
// with one event thread, so every connection shares it); and which requests of the game say so.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "protocol/GF.h"
#include "server/HttpFront.h"
#include "server/RequestProcessor.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/devserver/RawSocket.h"

namespace {

using devserver::HttpAnswer;
using devserver::HttpFront;
using devserver::HttpRequest;
using devserver_test::Socket;
constexpr std::chrono::seconds kAnswerWait{10};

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
    Socket slow(front.port()), fast(front.port());
    ASSERT_TRUE(slow.connected() && fast.connected());
    ASSERT_TRUE(slow.send(post("/slow")));
    for (int waited = 0; slowOnWorker == 0 && waited < 10000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(slowOnWorker, 1) << "the request that may wait never reached a worker";
    ASSERT_TRUE(fast.send(post("/fast")));
    const std::string fastAnswer = fast.receiveUntil("fast", kAnswerWait);
    release.set_value();
    EXPECT_NE(fastAnswer.find("\r\n\r\nfast"), std::string::npos) << fastAnswer;
    EXPECT_EQ(fastOnEventThread, 1);
    const std::string slowAnswer = slow.receiveUntil("slow", kAnswerWait);
    EXPECT_NE(slowAnswer.find("\r\n\r\nslow"), std::string::npos) << slowAnswer;
    EXPECT_EQ(slowOnWorker, 1);
}

TEST(HttpFrontDispatch, PipelinedRequestsAnsweredOnTheEventThreadComeBackInTheirOrder) {
    FrontUnderTest front([](const HttpRequest& request) {
        HttpAnswer answer;
        answer.body = request.path + ";";
        return answer;
    });
    Socket client(front.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send(post("/a") + post("/b") + post("/c")));
    // The last answer in order; an earlier one missing or out of order fails below.
    const std::string got = client.receiveUntil("/c;", kAnswerWait);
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
