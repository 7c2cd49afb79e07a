// bubbleclimb-server as an object: game rules, storage, TLS identity and the HTTP front that answers
// POST /req/ (and GET /status for scripts, and the sandbox provider's POST /sandbox/token and
// /sandbox/receipt, which sign the sandbox social kit's tokens and store's receipts for the game). Tests and the benchmark run it in process; main.cpp runs it
// as the executable. Logs one line per request: name, user id, result and time, never a key; every field
// from the request is escaped, so one request is one line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "protocol/KitSecrets.h"
#include "server/CertificateStore.h"
#include "server/GameRules.h"
#include "server/HttpFront.h"
#include "server/RequestProcessor.h"
#include "server/ResultVerification.h"
#include "server/Storage.h"
#include "server/TokenVerifier.h"

namespace devserver {

struct ServerOptions {
    std::string dataDir;   ///< database, certificate and key live here (created when missing)
    std::string database;  ///< empty: SQLite in dataDir; or a postgresql:// URI shared by processes
    std::string host = "127.0.0.1";
    int port = 8443;           ///< 0: any free port (see DevServer::port())
    bool plainHttp = false;    ///< serve without TLS
    std::string gameDataFile;  ///< default: the shipped resources/gamedata/gamedata.json
    std::string sandboxFile;   ///< default: the shipped resources/sandbox/friends.json; "-" for none
    int threads = 16;          ///< request workers (they run complete requests only; idle sockets cost none)
    HttpLimits limits;  ///< deadlines, keep-alive and connection caps (maxBody and workers are set here)
    RequestProcessor::Clock clock;                ///< default: the system clock
    std::function<void(const std::string&)> log;  ///< default: one line to stderr
    /// The secrets shared with the social kit and the store (default: kit_secrets.json in the data
    /// folder, made on first start).
    std::string kitSecretsFile;
    /// How game results are proven: the verifier binary, its pool, and whether a result without a replay
    /// is taken on the per-game bounds alone (off by default).
    ResultCheckSettings results;
};

class DevServer {
  public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Loads, opens, binds and starts serving on a thread of its own. False with `error` on failure.
    bool start(const ServerOptions& options, std::string* error);
    /// Blocks until the server stops.
    void wait();
    /// Stops serving and joins; idempotent. Not to be called while another thread is in wait().
    void stop();
    /// Asks the server to stop and returns at once; wait() then returns (safe from any thread).
    void requestStop();

    int port() const { return port_; }
    /// "https://127.0.0.1:<port>" ("http://" with plain HTTP).
    std::string url() const;
    /// The certificate to trust (empty with plain HTTP).
    std::string caFile() const;
    Storage& storage() { return *storage_; }
    const GameRules& rules() const { return rules_; }
    /// The replay check of "resultGame" (null before start()).
    ResultVerification* resultVerification() { return results_.get(); }

  private:
    HttpAnswer answer(const HttpRequest& request);

    ServerOptions options_;
    GameRules rules_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<TokenVerifier> tokens_;
    KitTrust trust_;
    protocol::KitSecrets secrets_;  ///< the sandbox provider signs with them (SandboxProvider)
    CertificatePaths cert_;
    std::unique_ptr<RequestProcessor> processor_;
    std::unique_ptr<ResultVerification> results_;
    std::unique_ptr<HttpFront> http_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace devserver
