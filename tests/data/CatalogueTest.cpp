/*
 * Feeds small JSON documents to the game-data singletons and checks the typed records that
 * InfoManager builds from them. For catalogue tests, load() passes the text to DataManager, then
 * fills StringTable, then has InfoManager build its records, so that text keys can turn into texts
 * during the build. The friend, inbox and game-info tests skip load() and hand their data to
 * InfoManager or GameInfo directly. The fixture plays the part of the rest of the game:
 * InfoManager asks it through links for the player, the owned characters, the pending requests and
 * guest mode. Many inputs hold values of the wrong type on purpose, to pin down how they are
 * converted or dropped.
 */
#include <gtest/gtest.h>

#include <json/reader.h>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "engine/base/Json.h"

namespace {

// A parse failure is recorded with the text that caused it, but the function still returns v, so
// the test goes on and may report follow-up failures.
Json::Value parseJson(const std::string& json) {
    Json::Value v;
    EXPECT_TRUE(eng::parseJson(json, v)) << json;
    return v;
}

class CatalogueTest : public ::testing::Test {
  protected:
    // Both stores are emptied first so that no record from an earlier test shows through. The
    // links capture this and read the members when they are called, so a test may change owned_,
    // pending_, guest_ or me_ after SetUp and InfoManager sees the new value.
    void SetUp() override {
        DataManager::clearAll();
        InfoManager::clearAll();
        me_.userId = "me";
        me_.name = "Player";
        me_.photoPath = "me.png";
        InfoManagerLinks links;
        links.player = [this] { return &me_; };
        links.ownsCharacter = [this](const std::string& uid) { return owned_.count(uid) != 0; };
        links.pendingRequests = [this] { return pending_; };
        links.guestMode = [this] { return guest_; };
        InfoManager::setLinks(links);
    }
    // The links hold a pointer to this fixture, so they are replaced by empty ones before the
    // fixture is destroyed.
    void TearDown() override {
        InfoManager::setLinks({});
        InfoManager::clearAll();
        DataManager::clearAll();
    }
    // The order matters: the string table is filled from the document that DataManager has just
    // taken, and the build needs both. A failed ASSERT_TRUE leaves this function but not the
    // calling test, which then runs on without built records.
    void load(const std::string& json) {
        ASSERT_TRUE(Singleton<DataManager>::instance()->makeGameDataFromJSon(json));
        StringTable::Inst()->loadStringTable("en");
        InfoManager::Inst()->buildAllFromGameData();
    }
    InfoManager& im() { return *InfoManager::Inst(); }
    // With the default arguments this is a request that the inbox accepts: type 0, not consumed,
    // sentAt stored as a string. The id is derived from sentAt, so two gifts with the same time
    // also share an id.
    eng::RefPtr<IncomingGameRequest> gift(const std::string& sentAt, int type = 0, bool consumed = false) {
        auto r = eng::make<IncomingGameRequest>();
        r->requestId = "r" + sentAt;
        r->type = type;
        r->consumed = consumed;
        r->data = eng::Value::makeDictionary();
        r->data.set("sentAt", sentAt);
        return r;
    }

    // The player link hands out the address of this object, so InfoManager can write to it; the
    // leaderboard test relies on that when it expects me_.exp to change.
    AppUserInfo me_;
    std::set<std::string> owned_;
    std::vector<eng::RefPtr<IncomingGameRequest>> pending_;
    bool guest_ = false;
};

// The order list has six entries and three survive. "gone" has no row, 7 is not a string and the
// row of "m4" is not an object, so these are skipped without disturbing the order of the others.
TEST_F(CatalogueTest, MonsterRowsIncludingTypeConfusedOnes) {
    load(R"({
      "string": {"en": {"str_m1": "Blob"}},
      "monster": {"order": ["m1", "m2", "m3", "gone", 7, "m4"],
        "data": {
          "m1": {"uid": "m1", "image": "char/mon_01.ccbi", "name": "str_m1", "grade": "C", "slot": 1, "attribute": 2,
                 "hp": 60, "skill": {"type": "big_cloud", "cooltime": 5, "chance": 300}, "exp": 10, "gold": 20, "soul": 3, "point": 100},
          "m2": {"uid": "m2", "hp": "75", "gold": 2.9, "skill": "big_cloud", "name": 12, "grade": 4},
          "m3": {"uid": "m3", "hp": {"x": 1}, "skill": {"type": 5, "cooltime": "x"}, "exp": [1]},
          "m4": "not a row"
        }}})");
    const auto& list = im().getMonsterInfoList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->uid, "m1");
    EXPECT_EQ(list[0]->name, "Blob");
    EXPECT_EQ(list[0]->nickname, "");
    EXPECT_EQ(list[0]->type, "big_cloud");
    EXPECT_EQ(list[0]->cooltime, 5);
    EXPECT_EQ(list[0]->attribute, 2);
    // Values are converted where that is possible: the string "75" becomes 75, 2.9 is cut to 2,
    // and the numbers 4 and 12 become the strings "4" and "12".
    EXPECT_EQ(list[1]->hp, 75);
    EXPECT_EQ(list[1]->gold, 2);
    EXPECT_EQ(list[1]->type, "");  // a skill that is not an object is not read
    EXPECT_EQ(list[1]->grade, "4");
    EXPECT_EQ(list[1]->name, "12");
    // An object, an array or a non-numeric string in an integer member reads as 0, while the
    // number 5 as skill type becomes "5".
    EXPECT_EQ(list[2]->hp, 0);
    EXPECT_EQ(list[2]->type, "5");
    EXPECT_EQ(list[2]->cooltime, 0);
    EXPECT_EQ(list[2]->exp, 0);
    // Looking up an unknown uid gives a reference to a record with zero and empty members, so
    // callers get no null to check but also no sign that the row is absent.
    const MonsterInfo& absent = im().getMonsterInfoById("gone");
    EXPECT_EQ(absent.hp, 0);
    EXPECT_EQ(absent.name, "");
}

// One document with several record kinds. Members hold values that differ from the defaults, so a
// member that is not copied shows up as 0 or as an empty string.
TEST_F(CatalogueTest, EveryRecordKindTakesItsMembers) {
    load(R"({
      "string": {"en": {"str_goal": "Pop %d bubbles", "str_tip": "Aim well", "str_app": "Garden", "str_cn": "Bobby",
                        "str_pct": "100%% sure: %03d, %s, %n, %"}},
      "creature": {"order": ["c2", "c1"], "data": {
          "c1": {"uid": "c1", "image": "creature_01", "shop_image": "s1", "gacha_image": "g1", "grade": 4, "damage": 200,
                 "powerup": 18, "effect_type": 3, "max_level": 30, "prob": 20, "prob_first": 10, "prob_interpolation": 5,
                 "creature_name": "str_cn", "creature_desc": "str_cd"},
          "c2": {"uid": "c2", "grade": "2"}}},
      "creatureshop": {"order": ["b1"], "data": {"b1": {"uid": "b1", "min_grade": 3, "max_grade": 4, "price_type": "gem",
                 "price": 30, "discount_tag": "sale", "discount_percent": 10, "item_type": "red"}}},
      "mission": {"order": ["ms1", "ms2"], "data": {
          "ms1": {"uid": "ms1", "missiontype": "misson_bubble_blast", "goalvalue": 30, "desc": "str_goal"},
          "ms2": {"uid": "ms2", "missiontype": "misson_get_gold", "goalvalue": 7, "desc": "str_pct"}}},
      "tip": {"order": ["t1"], "data": {"t1": {"uid": "t1", "text": "str_tip", "image": "icon.png", "ccbi": "no"}}},
      "otherappinstall": {"order": ["1001"], "data": {"1001": {"intid": "1001", "appname": "str_app", "market": "google",
                 "pkgname": "com.x", "urlscheme": "x://", "appid": "42"}}},
      "ingameevent": {"order": ["e2", "e1"], "data": {
          "e1": {"uid": "e1", "starttime": "202401010000", "endtime": "209912312359", "condition": "daily_connection",
                 "conditionlimit": 1, "sellprice": "free", "goods": "diamond", "goodscount": 2, "getlimit": 30,
                 "originalprice": "", "saleratio": 0, "blockday": 1, "storeuid": ""},
          "e2": {"uid": "e2", "starttime": 202401010000, "goodscount": "5"}}}
    })");
    const ShopCreatureItem& c1 = im().getCreatureItemById("c1");
    EXPECT_EQ(c1.damage, 200);
    EXPECT_EQ(c1.powerup, 18);
    EXPECT_EQ(c1.effect_type, 3);
    EXPECT_EQ(c1.creature_name, "str_cn");  // creature texts stay keys
    EXPECT_EQ(im().getCreatureItemById("c2").grade, 2);
    EXPECT_EQ(im().getCreatureItem().begin()->first, "c1");  // ascending uid

    ASSERT_EQ(im().getCreatureBuyItemInfo().size(), 1u);
    EXPECT_EQ(im().getCreatureBuyItemInfo()[0]->item_type, "red");
    EXPECT_EQ(im().getCreatureBuyItemInfo()[0]->max_grade, 4);

    // The text key is looked up first and the goal value is then put into the text: "Pop %d
    // bubbles" with goalvalue 30 gives "Pop 30 bubbles".
    EXPECT_EQ(im().getMissionInfoById("ms1").desc, "Pop 30 bubbles");
    // Only %d-style conversions take the value; the rest are copied, so a hostile text cannot misread.
    EXPECT_EQ(im().getMissionInfoById("ms2").desc, "100% sure: 007, %s, %n, %");

    // The tip's text and the app's name are replaced by their texts during the build, unlike the
    // creature texts above.
    ASSERT_EQ(im().getTipInfoList().size(), 1u);
    EXPECT_EQ(im().getTipInfoList()[0].text, "Aim well");
    EXPECT_EQ(im().getOtherAppInstallInfoById("1001").appname, "Garden");
    EXPECT_EQ(im().getOtherAppInstallInfoById("1001").appid, "42");
    EXPECT_EQ(im().getInGameEventInfoById("e1").getlimit, 30);
    // The start time is given as a number here. 202401010000 does not fit in 32 bits, so the
    // string must be made from the wider value to keep its digits.
    EXPECT_EQ(im().getInGameEventInfoById("e2").starttime, "202401010000");
    EXPECT_EQ(im().getInGameEventInfoById("e2").goodscount, 5);
    // The order list starts with "e2", yet the map starts with "e1": the map goes by uid and not
    // by catalogue order.
    EXPECT_EQ(im().getInGameEventInfo().begin()->first, "e1");
}

// c1 is marked as owned before load(), so the ownership link already answers for it while the
// records are built.
TEST_F(CatalogueTest, CharactersInOrderWithTheSelectedOneFirstAndOwnedFlags) {
    owned_ = {"c1"};
    load(R"({"string": {"en": {"str_n1": "One"}}, "char": {"order": ["c2", "c1", "c3"], "data": {
        "c1": {"uid": "c1", "name": "str_n1", "power": 3, "abilitytype": 6, "abilityvar": 20, "challengetaskcost": 15},
        "c2": {"uid": "c2"}, "c3": {"uid": "c3"}}}})");
    // Reduces the records to their uids, so that a wrong order is printed readably when a
    // comparison fails.
    auto ids = [](const std::vector<const ShopCharacterItem*>& list) {
        std::vector<std::string> out;
        for (auto* c : list) out.push_back(c->uid);
        return out;
    };
    EXPECT_EQ(ids(im().getCharacterItemList()), (std::vector<std::string>{"c2", "c1", "c3"}));
    // The choice changes after the build, so the list has to be put together at the time of the
    // call. c1 moves to the front and the rest keep their order: c2, c1, c3 becomes c1, c2, c3.
    me_.selectedChar = "c1";
    EXPECT_EQ(ids(im().getCharacterItemList()), (std::vector<std::string>{"c1", "c2", "c3"}));
    // A selected character that the catalogue lacks moves nothing and adds nothing.
    me_.selectedChar = "nobody";
    EXPECT_EQ(ids(im().getCharacterItemList()), (std::vector<std::string>{"c2", "c1", "c3"}));
    const ShopCharacterItem& c1 = im().getCharacterItemById("c1");
    EXPECT_TRUE(c1.owned);
    EXPECT_FALSE(im().getCharacterItemById("c2").owned);
    EXPECT_EQ(c1.name, "One");
    EXPECT_EQ(c1.challengetaskcost, "15");
    EXPECT_EQ(c1.abilityvar, 20);
}

// The last member of a friend decides the list: Bo has true and joins the player in the app-user
// list, while Ann and Cy go to the other one.
TEST_F(CatalogueTest, FacebookFriendsSplitIntoAppUsersAndOthersWithThePlayerFirst) {
    std::vector<FacebookFriend> friends = {
        {"f1", "Ann", "a.png", false}, {"f2", "Bo", "b.png", true}, {"f3", "Cy", "c.png", false}};
    im().updateFriendListFromFB(&friends);
    ASSERT_EQ(im().getAppUserInfoList().size(), 2u);
    EXPECT_EQ(im().getAppUserInfoList()[0]->userId, "me");
    EXPECT_EQ(im().getAppUserInfoList()[0]->photoPath, "me.png");
    EXPECT_EQ(im().getAppUserInfoList()[1]->name, "Bo");
    ASSERT_EQ(im().getUserInfoList().size(), 2u);
    EXPECT_EQ(im().getUserInfoList()[1]->userId, "f3");
    // A null list counts as no friends. The lists are rebuilt, so the player remains alone in the
    // first and the second is empty.
    im().updateFriendListFromFB(nullptr);
    EXPECT_EQ(im().getAppUserInfoList().size(), 1u);
    EXPECT_TRUE(im().getUserInfoList().empty());
    EXPECT_EQ(im().getAppUserInfoById("f2").name, "Bo");  // the map keeps its records
}

// The friend list comes first, because the server data is matched against users already known. "c"
// has the best numbers but no selectedChar, and that alone keeps it off the board.
TEST_F(CatalogueTest, LeaderboardRanksByFloorThenScoreAndSkipsUsersWithoutARecord) {
    std::vector<FacebookFriend> friends = {
        {"a", "A", "", true}, {"b", "B", "", true}, {"c", "C", "", true}, {"d", "D", "", true}};
    im().updateFriendListFromFB(&friends);
    im().updateFriendListFromServer(parseJson(R"({
        "me": {"selectedChar": "char_01", "leaderBoard": {"topScore": 5000, "topFloor": 3}, "exp": 40},
        "a":  {"selectedChar": "char_02", "leaderBoard": {"topScore": 100, "topFloor": 9}},
        "b":  {"selectedChar": "char_01", "leaderBoard": {"topScore": 9000, "topFloor": 3}},
        "c":  {"leaderBoard": {"topScore": 99999, "topFloor": 99}},
        "d":  {"selectedChar": "char_03", "leaderBoard": {"topScore": "5000", "topFloor": 3.7}},
        "stranger": {"selectedChar": "char_01"},
        "broken": 5
    })"));
    // Floor outranks score: "a" leads with floor 9 and only 100 points. Among those on floor 3,
    // "b" has 9000 points; "d" has "5000" and 3.7, which read as 5000 and 3 and so equal the
    // player's values.
    std::vector<AppUserInfo*> board = im().makeSortedAppUserInfoList();
    std::vector<std::string> order;
    for (auto* u : board) order.push_back(u->userId + "#" + std::to_string(static_cast<int>(u->rank)));
    // "me" and "d" tie on floor and score: they keep their list order.
    EXPECT_EQ(order, (std::vector<std::string>{"a#1", "b#2", "me#3", "d#4"}));
    EXPECT_EQ(me_.exp, 40);  // the player's own profile gets its public record too
    // Server data for a user who is not in the friend list creates no record with content.
    EXPECT_FALSE(im().getAppUserInfoById("stranger").selectedChar.size());
    // An array in place of the object must simply be survived; the test sets no expectation on the
    // result.
    im().updateFriendListFromServer(parseJson("[1, 2]"));
}

// The clock stands at 1000 and gifts last 500 seconds, so sentAt has to be at least 500. Dropped
// are "499" for its age, "700" for its type, "800" as consumed, the request without data, and the
// one whose sentAt is a number.
TEST_F(CatalogueTest, InboxKeepsUnexpiredUnconsumedGiftsNewestFirstUpToTheLimit) {
    im().getGameInfo().updateGameInfoFromServer(
        parseJson(R"({"serverTime": 1000, "messageExpireDay": 500, "messageLimit": 2})"));
    auto noData = eng::make<IncomingGameRequest>();
    auto numberSentAt = gift("0");
    // If a numeric sentAt were accepted, a second "900" would appear in the lists below.
    numberSentAt->data.set("sentAt", 900);
    pending_ = {gift("600"), gift("499"),  gift("900"), gift("700", 1), gift("800", 0, true),
                noData,      numberSentAt, gift("650"), gift("500")};
    auto sent = [](const std::vector<eng::RefPtr<IncomingGameRequest>>& list) {
        std::vector<std::string> out;
        for (auto& r : list) out.push_back(r->data["sentAt"].asString());
        return out;
    };
    // Four gifts qualify, and the limit of 2 keeps the two newest.
    EXPECT_EQ(sent(im().makeSortedMsgInfo()), (std::vector<std::string>{"900", "650"}));
    im().getGameInfo().messageLimit = 10;
    // "499" + 500 is below the clock: expired. "500" + 500 equals it: kept.
    EXPECT_EQ(sent(im().makeSortedMsgInfo()), (std::vector<std::string>{"900", "650", "600", "500"}));
    // One second of device time later the estimate has moved past "500" + 500.
    GameInfo& info = im().getGameInfo();
    // The clock estimate becomes 1001. "500" ends at 1000 and is dropped, while "600" lasts until
    // 1100.
    info.refreshServerClock(static_cast<double>(info.localTimeAtSync) + 1.0);
    EXPECT_EQ(sent(im().makeSortedMsgInfo()), (std::vector<std::string>{"900", "650", "600"}));
    // The pending gifts are still there; guest mode alone empties the list.
    guest_ = true;
    EXPECT_TRUE(im().makeSortedMsgInfo().empty());
}

// Odd input per member: "480" reads as 480, 2592000.9 as 2592000, true as 1 and an array as 0.
// 1e20 is clamped to the largest 32-bit int instead of overflowing.
TEST_F(CatalogueTest, GameInfoReadsItsMembersSafely) {
    GameInfo& g = im().getGameInfo();
    g.updateGameInfoFromServer(
        parseJson(R"({"serverTime": 1700000000, "maxCookie": 99, "rechargableCookie": 5,
        "cookieSendInterval": 3600, "cookieRegenInterval": "480", "messageExpireDay": 2592000.9, "messageLimit": true,
        "nextScoreResetTimestamp": [1], "invitationExpireDay": null, "invitePresentGold": 1e20})"));
    EXPECT_EQ(g.serverTime, 1700000000);
    EXPECT_DOUBLE_EQ(g.serverClock, 1700000000.0);
    EXPECT_EQ(g.maxCookie, 99);
    EXPECT_EQ(g.cookieRegenInterval, 480);
    EXPECT_EQ(g.messageExpireDay, 2592000);
    EXPECT_EQ(g.messageLimit, 1);
    EXPECT_EQ(g.nextScoreResetTimestamp, 0);
    EXPECT_EQ(g.invitePresentGold, 2147483647);
    // A document that is not an object resets the member: maxCookie goes from 99 to 0 and does not
    // keep its last value.
    g.updateGameInfoFromServer(parseJson("\"not an object\""));
    EXPECT_EQ(g.maxCookie, 0);
}

// Damage is the catalogue's base plus powerup for each level above the first: 50 + 3 * (5 - 1) =
// 62. "a" is not in the catalogue, so its damage is 0 whatever its level.
TEST_F(CatalogueTest, CreatureLevelsTakeTheirDamageFromTheCatalogue) {
    load(R"({"creature": {"order": ["c7"], "data": {"c7": {"uid": "c7", "damage": 50, "powerup": 3}}}})");
    AppUserInfo user;
    user.updateFromServer(
        parseJson(R"({"creature": {"items": {"c7": {"lev": 5}, "a": {"lev": 1}, "zz": {"lev": 2147483647}},
                                                    "order": {"slot1": "c7", "slot2": "", "slot3": 4}}})"));
    EXPECT_EQ(user.getCreatureInfoById("c7").damage, 62);
    EXPECT_EQ(user.getCreatureInfoById("a").damage, 0);
    EXPECT_EQ(user.getCreatureInfoById("none").level, 0);
    EXPECT_EQ(user.getTopCreatureInfo().id, "c7");
    // The numeric creature id 4 in slot3 is read as the string "4".
    EXPECT_EQ(user.creatureOrder.at("slot3").creatureId, "4");
}

}  // namespace
