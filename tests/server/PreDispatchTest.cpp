// What each successful response does to a fixture profile before the screens see it; failures do nothing.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "protocol/Envelope.h"
#include "protocol/GF.h"
#include "tests/server/ServerTestVm.h"
#include "tests/server/TestCatalogue.h"

namespace {

// Uses EXPECT because ASSERT needs a function returning void. A text that does not parse therefore
// fails the test but still returns a value.
Json::Value json(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(protocol::parseJson(text.data(), text.size(), &v)) << text;
    return v;
}

// Every profile field a response can touch, as one comparable text.
std::string snapshot() {
    // The separators keep neighbouring numbers apart, so 1 and 23 do not read like 12 and 3.
    // Containers count only by size, so a change inside an existing entry does not show here and
    // needs a check of its own.
    MyUserInfo* me = MyUserInfo::Inst();
    std::string s =
        std::to_string(me->getDiamond()) + "|" + std::to_string(me->getGold()) + "|" +
        std::to_string(me->getSoul()) + "|" + std::to_string(me->getCookie()) + "|" +
        std::to_string(me->getCookieLastUsedAt()) + "|" + std::to_string(me->getFruitLevel()) + "|" +
        std::to_string(me->getGameTutorialStep()) + "|" + me->getSelectedChar() + "|" +
        me->getMissionClearDate() + "|" + me->getTodayRewardDate() + "|" + me->getLatestGachaCreature() +
        "|" + me->gameMsg + "|" + std::to_string(me->exp) + "|" + std::to_string(me->topScore) + "|" +
        std::to_string(me->topFloor) + "|" + std::to_string(me->creatures.size()) + "|" +
        std::to_string(me->creatureOrder.size()) + "|" + std::to_string(me->getCharInfo().size()) + "|" +
        std::to_string(me->getGameItemInfo().size()) + "|" + std::to_string(me->getSendCookieInfo().size()) +
        "|" + std::to_string(me->getInviteFriend().size()) + "|" +
        std::to_string(me->getInGameEventCurrentCount().size()) + "|" +
        std::to_string(InfoManager::Inst()->getGameInfo().maxCookie) + "|" +
        (GlobalVars::nowMigrationCompleted ? "m" : "-");
    return s;
}

// Holds a profile with known values and the player's own entry in the friend list, because several
// responses must update both. The test bodies go through preDispatchResponse(), directly or by
// apply(), and then compare fields or whole snapshots.
class PreDispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
        // A plain global that the clearAll() calls above are not relied on to reset; the
        // registerUser case leaves it true.
        GlobalVars::nowMigrationCompleted = false;
        ASSERT_TRUE(server_test::loadTestCatalogue());
        // Fetched again after clearAll(), so me refers to the current profile each time SetUp()
        // runs.
        me = MyUserInfo::Inst();
        // Must be set before the friend list is made below, since the player's entry is looked up
        // under this id.
        me->userId = "me";
        // The values are nonzero, so a field left alone can be told from one set to 0 because the
        // response lacks it.
        me->diamond = 50, me->gold = 1000, me->soul = 20, me->cookie = 5, me->cookieLastUsedAt = 900;
        me->fruitLevel = 2, me->selectedChar = "char_01";
        // My own friend entry, as the Facebook friend list makes it.
        InfoManager::Inst()->updateFriendListFromFB(nullptr);
    }
    // The getter returns a const reference, which the cast opens for the checks. Call it again
    // after each SetUp(), since the friend list is rebuilt there.
    AppUserInfo& myEntry() { return const_cast<AppUserInfo&>(InfoManager::Inst()->getAppUserInfoById("me")); }
    void apply(const char* pt, const std::string& data) {
        ServerRequest::Inst()->preDispatchResponse(pt, true, 1, json(data));
    }

    server_test::FreshPeerData peers_;
    MyUserInfo* me = nullptr;
};

// Each row gives a request name, the data of a successful response and a check of the result. Rows
// are independent, as the fixture is rebuilt before each one. What happens to an absent field
// differs between requests, so several rows check fields they do not send.
TEST_F(PreDispatchTest, EachResponseKindAppliesItsFields) {
    struct Case {
        const char* pt;
        const char* data;
        std::function<void(MyUserInfo*, AppUserInfo&)> check;
    } cases[] = {
        {"gameInfo", R"({"maxCookie": 30, "serverTime": 1766400000})",
         [](MyUserInfo*, AppUserInfo&) { EXPECT_EQ(InfoManager::Inst()->getGameInfo().maxCookie, 30); }},
        {"registerUser", R"({"privateKey": "pk1", "publicKey": "pub1", "migrated": true})",
         [](MyUserInfo*, AppUserInfo&) {
             EXPECT_EQ(ServerRequest::Inst()->getPrivateKey(), "pk1");
             EXPECT_EQ(ServerRequest::Inst()->getPublicKey(), "pub1");
             // This flag is also what makes the snapshot differ for this row, since the keys are
             // not part of it.
             EXPECT_TRUE(GlobalVars::nowMigrationCompleted);
         }},
        {"myInfo", R"({"gold": 7})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getGold(), 7);
             EXPECT_EQ(m->getSoul(), 0);  // absent in myInfo: 0
             // Cookies are kept when absent, unlike the soul above, which falls from 20 to 0 in
             // the same response.
             EXPECT_EQ(m->getCookie(), 5);
         }},
        {"updateSoul", R"({"soul": 33})", [](MyUserInfo* m, AppUserInfo&) { EXPECT_EQ(m->getSoul(), 33); }},
        {"missionClearDate", R"({"missionClearDate": "20261222"})",
         [](MyUserInfo* m, AppUserInfo&) { EXPECT_EQ(m->getMissionClearDate(), "20261222"); }},
        {"todayRewardDate", R"({"todayRewardDate": "20261222", "diamond": 55})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getTodayRewardDate(), "20261222");
             EXPECT_EQ(m->getDiamond(), 55);
         }},
        {"levelUpReward", R"({"diamond": 60, "cookie": 9})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getDiamond(), 60);
             EXPECT_EQ(m->getCookie(), 9);
             // The response has no time of last use, so the fixture's 900 stays although the
             // cookie count changes.
             EXPECT_EQ(m->getCookieLastUsedAt(), 900);
         }},
        {"equipCreature", R"({"order": {"slot1": "c7"}})",
         [](MyUserInfo* m, AppUserInfo&) { EXPECT_EQ(m->getCreatureOrderInfo()["slot1"].creatureId, "c7"); }},
        {"changeChar", R"({"selectedChar": "char_02"})",
         [](MyUserInfo* m, AppUserInfo& mine) {
             EXPECT_EQ(m->getSelectedChar(), "char_02");
             // The friend entry is a separate record, so the choice has to be written to both.
             EXPECT_EQ(mine.selectedChar, "char_02");
         }},
        {"buyChar", R"({"charList": {"char_02": {}}, "gold": 400})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getCharInfo().count("char_02"), 1u);
             // Owning a character is also noted on the catalogue's item, apart from the profile's
             // own map.
             EXPECT_TRUE(InfoManager::Inst()->getCharacterItemById("char_02").owned);
             EXPECT_EQ(m->getGold(), 400);
             EXPECT_EQ(m->getSoul(), 20);  // absent: unchanged
             EXPECT_EQ(m->getDiamond(), 50);
         }},
        {"upgradeFruit", R"({"fruitLevel": 3, "gold": 500})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getFruitLevel(), 3);
             EXPECT_EQ(m->getGold(), 500);
         }},
        {"myGameMsg", R"({"gameMsg": "hello"})",
         [](MyUserInfo* m, AppUserInfo& mine) {
             EXPECT_EQ(m->gameMsg, "hello");
             EXPECT_EQ(mine.gameMsg, "hello");
         }},
        {"gameTutorialFinished", R"({"gameTutorialFinished": 2})",
         [](MyUserInfo* m, AppUserInfo&) { EXPECT_EQ(m->getGameTutorialStep(), 2); }},
        {"updateCookieCnt", R"({"cookie": 10, "cookieLastUsedAt": 1000, "gold": 750})",
         [](MyUserInfo* m, AppUserInfo&) {
             // All three fields are sent here; the next row shows which of them fall to 0 when
             // left out.
             EXPECT_EQ(m->getCookie(), 10);
             EXPECT_EQ(m->getCookieLastUsedAt(), 1000);
             EXPECT_EQ(m->getGold(), 750);
         }},
        {"updateCookieCntByAuto", R"({"cookie": 6})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getCookie(), 6);
             // Differs from buyChar and resultGame, where an absent amount leaves the old one in
             // place.
             EXPECT_EQ(m->getGold(), 0);  // absent: 0
         }},
        {"recvGameMsg", R"({"cookie": 8})",
         [](MyUserInfo* m, AppUserInfo&) { EXPECT_EQ(m->getCookie(), 8); }},
        {"recvAllGameMsgs", R"({"cookieLastUsedAt": 1200})",
         [](MyUserInfo* m, AppUserInfo&) {
             // Count and time are applied separately: only the time is sent, so the count stays at
             // 5.
             EXPECT_EQ(m->getCookie(), 5);
             EXPECT_EQ(m->getCookieLastUsedAt(), 1200);
         }},
        {"gachaCreature",
         R"({"diamond": 20, "latestGachaCreature": "c2", "creature": {"items": {"c2": {"lev": 2}}}})",
         [](MyUserInfo* m, AppUserInfo& mine) {
             EXPECT_EQ(m->getDiamond(), 20);
             EXPECT_EQ(m->getGold(), 1000);
             EXPECT_EQ(m->getLatestGachaCreature(), "c2");
             // The server sends only the level, 2; the damage is worked out on the client from the
             // catalogue. The friend entry must arrive at the same figure.
             EXPECT_EQ(m->getCreatureInfoById("c2").damage, 43);
             EXPECT_EQ(mine.getCreatureInfoById("c2").damage, 43);
         }},
        {"readyGame", R"({"gold": 700, "cookie": 4, "gameItems": {"Item_Uid01": {"cnt": 0}}})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getGold(), 700);
             EXPECT_EQ(m->getCookie(), 4);
             // The entry is kept even with a count of 0, so its presence does not mean the player
             // has the item.
             EXPECT_EQ(m->getGameItemInfo().count("Item_Uid01"), 1u);
         }},
        {"updateDiamondByShop", R"({"diamond": 80})",
         [](MyUserInfo* m, AppUserInfo&) { EXPECT_EQ(m->getDiamond(), 80); }},
        {"updateGoldByShop", R"({"diamond": 40, "gold": 2000})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getDiamond(), 40);
             EXPECT_EQ(m->getGold(), 2000);
         }},
        {"resultGame",
         R"({"exp": 120, "gold": 1100, "soul": 21, "leaderBoard": {"topScore": 9000, "topFloor": 6}})",
         [](MyUserInfo* m, AppUserInfo& mine) {
             EXPECT_EQ(m->exp, 120);
             // The two records come from the nested leaderBoard object, while exp, gold and soul
             // are read from the top level.
             EXPECT_EQ(m->topScore, 9000);
             EXPECT_EQ(m->topFloor, 6);
             EXPECT_EQ(m->getGold(), 1100);
             EXPECT_EQ(m->getSoul(), 21);
             EXPECT_EQ(mine.topFloor, 6);
             EXPECT_EQ(m->getSelectedChar(), "char_01");  // absent: unchanged
         }},
        {"friendPublicInfo", R"({"me": {"exp": 44, "gameMsg": "yo"}, "stranger": {"exp": 1}})",
         [](MyUserInfo* m, AppUserInfo& mine) {
             EXPECT_EQ(mine.exp, 44);
             EXPECT_EQ(m->exp, 44);  // the player's own record too
             // Someone not in the friend list is not added: the lookup gives an empty record, not
             // the 1 that was sent.
             EXPECT_EQ(InfoManager::Inst()->getAppUserInfoById("stranger").exp, 0);
         }},
        {"inviteFriend",
         R"({"diamond": 51, "gold": 1001, "inviteFriend": {"items": {"f": {"timestamp": 5}}}})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getDiamond(), 51);
             // Invited friends sit one level down, under "items", whereas sendCookie in the next
             // row maps friend ids directly.
             EXPECT_EQ(m->getInviteFriend()["f"].timestamp, 5);
         }},
        {"sendCookie", R"({"sendCookie": {"f": {"timestamp": 77}}})",
         [](MyUserInfo* m, AppUserInfo&) { EXPECT_EQ(m->getSendCookieInfo()["f"].timestamp, 77); }},
        {"updateInGameEvent", R"({"soul": 2, "inGameEvent": {"ev1": {"cnt": 1}}})",
         [](MyUserInfo* m, AppUserInfo&) {
             EXPECT_EQ(m->getSoul(), 2);
             // Gold is not sent and keeps its 1000, while soul drops from 20 to 2 because it is.
             EXPECT_EQ(m->getGold(), 1000);
             EXPECT_EQ(m->getInGameEventCurrentCount()["ev1"], 1);
         }},
    };
    // Taken once, right after the framework's own SetUp(), as the reference for all rows below.
    const std::string fixture = snapshot();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pt);
        // Called by hand so that one row's changes do not reach the next. The assertion after it
        // proves that the reset covers every field in the snapshot.
        SetUp();
        ASSERT_EQ(snapshot(), fixture);
        apply(k.pt, k.data);
        k.check(me, myEntry());
        // Guards against a row whose check would also hold for an untouched fixture.
        EXPECT_NE(snapshot(), fixture);
    }
    // Nothing for these two here (the title screen and the options popup handle them).
    for (const char* pt : {"settingData", "unregister", "noSuchRequest"}) {
        SCOPED_TRACE(pt);
        SetUp();
        // Gold and diamond are fields that other requests do apply, so a name handled by mistake
        // would show in the snapshot.
        apply(pt, R"({"gold": 1, "diamond": 1, "privateKey": "x"})");
        EXPECT_EQ(snapshot(), fixture);
    }
}

TEST_F(PreDispatchTest, FailedResponsesChangeNothing) {
    const std::string before = snapshot();
    // Compared on its own because the snapshot leaves it out. SetUp() does not reset
    // ServerRequest, so an earlier test may have left a key; the test therefore compares with the
    // current value, not a constant.
    const std::string key = ServerRequest::Inst()->getPrivateKey();
    // Mixes fields of many request kinds, so that most names would find something to apply if the
    // failure were ignored.
    const Json::Value data = json(R"({"gold": 1, "diamond": 2, "soul": 3, "cookie": 4, "fruitLevel": 9,
        "selectedChar": "x", "privateKey": "k", "migrated": true, "exp": 5, "maxCookie": 3,
        "me": {"exp": 1}, "creature": {"items": {"a": {"lev": 1}}}})");
    for (const char* pt : GF::PT::kAll) {
        // The outcome must hang on the success flag alone, whatever the error code: zero, positive
        // or negative.
        for (int errCode : {0, 3, -7}) ServerRequest::Inst()->preDispatchResponse(pt, false, errCode, data);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(ServerRequest::Inst()->getPrivateKey(), key);
}

TEST_F(PreDispatchTest, EdgeCasesOfTheFriendEntryAndTheMigrationFlag) {
    // Before the friend list exists only the profile changes.
    InfoManager::clearAll();
    // Has no friend entry to write to. The profile must still change, and the lookup below shows
    // that no entry is made on the way.
    apply("changeChar", R"({"selectedChar": "char_02"})");
    EXPECT_EQ(me->getSelectedChar(), "char_02");
    EXPECT_EQ(InfoManager::Inst()->getAppUserInfoById("me").userId, "");

    // The member is missing, false, or the number 1. Only a JSON true sets the flag here, whereas
    // the profile's own migrated field, filled from myInfo, does accept 1.
    for (const char* data : {R"({"privateKey": "a"})", R"({"migrated": false})", R"({"migrated": 1})"}) {
        apply("registerUser", data);
        EXPECT_FALSE(GlobalVars::nowMigrationCompleted) << data;
    }
}

}  // namespace
