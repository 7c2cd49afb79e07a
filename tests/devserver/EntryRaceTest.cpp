// Entries spent once under a burst: two server processes on one database (SQLite, or PostgreSQL in the
// devserver-pg runs), and each request that spends an entry rather than a balance sent 24 times at the
// same moment, half to each process. Waiting gifts, the daily free offer, the tutorial's free draw and a
// soul reward must each take effect exactly once, and the balance they move must move by that once.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "protocol/GF.h"
#include "protocol/KitSecrets.h"
#include "protocol/KitSignature.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/devserver/ServerProcess.h"
#include "tests/support/TestSupport.h"

namespace {

namespace K = GF::Key;
using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerProcess;

constexpr int kBurst = 24;
constexpr const char* kPlayer = "100000000000001";  // the sandbox's "me": Ari and Ben's gifts wait for it
constexpr const char* kAri = "100000000000101";
constexpr const char* kBen = "100000000000102";

class EntryRace : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string database = devserver_test::freshTestDatabase();
        for (int p = 0; p < 2; ++p) {  // one after the other: they share the certificate and the kit keys
            servers_.push_back(std::make_unique<ServerProcess>(
                dir_.path() + "/data", testing_support::unusedLoopbackPort(), database,
                std::string(BC_SOURCE_RESOURCES_DIR) + "/sandbox/friends.json"));
            ASSERT_TRUE(servers_.back()->start()) << "process " << p;
        }
    }
    std::unique_ptr<RawClient> client(int process) {
        return std::make_unique<RawClient>(servers_[process % 2]->port(), servers_[0]->caFile());
    }
    /// `request` sent kBurst times at once with `owner`'s keys, alternating the processes; the successes.
    std::vector<Frame> burst(const RawClient& owner, const char* pt, const Json::Value& data) {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < kBurst; ++i) {
            clients.push_back(client(i));
            clients.back()->privateKey = owner.privateKey;
            clients.back()->publicKey = owner.publicKey;
            clients.back()->myInfo();  // connected before the burst, so the requests meet at the database
        }
        std::atomic<bool> go{false};
        std::vector<Frame> answers(kBurst);
        std::vector<std::thread> threads;
        for (int i = 0; i < kBurst; ++i)
            threads.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                answers[i] = clients[i]->send(pt, clients[i]->keyed(data));
            });
        go = true;
        for (std::thread& t : threads) t.join();
        std::vector<Frame> accepted;
        for (const Frame& f : answers) {
            EXPECT_TRUE(f.transportOk);
            if (f.succ) accepted.push_back(f);
        }
        return accepted;
    }

    testing_support::TempDir dir_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
};

TEST_F(EntryRace, EachEntryIsSpentOnceWhateverTheBurst) {
    struct Race {
        const char* name;
        std::function<void(RawClient&)> prepare;  // the account gets the one entry the burst spends
        const char* pt;
        Json::Value data;
        const char* balance;  // what the one spending moves
        int64_t once;         // by how much
    };
    Json::Value gifts(Json::objectValue);
    gifts[K::cookie] = 2;
    gifts[K::userIds].append(kAri);
    gifts[K::userIds].append(kBen);
    Json::Value offer(Json::objectValue);
    offer[K::uid] = "event_daily_01";
    Json::Value freeDraw(Json::objectValue);
    freeDraw[K::uid] = "cshop_03", freeDraw[K::diamond] = 0, freeDraw[K::gold] = 0, freeDraw[K::soul] = 0;
    Json::Value souls(Json::objectValue);
    souls[K::soul] = 5;  // the reward of a new best score

    auto step = [](RawClient& c, int to) {
        Json::Value d(Json::objectValue);
        d[K::gameTutorialFinished] = to;
        ASSERT_TRUE(c.send(GF::PT::gameTutorialFinished, c.keyed(d)).succ);
    };
    const Race races[] = {
        {"the gifts waiting", {}, GF::PT::recvAllGameMsgs, gifts, K::cookie, 2},
        {"the daily free offer", {}, GF::PT::updateInGameEvent, offer, K::diamond, 2},
        {"the tutorial's free draw",
         [&](RawClient& c) {
             for (int s = 1; s <= 3; ++s) step(c, s);
         },
         GF::PT::gachaCreature, freeDraw, K::latestGachaCreature, 0},
        {"a new best score's souls",
         [&](RawClient& c) {
             step(c, 4);
             Json::Value ready(Json::objectValue);
             ready[K::gameItems] = "", ready[K::gold] = 0, ready[K::soul] = 0;
             ASSERT_TRUE(c.send(GF::PT::readyGame, c.keyed(ready)).succ);
             Json::Value r(Json::objectValue);
             r[K::score] = 1200, r[K::gold] = 30, r[K::exp] = 5, r[K::floor] = 2, r[K::soul] = 0;
             ASSERT_TRUE(c.send(GF::PT::resultGame, c.keyed(r)).succ);
         },
         GF::PT::updateSoul, souls, K::soul, 5},
    };

    protocol::KitSecrets secrets;
    std::string error;
    ASSERT_TRUE(
        protocol::readKitSecrets(dir_.path() + "/data/" + protocol::kKitSecretsFile, &secrets, &error))
        << error;
    for (const Race& race : races) {
        SCOPED_TRACE(race.name);
        auto owner = client(0);
        if (race.pt == std::string(GF::PT::recvAllGameMsgs)) {
            const std::string token = protocol::issueAccessToken(
                secrets.tokenSecret, kPlayer, static_cast<int64_t>(std::time(nullptr)), 3600);
            ASSERT_TRUE(owner->registerFacebook(kPlayer, token).succ);
        } else {
            ASSERT_TRUE(owner->registerGuest(std::string("race_") + race.pt));
        }
        if (race.prepare) race.prepare(*owner);
        const Json::Value before = owner->myInfo();

        const std::vector<Frame> accepted = burst(*owner, race.pt, race.data);
        const Json::Value after = owner->myInfo();
        if (race.pt == std::string(GF::PT::recvAllGameMsgs)) {
            // Either gift may be taken by a different request, but each by one.
            Json::ArrayIndex taken = 0;
            for (const Frame& f : accepted) taken += f.data[K::recvUserIds].size();
            EXPECT_EQ(taken, 2u);
        } else {
            EXPECT_EQ(accepted.size(), 1u);
        }
        if (race.once > 0)
            EXPECT_EQ(after[race.balance].asInt64(), before[race.balance].asInt64() + race.once);
        else
            EXPECT_EQ(after[K::creature][K::items].size(), before[K::creature][K::items].size() + 1)
                << "one creature drawn";
    }
}

}  // namespace
