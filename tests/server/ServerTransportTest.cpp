// The client's transport against the loopback server: the envelope on the wire, the request catalogue,
// the wait screen, dispatch to handlers and the error dialog.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/data/StringTable.h"
#include "Classes/server/MyUserInfo.h"
#include "bridge/KwGameUtils.h"
#include "protocol/GF.h"
#include "tests/server/ServerClientFixture.h"

namespace {

using server_test::ServerClientFixture;

class ServerTransportTest : public ServerClientFixture {
  protected:
    // Logs in with fixed credentials so that the keyed requests carry them.
    void registerWithKeys() {
        Json::Value keys;
        keys["privateKey"] = "PK";
        keys["publicKey"] = "PUB";
        server_.answerFrame("registerUser", true, 1, keys);
        ASSERT_TRUE(exchange([&] { client()->reqRegister("u1", "tok", "name", ""); }));
    }
    std::string compactData(const server_test::LoopbackGameServer::Received& r) {
        // Writes the parsed data back through the client's own writer, so it can be compared with
        // the sorted, compact text in the table.
        return ServerRequest::writeJson(r.envelope.data);
    }
};

TEST_F(ServerTransportTest, EnvelopeOnTheWireIsTheCompactTextWithFreshIds) {
    const std::string version = KwGameUtils::sharedInstance()->getAppVersion();
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(exchange([&] { client()->reqSettingData(); }));
    ASSERT_TRUE(exchange([&] { client()->reqGameInfo(); }));
    auto got = server_.received();
    ASSERT_EQ(got.size(), 2u);
    const unsigned first = got[0].envelope.uuid;
    EXPECT_EQ(got[0].inflatedText, "{\"appVer\":\"" + version + "\",\"data\":{\"language\":\"" +
                                       StringTable::playerLanguage() +
                                       "\"},\"pt\":\"settingData\",\"ptVer\":1,"
                                       "\"uuid\":" +
                                       std::to_string(first) + "}");
    protocol::RequestIdGenerator next(first);
    EXPECT_EQ(got[1].envelope.uuid, next.next());
    EXPECT_EQ(handler_.calls[0].pt, "settingData");
    EXPECT_TRUE(handler_.calls[0].succ);
}

TEST_F(ServerTransportTest, EveryRequestFunctionSendsItsNameAndExactData) {
    registerWithKeys();
    EXPECT_EQ(client()->getPrivateKey(), "PK");
    EXPECT_EQ(client()->getPublicKey(), "PUB");
    ServerRequest* c = client();
    const std::string settingData = R"({"language":")" + StringTable::playerLanguage() + R"("})";
    struct Case {
        const char* pt;
        std::function<bool()> send;
        const char* data;
    } cases[] = {
        // The player's language: the server answers its texts beside English.
        {"settingData", [c] { return c->reqSettingData(); }, settingData.c_str()},
        {"registerUser", [c] { return c->reqRegister("id", "at", "fb", "old"); },
         // A move from a guest carries that guest's current private key as its proof.
         R"({"accToken":"at","fbUserName":"fb","migrateFrom":"old","migrateKey":"PK","userId":"id"})"},
        {"gameInfo", [c] { return c->reqGameInfo(); }, "null"},
        {"myInfo", [c] { return c->reqMyInfo(); }, R"({"privateKey":"PK","publicKey":"PUB"})"},
        {"friendPublicInfo",
         [c] {
             return c->reqFriendPublicInfo({"a", "b"});
         },
         R"({"privateKey":"PK","publicKey":"PUB","val":"a,b,"})"},
        {"gameTutorialFinished", [c] { return c->reqGameTutorialFinished(2); },
         R"({"gameTutorialFinished":2,"privateKey":"PK"})"},
        {"updateInGameEvent", [c] { return c->reqInGameEvent("ev1"); },
         R"({"privateKey":"PK","publicKey":"PUB","uid":"ev1"})"},
        {"updateSoul", [c] { return c->reqUpdateSoul(15); }, R"({"privateKey":"PK","soul":15})"},
        {"unregister", [c] { return c->reqUnregister(); }, R"({"privateKey":"PK"})"},
        {"levelUpReward", [c] { return c->reqLevelUpReward(); }, R"({"privateKey":"PK","publicKey":"PUB"})"},
        {"todayRewardDate", [c] { return c->reqTodayRewardDate("20261222"); },
         R"({"privateKey":"PK","todayRewardDate":"20261222"})"},
        {"missionClearDate", [c] { return c->reqMissionClearDate("20261222"); },
         R"({"missionClearDate":"20261222","privateKey":"PK","publicKey":"PUB"})"},
        {"upgradeFruit", [c] { return c->reqUpgradeFruit(500); }, R"({"gold":500,"privateKey":"PK"})"},
        {"buyChar", [c] { return c->reqBuyChar("char_02", 100, 0, 7); },
         R"({"diamond":0,"gold":100,"privateKey":"PK","soul":7,"uid":"char_02"})"},
        {"changeChar", [c] { return c->reqChangeChar("char_02"); },
         R"({"privateKey":"PK","selectedChar":"char_02"})"},
        {"equipCreature",
         [c] {
             return c->reqEquipCreature({{"slot1", "c7"}, {"slot2", ""}, {"slot3", "c2"}});
         },
         R"({"order":{"slot1":"c7","slot2":"","slot3":"c2"},"privateKey":"PK"})"},
        {"gachaCreature", [c] { return c->reqGachaCreature(30, 0, 0, "shop_gem"); },
         R"({"diamond":30,"gold":0,"privateKey":"PK","publicKey":"PUB","soul":0,"uid":"shop_gem"})"},
        {"myGameMsg", [c] { return c->reqMyGameMsg("hi \xec\x95\x88"); },
         "{\"gameMsg\":\"hi \xec\x95\x88\",\"privateKey\":\"PK\"}"},
        {"updateCookieCntByAuto", [c] { return c->reqUpdateCookieCntByAuto(); },
         R"({"privateKey":"PK","publicKey":"PUB"})"},
        {"updateCookieCnt", [c] { return c->reqUpdateCookieCnt(5, 250); },
         R"({"cookie":5,"gold":250,"privateKey":"PK","publicKey":"PUB"})"},
        {"recvAllGameMsgs", [c] { return c->reqRecvAllGameMsgs(3); },
         R"({"cookie":3,"privateKey":"PK","publicKey":"PUB"})"},
        {"recvGameMsg", [c] { return c->reqRecvGameMsg(); }, R"({"privateKey":"PK","publicKey":"PUB"})"},
        {"sendCookie", [c] { return c->reqSendCookie("f1"); }, R"({"privateKey":"PK","userId":"f1"})"},
        {"inviteFriend", [c] { return c->reqInviteFriend("f2"); }, R"({"privateKey":"PK","userId":"f2"})"},
        {"resultGame", [c] { return c->reqResultGame(12345, 67, 89, 4, 2); },
         R"({"exp":89,"floor":4,"gold":67,"privateKey":"PK","publicKey":"PUB","score":12345,"soul":2})"},
        {"updateGoldByShop", [c] { return c->reqUpdateGoldByShop(10, 1000); },
         R"({"diamond":10,"gold":1000,"privateKey":"PK"})"},
        {"updateDiamondByShop", [c] { return c->reqUpdateDiamondByShop("magic_time_gem", -3); },
         R"({"diamond":-3,"privateKey":"PK","uid":"magic_time_gem"})"},
        {"readyGame",
         [c] {
             return c->reqReadyGame({"Item_Uid01", "Item_Uid03"}, 300, 0);
         },
         R"({"gameItems":"Item_Uid01,Item_Uid03,","gold":300,"privateKey":"PK","publicKey":"PUB","soul":0})"},
    };
    std::set<std::string> covered;
    for (const Case& k : cases) covered.insert(k.pt);
    EXPECT_EQ(covered, std::set<std::string>(GF::PT::kAll.begin(), GF::PT::kAll.end()));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pt);
        size_t before = server_.received().size();
        bool answered = false;
        ASSERT_TRUE(exchange([&] { answered = k.send(); }));
        EXPECT_TRUE(answered);
        auto got = server_.received();
        ASSERT_EQ(got.size(), before + 1);
        ASSERT_TRUE(got.back().envelopeOk) << got.back().inflatedText;
        EXPECT_EQ(got.back().envelope.pt, k.pt);
        EXPECT_EQ(got.back().envelope.ptVer, 1);
        EXPECT_EQ(compactData(got.back()), k.data);
        EXPECT_EQ(client()->getLastRequestPt(), k.pt);
        if (std::string(k.pt) == "registerUser") registerWithKeys();  // the default answer cleared the keys
    }
    // An empty friend list sends the empty string.
    ASSERT_TRUE(exchange([&] { client()->reqFriendPublicInfo({}); }));
    EXPECT_EQ(compactData(server_.received().back()), R"({"privateKey":"PK","publicKey":"PUB","val":""})");
}

TEST_F(ServerTransportTest, WaitScreenShowsExceptForTheSixQuietRequestsAndEveryDispatchHidesIt) {
    const std::set<std::string> quiet = {"settingData", "registerUser",     "gameInfo",
                                         "myInfo",      "friendPublicInfo", "updateCookieCntByAuto"};
    for (const char* pt : GF::PT::kAll) {
        SCOPED_TRACE(pt);
        EXPECT_EQ(ServerRequest::isQuietRequest(pt), quiet.count(pt) > 0);
        Json::Value data(Json::objectValue);
        size_t before = handler_.calls.size();
        client()->sendRequest(pt, data);
        // Looked at before a frame is stepped: the wait screen has to be up as soon as sendRequest
        // returns. For a quiet name it has to be absent, which also needs the previous round to
        // have hidden it.
        EXPECT_EQ(waitScreenShown(), quiet.count(pt) == 0);
        ASSERT_TRUE(pumpUntil([&] { return handler_.calls.size() > before; }));
        EXPECT_FALSE(waitScreenShown());
    }
}

TEST_F(ServerTransportTest, ServerCodesReachHandlersAndOnlyNegativeOnesOpenTheDialog) {
    // The failed answers carry gold 1. The handler is given that data, yet the player keeps 77,
    // because an answer with succ false is not applied.
    MyUserInfo::Inst()->gold = 77;
    Json::Value data;
    data["gold"] = 1;
    // The text key drops the sign, so -7 looks up str_errcode_7. The positive code is left to the
    // handlers with no dialog. Code 0 opens the dialog as well, with the general network text.
    struct Case {
        int errCode;
        bool dialog;
        const char* text;
    } cases[] = {{-7, true, "str_errcode_7"}, {3, false, ""}, {0, true, "Network error occurred."}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.errCode);
        server_.answerFrame("myInfo", false, k.errCode, data);
        ASSERT_TRUE(exchange([&] { client()->reqMyInfo(); }));
        const auto& call = handler_.calls.back();
        EXPECT_EQ(call.pt, "myInfo");
        EXPECT_FALSE(call.succ);
        EXPECT_EQ(call.errCode, k.errCode);
        EXPECT_EQ(call.data["gold"].asInt(), 1);  // the server's data, as sent
        EXPECT_EQ(MyUserInfo::Inst()->getGold(), 77);
        std::vector<std::string> dialogs = openDialogTexts();
        if (k.dialog) {
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(dialogs[0], k.text);  // a key without text shows as itself
        } else {
            EXPECT_TRUE(dialogs.empty());
        }
        // The boxes are cleared from a copy of the child list, since removal alters the list
        // itself. The row for code 3 expects no box and would otherwise find the one from -7.
        for (eng::Node* child : std::vector<eng::Node*>(layer_->getChildren())) child->removeFromParent(true);
    }
}

TEST_F(ServerTransportTest, CredentialsAndTokensNeverReachTheLog) {
    // Capturing has to start before the login, because that is where the access token goes out and
    // the two keys come in.
    testing_support::LogCapture logs;
    Json::Value keys;
    keys["privateKey"] = "secret-private-key";
    keys["publicKey"] = "secret-public-key";
    server_.answerFrame("registerUser", true, 1, keys);
    ASSERT_TRUE(exchange([&] { client()->reqRegister("u1", "secret-access-token", "name", ""); }));
    ASSERT_TRUE(exchange([&] { client()->reqMyInfo(); }));
    // The third exchange fails with HTTP 500, so whatever the error path logs is searched as well,
    // after a request that carried both keys.
    server_.setAnswer("myInfo", {500, "", 0});
    ASSERT_TRUE(exchange([&] { client()->reqMyInfo(); }));
    // Without this check an empty capture would satisfy the zero counts below.
    EXPECT_GT(logs.count("myInfo"), 0u);  // the exchange is logged, by name
    for (const char* secret : {"secret-private-key", "secret-public-key", "secret-access-token"})
        EXPECT_EQ(logs.count(secret), 0u) << secret << "\n" << logs.joined();
}

// Calls remove themselves (or another handler) while being called.
struct SelfRemovingHandler : ServerRequestHandler {
    int calls = 0;
    ServerRequestHandler* alsoRemove = nullptr;
    void onServerResponse(std::string, bool, int, Json::Value) override {
        ++calls;
        ServerRequest::Inst()->deleteHandler(this);
        // The other handler may still be waiting for its turn in the running dispatch; once
        // deleted here it must be passed over.
        if (alsoRemove) ServerRequest::Inst()->deleteHandler(alsoRemove);
    }
};

TEST_F(ServerTransportTest, AHandlerAddedDuringADispatchHearsTheNextAndOneRemovedIsNotCalledAgain) {
    SelfRemovingHandler a, b;
    a.alsoRemove = &b;
    b.alsoRemove = &a;
    server_test::RecordingHandler added;
    struct Adder : ServerRequestHandler {
        ServerRequestHandler* toAdd;
        void onServerResponse(std::string, bool, int, Json::Value) override {
            ServerRequest::Inst()->addHandler(toAdd);
        }
    } adder;
    adder.toAdd = &added;
    client()->addHandler(&a);
    client()->addHandler(&b);
    client()->addHandler(&a);  // no duplicates
    client()->addHandler(&adder);
    // dispatchResponse runs the handlers before it returns, with no request and no frames, so the
    // counts can be checked right away.
    client()->dispatchResponse("myGameMsg", true, 1, Json::Value());
    // Whichever of the two hears first removes the other, which may already be freed: it is not called.
    EXPECT_EQ(a.calls + b.calls, 1);
    EXPECT_TRUE(added.calls.empty());
    // a and b are both off the list by now, so their sum stays at 1. adder offers added a second
    // time, but it is on the list already and hears this response once.
    client()->dispatchResponse("myGameMsg", true, 1, Json::Value());
    EXPECT_EQ(a.calls + b.calls, 1);
    EXPECT_EQ(added.calls.size(), 1u);
    // These are locals and the client lives on, so they have to be off its list before the test
    // ends; a and b were taken off during the first dispatch.
    client()->deleteHandler(&adder);
    client()->deleteHandler(&added);
    client()->deleteHandler(&added);  // absent: nothing
    // The fixture's handler heard both dispatches: the removals and the addition during the first
    // did not make the client skip it.
    EXPECT_EQ(handler_.calls.size(), 2u);
}

}  // namespace
