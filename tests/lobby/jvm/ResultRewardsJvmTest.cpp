// The rewards at the end of the result chain over the real platform store and clock: play-count events,
// today's mission clear into the bonus stage, and the share bonus of a new best score.
#include <gtest/gtest.h>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/InGameEventPlayCount.h"
#include "Classes/lobby/PopupBestScore.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/lobby/PopupInGameEvent.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "tests/lobby/LobbyPopupStage.h"
#include "tests/server/ServerTestVm.h"

namespace lobby_test {
namespace {

namespace count = in_game_event_play_count;

// Builds an event that can pay unless a caller changes one of its terms: the window runs from 2024
// to 2099, the price is kFree and the limit of 100 payouts lies far above the use count of 0 that
// payingGames passes by default.
InGameEventInfo playEvent(const std::string& condition, int limit, const std::string& start = "202401010000",
                          const std::string& end = "209912312359") {
    InGameEventInfo e;
    // The uid keys the stored count, so events that differ in condition, limit or start count
    // apart: "play_game" with 3 gives "ev_play_game3202401010000". The end time is not part of it,
    // so two events that differ only there would share one count.
    e.uid = "ev_" + condition + std::to_string(limit) + start;
    e.condition = condition;
    e.conditionlimit = limit;
    e.starttime = start;
    e.endtime = end;
    e.sellprice = count::kFree;
    e.getlimit = 100;
    return e;
}

// Calls countGame directly, with no popup open, and reads its effect back from the property store.
// The count outlives each call, so several payingGames calls on one event within a test continue
// the same series.
class PlayCountEvents : public ::testing::Test {
  protected:
    // A fatal failure here keeps gtest from running the test body, so no test touches the store
    // without the VM.
    void SetUp() override { ASSERT_TRUE(server_test::vmRunning()); }
    /// Which of `games` games in a row (1-based) pay, all on `today`.
    std::vector<int> payingGames(const InGameEventInfo& e, int games, const std::string& today = "20250301",
                                 int useCount = 0) {
        std::vector<int> paid;
        // Numbering restarts at 1 in each call while the stored count carries on. Each game is
        // timed at noon: "20250301" becomes "202503011200", the same twelve digits as the start
        // and end times.
        for (int g = 1; g <= games; ++g)
            if (count::countGame(e, useCount, today, today + "1200")) paid.push_back(g);
        return paid;
    }
    // Gives 0 both for a count that has wrapped and for one never stored; a test that must tell
    // these apart reads the store with another default.
    int stored(const InGameEventInfo& e) {
        return KwGameProperty::sharedInstance()->getInt(count::playCountKey(e.uid), 0);
    }
    server_test::FreshPeerData peers_;
};

TEST_F(PlayCountEvents, EveryConditionLimitThGameInTheWindowPays) {
    const InGameEventInfo e = playEvent("play_game", 3);
    // The count runs 1, 2, 0, 1, 2, 0, 1: games 3 and 6 bring it back to 0 and pay, and the
    // seventh leaves 1.
    EXPECT_EQ(payingGames(e, 7), (std::vector<int>{3, 6}));
    EXPECT_EQ(stored(e), 1) << "the count is kept modulo the limit";
}

TEST_F(PlayCountEvents, GamesOutsideTheWindowOrPastTheGetLimitCountButNeverPay) {
    // This window closes in February 2024, more than a year before the default day of the games.
    const InGameEventInfo over = playEvent("play_game", 3, "202401010000", "202402010000");
    EXPECT_TRUE(payingGames(over, 2).empty());
    EXPECT_EQ(stored(over), 2);
    // The third game completes the count and wraps it to 0, yet pays nothing, so a round finished
    // outside the window is lost rather than saved up.
    EXPECT_TRUE(payingGames(over, 1).empty());
    EXPECT_EQ(stored(over), 0);
    const InGameEventInfo used = playEvent("play_game", 2);
    // A use count of 100 has reached getlimit; with the default of 0, games 2 and 4 would pay.
    EXPECT_TRUE(payingGames(used, 4, "20250301", 100).empty());
    InGameEventInfo sale = playEvent("play_game", 1);
    // With a limit of 1 every game would pay, so the price alone holds the payout back.
    sale.sellprice = "$4.99";
    EXPECT_TRUE(payingGames(sale, 2).empty());
}

TEST_F(PlayCountEvents, ADailyPlayEventPaysOnceADayOtherEventsAsOftenAsTheyCount) {
    const InGameEventInfo daily = playEvent(count::kDailyPlayGame, 1);
    // Every game completes a limit of 1, so it is the stored day of the last payout that stops
    // games 2 and 3.
    EXPECT_EQ(payingGames(daily, 3, "20250301"), std::vector<int>{1});
    EXPECT_EQ(KwGameProperty::sharedInstance()->getString(count::lastPlayGameDayKey(daily.uid), ""),
              "20250301");
    EXPECT_EQ(payingGames(daily, 2, "20250302"), std::vector<int>{1}) << "the next day pays again";

    const InGameEventInfo daily2 = playEvent(count::kDailyPlayGame, 2);
    // Game 1 leaves a count of 1, game 2 completes it and pays, and games 3 and 4 fall on the day
    // already paid.
    EXPECT_EQ(payingGames(daily2, 4, "20250301"), std::vector<int>{2});
    EXPECT_EQ(stored(daily2), 0) << "after the payout no game counts that day";

    const InGameEventInfo often = playEvent("play_game", 1);
    EXPECT_EQ(payingGames(often, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(PlayCountEvents, ALimitBelowOneCountsNothing) {
    for (int limit : {0, -2}) {
        const InGameEventInfo e = playEvent("play_game", limit);
        EXPECT_TRUE(payingGames(e, 3).empty());
        // The count is never negative, so reading back the default of -7 proves that the key is
        // absent, where a default of 0 could hide a stored 0.
        EXPECT_EQ(KwGameProperty::sharedInstance()->getInt(count::playCountKey(e.uid), -7), -7)
            << "nothing stored";
    }
}

// Opens the popups on the lobby stage and drives them by hand: frames are stepped until a
// condition holds, and each server request gets its answer from the test. This lets a test look at
// the state between a request and its answer.
class ResultRewards : public LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        ASSERT_TRUE(server_test::vmRunning());
        Json::Value profile;
        profile["gameTutorialFinished"] = 4;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
        data()->setResultValues(1000, 10, 100, 20, 1, 0);
        // Keeps the eight digits of the day, the form in which the last paid day is stored. A
        // shorter time string would give a shorter result, which the size check catches.
        today_ = KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0).substr(0, 8);
        ASSERT_EQ(today_.size(), 8u);
    }
    PopupGameResult* openResult() { return open<PopupGameResult>(layout_contract::result::file); }
    server_test::FreshPeerData peers_;
    std::string today_;
};

TEST_F(ResultRewards, TheEventStepCountsEveryPlayEventOnceAndShowsTheRewardOfTheOneThatPays) {
    KwGameProperty* store = KwGameProperty::sharedInstance();
    // The shipped play event pays every fifth game a day: this is the fifth.
    store->setInt(count::playCountKey("event_play_01"), 4);
    PopupGameResult* popup = openResult();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(stepUntil([&] { return findFirst<PopupInGameEvent>() != nullptr; }, 600));
    PopupInGameEvent* reward = findFirst<PopupInGameEvent>();
    EXPECT_EQ(reward->getEvent().uid, "event_play_01") << "the reward popup shows the event that paid";
    EXPECT_FALSE(popup->areButtonsLive()) << "the chain waits for the reward";
    // The stored 4 plus this game makes 5, which wraps to 0. The default of -1 rules out a missing
    // key.
    EXPECT_EQ(store->getInt(count::playCountKey("event_play_01"), -1), 0);
    EXPECT_EQ(store->getString(count::lastPlayGameDayKey("event_play_01"), "none"), today_);

    // Pressing the button only sends the claim; the chain goes on once the answer below has come
    // in.
    reward->onBtnGetReward(nullptr);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateInGameEvent");
    answer("updateInGameEvent", true);
    ASSERT_TRUE(stepUntil([&] { return popup->areButtonsLive(); }, 600))
        << "the taken reward lets the chain go on";
    EXPECT_EQ(popup->processedEvents(), (std::set<std::string>{"event_play_01", "event_sale_01"}))
        << "daily connection events are not play events";
    // The sale event is in the processed set all the same: being processed means the step has
    // looked at it, not that a count was stored.
    EXPECT_EQ(store->getInt(count::playCountKey("event_sale_01"), -1), -1) << "a limit of 0 counts nothing";
    // A second run of the step (after an invitation) counts no event twice.
    answer("inviteFriend", true);
    EXPECT_EQ(store->getInt(count::playCountKey("event_play_01"), -1), 0);
}

TEST_F(ResultRewards, ACompleteMissionIsRecordedAndItsPopupOpensTheBonusStage) {
    const MissionInfo* mission = InfoManager::Inst()->getMissionInfoList().front();
    KwGameProperty* store = KwGameProperty::sharedInstance();
    // Today's date, a count equal to the goal and a cleared flag of false describe a mission
    // finished but not yet recorded. They must be in the store before the load below, which takes
    // them over.
    store->setString(MissionManager::kKeyUid, mission->uid);
    store->setString(MissionManager::kKeyLastDate, MissionManager::getNowDate());
    store->setInt(MissionManager::kKeyProcessCnt, mission->goalvalue);
    store->setBool(MissionManager::kKeyCleared, false);
    MissionManager::Inst()->loadMissionAndIsNewMission();
    ASSERT_TRUE(MissionManager::Inst()->todayMissionIsNowComplete());

    PopupGameResult* popup = openResult();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(stepUntil([&] { return popup->isMissionStepDone(); }, 600));
    EXPECT_TRUE(popup->areButtonsLive()) << "the event step runs without waiting";
    // The step counts as done once the request is sent, so the buttons are live while the answer
    // is still open.
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "missionClearDate");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["missionClearDate"].asString(),
              MissionManager::Inst()->getNowMissionDate());

    answer("missionClearDate", false);
    EXPECT_FALSE(MissionManager::Inst()->isMissionCleared()) << "a failed answer shows no mission popup";
    // Each pass searches afresh, and the loop ends only because a hidden box is no longer found.
    for (DlgCommonMsgBox* box = findFirst<DlgCommonMsgBox>(); box; box = findFirst<DlgCommonMsgBox>())
        box->getAdapter()->hideDialog();  // the error boxes of the failures
    stepFrames(1);
    // Taken after the error boxes are gone, so that the one adapter added later can only be the
    // mission popup.
    const size_t before = openAdapters();
    ASSERT_EQ(before, 1u) << "only the result popup";

    Json::Value ok;
    ok["missionClearDate"] = MissionManager::Inst()->getNowMissionDate();
    answer("missionClearDate", true, ok);
    EXPECT_TRUE(MissionManager::Inst()->isMissionCleared());
    EXPECT_TRUE(store->getBool(MissionManager::kKeyCleared, false));
    stepFrames(1);
    ASSERT_EQ(openAdapters(), before + 1);
    DlgMessageBox* clear = nullptr;
    // A dialog's parent is its adapter and the adapter's parent is the node it was opened over, so
    // the grandparent test picks the box that belongs to the result popup.
    for (eng::Node* n : findAll([](eng::Node* n) { return dynamic_cast<DlgMessageBox*>(n) != nullptr; }))
        if (n->getParent() && n->getParent()->getParent() == popup) clear = dynamic_cast<DlgMessageBox*>(n);
    ASSERT_NE(clear, nullptr);
    tap(clear->getButton("mBtnOk"));
    EXPECT_TRUE(data()->isBonusStage()) << "the next game is the bonus stage";
    stepFrames(1);
    // The scene changes on a later frame than the tap, hence the step before this check.
    EXPECT_NE(director().getRunningScene(), scene());
    EXPECT_EQ(BaseLayer::CurrLayer, Constants::LayerName::GameLoading) << "a cut to the loading screen";
}

TEST_F(ResultRewards, SharingABestScorePaysTheBonusOnceAndLogsIt) {
    MyUserInfo::Inst()->topScore = 45678;
    MyUserInfo::Inst()->topFloor = 9;
    MyUserInfo::Inst()->userId = "u_42";
    MyUserInfo::Inst()->fbUserName = "Kim";
    PopupBestScore* best = open<PopupBestScore>(layout_contract::best_score::file);
    ASSERT_NE(best, nullptr);
    const int bonus = data()->getSettingInt(SettingKey::kGameShare);
    EXPECT_EQ(best->getShareBonus(), bonus);
    namespace B = layout_contract::best_score;
    EXPECT_EQ(dynamic_cast<eng::LabelBMFont*>(best->getMemberNode(B::mScoreLabelBMFont))->getString(),
              "45,678");
    EXPECT_EQ(dynamic_cast<eng::Label*>(best->getMemberNode(B::mLblBonusSoul))->getString(),
              "+" + std::to_string(bonus));
    eng::Node* ok = best->getMemberNode(layout_contract::message_box::mSprOk);

    tap(best->getButton("mBtnOk"));
    EXPECT_EQ(best->getParent(), best->getAdapter()) << "OK posts instead of closing";
    // The test reports the outcome of the post itself, so it needs no real wall post. Failure
    // comes first, to show that it neither dims OK nor asks for payment.
    best->onFBPostWallComplete(false);
    EXPECT_EQ(ok->getOpacity(), PopupBestScore::kOkReady) << "a failed post can be tried again";
    EXPECT_NE(ServerRequest::Inst()->getLastRequestPt(), "updateSoul");

    best->onFBPostWallComplete(true);
    EXPECT_EQ(ok->getOpacity(), PopupBestScore::kOkDimmed);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateSoul");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["soul"].asInt(), bonus);
    best->onFBPostWallComplete(true);  // a dimmed OK posts nothing more
    Json::Value paid;
    // The log entry checked below carries this 77 from the server's answer.
    paid["soul"] = 77;
    answer("updateSoul", true, paid);
    DlgCommonMsgBox* thanks = findFirst<DlgCommonMsgBox>();
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Label*>(thanks->getMemberNode(layout_contract::common_msgbox::mLblTxt))
                  ->getString(),
              StringTable::String("str_newscore_bonus_soul"));
    EXPECT_EQ(thanks->getMsgBoxType(), DlgCommonMsgBox::kOkOnly);

    std::vector<Json::Value> events = peers_.webLogEvents();
    // Must be fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    const Json::Value& logged = events.back();
    EXPECT_EQ(logged["event"].asString(), "post_topscore");
    EXPECT_EQ(logged["fields"]["user_id"].asString(), "u_42");
    EXPECT_EQ(logged["fields"]["fb_user_name"].asString(), "Kim");
    EXPECT_EQ(logged["fields"]["soul"].asString(), "77");

    // The test has not closed the thanks box, so the check compares with the number open now
    // instead of a fixed one.
    const size_t open = openAdapters();
    best->onBtnClose(nullptr);
    stepFrames(1);
    EXPECT_EQ(openAdapters(), open - 1) << "closed";
}

}  // namespace
}  // namespace lobby_test
