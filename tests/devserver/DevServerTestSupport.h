// What the dev server's tests share: the server in process on a free loopback port with a clock the test
// moves, and a plain client that speaks the protocol envelope over HTTPS from any thread (the game's own
// client is main-thread only).
#pragma once

#include <httplib.h>
#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/DevServer.h"
#include "tests/support/TestSupport.h"

namespace devserver_test {

/// True when this run puts the dev server on PostgreSQL (BC_TEST_DB=postgresql, the devserver-pg runs);
/// SQLite in the data folder otherwise.
bool usingPostgres();
/// A new empty database on the private PostgreSQL instance as the server's --db value, or "" (SQLite).
std::string freshTestDatabase();
/// A PostgreSQL instance of one test's own (a test that restarts its database must not restart the one
/// the other tests share); stopped and removed when it goes.
class OwnPostgres {
  public:
    OwnPostgres();
    ~OwnPostgres();
    /// Empty when it could not start (see whyNot()).
    const std::string& url() const { return url_; }
    const std::string& whyNot() const { return whyNot_; }
    /// A new empty database on it, as a --db value.
    std::string freshDatabase();
    /// pg_ctl restart (fast shutdown, same port); false when it fails.
    bool restart();

  private:
    testing_support::TempDir state_;
    std::string url_, whyNot_;
};
/// The first column of the first row of `sql` on a server's database (`database` as in --db; SQLite:
/// the file in `dataDir`); -1 when the query fails.
int64_t queryDatabaseInt(const std::string& database, const std::string& dataDir, const std::string& sql);
/// For suites that test other rules of "resultGame": results without a replay go on to the per-game bounds.
inline void acceptUnverifiedResults(devserver::ServerOptions& options) {
    options.results.acceptUnverified = true;
}

/// A dev server on 127.0.0.1:<free port> over HTTPS, in a scratch data folder.
class ServerUnderTest {
  public:
    using Adjust = std::function<void(devserver::ServerOptions&)>;
    ServerUnderTest();
    ~ServerUnderTest();
    /// `adjust` may change the options (plain HTTP, limits) before the server starts.
    bool start(bool quiet = true, const Adjust& adjust = {});
    void stop() { server_.stop(); }
    devserver::DevServer& server() { return server_; }
    const std::string& dataDir() const { return dir_.path(); }
    /// The --db value the server runs on ("" for SQLite in its data folder).
    const std::string& database() const { return database_; }
    /// Moves the server clock by `seconds`.
    void advance(int64_t seconds) { offset_ += seconds; }
    int64_t now() const;
    /// Every log line the server wrote.
    std::vector<std::string> logLines() const;

    /// An access token of the social kit for `userId`, signed with the server's shared secret, issued
    /// `issuedAfter` seconds after the server clock's now and valid for `lifetime` seconds from then.
    std::string facebookToken(const std::string& userId, int64_t lifetime = 3600, int64_t issuedAfter = 0) const;
    /// The store's signed receipt of order `orderId` for `productId`, as "updateDiamondByShop" carries it.
    Json::Value storeReceipt(const std::string& orderId, const std::string& productId) const;

  private:
    testing_support::TempDir dir_;
    std::string database_;
    devserver::DevServer server_;
    std::atomic<int64_t> offset_{0};
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
};

/// The answer of one request, as the client would read it.
struct Frame {
    bool transportOk = false;  ///< HTTP 200 and a body that inflates to a response frame
    bool succ = false;
    int errCode = 0;
    std::string pt;
    Json::Value data;
};

/// An HTTPS client (plain HTTP when `caFile` is empty) that sends raw bodies or envelopes; one per thread.
class RawClient {
  public:
    RawClient(int port, const std::string& caFile);
    /// Any bytes as the POST body.
    Frame postBody(const std::string& body);
    /// The envelope around `data`, with `uuid` (0: a fresh one).
    Frame send(const std::string& pt, const Json::Value& data, unsigned uuid = 0);

    /// Registers a guest and keeps its keys; answers success. The installation's secret is
    /// guestSecretOf(userId), so every client of a test is that guest's own device.
    bool registerGuest(const std::string& userId);
    /// Registers (or logs in) a Facebook player with `token`, sending `extra` members too; keeps the keys.
    Frame registerFacebook(const std::string& userId, const std::string& token,
                           const Json::Value& extra = Json::Value(Json::objectValue));
    /// `data` with this client's keys added.
    Json::Value keyed(Json::Value data = Json::Value(Json::objectValue)) const;
    Json::Value myInfo();

    std::string privateKey, publicKey;

  private:
    httplib::Client client_;
    unsigned nextUuid_;
};

/// The store's signed receipt of `orderId` for `productId`, signed with the store key of `secretsFile`.
Json::Value signedStoreReceipt(const std::string& secretsFile, const std::string& orderId,
                               const std::string& productId);
/// The secret the installation of guest `userId` proves itself with in these tests.
std::string guestSecretOf(const std::string& userId);
/// The registerUser data of a guest.
Json::Value guestLogin(const std::string& userId, const std::string& secret);

std::string deflateText(const std::string& text);
/// The compact envelope text a client writes.
std::string envelopeText(const std::string& pt, const Json::Value& data, unsigned uuid);

}  // namespace devserver_test
