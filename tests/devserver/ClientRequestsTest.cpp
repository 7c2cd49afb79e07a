// Every request of the game, sent by the game's own client (ServerRequest over the engine's HTTP client)
// to the dev server over HTTPS on loopback; each response is checked where the client applies it.
#include <gtest/gtest.h>

#include <ctime>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/server/LoginSteps.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "Classes/server/ServerRequestHandler.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "protocol/GF.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/server/RecordingHandler.h"
#include "tests/server/ServerTestVm.h"
#include "tests/support/StageFixture.h"

namespace {

using devserver_test::RawClient;
using devserver_test::ServerUnderTest;

using Recorder = server_test::RecordingHandler;

class GameClientAgainstDevServer : public testing_support::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        ASSERT_TRUE(server_test::vmRunning());
        eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR, BC_RESOURCES_DIR});
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
        GlobalVars::clearAll();
        layer_ = BaseLayer::create();
        scene()->addChild(layer_);
        stepFrames(1);
        ASSERT_TRUE(server_.start(true, devserver_test::acceptUnverifiedResults));
        client()->setServerUrl(server_.server().url());
        eng::HttpClient::Settings settings;
        settings.caBundlePath = server_.server().caFile();
        settings.connectTimeoutMs = 3000;
        settings.totalTimeoutMs = 10000;
        eng::HttpClient::instance().setSettings(settings);
        client()->addHandler(&recorder_);
    }
    void TearDown() override {
        client()->deleteHandler(&recorder_);
        eng::HttpClient::instance().cancelAll(client());
        WaitPanel::Inst()->showWaitScreen(false);
        server_.stop();
        StageFixture::TearDown();
    }

    ServerRequest* client() { return ServerRequest::Inst(); }
    MyUserInfo* me() { return MyUserInfo::Inst(); }

    /// Sends through the client and steps frames until the handler hears the answer.
    template <class Send>
    const Recorder::Call& exchange(Send send) {
        // The count is taken before sending, so an answer that arrives during send() is noticed
        // too.
        const size_t before = recorder_.calls.size();
        send();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (recorder_.calls.size() == before && std::chrono::steady_clock::now() < end) {
            // The answer reaches the handler while frames are stepped, so a plain sleep here would
            // wait until the deadline for nothing.
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Stands in when ten seconds pass without an answer. It counts as failed, so a test that
        // expects a refusal should also check errCode to tell the two apart. It is static because
        // a reference to it is returned.
        static const Recorder::Call none{"(no answer)", false, 0, Json::Value()};
        // The reference points into the recorder's list, so read it before the next exchange adds
        // to that list.
        return recorder_.calls.size() > before ? recorder_.calls.back() : none;
    }
    template <class Send>
    void expectOk(const char* what, Send send) {
        // A failure is reported but does not end the test, so later checks can fail as a
        // consequence of the first one.
        const Recorder::Call& call = exchange(send);
        EXPECT_TRUE(call.succ) << what << ": " << call.pt << " errCode " << call.errCode;
    }

    /// Loads the game data and logs in: as a fresh guest, or with a kit token as that Facebook player.
    void logIn(const std::string& userId, const std::string& token = "lonepilot-markvalue") {
        const Recorder::Call& setting = exchange([&] { client()->reqSettingData(); });
        ASSERT_TRUE(setting.succ);
        ASSERT_TRUE(LoginSteps::loadGameData(setting.data));
        me()->userId = userId;
        ASSERT_TRUE(exchange([&] { client()->reqRegister(userId, token, "fb_singleuser", ""); }).succ);
        ASSERT_TRUE(exchange([&] { client()->reqGameInfo(); }).succ);
        ASSERT_TRUE(exchange([&] { client()->reqMyInfo(); }).succ);
    }

    server_test::FreshPeerData peers_;
    ServerUnderTest server_;
    Recorder recorder_;
    BaseLayer* layer_ = nullptr;
};

TEST_F(GameClientAgainstDevServer, LoginChainFillsTheProfileFromTheServer) {
    logIn("guest_login");
    EXPECT_FALSE(client()->getPrivateKey().empty());
    EXPECT_FALSE(client()->getPublicKey().empty());
    EXPECT_EQ(InfoManager::Inst()->getGameInfo().maxCookie, 99);
    EXPECT_EQ(InfoManager::Inst()->getGameInfo().rechargableCookie, 5);
    EXPECT_NEAR(InfoManager::Inst()->getGameInfo().serverTime, server_.now(), 5);
    EXPECT_EQ(me()->getGold(), 5000);
    EXPECT_EQ(me()->getDiamond(), 10);
    EXPECT_EQ(me()->getSoul(), 100);
    EXPECT_EQ(me()->getCookie(), 5);
    EXPECT_EQ(me()->getFruitLevel(), 1);
    EXPECT_EQ(me()->getSelectedChar(), "char_01");
    EXPECT_EQ(me()->getCharInfo().count("char_01"), 1u);
    EXPECT_EQ(me()->getCreatureOrderInfo().size(), 3u);
    // A new account starts with one creature equipped, so the guided first game can strike.
    const std::vector<CreatureInfo> equipped = me()->getEquipedCreature();
    ASSERT_EQ(equipped.size(), 1u);
    EXPECT_EQ(equipped[0].id, "creature_01");

    // The sandbox friends are accounts with game records: the leaderboard has rows.
    const Recorder::Call& pub = exchange([&] {
        client()->reqFriendPublicInfo({"100000000000101", "100000000000103", "guest_login"});
    });
    ASSERT_TRUE(pub.succ);
    EXPECT_EQ(pub.data["100000000000101"]["leaderBoard"]["topFloor"].asInt(), 14);
    EXPECT_EQ(pub.data["100000000000103"]["selectedChar"].asString(), "char_04");
    EXPECT_EQ(pub.data["guest_login"]["selectedChar"].asString(), "char_01");
}

TEST_F(GameClientAgainstDevServer, ShopsChargeTheGameDataPrices) {
    logIn("guest_shop");
    expectOk("jewels", [&] {
        client()->reqUpdateDiamondByShop("com.bubbleclimb.gem04", 130,
                                         server_.storeReceipt("GPA.shop-1", "com.bubbleclimb.gem04"));
    });
    EXPECT_EQ(me()->getDiamond(), 140);
    expectOk("gold", [&] { client()->reqUpdateGoldByShop(50, 36000); });
    EXPECT_EQ(me()->getDiamond(), 90);
    EXPECT_EQ(me()->getGold(), 41000);
    expectOk("fruit", [&] { client()->reqUpgradeFruit(500); });
    EXPECT_EQ(me()->getFruitLevel(), 2);
    EXPECT_EQ(me()->getGold(), 40500);
    expectOk("cookies", [&] { client()->reqUpdateCookieCnt(5, 2500); });
    EXPECT_EQ(me()->getCookie(), 10);
    EXPECT_EQ(me()->getGold(), 38000);
    expectOk("character", [&] { client()->reqBuyChar("char_02", 0, 30, 0); });
    EXPECT_EQ(me()->getCharInfo().count("char_02"), 1u);
    EXPECT_EQ(me()->getDiamond(), 60);
    expectOk("select", [&] { client()->reqChangeChar("char_02"); });
    EXPECT_EQ(me()->getSelectedChar(), "char_02");

    expectOk("draw", [&] { client()->reqGachaCreature(0, 0, 12000, "cshop_02"); });
    EXPECT_EQ(me()->getGold(), 26000);
    const std::string drawn = me()->getLatestGachaCreature();
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(me()->creatures.count(drawn), 1u);
    // Drawing the start creature again levels it up; any other creature joins at level 1.
    EXPECT_EQ(me()->creatures[drawn].level, drawn == "creature_01" ? 2 : 1);
    EXPECT_GT(me()->creatures[drawn].damage, 0);

    std::vector<CreatureOrderInfo> slots(3);
    slots[0].slot = "slot1", slots[0].creatureId = drawn;
    slots[1].slot = "slot2", slots[2].slot = "slot3";
    expectOk("equip", [&] { client()->reqEquipCreature(slots); });
    ASSERT_EQ(me()->getEquipedCreature().size(), 1u);
    EXPECT_EQ(me()->getEquipedCreature()[0].id, drawn);

    // Spent jewels: magic time at its game data price, a roulette spin at one jewel.
    expectOk("magic time", [&] { client()->reqUpdateDiamondByShop("magic_time_gem", -5); });
    expectOk("roulette", [&] { client()->reqUpdateDiamondByShop("bonus_stage", -1); });
    EXPECT_EQ(me()->getDiamond(), 54);

    // A price the game data does not have is refused and changes nothing.
    const Recorder::Call& cheap = exchange([&] { client()->reqUpgradeFruit(1); });
    EXPECT_FALSE(cheap.succ);
    EXPECT_EQ(cheap.errCode, devserver::Result::invalid);
    EXPECT_EQ(me()->getFruitLevel(), 2);
    expectOk("profile", [&] { client()->reqMyInfo(); });
    EXPECT_EQ(me()->getGold(), 26000);
    EXPECT_EQ(me()->getFruitLevel(), 2);
}

TEST_F(GameClientAgainstDevServer, AGameFromReadyToResultAndItsRewards) {
    logIn("guest_game");
    // Item_Uid01 (1500 gold) and "disturbance" (30 souls).
    expectOk("ready", [&] { client()->reqReadyGame({}, 1500, 30); });
    EXPECT_EQ(me()->getGold(), 3500);
    EXPECT_EQ(me()->getCookie(), 4);
    EXPECT_NEAR(me()->getCookieLastUsedAt(), server_.now(), 5);
    expectOk("result", [&] { client()->reqResultGame(12000, 300, 150, 5, 3); });
    EXPECT_EQ(me()->getGold(), 3800);
    EXPECT_EQ(me()->getSoul(), 73);
    EXPECT_EQ(me()->exp, 150);
    EXPECT_EQ(me()->topScore, 12000);
    EXPECT_EQ(me()->topFloor, 5);
    // A second result without a game is refused.
    EXPECT_FALSE(exchange([&] { client()->reqResultGame(12000, 300, 150, 5, 3); }).succ);

    expectOk("level up", [&] { client()->reqLevelUpReward(); });
    EXPECT_EQ(me()->getDiamond(), 11);
    EXPECT_EQ(me()->getCookie(), 5);
    EXPECT_FALSE(exchange([&] { client()->reqLevelUpReward(); }).succ);  // once per level

    // Sharing the new best score: the share reward, once.
    expectOk("share", [&] { client()->reqUpdateSoul(5); });
    EXPECT_EQ(me()->getSoul(), 78);
    EXPECT_FALSE(exchange([&] { client()->reqUpdateSoul(5); }).succ);

    // A cleared mission opens one bonus stage whose roulette gold is reported as a result.
    const std::string today = devserver::dayStamp(server_.now());
    expectOk("mission", [&] { client()->reqMissionClearDate(today); });
    EXPECT_EQ(me()->getMissionClearDate(), today);
    expectOk("roulette gold", [&] { client()->reqResultGame(0, 200, 0, 0, 0); });
    EXPECT_EQ(me()->getGold(), 4000);
    expectOk("today's gift", [&] { client()->reqTodayRewardDate(today); });
    EXPECT_EQ(me()->getTodayRewardDate(), today);
    EXPECT_EQ(me()->getDiamond(), 12);
    EXPECT_FALSE(exchange([&] { client()->reqTodayRewardDate(today); }).succ);

    expectOk("event", [&] { client()->reqInGameEvent("event_daily_01"); });
    EXPECT_EQ(me()->getDiamond(), 14);
    EXPECT_EQ(me()->getInGameEventCurrentCount()["event_daily_01"], 1);
    expectOk("tutorial", [&] { client()->reqGameTutorialFinished(1); });
    EXPECT_EQ(me()->getGameTutorialStep(), 1);

    // Cookies come back by server time: one per regeneration interval.
    expectOk("ready again", [&] { client()->reqReadyGame({}, 0, 0); });
    EXPECT_EQ(me()->getCookie(), 4);
    server_.advance(480 + 1);
    expectOk("regeneration", [&] { client()->reqUpdateCookieCntByAuto(); });
    EXPECT_EQ(me()->getCookie(), 5);
}

TEST_F(GameClientAgainstDevServer, FriendsCookiesInvitationsAndLeaving) {
    // The sandbox's own player, logged in with a token of the social kit, among its sandbox friends.
    const std::string meId = "100000000000001";
    logIn(meId, server_.facebookToken(meId));
    expectOk("greeting", [&] { client()->reqMyGameMsg("hello there"); });
    EXPECT_EQ(me()->gameMsg, "hello there");

    expectOk("send cookie", [&] { client()->reqSendCookie("100000000000101"); });
    ASSERT_EQ(me()->getSendCookieInfo().count("100000000000101"), 1u);
    EXPECT_NEAR(me()->getSendCookieInfo()["100000000000101"].timestamp, server_.now(), 5);
    EXPECT_FALSE(exchange([&] { client()->reqSendCookie("100000000000101"); }).succ);  // too soon
    expectOk("send reward", [&] { client()->reqUpdateSoul(10); });
    EXPECT_EQ(me()->getSoul(), 110);

    // A sandbox friend who has not joined.
    expectOk("invite", [&] { client()->reqInviteFriend("100000000000104"); });
    EXPECT_EQ(me()->getGold(), 5100);
    EXPECT_EQ(me()->getInviteFriend().count("100000000000104"), 1u);

    // The sandbox friends' two gifts wait since the login; a player who is no friend cannot add one.
    RawClient other(server_.server().port(), server_.server().caFile());
    ASSERT_TRUE(other.registerGuest("guest_friend"));
    Json::Value to(Json::objectValue);
    to["userId"] = meId;
    EXPECT_EQ(other.send(GF::PT::sendCookie, other.keyed(to)).errCode, devserver::Result::unavailable);
    expectOk("one gift", [&] { client()->reqRecvGameMsg(); });
    EXPECT_EQ(me()->getCookie(), 6);
    expectOk("all gifts", [&] { client()->reqRecvAllGameMsgs(5); });
    EXPECT_EQ(me()->getCookie(), 7);  // the one left
    expectOk("no gifts", [&] { client()->reqRecvGameMsg(); });
    EXPECT_EQ(me()->getCookie(), 7);

    expectOk("unregister", [&] { client()->reqUnregister(); });
    const Recorder::Call& gone = exchange([&] { client()->reqMyInfo(); });
    EXPECT_FALSE(gone.succ);
    EXPECT_EQ(gone.errCode, devserver::Result::badSession);
}

// Credentials never reach the log; each request leaves one line with its name, user and result.
TEST_F(GameClientAgainstDevServer, TheLogNamesRequestsButNeverAKey) {
    logIn("guest_log");
    const std::vector<std::string> lines = server_.logLines();
    // logIn sends four requests: setting data, register, game info and my info. Each leaves a
    // line, so fewer than four would mean that the loop below checks too little.
    ASSERT_GE(lines.size(), 4u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(client()->getPrivateKey()), std::string::npos) << line;
        EXPECT_EQ(line.find(client()->getPublicKey()), std::string::npos) << line;
        EXPECT_EQ(line.find("lonepilot-markvalue"), std::string::npos) << line;
    }
    // The profile request is the last step of logIn, so its line must be the last in the log.
    EXPECT_NE(lines.back().find("myInfo user=guest_log result=ok"), std::string::npos) << lines.back();
}

}  // namespace
