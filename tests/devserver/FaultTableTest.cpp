// Bad input and hostile requests: each gets a failed result, changes nothing, and the server keeps serving.
#include <gtest/gtest.h>

#include <string>

#include "protocol/GF.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver_test::deflateText;
using devserver_test::envelopeText;
using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerUnderTest;
namespace R = devserver::Result;

class FaultTable : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start(true, devserver_test::acceptUnverifiedResults));
        a_ = std::make_unique<RawClient>(server_.server().port(), server_.server().caFile());
        b_ = std::make_unique<RawClient>(server_.server().port(), server_.server().caFile());
        ASSERT_TRUE(a_->registerGuest("guest_a"));
        ASSERT_TRUE(b_->registerGuest("guest_b"));
    }
    ServerUnderTest server_;
    std::unique_ptr<RawClient> a_, b_;
};

Json::Value withMembers(Json::Value base,
                        std::initializer_list<std::pair<const char*, Json::Value>> members) {
    for (const auto& m : members) base[m.first] = m.second;
    return base;
}

TEST_F(FaultTable, EveryFaultFailsChangesNothingAndTheServerKeepsServing) {
    const Json::Value before = a_->myInfo();
    ASSERT_TRUE(before.isObject());
    const Json::Value keys = a_->keyed();
    Json::Value wrongPublic = keys;
    wrongPublic["publicKey"] = b_->publicKey;  // another user's public key with my private key

    std::string bomb(8 * 1024 * 1024, ' ');  // inflates far past the request buffer
    bomb = deflateText("{\"a\":\"" + bomb + "\"}");
    std::string truncated = deflateText(envelopeText(GF::PT::myInfo, keys, 7));
    truncated.resize(truncated.size() / 2);

    struct Case {
        const char* what;
        std::string body;
        int errCode;
    };
    auto env = [](const char* pt, const Json::Value& data) {
        return deflateText(envelopeText(pt, data, 99));
    };
    const Case cases[] = {
        {"not zlib", "plain text, not a zlib stream", R::invalid},
        {"empty body", "", R::invalid},
        {"truncated zlib", truncated, R::invalid},
        {"decompression bomb", bomb, R::invalid},
        {"not JSON", deflateText("{\"pt\": myInfo"), R::invalid},
        {"JSON array", deflateText("[1,2,3]"), R::invalid},
        {"pt not a string", deflateText("{\"appVer\":\"1\",\"data\":null,\"pt\":7,\"ptVer\":1,\"uuid\":1}"),
         R::invalid},
        {"data a string",
         deflateText("{\"appVer\":\"1\",\"data\":\"x\",\"pt\":\"myInfo\",\"ptVer\":1,\"uuid\":1}"),
         R::invalid},
        {"deep nesting", deflateText(std::string(5000, '[') + std::string(5000, ']')), R::invalid},
        {"unknown request", env("giveMeGold", keys), R::invalid},
        {"missing keys", env(GF::PT::myInfo, Json::Value(Json::objectValue)), R::badSession},
        {"wrong private key",
         env(GF::PT::updateGoldByShop, withMembers(Json::Value(Json::objectValue),
                                                   {{"privateKey", "00ff"}, {"diamond", 5}, {"gold", 3000}})),
         R::badSession},
        {"another user's public key", env(GF::PT::myInfo, wrongPublic), R::badSession},
        {"amount of the wrong type",
         env(GF::PT::updateGoldByShop, withMembers(keys, {{"diamond", "5"}, {"gold", 3000}})), R::invalid},
        {"negative amount",
         env(GF::PT::updateGoldByShop, withMembers(keys, {{"diamond", -5}, {"gold", -3000}})), R::invalid},
        {"huge amount",
         env(GF::PT::updateDiamondByShop,
             withMembers(keys, {{"uid", "com.bubbleclimb.gem01"}, {"diamond", 2000000000}})),
         R::invalid},
        {"amount past 32 bits",
         env(GF::PT::resultGame,
             withMembers(
                 keys,
                 {{"score", Json::Int64(1) << 40}, {"gold", 1}, {"exp", 1}, {"floor", 1}, {"soul", 1}})),
         R::invalid},
        {"price below the game data's",
         env(GF::PT::updateGoldByShop, withMembers(keys, {{"diamond", 1}, {"gold", 36000}})), R::invalid},
        {"more than the balance",
         env(GF::PT::updateGoldByShop, withMembers(keys, {{"diamond", 50}, {"gold", 36000}})), R::noDiamond},
        {"souls nobody granted", env(GF::PT::updateSoul, withMembers(keys, {{"soul", 10}})), R::unavailable},
        // Not a friend who plays: refused alike whether the id exists or not.
        {"gift to nobody", env(GF::PT::sendCookie, withMembers(keys, {{"userId", "no_such_user"}})),
         R::unavailable},
        {"result without a game",
         env(GF::PT::resultGame,
             withMembers(keys, {{"score", 1}, {"gold", 99999}, {"exp", 1}, {"floor", 1}, {"soul", 1}})),
         R::invalid},
    };
    for (const Case& c : cases) {
        Frame f = a_->postBody(c.body);
        EXPECT_TRUE(f.transportOk) << c.what;
        EXPECT_FALSE(f.succ) << c.what;
        EXPECT_EQ(f.errCode, c.errCode) << c.what;
        EXPECT_TRUE(f.data.isNull()) << c.what;
    }
    EXPECT_EQ(a_->myInfo(), before);
    EXPECT_TRUE(b_->send(GF::PT::myInfo, b_->keyed()).succ);
}

TEST_F(FaultTable, ASignedPurchaseIsCreditedOncePerOrderWhateverTheEnvelopeOrAccount) {
    Json::Value buy = a_->keyed(Json::Value(Json::objectValue));
    buy["uid"] = "com.bubbleclimb.gem02";
    buy["diamond"] = 33;
    buy["receipt"] = server_.storeReceipt("GPA.0001", "com.bubbleclimb.gem02");
    const Frame first = a_->send(GF::PT::updateDiamondByShop, buy);
    ASSERT_TRUE(first.succ);
    EXPECT_EQ(first.data["diamond"].asInt(), 43);
    // The same order again, in a fresh envelope, or from another account.
    const Frame replay = a_->send(GF::PT::updateDiamondByShop, buy);
    EXPECT_FALSE(replay.succ);
    EXPECT_EQ(replay.errCode, R::alreadyOwned);
    EXPECT_EQ(b_->send(GF::PT::updateDiamondByShop, b_->keyed(buy)).errCode, R::alreadyOwned);
    EXPECT_EQ(a_->myInfo()["diamond"].asInt(), 43);
    // A new order is a new purchase.
    buy["receipt"] = server_.storeReceipt("GPA.0002", "com.bubbleclimb.gem02");
    EXPECT_EQ(a_->send(GF::PT::updateDiamondByShop, buy).data["diamond"].asInt(), 76);
}

TEST_F(FaultTable, OldKeysStopWorkingAfterANewLogin) {
    // Copied before the next line, because registerGuest overwrites the keys held in a_.
    const Json::Value oldKeys = a_->keyed();
    ASSERT_TRUE(a_->registerGuest("guest_a"));
    EXPECT_EQ(a_->send(GF::PT::myInfo, oldKeys).errCode, R::badSession);
    EXPECT_TRUE(a_->send(GF::PT::myInfo, a_->keyed()).succ);
    // A guest id cannot be entered with a Facebook token.
    Json::Value fb(Json::objectValue);
    fb["userId"] = "guest_a";
    fb["accToken"] = "some-facebook-token";
    fb["fbUserName"] = "x";
    fb["migrateFrom"] = "";
    EXPECT_EQ(a_->send(GF::PT::registerUser, fb).errCode, R::badSession);
}

TEST_F(FaultTable, AGuestMovesToFacebookOnceWithItsProgressAndTheBonus) {
    Json::Value buy = a_->keyed();
    buy["uid"] = "com.bubbleclimb.gem01";
    buy["diamond"] = 10;
    buy["receipt"] = server_.storeReceipt("GPA.move", "com.bubbleclimb.gem01");
    ASSERT_TRUE(a_->send(GF::PT::updateDiamondByShop, buy).succ);  // 20 jewels now
    Json::Value fb(Json::objectValue);
    fb["userId"] = "200000000000001";
    fb["accToken"] = server_.facebookToken("200000000000001");
    fb["fbUserName"] = "a.user";
    fb["migrateFrom"] = "guest_a";
    fb["migrateKey"] = a_->privateKey;  // the proof that this is guest_a
    Frame moved = a_->send(GF::PT::registerUser, fb);
    ASSERT_TRUE(moved.succ);
    EXPECT_TRUE(moved.data["migrated"].asBool());
    a_->privateKey = moved.data["privateKey"].asString();
    a_->publicKey = moved.data["publicKey"].asString();
    const Json::Value info = a_->myInfo();
    EXPECT_EQ(info["diamond"].asInt(), 30);  // 20 + the linking bonus of 10
    EXPECT_EQ(info["migrated"].asInt(), 1);
    // Again: a login, no second bonus.
    Frame again = a_->send(GF::PT::registerUser, fb);
    ASSERT_TRUE(again.succ);
    EXPECT_FALSE(again.data["migrated"].asBool());
}

}  // namespace
