// Four server processes on one database (one SQLite file, or one PostgreSQL database), 32 client threads
// spread over them, 200 mixed requests each. Nothing that decides a balance lives in one process: every
// balance ends at its start plus the changes the servers accepted, a receipt offered to two processes at
// once is credited once, a gift between the player and a friend is sent at most once per interval and
// taken at most once.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "protocol/GF.h"
#include "protocol/KitSecrets.h"
#include "protocol/KitSignature.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/devserver/ServerProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerProcess;

constexpr int kProcesses = 4;
constexpr int kThreads = 32;
constexpr int kAccounts = 8;
constexpr int kRequestsPerThread = 200;

/// The Facebook id of account `a` of the run.
std::string idOf(int a) {
    return std::to_string(700000000000000 + a);
}

struct Totals {
    std::atomic<int64_t> diamond{0}, gold{0}, soul{0}, cookie{0}, accepted{0};
};

TEST(DevServerCrossProcess, FourProcessesOnOneDatabaseKeepEveryBalance) {
    testing_support::TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::string database = devserver_test::freshTestDatabase();
    // The accounts are a sandbox circle: the player (account 0) and seven friends who play, so that
    // cookies may pass between the player and each friend.
    Json::Value circle(Json::objectValue);
    circle["me"]["id"] = idOf(0);
    for (int a = 1; a < kAccounts; ++a) {
        Json::Value f(Json::objectValue);
        f["id"] = idOf(a);
        f["installed"] = true;
        circle["friends"].append(f);
    }
    const std::string sandbox = dir.path() + "/friends.json";
    std::ofstream(sandbox) << circle.toStyledString();
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int p = 0; p < kProcesses; ++p) {  // one after the other: they share the certificate too
        servers.push_back(
            std::make_unique<ServerProcess>(data, testing_support::unusedLoopbackPort(), database, sandbox));
        ASSERT_TRUE(servers.back()->start()) << "process " << p;
    }
    protocol::KitSecrets secrets;
    std::string error;
    ASSERT_TRUE(protocol::readKitSecrets(data + "/" + protocol::kKitSecretsFile, &secrets, &error)) << error;
    const std::string ca = servers[0]->caFile();
    auto clientOf = [&](int process) { return std::make_unique<RawClient>(servers[process]->port(), ca); };

    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<Json::Value> start;
    for (int a = 0; a < kAccounts; ++a) {
        auto c = clientOf(a % kProcesses);
        const std::string token = protocol::issueAccessToken(secrets.tokenSecret, idOf(a),
                                                             static_cast<int64_t>(std::time(nullptr)), 3600);
        ASSERT_TRUE(c->registerFacebook(idOf(a), token).succ) << a;
        keys.push_back({c->privateKey, c->publicKey});
        start.push_back(c->myInfo());
    }
    std::array<Totals, kAccounts> totals;
    std::atomic<int> transportFailures{0}, busy{0};
    // Gifts per (sender, receiver): accepted sends and accepted named receipts.
    std::mutex giftMutex;
    std::map<std::pair<int, int>, int> giftsSent, giftsTaken;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const int account = t % kAccounts;
            // The four threads of one account talk to four different processes.
            RawClient c(servers[(t / kAccounts) % kProcesses]->port(), ca);
            RawClient other(servers[(t / kAccounts + 1) % kProcesses]->port(), ca);
            c.privateKey = other.privateKey = keys[account].first;
            c.publicKey = other.publicKey = keys[account].second;
            Totals& sum = totals[account];
            auto counted = [&](const Frame& f) {
                if (!f.transportOk) ++transportFailures;
                if (f.errCode == -1) ++busy;
                if (f.succ) ++sum.accepted;
                return f.succ;
            };
            auto sent = [&](const char* pt, Json::Value data) {
                return counted(c.send(pt, c.keyed(std::move(data))));
            };
            for (int i = 0; i < kRequestsPerThread; ++i) {
                Json::Value d(Json::objectValue);
                switch ((i + t) % 7) {
                    case 0:
                        sent(GF::PT::myInfo, d);
                        break;
                    case 1: {
                        // The same purchase offered to two processes at the same moment.
                        // The processes share the data folder, so the store key they check receipts with.
                        const std::string order = "GPA.xproc." + std::to_string(t * kRequestsPerThread + i);
                        d["uid"] = "com.bubbleclimb.gem01", d["diamond"] = 10;
                        d["receipt"] = devserver_test::signedStoreReceipt(data + "/kit_secrets.json", order,
                                                                          "com.bubbleclimb.gem01");
                        Frame a, b;
                        std::thread twin([&] { b = other.send(GF::PT::updateDiamondByShop, other.keyed(d)); });
                        a = c.send(GF::PT::updateDiamondByShop, c.keyed(d));
                        twin.join();
                        const int credited = counted(a) + counted(b);
                        EXPECT_LE(credited, 1) << "order " << order << " credited twice";
                        sum.diamond += 10 * credited;
                        break;
                    }
                    case 2:
                        d["diamond"] = 5, d["gold"] = 3000;
                        if (sent(GF::PT::updateGoldByShop, d)) sum.diamond -= 5, sum.gold += 3000;
                        break;
                    case 3:
                        // One jewel spent in play: from four processes, never below zero.
                        d["uid"] = "bonus_stage", d["diamond"] = -1;
                        if (sent(GF::PT::updateDiamondByShop, d)) sum.diamond -= 1;
                        break;
                    case 4: {
                        d["gameItems"] = "", d["gold"] = 500, d["soul"] = 0;
                        if (sent(GF::PT::readyGame, d)) sum.cookie -= 1, sum.gold -= 500;
                        // The result goes to another process than the one that opened the game.
                        Json::Value r(Json::objectValue);
                        // (a soul needs a defeated monster: floor 2)
                        r["score"] = 100, r["gold"] = 50, r["exp"] = 10, r["floor"] = 2, r["soul"] = 1;
                        if (counted(other.send(GF::PT::resultGame, other.keyed(r))))
                            sum.gold += 50, sum.soul += 1;
                        break;
                    }
                    case 5: {
                        const int to = account == 0 ? 1 + i % (kAccounts - 1) : 0;
                        d["userId"] = idOf(to);
                        if (sent(GF::PT::sendCookie, d)) {
                            std::lock_guard<std::mutex> lock(giftMutex);
                            ++giftsSent[{account, to}];
                        }
                        break;
                    }
                    case 6: {
                        const int from = account == 0 ? 1 + i % (kAccounts - 1) : 0;
                        d["userId"] = idOf(from);
                        Frame f = c.send(GF::PT::recvGameMsg, c.keyed(d));
                        if (counted(f)) {
                            sum.cookie += 1;  // nothing here buys cookies: far below their cap
                            std::lock_guard<std::mutex> lock(giftMutex);
                            ++giftsTaken[{from, account}];
                        }
                        break;
                    }
                }
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(transportFailures.load(), 0);
    EXPECT_EQ(busy.load(), 0);

    int64_t accepted = 0;
    for (int a = 0; a < kAccounts; ++a) {
        auto c = clientOf((a + 2) % kProcesses);
        c->privateKey = keys[a].first;
        c->publicKey = keys[a].second;
        const Json::Value end = c->myInfo();
        const Totals& sum = totals[a];
        EXPECT_EQ(end["diamond"].asInt64(), start[a]["diamond"].asInt64() + sum.diamond) << a;
        EXPECT_EQ(end["gold"].asInt64(), start[a]["gold"].asInt64() + sum.gold) << a;
        EXPECT_EQ(end["soul"].asInt64(), start[a]["soul"].asInt64() + sum.soul) << a;
        EXPECT_EQ(end["cookie"].asInt64(), start[a]["cookie"].asInt64() + sum.cookie) << a;
        accepted += sum.accepted;
    }
    int sends = 0;
    for (const auto& [pair, n] : giftsSent) {
        EXPECT_EQ(n, 1) << pair.first << " -> " << pair.second << ": one cookie per friend per interval";
        sends += n;
    }
    for (const auto& [pair, n] : giftsTaken) {
        EXPECT_LE(n, giftsSent[pair]) << pair.first << " -> " << pair.second << ": a gift taken twice";
    }
    EXPECT_GT(sends, 0);
    EXPECT_GT(accepted, kThreads * kRequestsPerThread / 2);
    // The ledger of every account agrees with its balances, whichever process wrote each line.
    EXPECT_EQ(devserver_test::queryDatabaseInt(
                  database, data,
                  "SELECT COUNT(*) FROM accounts a WHERE a.diamond != (SELECT COALESCE(SUM(diamond), 0) FROM "
                  "ledger l WHERE l.account_id = a.id) AND a.user_id LIKE '7000000000000%'"),
              0);
}

}  // namespace
