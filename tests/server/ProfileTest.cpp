// The player profile merged from server data.
#include <gtest/gtest.h>

#include "Classes/data/InfoManager.h"
#include "Classes/server/MyUserInfo.h"
#include "protocol/Envelope.h"
#include "tests/server/TestCatalogue.h"

namespace {

// Any JSON value is accepted at the top level, not just an object, which the "[]" case below
// needs. A parse error fails the test without stopping it.
Json::Value json(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(protocol::parseJson(text.data(), text.size(), &v)) << text;
    return v;
}

// Starts from an empty profile with the test catalogue loaded, which the damage, grade and owned
// checks depend on.
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
        ASSERT_TRUE(server_test::loadTestCatalogue());
        me = MyUserInfo::Inst();
    }
    // The singletons outlive the fixture, so they are cleared here as well, to leave nothing for
    // other tests in the same process.
    void TearDown() override {
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
    }
    MyUserInfo* me = nullptr;
};

TEST_F(ProfileTest, FreshProfileHasTheInitialValues) {
    // Dirties the old profile first, so the 0 expected below proves a reset and not just an unused
    // field.
    me->gold = 5;
    MyUserInfo::clearAll();
    // Asked for again because clearAll() may have discarded the object that me points to.
    MyUserInfo* fresh = MyUserInfo::Inst();
    EXPECT_EQ(fresh->getFruitLevel(), 1);
    EXPECT_EQ(fresh->getGold(), 0);
    EXPECT_EQ(fresh->getCookie(), 0);
    EXPECT_EQ(fresh->getSelectedChar(), "");
    EXPECT_TRUE(fresh->getCharInfo().empty());
    EXPECT_FALSE(fresh->isMigrated());
    EXPECT_FALSE(fresh->isMe(""));  // before any identity is set
    fresh->userId = "u1";
    EXPECT_TRUE(fresh->isMe("u1"));
    EXPECT_FALSE(fresh->isMe(""));
}

TEST_F(ProfileTest, MyInfoFillsEveryFieldAndALaterOneMergesMaps) {
    // Sends every field at once, some in two forms: charList has an object and a plain 1 as
    // values, and both count as owned, so only the key matters.
    me->updateFromMyInfo(json(R"({
        "diamond": 12, "gold": 3400, "soul": 56, "fruitLevel": 4, "selectedChar": "char_02",
        "missionClearDate": "20261220", "todayRewardDate": "20261221", "latestGachaCreature": "c7",
        "gameTutorialFinished": 3, "migrated": 1, "cookie": 4, "cookieLastUsedAt": 1766000000,
        "inviteFriend": {"items": {"fa": {"timestamp": 11}}, "present": {"invite_3": {"recv": true}}},
        "sendCookie": {"A": {"timestamp": 100}},
        "gameItems": {"Item_Uid01": {"cnt": 2}},
        "creature": {"items": {"c7": {"lev": 2}}, "order": {"slot1": "c7", "slot2": ""}},
        "charList": {"char_01": {}, "char_02": 1},
        "inGameEvent": {"ev1": {"cnt": 1}}})"));
    EXPECT_EQ(me->getDiamond(), 12);
    EXPECT_EQ(me->getGold(), 3400);
    EXPECT_EQ(me->getSoul(), 56);
    EXPECT_EQ(me->getFruitLevel(), 4);
    EXPECT_EQ(me->getSelectedChar(), "char_02");
    EXPECT_EQ(me->getMissionClearDate(), "20261220");
    EXPECT_EQ(me->getTodayRewardDate(), "20261221");
    EXPECT_EQ(me->getLatestGachaCreature(), "c7");
    EXPECT_EQ(me->getGameTutorialStep(), 3);
    EXPECT_TRUE(me->isMigrated());
    EXPECT_EQ(me->getCookie(), 4);
    EXPECT_EQ(me->getCookieLastUsedAt(), 1766000000);
    EXPECT_EQ(me->getInviteFriend()["fa"].timestamp, 11);
    EXPECT_TRUE(me->getInvitePresent()["invite_3"].recv);
    EXPECT_EQ(me->getSendCookieInfo()["A"].timestamp, 100);
    EXPECT_EQ(me->getGameItemInfo()["Item_Uid01"].cnt, 2);
    // The catalogue gives c7 a base of 25 and a step of 3, so level 2 makes 25 + (2 - 1) x 3 = 28.
    EXPECT_EQ(me->getCreatureInfoById("c7").damage, 28);
    // An empty slot is stored as well; it is skipped only when the equipped list is built.
    EXPECT_EQ(me->getCreatureOrderInfo().size(), 2u);
    EXPECT_EQ(me->getCharInfo().size(), 2u);
    EXPECT_EQ(me->getInGameEventCurrentCount()["ev1"], 1);
    // The catalogue's owned flags follow the owned characters.
    EXPECT_TRUE(InfoManager::Inst()->getCharacterItemById("char_01").owned);

    // Absent numbers read 0, absent strings ""; conditional members and unnamed map entries stay.
    me->updateFromMyInfo(json(R"({"gold": 10, "sendCookie": {"B": {"timestamp": 200}}})"));
    EXPECT_EQ(me->getDiamond(), 0);
    EXPECT_EQ(me->getGold(), 10);
    EXPECT_EQ(me->getFruitLevel(), 0);
    EXPECT_EQ(me->getSelectedChar(), "");
    // Cookie, its time and the migrated flag are conditional: they change only if sent, while the
    // plain numbers above fall to 0.
    EXPECT_EQ(me->getCookie(), 4);
    EXPECT_EQ(me->getCookieLastUsedAt(), 1766000000);
    EXPECT_TRUE(me->isMigrated());
    // Maps are merged key by key, so A from the first response stays next to the new B.
    EXPECT_EQ(me->getSendCookieInfo()["A"].timestamp, 100);
    EXPECT_EQ(me->getSendCookieInfo()["B"].timestamp, 200);
    EXPECT_EQ(me->getGameItemInfo().size(), 1u);
    EXPECT_EQ(me->getCharInfo().size(), 2u);
    EXPECT_EQ(me->getInGameEventCurrentCount()["ev1"], 1);
}

TEST_F(ProfileTest, MembersOfTheWrongTypeReadAsEmptyWithoutThrowing) {
    // Starts above 0 to show that a value of the wrong type is read as 0 and does not leave the
    // old amount.
    me->gold = 9;
    me->updateFromMyInfo(json(R"({"gold": "abc", "diamond": [1], "selectedChar": {"x": 1}, "cookie": null,
        "sendCookie": 5, "gameItems": "x", "creature": {"items": [1, 2], "order": "slot1"},
        "charList": [1], "inviteFriend": {"items": 3, "present": {"p": "yes"}}, "inGameEvent": 2})"));
    EXPECT_EQ(me->getGold(), 0);
    EXPECT_EQ(me->getDiamond(), 0);
    EXPECT_EQ(me->getSelectedChar(), "");
    EXPECT_EQ(me->getCookie(), 0);
    EXPECT_TRUE(me->getSendCookieInfo().empty());
    EXPECT_TRUE(me->creatures.empty());
    EXPECT_TRUE(me->getCharInfo().empty());
    me->updateFromMyInfo(json("[]"));  // not even an object
    EXPECT_EQ(me->getGold(), 0);
}

TEST_F(ProfileTest, CreatureDamageFollowsTheCatalogue) {
    me->updateCreatureInfo(json(R"({"items": {"a": {"lev": 1}, "c7": {"lev": 5}, "unknown": {"lev": 4}}})"));
    EXPECT_EQ(me->getCreatureInfoById("a").damage, 10);        // base at level 1
    EXPECT_EQ(me->getCreatureInfoById("c7").damage, 25 + 12);  // base + (5 - 1) x 3
    // A creature the catalogue lacks is still kept with the level the server sent, but it has no
    // damage figure.
    EXPECT_EQ(me->getCreatureInfoById("unknown").level, 4);
    EXPECT_EQ(me->getCreatureInfoById("unknown").damage, 0);
    // Looking up a creature the player does not own gives an empty record, so callers can read it
    // without testing for presence.
    EXPECT_EQ(me->getCreatureInfoById("absent").level, 0);
}

TEST_F(ProfileTest, EquippedCreaturesSkipEmptySlotsInSlotOrder) {
    me->updateCreatureInfo(json(R"({"items": {"c7": {"lev": 1}}})"));
    // The slots are given out of order and one is empty: slot1 and slot3 remain, in that order. c2
    // is equipped here without being owned.
    me->updateCreatureOrderInfo(json(R"({"order": {"slot3": "c2", "slot1": "c7", "slot2": ""}})"));
    std::vector<CreatureInfo> equipped = me->getEquipedCreature();
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(equipped.size(), 2u);
    EXPECT_EQ(equipped[0].id, "c7");
    EXPECT_EQ(equipped[0].damage, 25);
    EXPECT_EQ(equipped[1].level, 0);  // c2 is not owned: the empty record
    EXPECT_EQ(equipped[1].damage, 0);
}

TEST_F(ProfileTest, TopCreatureAndOwnedListOrder) {
    me->updateCreatureInfo(json(
        R"({"items": {"a": {"lev": 1}, "b": {"lev": 1}, "c": {"lev": 1}, "c2": {"lev": 1}, "low": {"lev": 9}}})"));
    // Takes c2 out for the check of the top creature, so that the tie between b and c decides it.
    me->creatures.erase("c2");
    EXPECT_EQ(me->getTopCreatureInfo().id, "b");  // b and c tie at 30: first in key order
    EXPECT_EQ(me->getCreatureInfoById("a").damage, 10);

    // The update merges, so the four creatures already there stay and c2 makes five.
    me->updateCreatureInfo(json(R"({"items": {"c2": {"lev": 1}}})"));
    // Sorted by grade first and then by damage, both from high to low. Places 1 and 2 go to b and
    // c, which tie and are left unchecked.
    std::vector<CreatureInfo> list = me->getMyCreatureList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].id, "c2");   // grade 3
    EXPECT_EQ(list[3].id, "a");    // grade 2, lowest damage of its grade
    EXPECT_EQ(list[4].id, "low");  // grade 1, even with more damage than a
}

}  // namespace
