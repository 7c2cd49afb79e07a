// The daily mission against the desktop peers' persistent store and clock, with a fixed random source.
#include <gtest/gtest.h>

#include "Classes/server/MissionManager.h"
#include "Classes/server/MyUserInfo.h"
#include "bridge/KwGameProperty.h"
#include "engine/base/Random.h"
#include "tests/server/ServerTestVm.h"
#include "tests/server/TestCatalogue.h"

namespace {

// Each test starts with no stored mission, a cleared profile, the test catalogue and a fixed
// random seed. Tests then either let the manager draw a mission or plant one with storeMission()
// and load it through fresh().
class MissionManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MissionManager::clearAll();
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
        ASSERT_TRUE(server_test::loadTestCatalogue());
        eng::random::setFixedSeed(1234);
        // Taken from the manager's own clock, so planted dates agree with what it compares them
        // to. The length check matches the eight-digit form, such as "20000101", used below.
        today = MissionManager::getNowDate();
        ASSERT_EQ(today.size(), 8u);
    }
    void TearDown() override {
        eng::random::clearFixedSeed();
        MissionManager::clearAll();
    }
    // A stored mission of the given day, as a previous run left it.
    void storeMission(const std::string& uid, const std::string& date, int count, bool cleared) {
        // Writes the store directly and leaves the manager alone, so the values count only once
        // fresh() and a load have followed.
        KwGameProperty* p = KwGameProperty::sharedInstance();
        p->setString(MissionManager::kKeyUid, uid);
        p->setString(MissionManager::kKeyLastDate, date);
        p->setInt(MissionManager::kKeyProcessCnt, count);
        p->setBool(MissionManager::kKeyCleared, cleared);
    }
    // Drops the manager's state in memory but not the store, which is how a restart of the game is
    // imitated. Pointers from earlier Inst() calls should not be used after it.
    MissionManager* fresh() {
        MissionManager::clearAll();
        return MissionManager::Inst();
    }

    server_test::FreshPeerData peers_;
    std::string today;
};

TEST_F(MissionManagerTest, FirstStartDrawsAMissionThatTheSameDayKeeps) {
    MissionManager* m = MissionManager::Inst();
    EXPECT_TRUE(m->loadMissionAndIsNewMission());
    const std::string uid = m->getNowMissionUid();
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(m->getNowMissionDate(), today);
    EXPECT_EQ(m->getNowMissionProcessCnt(), 0);
    EXPECT_FALSE(m->isMissionCleared());
    EXPECT_TRUE(MissionManager::isTodayDate(m->getNowMissionDate()));

    m = fresh();  // a later run of the same day
    EXPECT_FALSE(m->loadMissionAndIsNewMission());
    EXPECT_EQ(m->getNowMissionUid(), uid);
    EXPECT_EQ(KwGameProperty::sharedInstance()->getString(MissionManager::kKeyUid, ""), uid);
}

TEST_F(MissionManagerTest, ProgressCountsItsOwnTypeUpToTheGoalAndStopsOnceCleared) {
    struct Case {
        const char* uid;
        std::function<void(MissionValues&)> fill;
        int games;
        // Each row also fills a value of another type, except the last, to show that it is
        // ignored. Four games of one play stop at the goal of 3, and 120 bubbles in one game stop
        // at 100.
        int expected;
    } cases[] = {
        {"m_play", [](MissionValues& v) { v.playCount = 1, v.bubbleBlast = 50; }, 4, 3},
        {"m_pop", [](MissionValues& v) { v.bubbleBlast = 120, v.playCount = 1; }, 1, 100},
        {"m_invite", [](MissionValues& v) { v.inviteFriend = 1, v.getGold = 999; }, 1, 1},
        {"m_pop", [](MissionValues& v) { v.bubbleBlast = -40; }, 2, 0},  // progress never shrinks
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.uid);
        storeMission(k.uid, today, 0, false);
        MissionManager* m = fresh();
        // The planted date is today, so the stored mission is kept and no new one is drawn.
        EXPECT_FALSE(m->loadMissionAndIsNewMission());
        for (int i = 0; i < k.games; ++i) {
            MissionValues values;
            k.fill(values);
            m->updateMissionState(values);
        }
        EXPECT_EQ(m->getNowMissionProcessCnt(), k.expected);
        // The default of -1 tells a missing key from a stored 0, which the last row expects.
        EXPECT_EQ(KwGameProperty::sharedInstance()->getInt(MissionManager::kKeyProcessCnt, -1), k.expected);
    }

    // One short of the goal: 2 stored plus 1 played makes 3, which turns the mission complete.
    storeMission("m_play", today, 2, false);
    MissionManager* m = fresh();
    m->loadMissionAndIsNewMission();
    EXPECT_FALSE(m->todayMissionIsNowComplete());
    MissionValues game;
    game.playCount = 1;
    m->updateMissionState(game);
    EXPECT_TRUE(m->todayMissionIsNowComplete());
    m->setTodayMissionCleared();
    // Complete here means reached but not yet cleared, so clearing turns it off again.
    EXPECT_FALSE(m->todayMissionIsNowComplete());
    // The order matters: fresh() replaces the manager and loads from the store, and only then does
    // Inst() report the cleared flag, which must have been saved.
    EXPECT_TRUE(fresh()->loadMissionAndIsNewMission() == false && MissionManager::Inst()->isMissionCleared());
}

TEST_F(MissionManagerTest, ANewDayDrawsAnotherMissionThanYesterdays) {
    // One seed could miss yesterday's mission by luck, so thirty are tried.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        eng::random::setFixedSeed(seed);
        // Any day other than today will do. The old count of 57 must not carry over to the new
        // mission.
        storeMission("m_pop", "20000101", 57, true);
        MissionManager* m = fresh();
        EXPECT_TRUE(m->loadMissionAndIsNewMission());
        EXPECT_NE(m->getNowMissionUid(), "m_pop");
        EXPECT_EQ(m->getNowMissionProcessCnt(), 0);
        EXPECT_EQ(KwGameProperty::sharedInstance()->getString(MissionManager::kKeyLastDate, ""), today);
    }
}

TEST_F(MissionManagerTest, ADayTheServerRecordedAsClearedStartsCleared) {
    MyUserInfo::Inst()->missionClearDate = today;
    MissionManager* m = MissionManager::Inst();
    // A mission is drawn, as the next line shows, yet the load does not report it as new because
    // today is already cleared.
    EXPECT_FALSE(m->loadMissionAndIsNewMission());
    EXPECT_FALSE(m->getNowMissionUid().empty());
    EXPECT_TRUE(m->isMissionCleared());
    MissionValues lots;
    // Well above the goals used in the tests above, so only the cleared state can keep the count
    // at 0.
    lots.playCount = lots.bubbleBlast = lots.inviteFriend = 500;
    m->updateMissionState(lots);
    EXPECT_EQ(m->getNowMissionProcessCnt(), 0);
}

TEST_F(MissionManagerTest, SmallCataloguesTakeTheOnlyMissionOrDrawNothing) {
    // With a single mission, the rule against repeating yesterday's cannot be met, so the same one
    // is drawn again instead of none.
    ASSERT_TRUE(server_test::loadTestCatalogue(
        R"({"order": ["m_pop"], "data": {"m_pop": {"uid": "m_pop", "missiontype": "misson_bubble_blast", "goalvalue": 9}}})"));
    storeMission("m_pop", "20000101", 9, true);
    MissionManager* m = fresh();
    EXPECT_TRUE(m->loadMissionAndIsNewMission());
    EXPECT_EQ(m->getNowMissionUid(), "m_pop");

    ASSERT_TRUE(server_test::loadTestCatalogue(R"({"order": [], "data": {}})"));
    // The -1 is a marker: neither the load nor the later update may change it when there is no
    // mission to draw.
    storeMission("", "", -1, false);
    m = fresh();
    EXPECT_FALSE(m->loadMissionAndIsNewMission());
    EXPECT_EQ(m->getNowMissionUid(), "");
    // Progress on a mission the catalogue lacks adds nothing.
    MissionValues values;
    values.playCount = 3;
    m->updateMissionState(values);
    EXPECT_EQ(m->getNowMissionProcessCnt(), -1);
}

}  // namespace
