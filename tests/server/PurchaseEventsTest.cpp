// The web-log events of purchases, written by the desktop web-log peer, with the amounts of the request.
#include <gtest/gtest.h>

#include "Classes/server/MyUserInfo.h"
#include "tests/server/ServerClientFixture.h"
#include "tests/server/TestCatalogue.h"

namespace {

class PurchaseEventsTest : public server_test::ServerClientFixture {
  protected:
    // The base SetUp has to run first: it clears MyUserInfo, so user ids set before it would be
    // lost.
    void SetUp() override {
        ServerClientFixture::SetUp();
        ASSERT_TRUE(server_test::loadTestCatalogue());
        MyUserInfo::Inst()->userId = "u7";
        MyUserInfo::Inst()->fbUserName = "fb.u7";
    }
    /// The events logged since the last call, as (event, fields).
    std::vector<Json::Value> newEvents() {
        // The log is read again from its start on each call, and seen_ tells how many events were
        // there the last time: with seen_ at 1 and three events in the log, the last two come
        // back. The min keeps the start iterator inside the vector should the log be shorter than
        // seen_.
        std::vector<Json::Value> all = peers_.webLogEvents();
        std::vector<Json::Value> fresh(all.begin() + std::min(seen_, all.size()), all.end());
        seen_ = all.size();
        return fresh;
    }
    void answer(const char* pt, const char* dataText) {
        Json::Value data;
        ASSERT_TRUE(protocol::parseJson(dataText, std::string(dataText).size(), &data));
        server_.answerFrame(pt, true, 1, data);
    }
    size_t seen_ = 0;
};

// A missing key reads as null and so as an empty string, which means this cannot tell an absent
// field from an empty one; the table of other purchases counts the fields as well.
std::string field(const Json::Value& event, const char* key) {
    return event["fields"][key].asString();
}

TEST_F(PurchaseEventsTest, CharacterPurchasesLogTheCurrencyAndTheFirstJewelUseOnce) {
    answer("buyChar", R"({"gold": 900})");
    // The amounts are passed in the order gold, jewels, soul. The price logged is the 100 of this
    // request, not the balance of 900 in the answer.
    ASSERT_TRUE(exchange([&] { client()->reqBuyChar("char_02", 100, 0, 0); }));
    auto events = newEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"].asString(), "buy_char");
    EXPECT_EQ(field(events[0], "user_id"), "u7");
    EXPECT_EQ(field(events[0], "fb_user_name"), "fb.u7");
    EXPECT_EQ(field(events[0], "currency"), "gold");
    EXPECT_EQ(field(events[0], "price"), "100");
    EXPECT_EQ(field(events[0], "char_uid"), "char_02");
    // The pairs go out in order: the identity first.
    const std::string line = testing_support::readFile(peers_.path() + "/weblog.jsonl");
    EXPECT_LT(line.find("\"user_id\""), line.find("\"fb_user_name\""));
    EXPECT_LT(line.find("\"fb_user_name\""), line.find("\"currency\""));
    EXPECT_LT(line.find("\"price\""), line.find("\"char_uid\""));

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(exchange([&] { client()->reqBuyChar("char_01", 0, 25, 0); }));
        events = newEvents();
        // The first jewel purchase adds first_use_gem behind buy_char, the second one does not.
        // The data folder is new for this test, so round 0 is truly the first use; the gold
        // purchase before it did not count.
        ASSERT_EQ(events.size(), round == 0 ? 2u : 1u) << round;
        EXPECT_EQ(field(events[0], "currency"), "gem");
        EXPECT_EQ(field(events[0], "price"), "25");
        if (round == 0) {
            EXPECT_EQ(events[1]["event"].asString(), "first_use_gem");
            EXPECT_EQ(field(events[1], "reason"), "buy_char");
            EXPECT_EQ(field(events[1], "price"), "25");
        }
    }
    // A purchase with no amount is still logged, but its currency and price read as empty, not as
    // 0.
    ASSERT_TRUE(exchange([&] { client()->reqBuyChar("char_01", 0, 0, 0); }));
    events = newEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(field(events[0], "currency"), "");
    EXPECT_EQ(field(events[0], "price"), "");
}

TEST_F(PurchaseEventsTest, JewelPurchasesMarkOnlyTheFirstChargeAndSpendingLogsNothing) {
    answer("updateDiamondByShop", R"({"diamond": 10})");
    // A negative amount is spending. It must not use up the first charge either: the loop below
    // still expects "yes" on its first turn.
    ASSERT_TRUE(exchange([&] { client()->reqUpdateDiamondByShop("magic_time_gem", -3); }));
    EXPECT_TRUE(newEvents().empty());
    for (const char* expected : {"yes", "no", "no"}) {
        ASSERT_TRUE(exchange([&] { client()->reqUpdateDiamondByShop("gem_pack_1", 50); }));
        auto events = newEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"].asString(), "buy_gem");
        EXPECT_EQ(field(events[0], "item_uid"), "gem_pack_1");
        EXPECT_EQ(field(events[0], "charged_gem"), "50");
        EXPECT_EQ(field(events[0], "is_first_charge"), expected);
    }
    // The balance is the 10 the server sent, not a sum of the amounts: -3 + 3 * 50 would be 147.
    EXPECT_EQ(MyUserInfo::Inst()->getDiamond(), 10);
}

TEST_F(PurchaseEventsTest, OtherPurchasesLogTheirRequestAmounts) {
    answer("gachaCreature", R"({"diamond": 5, "latestGachaCreature": "c2"})");
    ASSERT_TRUE(exchange([&] { client()->reqGachaCreature(30, 0, 0, "shop_gem"); }));
    auto events = newEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"].asString(), "gacha_creature");
    EXPECT_EQ(field(events[0], "item_uid"), "shop_gem");
    EXPECT_EQ(field(events[0], "currency"), "gem");
    EXPECT_EQ(field(events[0], "price"), "30");
    EXPECT_EQ(field(events[0], "creature_id"), "c2");
    EXPECT_EQ(events[1]["event"].asString(), "first_use_gem");
    EXPECT_EQ(field(events[1], "reason"), "buy_creature");
    // An offer the shop does not know logs no draw event.
    ASSERT_TRUE(exchange([&] { client()->reqGachaCreature(0, 0, 900, "no_such_offer"); }));
    EXPECT_TRUE(newEvents().empty());

    struct Case {
        const char* pt;
        const char* answerData;
        std::function<void()> send;
        const char* event;
        // The fields expected beside the two identity fields. Where both sides carry numbers, the
        // values show which one is used: upgrade_lev 4 comes from the answer, used_gold 700 from
        // the request and not from the answer's gold of 10.
        std::vector<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {"upgradeFruit",
         R"({"fruitLevel": 4, "gold": 10})",
         [this] { client()->reqUpgradeFruit(700); },
         "upgrade_fruit",
         {{"upgrade_lev", "4"}, {"used_gold", "700"}}},
        {"updateCookieCnt",
         R"({"cookie": 9})",
         [this] { client()->reqUpdateCookieCnt(5, 250); },
         "buy_cookie",
         {{"charged_cookie", "5"}, {"used_gold", "250"}}},
        {"readyGame",
         R"({"gold": 1})",
         [this] { client()->reqReadyGame({"Item_Uid01"}, 300, 2); },
         "game_start",
         {{"used_gold", "300"}, {"used_soul", "2"}}},
        {"updateGoldByShop",
         R"({"gold": 5000})",
         [this] { client()->reqUpdateGoldByShop(10, 5000); },
         "buy_gold",
         {{"used_gem", "10"}, {"charged_gold", "5000"}}},
        {"sendCookie", R"({})", [this] { client()->reqSendCookie("f1"); }, "send_cookie", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pt);
        answer(k.pt, k.answerData);
        ASSERT_TRUE(exchange(k.send));
        events = newEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"].asString(), k.event);
        // The 2 stands for user_id and fb_user_name. Counting makes an extra field fail too:
        // upgrade_fruit must have 4 in total, send_cookie 2.
        EXPECT_EQ(events[0]["fields"].size(), k.fields.size() + 2);
        for (const auto& f : k.fields) EXPECT_EQ(field(events[0], f.first), f.second) << f.first;
    }
    // A failed purchase logs nothing.
    server_.answerFrame("updateGoldByShop", false, 4, Json::Value());
    ASSERT_TRUE(exchange([&] { client()->reqUpdateGoldByShop(10, 5000); }));
    EXPECT_TRUE(newEvents().empty());
}

TEST_F(PurchaseEventsTest, AnAnswerLogsTheAmountsOfItsOwnRequestWhenALaterOneWasSentMeanwhile) {
    // "readyGame" is answered late; a gold purchase is sent and answered in between.
    server_.setAnswer("readyGame", {200,
                                    server_test::LoopbackGameServer::deflate(
                                        R"({"succ":true,"errCode":1,"pt":"readyGame","data":{"gold":1}})"),
                                    300});
    answer("updateGoldByShop", R"({"gold": 5000})");
    client()->reqReadyGame({"Item_Uid01"}, 300, 2);
    // Both are sent before a frame is stepped, so both are open at once. The 300 ms delay makes
    // the second answer come first.
    client()->reqUpdateGoldByShop(10, 5000);
    ASSERT_TRUE(pumpUntil([&] { return handler_.calls.size() == 2; }));
    const auto events = newEvents();
    ASSERT_EQ(events.size(), 2u);
    // Events follow the order of the answers, not of the requests. If the client kept the amounts
    // in one place for the latest request, this one would have overwritten the 300 and 2 expected
    // below.
    EXPECT_EQ(events[0]["event"].asString(), "buy_gold");
    EXPECT_EQ(field(events[0], "used_gem"), "10");
    EXPECT_EQ(events[1]["event"].asString(), "game_start");
    EXPECT_EQ(field(events[1], "used_gold"), "300");
    EXPECT_EQ(field(events[1], "used_soul"), "2");
}

}  // namespace
