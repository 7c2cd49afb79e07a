// An attacker speaking the envelope against a fresh dev server: taking over other players' accounts,
// moving their progress, minting currency and farming social rewards. Every attempt is refused and leaves
// every balance and key of the victims and of the attacker as it was; the honest ways in keep working.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "protocol/GF.h"
#include "protocol/KitSignature.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver_test::Frame;
using devserver_test::guestLogin;
using devserver_test::guestSecretOf;
using devserver_test::RawClient;
using devserver_test::ServerUnderTest;
namespace R = devserver::Result;

constexpr const char* kVictimGuest = "20270102093000_18446744073709551615000000000000000001";
constexpr const char* kVictimFacebook = "200000000000001";
constexpr const char* kAttackerFacebook = "200000000000666";
constexpr const char* kSandboxMe = "100000000000001";
constexpr const char* kSandboxNotJoined = "100000000000104";
constexpr const char* kSandboxPlaying = "100000000000101";
constexpr int64_t kDay = 86400;

std::string dayOf(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &tm);
    return text;
}

Json::Value with(Json::Value data, std::initializer_list<std::pair<const char*, Json::Value>> members) {
    for (const auto& m : members) data[m.first] = m.second;
    return data;
}

class AccountAttacks : public ::testing::Test {
  protected:
    void SetUp() override {
        // Results without a replay go on to the per-game bounds, the check these attacks meet.
        ASSERT_TRUE(server_.start(true, devserver_test::acceptUnverifiedResults));
        victimGuest_ = client();
        victimFacebook_ = client();
        attacker_ = client();
        sandboxMe_ = client();
        ASSERT_TRUE(victimGuest_->registerGuest(kVictimGuest));
        ASSERT_TRUE(victimFacebook_->registerFacebook(kVictimFacebook, server_.facebookToken(kVictimFacebook)).succ);
        ASSERT_TRUE(attacker_->registerGuest("20270102093000_7"));
        ASSERT_TRUE(sandboxMe_->registerFacebook(kSandboxMe, server_.facebookToken(kSandboxMe)).succ);
        // The victims own something worth taking.
        ASSERT_TRUE(buy(*victimGuest_, "GPA.victim-guest").succ);
        ASSERT_TRUE(buy(*victimFacebook_, "GPA.victim-facebook").succ);
    }

    std::unique_ptr<RawClient> client() {
        return std::make_unique<RawClient>(server_.server().port(), server_.server().caFile());
    }

    Frame buy(RawClient& c, const std::string& order, const std::string& product = "com.bubbleclimb.gem04",
              int jewels = 130) {
        return c.send(GF::PT::updateDiamondByShop,
                      c.keyed(with(Json::Value(Json::objectValue),
                                   {{"uid", product}, {"diamond", jewels},
                                    {"receipt", server_.storeReceipt(order, product)}})));
    }

    /// Everything each account shows its owner, asked with the keys it had: a changed key fails the ask.
    Json::Value everyAccount() {
        Json::Value all(Json::objectValue);
        all["victimGuest"] = victimGuest_->myInfo();
        all["victimFacebook"] = victimFacebook_->myInfo();
        all["attacker"] = attacker_->myInfo();
        all["sandboxMe"] = sandboxMe_->myInfo();
        return all;
    }

    ServerUnderTest server_;
    std::unique_ptr<RawClient> victimGuest_, victimFacebook_, attacker_, sandboxMe_;
};

TEST_F(AccountAttacks, EveryAttackIsRefusedWithEveryBalanceAndKeyUnchanged) {
    const std::string today = dayOf(server_.now());
    const Json::Value none(Json::objectValue);
    auto fbLogin = [](const std::string& userId, const std::string& token, Json::Value extra = Json::Value()) {
        Json::Value data = extra.isObject() ? extra : Json::Value(Json::objectValue);
        data["userId"] = userId;
        data["accToken"] = token;
        data["fbUserName"] = "attacker";
        if (!data.isMember("migrateFrom")) data["migrateFrom"] = "";
        return data;
    };
    auto result = [](int64_t score, int64_t gold, int64_t exp, int64_t floor) {
        return with(Json::Value(Json::objectValue),
                    {{"score", Json::Int64(score)}, {"gold", Json::Int64(gold)}, {"exp", Json::Int64(exp)},
                     {"floor", Json::Int64(floor)}, {"soul", 0}});
    };
    RawClient& attacker = *attacker_;
    RawClient& me = *sandboxMe_;
    const Json::Value anotherKeysReceipt = [&] {
        Json::Value r = server_.storeReceipt("GPA.forged", "com.bubbleclimb.gem04");
        r["signature"] = protocol::signReceipt(std::string(32, 'k'), r["receipt"].asString());
        return r;
    }();

    struct Attack {
        const char* name;
        std::function<void()> prepare;  // honest steps before the attempt (may move balances)
        std::function<Frame()> attempt;
        int errCode;
    };
    const Attack attacks[] = {
        // Taking a guest account: the id is not secret, the guest token is the same for everyone.
        {"guest id and the shared guest token, no device secret", nullptr,
         [&] {
             Json::Value data = guestLogin(kVictimGuest, "");
             data.removeMember("guestSecret");
             return attacker.send(GF::PT::registerUser, data);
         },
         R::badSession},
        {"guest id with another installation's secret", nullptr,
         [&] { return attacker.send(GF::PT::registerUser, guestLogin(kVictimGuest, guestSecretOf("mine"))); },
         R::badSession},
        {"a Facebook-form id as a guest", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser, guestLogin(kVictimFacebook, guestSecretOf("mine")));
         },
         R::badSession},
        // Taking a Facebook account: only a token the kit issued for that id, still valid.
        {"Facebook id with a made-up token", nullptr,
         [&] { return attacker.send(GF::PT::registerUser, fbLogin(kVictimFacebook, "some-facebook-token")); },
         R::badSession},
        {"Facebook id with a token issued for another id", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser,
                                  fbLogin(kVictimFacebook, server_.facebookToken(kAttackerFacebook)));
         },
         R::badSession},
        {"Facebook id with an expired token", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser,
                                  fbLogin(kVictimFacebook, server_.facebookToken(kVictimFacebook, -1)));
         },
         R::badSession},
        {"Facebook id with a token good until the year 10^11", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser,
                                  fbLogin(kVictimFacebook, server_.facebookToken(kVictimFacebook, 3155695200000000000)));
         },
         R::badSession},
        {"Facebook id with a token issued in the future", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser,
                                  fbLogin(kVictimFacebook, server_.facebookToken(kVictimFacebook, 3600, 86400)));
         },
         R::badSession},
        {"Facebook id with a token signed by another key", nullptr,
         [&] {
             const std::string token =
                 protocol::issueAccessToken(std::string(32, 'k'), kVictimFacebook, server_.now(), 3600);
             return attacker.send(GF::PT::registerUser, fbLogin(kVictimFacebook, token));
         },
         R::badSession},
        // Moving a guest's progress into the attacker's own, validly entered, Facebook account.
        {"move of a guest without its key", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser,
                                  fbLogin(kAttackerFacebook, server_.facebookToken(kAttackerFacebook),
                                          with(none, {{"migrateFrom", kVictimGuest}})));
         },
         R::badSession},
        {"move of a guest with the attacker's own key", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser,
                                  fbLogin(kAttackerFacebook, server_.facebookToken(kAttackerFacebook),
                                          with(none, {{"migrateFrom", kVictimGuest},
                                                      {"migrateKey", attacker.privateKey}})));
         },
         R::badSession},
        {"move of a guest with its public key", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser,
                                  fbLogin(kAttackerFacebook, server_.facebookToken(kAttackerFacebook),
                                          with(none, {{"migrateFrom", kVictimGuest},
                                                      {"migrateKey", victimGuest_->publicKey}})));
         },
         R::badSession},
        // Minting jewels.
        {"purchase without a receipt, in a fresh envelope", nullptr,
         [&] {
             return attacker.send(GF::PT::updateDiamondByShop,
                                  attacker.keyed(with(none, {{"uid", "com.bubbleclimb.gem04"}, {"diamond", 130}})));
         },
         R::invalid},
        {"purchase with a receipt signed by another key", nullptr,
         [&] {
             return attacker.send(GF::PT::updateDiamondByShop,
                                  attacker.keyed(with(none, {{"uid", "com.bubbleclimb.gem04"},
                                                             {"diamond", 130},
                                                             {"receipt", anotherKeysReceipt}})));
         },
         R::invalid},
        {"a cheap product's receipt for a dear one", nullptr,
         [&] {
             return attacker.send(
                 GF::PT::updateDiamondByShop,
                 attacker.keyed(with(none, {{"uid", "com.bubbleclimb.gem04"},
                                            {"diamond", 130},
                                            {"receipt", server_.storeReceipt("GPA.cheap", "com.bubbleclimb.gem01")}})));
         },
         R::invalid},
        {"an order already credited, again in a fresh envelope",
         [&] { ASSERT_TRUE(buy(attacker, "GPA.attacker-1").succ); },
         [&] { return buy(attacker, "GPA.attacker-1"); }, R::alreadyOwned},
        {"the victim's credited order from the attacker's account", nullptr,
         [&] { return buy(attacker, "GPA.victim-guest"); }, R::alreadyOwned},
        // Forged results: a game just opened, reported with the flat per-game maxima.
        {"result with the flat maxima right after readyGame",
         [&] {
             ASSERT_TRUE(attacker.send(GF::PT::readyGame,
                                       attacker.keyed(with(none, {{"gameItems", ""}, {"gold", 0}, {"soul", 0}})))
                             .succ);
         },
         [&] {
             return attacker.send(GF::PT::resultGame, attacker.keyed(result(10000000, 100000, 100000, 1)));
         },
         R::invalid},
        {"first-floor result with the gold of a whole climb", nullptr,
         [&] { return attacker.send(GF::PT::resultGame, attacker.keyed(result(1000, 60000, 10, 1))); },
         R::invalid},
        {"first-floor result with the experience of twenty floors", nullptr,
         [&] { return attacker.send(GF::PT::resultGame, attacker.keyed(result(1000, 100, 1400, 1))); },
         R::invalid},
        {"a floor past the last monster", nullptr,
         [&] { return attacker.send(GF::PT::resultGame, attacker.keyed(result(1000, 100, 10, 66))); },
         R::invalid},
        {"bonus-stage result (floor 0) without a cleared mission", nullptr,
         [&] { return attacker.send(GF::PT::resultGame, attacker.keyed(result(0, 50000, 0, 0))); },
         R::invalid},
        // Social rewards.
        {"invitation of a made-up id", nullptr,
         [&] {
             return me.send(GF::PT::inviteFriend, me.keyed(with(none, {{"userId", "900000000000001"}})));
         },
         R::unavailable},
        {"invitation of another player's friend", nullptr,
         [&] {
             return attacker.send(GF::PT::inviteFriend, attacker.keyed(with(none, {{"userId", kSandboxNotJoined}})));
         },
         R::unavailable},
        {"invitation of a friend who already plays", nullptr,
         [&] {
             return me.send(GF::PT::inviteFriend, me.keyed(with(none, {{"userId", kSandboxPlaying}})));
         },
         R::unavailable},
        {"the same friend invited twice",
         [&] {
             ASSERT_TRUE(me.send(GF::PT::inviteFriend, me.keyed(with(none, {{"userId", kSandboxNotJoined}}))).succ);
         },
         [&] {
             return me.send(GF::PT::inviteFriend, me.keyed(with(none, {{"userId", kSandboxNotJoined}})));
         },
         R::alreadyOwned},
        {"a cookie sent to a throwaway account", nullptr,
         [&] {
             return attacker.send(GF::PT::sendCookie, attacker.keyed(with(none, {{"userId", kVictimGuest}})));
         },
         R::unavailable},
        {"souls for a cookie the throwaway account could not be sent", nullptr,
         [&] {
             return attacker.send(GF::PT::updateSoul, attacker.keyed(with(none, {{"soul", 10}})));
         },
         R::unavailable},
        {"a cookie to the same friend within the interval",
         [&] {
             ASSERT_TRUE(me.send(GF::PT::sendCookie, me.keyed(with(none, {{"userId", kSandboxPlaying}}))).succ);
             ASSERT_TRUE(me.send(GF::PT::updateSoul, me.keyed(with(none, {{"soul", 10}}))).succ);
         },
         [&] {
             return me.send(GF::PT::sendCookie, me.keyed(with(none, {{"userId", kSandboxPlaying}})));
         },
         R::alreadyOwned},
        {"mission claim for yesterday", nullptr,
         [&] {
             return attacker.send(GF::PT::missionClearDate,
                                  attacker.keyed(with(none, {{"missionClearDate", dayOf(server_.now() - kDay)}})));
         },
         R::invalid},
        {"mission claim for tomorrow", nullptr,
         [&] {
             return attacker.send(GF::PT::missionClearDate,
                                  attacker.keyed(with(none, {{"missionClearDate", dayOf(server_.now() + kDay)}})));
         },
         R::invalid},
        {"daily reward for yesterday", nullptr,
         [&] {
             return attacker.send(GF::PT::todayRewardDate,
                                  attacker.keyed(with(none, {{"todayRewardDate", dayOf(server_.now() - kDay)}})));
         },
         R::invalid},
        {"daily reward for tomorrow", nullptr,
         [&] {
             return attacker.send(GF::PT::todayRewardDate,
                                  attacker.keyed(with(none, {{"todayRewardDate", dayOf(server_.now() + kDay)}})));
         },
         R::invalid},
        {"daily reward for today, twice",
         [&] {
             ASSERT_TRUE(
                 attacker.send(GF::PT::todayRewardDate, attacker.keyed(with(none, {{"todayRewardDate", today}})))
                     .succ);
         },
         [&] {
             return attacker.send(GF::PT::todayRewardDate, attacker.keyed(with(none, {{"todayRewardDate", today}})));
         },
         R::alreadyOwned},
        // Strings that would reach an account or a log line.
        {"greeting that is not UTF-8", nullptr,
         [&] {
             return attacker.send(GF::PT::myGameMsg,
                                  attacker.keyed(with(none, {{"gameMsg", "hi \xff\xfe"}})));
         },
         R::invalid},
        {"greeting with an overlong slash", nullptr,
         [&] {
             return attacker.send(GF::PT::myGameMsg, attacker.keyed(with(none, {{"gameMsg", "a\xc0\xaf"}})));
         },
         R::invalid},
        {"greeting with a C1 control", nullptr,
         [&] {
             return attacker.send(GF::PT::myGameMsg, attacker.keyed(with(none, {{"gameMsg", "a\xc2\x85"}})));
         },
         R::invalid},
        {"guest id with a line break", nullptr,
         [&] {
             return attacker.send(GF::PT::registerUser, guestLogin("x_1\nresult=ok", guestSecretOf("mine")));
         },
         R::invalid},
    };

    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.name);
        if (a.prepare) a.prepare();
        const Json::Value before = everyAccount();
        for (const char* who : {"victimGuest", "victimFacebook", "attacker", "sandboxMe"})
            ASSERT_TRUE(before[who].isMember("diamond")) << who << " lost its keys before the attempt";
        const Frame f = a.attempt();
        EXPECT_TRUE(f.transportOk);
        EXPECT_FALSE(f.succ);
        EXPECT_EQ(f.errCode, a.errCode);
        EXPECT_EQ(everyAccount(), before);
    }
}

TEST_F(AccountAttacks, FriendLookupsNeverConfirmAnotherGuestAndAreCappedPerConnectionAndAccount) {
    const std::string ids = std::string(kVictimGuest) + "," + kVictimFacebook + ",20270102093000_7,";
    // Without keys: the Facebook account only.
    Json::Value ask(Json::objectValue);
    ask["val"] = ids;
    RawClient stranger(server_.server().port(), server_.server().caFile());
    Frame f = stranger.send(GF::PT::friendPublicInfo, ask);
    ASSERT_TRUE(f.succ);
    EXPECT_TRUE(f.data.isMember(kVictimFacebook));
    EXPECT_FALSE(f.data.isMember(kVictimGuest));
    EXPECT_FALSE(f.data.isMember("20270102093000_7"));
    // With the attacker's keys: its own guest record, still not the victim's.
    f = attacker_->send(GF::PT::friendPublicInfo, attacker_->keyed(ask));
    ASSERT_TRUE(f.succ);
    EXPECT_TRUE(f.data.isMember("20270102093000_7"));
    EXPECT_FALSE(f.data.isMember(kVictimGuest));
    // Keys that are not a pair are no keys at all.
    Json::Value mixed = attacker_->keyed(ask);
    mixed["publicKey"] = victimGuest_->publicKey;
    EXPECT_EQ(attacker_->send(GF::PT::friendPublicInfo, mixed).errCode, R::badSession);

    // A sweep: more ids than a friend list holds in one request, then more requests than one connection may.
    std::string many;
    for (int i = 0; i < 1026; ++i) many += "20270102093000_" + std::to_string(i) + ",";
    ask["val"] = many;
    EXPECT_EQ(stranger.send(GF::PT::friendPublicInfo, ask).errCode, R::invalid);
    many.clear();
    for (int i = 0; i < 1025; ++i) many += "20270102093000_" + std::to_string(i) + ",";
    ask["val"] = many;
    RawClient sweeper(server_.server().port(), server_.server().caFile());
    for (int request = 0; request < 4; ++request)
        EXPECT_TRUE(sweeper.send(GF::PT::friendPublicInfo, ask).succ) << "request " << request;
    EXPECT_EQ(sweeper.send(GF::PT::friendPublicInfo, ask).errCode, R::unavailable);
    // Another connection has a budget of its own.
    EXPECT_TRUE(stranger.send(GF::PT::friendPublicInfo, ask).succ);

    // An account's lookups are counted across its connections: reconnecting does not start it afresh.
    const Json::Value keyedAsk = attacker_->keyed(ask);
    int taken = 0;
    for (int connection = 0; connection < 5; ++connection) {
        RawClient fresh(server_.server().port(), server_.server().caFile());
        for (int request = 0; request < 4; ++request) taken += fresh.send(GF::PT::friendPublicInfo, keyedAsk).succ;
    }
    EXPECT_EQ(taken, static_cast<int>(devserver::LookupBudget::kPerAccountHour / devserver::LookupBudget::kPerRequest) - 1)
        << "the attacker asked once above";
    server_.advance(3600);
    RawClient nextHour(server_.server().port(), server_.server().caFile());
    EXPECT_TRUE(nextHour.send(GF::PT::friendPublicInfo, keyedAsk).succ);
}

TEST_F(AccountAttacks, TheHonestWaysInStillWork) {
    const Json::Value guestBefore = victimGuest_->myInfo();
    const Json::Value facebookBefore = victimFacebook_->myInfo();
    // A guest logs in again on its own device, a Facebook player with a fresh kit token: same accounts.
    RawClient guestAgain(server_.server().port(), server_.server().caFile());
    ASSERT_TRUE(guestAgain.registerGuest(kVictimGuest));
    EXPECT_EQ(guestAgain.myInfo()["diamond"], guestBefore["diamond"]);
    RawClient facebookAgain(server_.server().port(), server_.server().caFile());
    ASSERT_TRUE(facebookAgain.registerFacebook(kVictimFacebook, server_.facebookToken(kVictimFacebook)).succ);
    EXPECT_EQ(facebookAgain.myInfo()["diamond"], facebookBefore["diamond"]);

    // A game played for real: a few floors with their gold and experience, and a cleared mission's bonus stage.
    Json::Value ready(Json::objectValue);
    ready["gameItems"] = "";
    ready["gold"] = 0;
    ready["soul"] = 0;
    ASSERT_TRUE(guestAgain.send(GF::PT::readyGame, guestAgain.keyed(ready)).succ);
    Json::Value played(Json::objectValue);
    played["score"] = 48000;
    played["gold"] = 420;
    played["exp"] = 100;
    played["floor"] = 4;
    played["soul"] = 0;
    EXPECT_TRUE(guestAgain.send(GF::PT::resultGame, guestAgain.keyed(played)).succ);
    Json::Value mission(Json::objectValue);
    mission["missionClearDate"] = dayOf(server_.now());
    ASSERT_TRUE(guestAgain.send(GF::PT::missionClearDate, guestAgain.keyed(mission)).succ);
    Json::Value roulette(Json::objectValue);
    roulette["score"] = 0;
    roulette["gold"] = 300;
    roulette["exp"] = 0;
    roulette["floor"] = 0;
    roulette["soul"] = 0;
    EXPECT_TRUE(guestAgain.send(GF::PT::resultGame, guestAgain.keyed(roulette)).succ);
    EXPECT_EQ(guestAgain.myInfo()["gold"].asInt64(), guestBefore["gold"].asInt64() + 720);
}

TEST_F(AccountAttacks, AGuestFromBeforeDeviceSecretsBelongsToTheFirstDeviceThatShowsOne) {
    const std::string oldGuest = "20261225090000_795755684";
    {
        std::unique_ptr<devserver::StorageTransaction> tx = server_.server().storage().begin(true);
        devserver::Account account;
        account.userId = oldGuest;
        account.guest = true;
        account.diamond = 77;
        ASSERT_TRUE(tx->insertAccount(&account));
        ASSERT_TRUE(tx->commit());
    }
    RawClient device(server_.server().port(), server_.server().caFile());
    ASSERT_TRUE(device.registerGuest(oldGuest));
    EXPECT_EQ(device.myInfo()["diamond"].asInt(), 77);
    EXPECT_EQ(attacker_->send(GF::PT::registerUser, guestLogin(oldGuest, guestSecretOf("mine"))).errCode,
              R::badSession);
    EXPECT_TRUE(device.registerGuest(oldGuest));
}

// A sandbox of many friends, to reach the daily caps of invitation and cookie rewards.
class SocialRewardCaps : public ::testing::Test {
  protected:
    void SetUp() override {
        Json::Value root(Json::objectValue);
        root["me"]["id"] = kSandboxMe;
        Json::Value& friends = root["friends"];
        for (int i = 0; i < 25; ++i) {
            Json::Value f(Json::objectValue);
            f["id"] = std::to_string(300000000000000 + i);
            f["installed"] = false;
            friends.append(f);
        }
        for (int i = 0; i < 31; ++i) {
            Json::Value f(Json::objectValue);
            f["id"] = std::to_string(400000000000000 + i);
            f["installed"] = true;
            friends.append(f);
        }
        sandbox_ = scratch_.path() + "/friends.json";
        std::ofstream(sandbox_) << root.toStyledString();
        ASSERT_TRUE(server_.start(true, [this](devserver::ServerOptions& o) { o.sandboxFile = sandbox_; }));
        me_ = std::make_unique<RawClient>(server_.server().port(), server_.server().caFile());
        ASSERT_TRUE(me_->registerFacebook(kSandboxMe, server_.facebookToken(kSandboxMe)).succ);
    }
    Frame to(const char* pt, int64_t friendId) {
        Json::Value data(Json::objectValue);
        data["userId"] = std::to_string(friendId);
        return me_->send(pt, me_->keyed(data));
    }
    testing_support::TempDir scratch_;
    std::string sandbox_;
    ServerUnderTest server_;
    std::unique_ptr<RawClient> me_;
};

TEST_F(SocialRewardCaps, InvitationsAndCookieSoulsPayUpToTheDailyCapThenAgainTheNextDay) {
    const int64_t goldBefore = me_->myInfo()["gold"].asInt64();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(to(GF::PT::inviteFriend, 300000000000000 + i).succ) << i;
    const int64_t goldAfterCap = me_->myInfo()["gold"].asInt64();
    EXPECT_GT(goldAfterCap, goldBefore);
    EXPECT_EQ(to(GF::PT::inviteFriend, 300000000000020).errCode, R::unavailable);
    EXPECT_EQ(me_->myInfo()["gold"].asInt64(), goldAfterCap);

    Json::Value soul(Json::objectValue);
    soul["soul"] = 10;
    for (int i = 0; i < 31; ++i) ASSERT_TRUE(to(GF::PT::sendCookie, 400000000000000 + i).succ) << i;
    int paid = 0;
    while (me_->send(GF::PT::updateSoul, me_->keyed(soul)).succ) ++paid;
    EXPECT_EQ(paid, 30);

    server_.advance(kDay);
    EXPECT_TRUE(to(GF::PT::inviteFriend, 300000000000020).succ);
    EXPECT_GT(me_->myInfo()["gold"].asInt64(), goldAfterCap);
}

}  // namespace
