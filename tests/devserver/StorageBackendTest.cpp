// The storage backend under the server, whichever this run uses: a schema older than the server's is
// migrated with its data kept, a newer one is refused with a message that says so; and on PostgreSQL a
// database restart under load fails the requests of that moment cleanly, after which the server
// reconnects by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "protocol/GF.h"
#include "server/StorageFactory.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using devserver::Account;
using devserver::MigrationList;
using devserver_test::Frame;
using devserver_test::RawClient;

TEST(StorageSchema, AnOlderSchemaIsMigratedWithItsDataAndANewerOneIsRefused) {
    testing_support::TempDir dir;
    const std::string database = devserver_test::freshTestDatabase();
    const MigrationList& current = devserver::defaultMigrations(database);
    MigrationList later = current;
    later.push_back("CREATE TABLE later_probe (x INTEGER NOT NULL)");
    std::string error;
    {
        auto older = devserver::openStorage(database, dir.path(), &error, &current);
        ASSERT_TRUE(older) << error;
        auto tx = older->begin(true);
        Account a;
        a.userId = "from_before";
        a.gold = 70;
        ASSERT_TRUE(tx->insertAccount(&a));
        ASSERT_TRUE(tx->commit());
    }
    {
        auto migrated = devserver::openStorage(database, dir.path(), &error, &later);
        ASSERT_TRUE(migrated) << error;
        EXPECT_EQ(migrated->schemaVersion(), static_cast<int>(later.size()));
        auto tx = migrated->begin(false);
        Account a;
        ASSERT_TRUE(tx->findByUserId("from_before", &a));
        EXPECT_EQ(a.gold, 70);
        EXPECT_EQ(devserver_test::queryDatabaseInt(database, dir.path(), "SELECT COUNT(*) FROM later_probe"),
                  0);
    }
    // Reopening at the same version runs nothing again.
    EXPECT_TRUE(devserver::openStorage(database, dir.path(), &error, &later)) << error;

    auto refused = devserver::openStorage(database, dir.path(), &error, &current);
    EXPECT_FALSE(refused);
    const std::string versions = "version " + std::to_string(later.size()) + ", newer than this server's " +
                                 std::to_string(current.size());
    EXPECT_NE(error.find(versions), std::string::npos) << error;
}

TEST(StorageFaults, ADatabaseRestartFailsOnlyThatMomentAndTheServerReconnects) {
    if (!devserver_test::usingPostgres())
        GTEST_SKIP() << "a database restart concerns the PostgreSQL backend: see the devserver-pg run";
    devserver_test::OwnPostgres postgres;
    if (postgres.url().empty()) GTEST_SKIP() << "PostgreSQL cannot start here: " << postgres.whyNot();
    const std::string database = postgres.freshDatabase();
    devserver_test::ServerUnderTest server;
    ASSERT_TRUE(server.start(true, [&](devserver::ServerOptions& o) { o.database = database; }));
    const int port = server.server().port();
    const std::string ca = server.server().caFile();

    constexpr int kWriters = 6;
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<int64_t> startDiamond;
    for (int w = 0; w < kWriters; ++w) {
        RawClient c(port, ca);
        ASSERT_TRUE(c.registerGuest("restart_" + std::to_string(w)));
        keys.push_back({c.privateKey, c.publicKey});
        startDiamond.push_back(c.myInfo()["diamond"].asInt64());
    }
    std::atomic<bool> go{true};
    std::atomic<int> transportFailures{0}, otherFailures{0}, busy{0};
    std::vector<std::atomic<int64_t>> acked(kWriters), sent(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            RawClient c(port, ca);
            c.privateKey = keys[w].first;
            c.publicKey = keys[w].second;
            Json::Value buy(Json::objectValue);
            buy["uid"] = "com.bubbleclimb.gem01";
            buy["diamond"] = 10;
            while (go) {
                // Each purchase is a new order of the store.
                buy["receipt"] = server.storeReceipt(
                    "GPA.restart." + std::to_string(w) + "." + std::to_string(sent[w].load()),
                    "com.bubbleclimb.gem01");
                ++sent[w];
                Frame f = c.send(GF::PT::updateDiamondByShop, c.keyed(buy));
                if (!f.transportOk)
                    ++transportFailures;
                else if (f.succ)
                    ++acked[w];
                else if (f.errCode == -1)
                    ++busy;
                else
                    ++otherFailures;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(postgres.restart());
    const int64_t ackedAtRestart = acked[0] + acked[1];
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    go = false;
    for (std::thread& t : writers) t.join();

    // Every answer was a frame: the failures of the restart are storage faults, nothing else.
    EXPECT_EQ(transportFailures.load(), 0);
    EXPECT_EQ(otherFailures.load(), 0);
    // The server reconnected by itself: writes were accepted again after the restart.
    EXPECT_GT(acked[0] + acked[1], ackedAtRestart);
    RawClient after(port, ca);
    for (int w = 0; w < kWriters; ++w) {
        after.privateKey = keys[w].first;
        after.publicKey = keys[w].second;
        const int64_t diamond = after.myInfo()["diamond"].asInt64();
        EXPECT_GE(diamond, startDiamond[w] + 10 * acked[w]) << w;  // nothing acknowledged is lost
        EXPECT_LE(diamond, startDiamond[w] + 10 * sent[w]) << w;
    }
    // Nothing half-applied: each credited purchase has its receipt and its ledger line, and each balance
    // is the sum of its ledger.
    auto query = [&](const char* sql) { return devserver_test::queryDatabaseInt(database, "", sql); };
    EXPECT_EQ(query("SELECT COUNT(*) FROM receipts"),
              query("SELECT COUNT(*) FROM ledger WHERE pt = 'updateDiamondByShop'"));
    EXPECT_EQ(
        query("SELECT COUNT(*) FROM accounts a WHERE a.diamond != (SELECT COALESCE(SUM(diamond), 0) FROM "
              "ledger l WHERE l.account_id = a.id)"),
        0);
    std::printf("restart: %d requests answered busy during the restart\n", busy.load());
}

}  // namespace
