// HttpClient against real loopback servers (plain and TLS). The test thread plays the main thread:
// it drains the MainThreadQueue in a loop, as the frame loop does.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/sched/MainThreadQueue.h"
#include "tests/support/SelfSignedCert.h"
#include "tests/support/TestSupport.h"

using namespace std::chrono_literals;
using eng::HttpClient;
using eng::HttpMethod;
using eng::HttpRequest;
using eng::HttpRequestId;
using eng::HttpResponse;

namespace {

using Clock = std::chrono::steady_clock;

// Waits without draining the main-thread queue.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    // The steady clock does not jump when the system time is changed. The condition is tested
    // before the deadline, so one that already holds returns true whatever the limit.
    auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Drains the main-thread queue like the frame loop, until `done` or the limit.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    auto deadline = Clock::now() + limit;
    for (;;) {
        // Draining comes before the check, so a completion that runs in this round is seen in this
        // round. A condition met just at the limit still counts as success.
        eng::MainThreadQueue::instance().drain();
        if (done()) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
}

// Keeps draining for a while: a late or second completion would show up here.
void pumpFor(std::chrono::milliseconds duration) {
    // The condition never holds, so the loop runs for the full duration, and its false result
    // means nothing here.
    pumpUntil([] { return false; }, duration);
}

bool containsNoCase(const std::string& text, const std::string& needle) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    return lower(text).find(lower(needle)) != std::string::npos;
}

// What the completion callback recorded. The default thread id belongs to no running thread, so
// comparing it with the main thread fails until a completion has come.
struct Outcome {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
};

// The callback keeps the raw outcome pointer, so the Outcome has to live until no completion can
// arrive any more. The owner is a tag for cancelAll, and null means the request has none.
HttpRequest makeRequest(const std::string& url, Outcome* outcome, const void* owner = nullptr) {
    HttpRequest request;
    request.url = url;
    request.owner = owner;
    request.onComplete = [outcome](const HttpResponse& response) {
        ++outcome->calls;
        outcome->response = response;
        outcome->thread = std::this_thread::get_id();
    };
    return request;
}

// An httplib server on 127.0.0.1, on a free port, listening on its own thread.
class LoopbackServer {
  public:
    LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        // One second is the longest an idle kept-alive connection waits for another request, which
        // keeps the server's shutdown short.
        server_->set_keep_alive_timeout(1);
    }
    ~LoopbackServer() { stop(); }

    httplib::Server& routes() { return *server_; }

    // Binding happens on the calling thread, so port_ is known before the listening thread starts.
    // url() gives a usable address only after this has succeeded.
    bool start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        return waitUntil([this] { return server_->is_running(); }, 5s);
    }

    void stop() {
        // Makes a second call harmless: TearDown stops the server and the destructor calls stop()
        // again. It also covers a server whose start() failed before making a thread.
        if (!thread_.joinable()) return;
        server_->stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

// Holds the answers of /slow until opened (at most 5 s), so a test decides when they may come.
class Gate {
  public:
    // Counts the arrival before waiting, so a test can see through entered() that the request has
    // reached the server while its answer is still held. wait_for releases the mutex meanwhile;
    // otherwise entered() and open() would block.
    void pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait_for(lock, 5s, [this] { return open_; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The gate is never closed again, so a request that arrives later passes without waiting.
        open_ = true;
        changed_.notify_all();
    }
    int entered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return entered_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

// What the server saw of the last /echo request.
struct Seen {
    std::string method;
    std::string body;
    std::string token;
    std::string authorization;
    std::string query;
};

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::MainThreadQueue::instance().drain();  // nothing left over from an earlier test
        mainThread_ = std::this_thread::get_id();
        httplib::Server& r = server_.routes();
        // Runs on a server thread while the test reads seen_ from its own, hence the mutex. The
        // inner block releases it before the answer is built.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(seenMutex_);
                seen_ = {req.method, req.body, req.get_header_value("X-Token"),
                         req.get_header_value("Authorization"), req.get_param_value("key")};
            }
            // Not the usual 200, so the test can tell that the server's own status came through.
            res.status = 201;
            res.set_content("got:" + req.body, "application/octet-stream");
        };
        r.Post("/echo", echo);
        r.Get("/echo", echo);
        r.Get("/status/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        r.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            gate_.pass();
            res.set_content("late", "text/plain");
        });
        ASSERT_TRUE(server_.start());
    }

    void TearDown() override {
        // The gate opens first, because a /slow handler still waiting in it would hold up the
        // server's stop for as long as 5 s. The client goes next, then the server it talked to.
        gate_.open();
        client_.reset();
        server_.stop();
    }

    Seen seen() {
        std::lock_guard<std::mutex> lock(seenMutex_);
        return seen_;
    }

    std::thread::id mainThread_;
    Gate gate_;
    std::mutex seenMutex_;
    Seen seen_;
    // Declared after the gate, the mutex and seen_, which its handlers use. Members are destroyed
    // in reverse order, so the server stops before those go away.
    LoopbackServer server_{std::make_unique<httplib::Server>(), "http"};
    // Held by pointer so that a test can destroy the client halfway through; the reset in TearDown
    // then does nothing.
    std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>();
};

TEST_F(HttpClientTest, RequestAndAnswerCrossIntactAndCompleteOnTheMainThread) {
    // The literal has 15 characters, and a length of 16 also takes in its closing NUL. The body
    // thus has a NUL in the middle and one at the end, and code that treats it as a C string would
    // shorten it.
    const std::string binaryBody("zlib\0\x01\xff payload", 16);
    struct Case {
        HttpMethod method;
        const char* name;
        std::string body;
    } cases[] = {{HttpMethod::Post, "POST", binaryBody}, {HttpMethod::Get, "GET", ""}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture logs;
        Outcome out;
        HttpRequest request = makeRequest(server_.url("/echo?key=secret-query"), &out);
        request.method = c.method;
        request.body = c.body;
        request.headers = {"X-Token: secret-token", "Authorization: Bearer secret-bearer"};
        HttpRequestId id = client_->send(request);
        // Zero is what send returns after shutdown, so an accepted request must have another id.
        EXPECT_NE(id, 0u);

        ASSERT_TRUE(pumpUntil([&] { return out.calls > 0; }));
        pumpFor(50ms);
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.thread, mainThread_);
        EXPECT_EQ(out.response.requestId, id);
        EXPECT_EQ(out.response.status, 201);
        EXPECT_EQ(out.response.body, "got:" + c.body);
        EXPECT_EQ(out.response.error, "");
        EXPECT_TRUE(out.response.succeeded());

        Seen s = seen();
        EXPECT_EQ(s.method, c.name);
        EXPECT_EQ(s.body, c.body);
        EXPECT_EQ(s.token, "secret-token");
        EXPECT_EQ(s.authorization, "Bearer secret-bearer");
        EXPECT_EQ(s.query, "secret-query");

        // One Debug line with method, URL, status and size; never the body, headers or query.
        std::string bytes = std::to_string(4 + c.body.size()) + " bytes";
        // The size looked for is that of the answer: 4 + 16 = 20 bytes for POST, and 4 for GET,
        // whose body is empty.
        size_t requestLines = 0;
        for (const auto& line : logs.lines()) {
            const std::string& m = line.message;
            if (line.level == eng::LogLevel::Debug && m.find(c.name) != std::string::npos &&
                m.find(server_.url("/echo")) != std::string::npos && m.find("201") != std::string::npos &&
                m.find(bytes) != std::string::npos)
                ++requestLines;
        }
        EXPECT_EQ(requestLines, 1u) << logs.joined();
        EXPECT_EQ(logs.countAtLeast(eng::LogLevel::Warn), 0u) << logs.joined();
        // Each word was planted in the request above: two in headers, one in the query, and
        // payload in the POST body, which the answer also carries back.
        for (const char* secret : {"secret-token", "secret-bearer", "secret-query", "payload"})
            EXPECT_EQ(logs.count(secret), 0u) << secret;
    }
}

TEST_F(HttpClientTest, EveryOutcomeIsOneCompletionWithStatusAndErrorText) {
    // A bound socket that never listens: a connection to it is refused at once.
    int refusing = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(refusing, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0, so the system picks a free port, and getsockname then writes it back
    // into address in network byte order. The socket stays open until after the loop, so the port
    // stays taken.
    ASSERT_EQ(bind(refusing, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(refusing, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    testing_support::TempDir dir;
    std::string localFile = dir.write("local.txt", "local file content");

    // A status of 0 stands for no HTTP answer at all. The 500 row shows the other kind of failure:
    // it has an error text but keeps the status and body the server sent.
    struct Case {
        const char* name;
        std::string url;
        long totalTimeoutMs;
        int status;
        const char* errorHas;  // empty: no error at all
        std::string body;
    } cases[] = {
        {"refused", refusedUrl, 30000, 0, "connect", ""},
        {"time-out", server_.url("/slow"), 300, 0, "timed out", ""},
        {"HTTP 500", server_.url("/status/500"), 30000, 500, "HTTP 500", "boom"},
        {"empty 200", server_.url("/empty"), 30000, 200, "", ""},
        {"file scheme is not allowed", "file://" + localFile, 30000, 0, "protocol", ""},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient::Settings settings;
        settings.totalTimeoutMs = c.totalTimeoutMs;
        // Set before each send, so a row runs with its own limit. Only the time-out row is short:
        // 300 ms against a gate that holds the answer for up to 5 s.
        client_->setSettings(settings);
        testing_support::LogCapture logs;
        Outcome out;
        auto start = Clock::now();
        client_->send(makeRequest(c.url, &out));

        ASSERT_TRUE(pumpUntil([&] { return out.calls > 0; }));
        auto elapsed = Clock::now() - start;
        pumpFor(30ms);
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.response.status, c.status);
        EXPECT_EQ(out.response.body, c.body);
        bool expectSuccess = *c.errorHas == '\0';
        if (expectSuccess) {
            EXPECT_EQ(out.response.error, "");
        } else {
            EXPECT_TRUE(containsNoCase(out.response.error, c.errorHas)) << out.response.error;
        }
        EXPECT_EQ(out.response.succeeded(), expectSuccess);
        // A failed request logs exactly one line at Warn or above, and a successful one logs none.
        EXPECT_EQ(logs.countAtLeast(eng::LogLevel::Warn), expectSuccess ? 0u : 1u) << logs.joined();
        // Below the 5 s after which the gate lets go by itself, so the time-out row must have
        // ended through its own limit.
        EXPECT_LT(elapsed, 3s);
    }
    close(refusing);
}

TEST_F(HttpClientTest, AnAnswerPastTheCapIsCutOffAsSoonAsItPassesIt) {
    // Two endless answers (2 GB offered, with and without a length) and one of exactly the cap.
    constexpr size_t kCap = 262144;
    // 2 GiB is 32768 blocks of 64 KiB with nothing left over, so the provider never writes past
    // the announced length. The cap is just four such blocks.
    constexpr size_t kOffered = size_t{2} << 30;
    // Atomic because the provider adds to it on a server thread while the test reads it.
    std::atomic<size_t> streamed{0};
    const std::string block(64 * 1024, 'b');
    auto provide = [&](size_t offset, httplib::DataSink& sink) {
        if (offset >= kOffered) return false;
        streamed += block.size();
        return sink.write(block.data(), block.size());
    };
    httplib::Server& r = server_.routes();
    r.Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream",
            [&](size_t offset, httplib::DataSink& sink) { return provide(offset, sink); });
    });
    r.Get("/announced", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            kOffered, "application/octet-stream",
            [&](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
    });
    r.Get("/exact", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(kCap, 'e'), "application/octet-stream");
    });

    struct Case {
        const char* path;
        bool fits;
    } cases[] = {{"/endless", false}, {"/announced", false}, {"/exact", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        streamed = 0;
        Outcome out;
        HttpRequest request = makeRequest(server_.url(c.path), &out);
        request.maxResponseBytes = kCap;
        client_->send(request);
        ASSERT_TRUE(pumpUntil([&] { return out.calls > 0; }));
        EXPECT_EQ(out.response.succeeded(), c.fits) << out.response.error;
        // A body over the cap is dropped whole, not handed over in part. The /exact row shows that
        // the limit is inclusive: 262144 bytes still pass.
        EXPECT_EQ(out.response.body.size(), c.fits ? kCap : 0u);
        if (!c.fits) {
            EXPECT_EQ(out.response.error, "response larger than 262144 bytes");
            // The server could write on a little into socket buffers, never the 2 GB.
            EXPECT_LT(streamed.load(), size_t{64} << 20);
        }
    }
}

TEST_F(HttpClientTest, CancelledRequestIsNeverDelivered) {
    auto& queue = eng::MainThreadQueue::instance();

    // The answer already waits in the main-thread queue.
    Outcome queued;
    HttpRequestId queuedId = client_->send(makeRequest(server_.url("/empty"), &queued));
    // Uses waitUntil, not pumpUntil: draining here would deliver the answer before it could be
    // cancelled.
    ASSERT_TRUE(waitUntil([&] { return queue.pending() > 0; }));
    client_->cancel(queuedId);

    // The transfer is in flight: the server holds the answer.
    Outcome inFlight;
    HttpRequestId inFlightId = client_->send(makeRequest(server_.url("/slow"), &inFlight));
    // Once the handler has entered the gate, the request has certainly reached the server, and the
    // answer cannot come before open() further down.
    ASSERT_TRUE(waitUntil([&] { return gate_.entered() >= 1; }));
    client_->cancel(inFlightId);

    // Cancelled straight after sending, most likely before the worker picked it up.
    Outcome fresh;
    client_->cancel(client_->send(makeRequest(server_.url("/empty"), &fresh)));

    // Nobody cancels this one: it shows the pumping below delivers.
    Outcome control;
    client_->send(makeRequest(server_.url("/empty"), &control));
    // Frees the held answer, so that the cancel, not the closed gate, is what keeps it from being
    // delivered.
    gate_.open();
    ASSERT_TRUE(pumpUntil([&] { return control.calls > 0; }));
    pumpFor(100ms);
    EXPECT_EQ(queued.calls, 0);
    EXPECT_EQ(inFlight.calls, 0);
    EXPECT_EQ(fresh.calls, 0);
    EXPECT_EQ(control.calls, 1);
}

TEST_F(HttpClientTest, CancelAllDropsOnlyThatOwnersRequests) {
    // Only the addresses of these two matter, as distinct owner tags; their values are never read.
    int screenA = 0;
    int screenB = 0;
    Outcome a1, a2, b, unowned;
    client_->send(makeRequest(server_.url("/slow"), &a1, &screenA));
    client_->send(makeRequest(server_.url("/empty"), &a2, &screenA));
    client_->send(makeRequest(server_.url("/empty"), &b, &screenB));
    client_->send(makeRequest(server_.url("/empty"), &unowned));
    // Makes sure a1 is in flight when cancelAll runs. a2 may be at any stage by then, and it has
    // to be dropped all the same.
    ASSERT_TRUE(waitUntil([&] { return gate_.entered() >= 1; }));

    client_->cancelAll(&screenA);
    client_->cancelAll(nullptr);  // matches nothing
    gate_.open();
    // The unowned request carries a null owner, so it would be lost if cancelAll(nullptr) took
    // null for an owner like the others.
    ASSERT_TRUE(pumpUntil([&] { return b.calls > 0 && unowned.calls > 0; }));
    pumpFor(100ms);
    EXPECT_EQ(a1.calls, 0);
    EXPECT_EQ(a2.calls, 0);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(unowned.calls, 1);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsTransfersPromptlyAndDeliversNothing) {
    auto& queue = eng::MainThreadQueue::instance();
    Outcome queued, inFlight;
    client_->send(makeRequest(server_.url("/empty"), &queued));
    // Waits without draining, so the finished answer is still in the queue when the client is
    // destroyed.
    ASSERT_TRUE(waitUntil([&] { return queue.pending() > 0; }));
    client_->send(makeRequest(server_.url("/slow"), &inFlight));
    ASSERT_TRUE(waitUntil([&] { return gate_.entered() >= 1; }));

    auto start = Clock::now();
    client_.reset();  // the server still holds the /slow answer
    // Far below the 5 s the gate may hold, so the destructor must have aborted the transfer and
    // not waited for its answer.
    EXPECT_LT(Clock::now() - start, 500ms);
    // Destroying the client does not take its task out of the queue. The task therefore runs later
    // without a client and must not call the callback.
    EXPECT_GT(queue.pending(), 0u);
    pumpFor(100ms);  // runs the task the destroyed client left in the queue
    EXPECT_EQ(queued.calls, 0);
    EXPECT_EQ(inFlight.calls, 0);

    HttpClient stopped;
    stopped.shutdown();
    Outcome late;
    // After shutdown a request is turned down at once: the id is 0, and the callback is not called
    // even to report an error.
    EXPECT_EQ(stopped.send(makeRequest(server_.url("/empty"), &late)), 0u);
    pumpFor(50ms);
    EXPECT_EQ(late.calls, 0);
}

// Certificates are made once for the suite: RSA key generation is the slow part.
class HttpClientTlsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir();
        trusted_ =
            new testing_support::SelfSignedCert(testing_support::SelfSignedCert::generate(*dir_, "trusted"));
        otherHost_ = new testing_support::SelfSignedCert(
            testing_support::SelfSignedCert::generate(*dir_, "other", "DNS:other.invalid"));
    }
    static void TearDownTestSuite() {
        delete trusted_;
        delete otherHost_;
        // Deleted last, because the certificates were generated into this folder.
        delete dir_;
    }
    // The queue is shared by the whole process, so tasks from an earlier test could otherwise run
    // in this one.
    void SetUp() override { eng::MainThreadQueue::instance().drain(); }

    static testing_support::TempDir* dir_;
    static testing_support::SelfSignedCert* trusted_;
    static testing_support::SelfSignedCert* otherHost_;
};

testing_support::TempDir* HttpClientTlsTest::dir_ = nullptr;
testing_support::SelfSignedCert* HttpClientTlsTest::trusted_ = nullptr;
testing_support::SelfSignedCert* HttpClientTlsTest::otherHost_ = nullptr;

TEST_F(HttpClientTlsTest, ServerCertificateMustChainToTheConfiguredCaAndNameTheHost) {
    // Checked first, so a failed generation shows its own error text and is not mistaken for a TLS
    // failure.
    ASSERT_TRUE(trusted_->ok()) << trusted_->error;
    ASSERT_TRUE(otherHost_->ok()) << otherHost_->error;
    // Rows one and two serve the same certificate and differ only in the configured CA, so trust
    // alone decides between them. In row three the CA matches what is served, which leaves the
    // host name as the reason to fail.
    struct Case {
        const char* name;
        const testing_support::SelfSignedCert* served;
        bool configureCa;
        int status;
        const char* errorHas;  // empty: success
    } cases[] = {
        {"CA configured", trusted_, true, 200, ""},
        {"system CAs only", trusted_, false, 0, "certificate"},
        {"CA configured, certificate for another host", otherHost_, true, 0, "name"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto https =
            std::make_unique<httplib::SSLServer>(c.served->certFile.c_str(), c.served->keyFile.c_str());
        ASSERT_TRUE(https->is_valid());
        LoopbackServer server(std::move(https), "https");
        server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure hello", "text/plain");
        });
        ASSERT_TRUE(server.start());

        // Declared after the server, so it is destroyed first and its connection is gone when the
        // server stops.
        HttpClient client;
        HttpClient::Settings settings;
        // A self-signed certificate is its own issuer, so the served file can also act as the CA
        // bundle.
        if (c.configureCa) settings.caBundlePath = c.served->certFile;
        client.setSettings(settings);
        Outcome out;
        client.send(makeRequest(server.url("/hello"), &out));
        ASSERT_TRUE(pumpUntil([&] { return out.calls > 0; }));
        EXPECT_EQ(out.response.status, c.status);
        if (*c.errorHas == '\0') {
            EXPECT_TRUE(out.response.succeeded()) << out.response.error;
            EXPECT_EQ(out.response.body, "secure hello");
        } else {
            EXPECT_FALSE(out.response.succeeded());
            EXPECT_TRUE(containsNoCase(out.response.error, c.errorHas)) << out.response.error;
            // The server would have answered with a text, so an empty body shows that nothing was
            // passed on from a server that failed the check.
            EXPECT_EQ(out.response.body, "");
        }
    }
}

}  // namespace
