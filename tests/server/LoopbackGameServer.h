// A small HTTPS game server on 127.0.0.1 for the client's tests: it reads every POST to /req/ as the
// client's envelope, records it, and answers from a table of canned answers by request name (by default
// a successful frame with empty data). Answers can be any status and any bytes, so tests can send what
// a broken or hostile server would.
#pragma once

#include <httplib.h>
#include <json/value.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Envelope.h"
#include "tests/support/SelfSignedCert.h"
#include "tests/support/TestSupport.h"

namespace server_test {

class LoopbackGameServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;  ///< sent as it is
        int delayMs = 0;   ///< wait before answering
    };
    /// One request as the server received it.
    struct Received {
        std::string inflatedText;  ///< the envelope's JSON text, "" when the body did not inflate
        protocol::RequestEnvelope envelope;
        bool envelopeOk = false;
        std::string contentType;
    };

    LoopbackGameServer();
    ~LoopbackGameServer();

    bool start();
    void stop();
    /// "https://127.0.0.1:<port>"
    std::string baseUrl() const;
    const std::string& caFile() const { return cert_.certFile; }

    void setAnswer(const std::string& pt, Answer answer);
    /// A compressed frame {"succ", "errCode", "pt", "data"} for `pt`.
    void answerFrame(const std::string& pt, bool succ, int errCode, const Json::Value& data);
    std::vector<Received> received() const;

    /// zlib deflate of `text` (default level).
    static std::string deflate(const std::string& text);
    static std::string inflate(const std::string& bytes, bool* ok);

  private:
    void handle(const httplib::Request& req, httplib::Response& res);

    testing_support::TempDir dir_;
    testing_support::SelfSignedCert cert_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<Received> received_;
};

}  // namespace server_test
