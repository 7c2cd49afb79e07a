// The server binary is killed with SIGKILL in the middle of a burst of writes and started again on the
// same data folder: every write it acknowledged is there, and the database is consistent (integrity,
// foreign keys, and every balance equal to the sum of its ledger). On PostgreSQL the database outlives
// the killed process, and the same holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "protocol/GF.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/devserver/ServerProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using devserver_test::Frame;
using devserver_test::queryDatabaseInt;
using devserver_test::RawClient;
using devserver_test::ServerProcess;

TEST(DevServerCrash, KillNineDuringWritesLosesNoAcknowledgedRequest) {
    testing_support::TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::string database = devserver_test::freshTestDatabase();
    ServerProcess first(data, testing_support::unusedLoopbackPort(), database);
    ASSERT_TRUE(first.start());

    constexpr int kWriters = 4;
    std::vector<std::unique_ptr<RawClient>> clients;
    std::vector<int64_t> startDiamond;
    for (int w = 0; w < kWriters; ++w) {
        clients.push_back(std::make_unique<RawClient>(first.port(), first.caFile()));
        ASSERT_TRUE(clients.back()->registerGuest("crash_" + std::to_string(w)));
        startDiamond.push_back(clients.back()->myInfo()["diamond"].asInt64());
    }
    std::array<std::atomic<int64_t>, kWriters> acked{}, sent{};
    std::atomic<bool> go{true};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            RawClient c(first.port(), first.caFile());
            c.privateKey = clients[w]->privateKey;
            c.publicKey = clients[w]->publicKey;
            Json::Value buy(Json::objectValue);
            buy["uid"] = "com.bubbleclimb.gem01";
            buy["diamond"] = 10;
            while (go) {
                buy["receipt"] = devserver_test::signedStoreReceipt(
                    data + "/kit_secrets.json",
                    "GPA." + std::to_string(w) + "." + std::to_string(sent[w].load()),
                    "com.bubbleclimb.gem01");
                ++sent[w];
                Frame f = c.send(GF::PT::updateDiamondByShop, c.keyed(buy));
                if (!f.transportOk) break;  // the server is gone
                if (f.succ) ++acked[w];
            }
        });
    }
    // Let the burst run, then kill the server without warning.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (acked[0] < 50 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    first.kill(SIGKILL);
    go = false;
    for (std::thread& t : writers) t.join();

    ServerProcess second(data, testing_support::unusedLoopbackPort(), database);
    ASSERT_TRUE(second.start());
    for (int w = 0; w < kWriters; ++w) {
        RawClient c(second.port(), second.caFile());
        c.privateKey = clients[w]->privateKey;
        c.publicKey = clients[w]->publicKey;
        const int64_t diamond = c.myInfo()["diamond"].asInt64();
        EXPECT_GE(diamond, startDiamond[w] + 10 * acked[w]) << w;  // nothing acknowledged is lost
        EXPECT_LE(diamond, startDiamond[w] + 10 * sent[w]) << w;   // nothing is credited twice
        EXPECT_GT(acked[w].load(), 0) << w;
    }

    auto query = [&](const std::string& sql) { return queryDatabaseInt(database, data, sql); };
    if (database.empty()) {
        // SQLite: every page readable and every reference sound after the kill.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((data + "/bubbleclimb.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
        sqlite3_finalize(s);
        sqlite3_close(db);
        EXPECT_EQ(query("SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
    }
    EXPECT_EQ(query("SELECT COUNT(*) FROM accounts a WHERE a.diamond != (SELECT COALESCE(SUM(diamond), 0) "
                    "FROM ledger l WHERE l.account_id = a.id) OR a.gold != (SELECT COALESCE(SUM(gold), 0) "
                    "FROM ledger l WHERE l.account_id = a.id)"),
              0);
    // One receipt per credited purchase.
    EXPECT_EQ(query("SELECT COUNT(*) FROM receipts"),
              query("SELECT COUNT(*) FROM ledger WHERE pt = 'updateDiamondByShop'"));
}

}  // namespace
