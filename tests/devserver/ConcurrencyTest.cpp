// 32 client threads, four to an account, 200 mixed requests each: requests on one account run one after
// the other, so every balance ends at its start plus the sum of the changes the server accepted.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "protocol/GF.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerUnderTest;

// ServerUnderTest::start gives the server 48 threads, more than these 32 clients, each of which
// keeps its connection open. Look at both numbers before raising this one.
constexpr int kThreads = 32;
constexpr int kAccounts = 8;
// Counts loop turns, not requests. Each of the five cases comes up 40 times per thread and the
// last one sends two requests, so a thread sends 240.
constexpr int kRequestsPerThread = 200;

// Net change of one account, added up by its four threads at once. The atomics let them do so
// without a lock.
struct Totals {
    std::atomic<int64_t> diamond{0}, gold{0}, soul{0}, cookie{0}, accepted{0};
};

TEST(DevServerConcurrency, BalancesEqualStartPlusAcceptedChanges) {
    ServerUnderTest server;
    ASSERT_TRUE(server.start(true, devserver_test::acceptUnverifiedResults));
    const int port = server.server().port();
    const std::string ca = server.server().caFile();

    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<Json::Value> start;
    for (int a = 0; a < kAccounts; ++a) {
        RawClient c(port, ca);
        ASSERT_TRUE(c.registerGuest("load_" + std::to_string(a)));
        keys.push_back({c.privateKey, c.publicKey});
        start.push_back(c.myInfo());
    }
    std::array<Totals, kAccounts> totals;
    std::atomic<int> transportFailures{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const int account = t % kAccounts;
            RawClient c(port, ca);
            c.privateKey = keys[account].first;
            c.publicKey = keys[account].second;
            Totals& sum = totals[account];
            auto sent = [&](const char* pt, Json::Value data) {
                Frame f = c.send(pt, c.keyed(std::move(data)));
                if (!f.transportOk) ++transportFailures;
                if (f.succ) ++sum.accepted;
                return f.succ;
            };
            for (int i = 0; i < kRequestsPerThread; ++i) {
                Json::Value d(Json::objectValue);
                switch ((i + t) % 5) {
                    case 0:
                        sent(GF::PT::myInfo, d);
                        break;
                    case 1:
                        d["uid"] = "com.bubbleclimb.gem01", d["diamond"] = 10;
                        d["receipt"] = server.storeReceipt(
                            "GPA." + std::to_string(t) + "." + std::to_string(i), "com.bubbleclimb.gem01");
                        if (sent(GF::PT::updateDiamondByShop, d)) sum.diamond += 10;
                        break;
                    case 2:
                        d["diamond"] = 5, d["gold"] = 3000;
                        if (sent(GF::PT::updateGoldByShop, d)) sum.diamond -= 5, sum.gold += 3000;
                        break;
                    case 3:
                        d["cookie"] = 5, d["gold"] = 2500;
                        if (sent(GF::PT::updateCookieCnt, d)) sum.cookie += 5, sum.gold -= 2500;
                        break;
                    case 4:
                        d["gameItems"] = "", d["gold"] = 500, d["soul"] = 0;  // Item_Uid05
                        if (sent(GF::PT::readyGame, d)) sum.cookie -= 1, sum.gold -= 500;
                        Json::Value r(Json::objectValue);
                        r["score"] = 100, r["gold"] = 50, r["exp"] = 10, r["floor"] = 2, r["soul"] = 1;
                        if (sent(GF::PT::resultGame, r)) sum.gold += 50, sum.soul += 1;
                        break;
                }
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(transportFailures.load(), 0);

    int64_t accepted = 0;
    for (int a = 0; a < kAccounts; ++a) {
        RawClient c(port, ca);
        c.privateKey = keys[a].first;
        c.publicKey = keys[a].second;
        const Json::Value end = c.myInfo();
        const Totals& sum = totals[a];
        EXPECT_EQ(end["diamond"].asInt64(), start[a]["diamond"].asInt64() + sum.diamond) << a;
        EXPECT_EQ(end["gold"].asInt64(), start[a]["gold"].asInt64() + sum.gold) << a;
        EXPECT_EQ(end["soul"].asInt64(), start[a]["soul"].asInt64() + sum.soul) << a;
        EXPECT_EQ(end["cookie"].asInt64(), start[a]["cookie"].asInt64() + sum.cookie) << a;
        EXPECT_GE(end["gold"].asInt64(), 0);
        EXPECT_GE(end["diamond"].asInt64(), 0);
        accepted += sum.accepted;
    }
    // Most of the mix is affordable: a run where nearly everything was refused proves nothing.
    EXPECT_GT(accepted, kThreads * kRequestsPerThread / 2);
}

}  // namespace
