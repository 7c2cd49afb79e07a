// The lobby's weekly leaderboard, rows read from the shipped row layout: ranking best first, the per-friend
// cookie cooldown on a stepped server clock, the cookie's way through the kit and the server with its soul
// reward, and rows that stay sane with odd friend records.
#include <gtest/gtest.h>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/LobbyLeaderBoardItem.h"
#include "Classes/lobby/LobbyLeaderBoardItemDataSource.h"
#include "Classes/lobby/LobbyLeaderBoardItemTableViewCell.h"
#include "Classes/lobby/ShopTexts.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/lobby/LobbyBoardFriends.h"
#include "tests/lobby/LobbyPopupStage.h"

namespace lobby_test {
namespace {

namespace R = layout_contract::lobby_leaderboard_item;

// Checks the weekly leaderboard from ranking to cookie gifts. fillBoard() puts the player and
// friends into InfoManager, a data source ranks them, and rowOf() builds one row from it on the
// stage. Cooldowns depend on the server clock, the send interval and the stored send times, all of
// which the tests set themselves. A cookie runs through onBtnAction(), the kit's callback and the
// server's answer, and those steps must come in this order for the soul reward to be requested.
constexpr double kNow = 2000000;
// One hour in seconds, shown as "60:00" when the cooldown has just begun.
constexpr int kInterval = 3600;

// Fixture that fixes the clock and the send interval, so the countdown texts can be worked out
// exactly.
class LobbyLeaderBoard : public LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        GameInfo& info = InfoManager::Inst()->getGameInfo();
        info.cookieSendInterval = kInterval;
        info.serverClock = kNow;
    }
    /// The row of `userId` built by a fresh data source, on the stage.
    LobbyLeaderBoardItem* rowOf(const std::string& userId) {
        // A new source for each call, so the row reflects changes made to the board or the send
        // times since the last one. Cells added earlier stay on the screen, which lets a test hold
        // two rows at once.
        source_ = std::make_unique<LobbyLeaderBoardItemDataSource>();
        const auto& users = source_->getUsers();
        for (unsigned i = 0; i < users.size(); ++i) {
            if (users[i]->userId != userId) continue;
            auto* cell =
                dynamic_cast<LobbyLeaderBoardItemTableViewCell*>(source_->tableCellAtIndex(nullptr, i));
            // Null for a cell of the wrong type or without an item, as for an unknown user; the
            // tests assert on it.
            if (!cell || !cell->getItem()) return nullptr;
            screen_->addChild(cell);
            // One frame on the stage, so the row has been entered and updated before a test reads
            // it.
            stepFrames(1);
            return cell->getItem();
        }
        return nullptr;
    }
    bool buttonEnabled(LobbyLeaderBoardItem* row) {
        auto* button = dynamic_cast<eng::ControlButton*>(row->getMemberNode(R::mBtnAction));
        return button && button->isEnabled();
    }
    std::string leftTime(LobbyLeaderBoardItem* row) {
        eng::Node* label = row->getMemberNode(R::mLblLeftTime);
        // A missing label and a hidden one give the same marker, which cannot be mistaken for a
        // time.
        return label && label->isVisible() ? labelTextOf(label) : "<hidden>";
    }
    void sentAgo(const std::string& id, int seconds) {
        // Counts back from kNow, not from the current server clock, which matters once stepClock()
        // has moved it.
        MyUserInfo::Inst()->getSendCookieInfo()[id] = {id, static_cast<int>(kNow) - seconds};
    }
    void stepClock(double seconds) {
        InfoManager::Inst()->getGameInfo().serverClock += seconds;
        // The rows notice the new time when a frame runs, so clock and frame are stepped together.
        stepFrames(1);
    }
    // Kept as a member so that the source still exists while a test works with the row.
    std::unique_ptr<LobbyLeaderBoardItemDataSource> source_;
};

TEST_F(LobbyLeaderBoard, RanksThePlayersBestFloorFirstThenScoreAndLeavesOutThoseWhoNeverPlayed) {
    // Ann and Cid share floor 9, so the score decides, 900 before 500. Eve and the player share
    // floor 5, where 40001 beats the player's 40000 by one. Dee would lead on both values but is
    // left out.
    fillBoard("me", {{"a", "Ann", 9, 500},
                     {"b", "Bob", 12, 100},
                     {"c", "Cid", 9, 900},
                     {"d", "Dee", 30, 999999, ""},  // no character chosen: never played
                     {"e", "Eve", 5, 40001}});
    LobbyLeaderBoardItemDataSource source;
    std::vector<std::string> order;
    std::vector<int> ranks;
    for (AppUserInfo* user : source.getUsers()) {
        order.push_back(user->userId);
        ranks.push_back(user->rank);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "e", "me"}));
    // Friends on the same floor still get different ranks, because the score has separated them.
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5})) << "consecutive, no shared ranks";
    EXPECT_EQ(source.numberOfCellsInTableView(nullptr), 5u);
    EXPECT_FLOAT_EQ(source.cellSizeForTable(nullptr).width, 570);
    EXPECT_FLOAT_EQ(source.cellSizeForTable(nullptr).height, 120);
}

TEST_F(LobbyLeaderBoard, ARowShowsRankBadgeNameFloorCreatureAndMessage) {
    // By floor the order is Cleo 21, Ari 14, the player 5, Ben 4 and Dan 2.
    fillBoard("me", sampleFriends());
    LobbyLeaderBoardItem* cleo = rowOf("f_cleo");
    ASSERT_NE(cleo, nullptr);
    EXPECT_EQ(labelTextOf(cleo->getMemberNode(R::mLblRanking)), "1");
    EXPECT_EQ(labelTextOf(cleo->getMemberNode(R::mLblName)), "Cleo Lee");
    EXPECT_EQ(labelTextOf(cleo->getMemberNode(R::mLblFloor)), "21");
    EXPECT_EQ(labelTextOf(cleo->getMemberNode(R::mLblGameMsg)), "Floor 21!");
    // Frames are compared as pointers, which works because the cache hands out the same frame for
    // the same name.
    auto frameOf = [](eng::Node* n) { return dynamic_cast<eng::Sprite*>(n)->getSpriteFrame(); };
    auto& cache = eng::SpriteFrameCache::instance();
    EXPECT_EQ(frameOf(cleo->getMemberNode(R::mSprRankingBG)),
              cache.getSpriteFrameByName("lobby_ranking_1.png"));
    EXPECT_EQ(frameOf(cleo->getMemberNode(R::mSprChar)), cache.getSpriteFrameByName("creature_14.png"));

    LobbyLeaderBoardItem* ben = rowOf("f_ben");  // 4th: below the podium
    ASSERT_NE(ben, nullptr);
    EXPECT_EQ(frameOf(ben->getMemberNode(R::mSprRankingBG)),
              cache.getSpriteFrameByName("lobby_ranking_0.png"));
    const eng::Color3B light = ben->getMemberNode(R::mLblRanking)->getColor();
    EXPECT_EQ(std::make_tuple(light.r, light.g, light.b), std::make_tuple(254, 235, 220));
    // Ben has no message of his own, so the row shows the default text with his name filled in.
    EXPECT_EQ(labelTextOf(ben->getMemberNode(R::mLblGameMsg)),
              shop_texts::formatWithOne(StringTable::String("str_lobby_default_gamemsg"), "Ben Park"));

    LobbyLeaderBoardItem* me = rowOf("me");
    ASSERT_NE(me, nullptr);
    EXPECT_TRUE(me->isMe());
    EXPECT_TRUE(me->getMemberNode(R::mRootGameMsgNotice)->isVisible()) << "an empty own message asks for one";
    EXPECT_FALSE(me->getMemberNode(R::mLblGameMsg)->isVisible());
    EXPECT_TRUE(buttonEnabled(me));
}

TEST_F(LobbyLeaderBoard, OddFriendRecordsStillGiveASaneRow) {
    fillBoard("me", {{"x", "", 7, 10, "char_01", "", "creature_99"}});
    Json::Value huge;
    huge["x"]["leaderBoard"]["topFloor"] = Json::Int64(5000000000LL);
    huge["x"]["leaderBoard"]["topScore"] = Json::Int64(9000000000LL);
    // Sent after fillBoard(), because x has to be on the friend list already. Floor and score now
    // lie beyond 2,147,483,647, the largest signed 32-bit value.
    InfoManager::Inst()->updateFriendListFromServer(huge);
    LobbyLeaderBoardItem* row = rowOf("x");
    ASSERT_NE(row, nullptr);
    // The empty name is replaced by the text for unnamed friends, and the default message below
    // uses the same replacement.
    EXPECT_EQ(labelTextOf(row->getMemberNode(R::mLblName)), StringTable::String("str_lobby_unnamed_friend"));
    EXPECT_EQ(labelTextOf(row->getMemberNode(R::mLblGameMsg)),
              shop_texts::formatWithOne(StringTable::String("str_lobby_default_gamemsg"),
                                        StringTable::String("str_lobby_unnamed_friend")));
    const std::string floor = labelTextOf(row->getMemberNode(R::mLblFloor));
    EXPECT_FALSE(floor.empty());
    // Only the sign is checked; which number is shown for such a floor is left open.
    EXPECT_NE(floor[0], '-') << "a number past 32 bits does not turn negative";
    auto* creature = dynamic_cast<eng::Sprite*>(row->getMemberNode(R::mSprChar));
    EXPECT_EQ(creature->getSpriteFrame(),
              eng::SpriteFrameCache::instance().getSpriteFrameByName("friendship_q.png"))
        << "an unknown creature keeps the layout's picture";
}

TEST_F(LobbyLeaderBoard, TheCooldownCountsDownOnTheServerClockAndEnablesTheButtonWhenItEnds) {
    fillBoard("me", sampleFriends());
    LobbyLeaderBoardItem* fresh = rowOf("f_dan");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(buttonEnabled(fresh)) << "never sent a cookie: no countdown";
    EXPECT_EQ(leftTime(fresh), "<hidden>");

    // Sent 3599 of 3600 seconds ago, so one second is left.
    sentAgo("f_ari", kInterval - 1);
    LobbyLeaderBoardItem* ari = rowOf("f_ari");
    ASSERT_NE(ari, nullptr);
    EXPECT_FALSE(buttonEnabled(ari));
    EXPECT_EQ(leftTime(ari), "00:01");
    // Half a second remains and is rounded up to "00:01"; the next half second brings it to zero
    // and the button comes on.
    stepClock(0.5);
    EXPECT_EQ(leftTime(ari), "00:01") << "the label never reads 00:00 while the button is off";
    stepClock(0.5);
    EXPECT_TRUE(buttonEnabled(ari)) << "one second later the button enables itself without a rebuild";
    EXPECT_EQ(leftTime(ari), "<hidden>");

    // 6000 seconds are exactly 100 minutes, the first length that needs a third digit.
    InfoManager::Inst()->getGameInfo().cookieSendInterval = 6000;
    sentAgo("f_ben", 0);
    // The steps above moved the clock on by one second, while sentAgo() counts from kNow. Without
    // the reset the row would start at 99:59.
    InfoManager::Inst()->getGameInfo().serverClock = kNow;
    LobbyLeaderBoardItem* ben = rowOf("f_ben");
    ASSERT_NE(ben, nullptr);
    EXPECT_EQ(leftTime(ben), "100:00") << "minutes take three digits when they need them";
    stepClock(61);
    // 6000 - 61 = 5939 seconds, which is 98 minutes and 59 seconds.
    EXPECT_EQ(leftTime(ben), "98:59");
}

TEST_F(LobbyLeaderBoard, ACookieRefusedByTheKitOrTheServerGrantsNothingAndLeavesTheButton) {
    fillBoard("me", sampleFriends());
    LobbyLeaderBoardItem* dan = rowOf("f_dan");
    ASSERT_NE(dan, nullptr);

    dan->onBtnAction(nullptr);
    EXPECT_TRUE(dan->isSendStarted());
    // The kit's refusal ends the attempt before a reward is pending, so the row can be used again
    // at once.
    dan->onFBSendCookieComplete(false);
    dropRequests();
    EXPECT_FALSE(dan->isSendStarted());
    EXPECT_FALSE(dan->isRewardPending());
    EXPECT_TRUE(buttonEnabled(dan));

    dan->onBtnAction(nullptr);
    // Second attempt: the kit accepts, so the server is asked and the reward waits for its answer.
    dan->onFBSendCookieComplete(true);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "sendCookie");
    EXPECT_TRUE(dan->isRewardPending());
    answer("sendCookie", false);
    EXPECT_FALSE(dan->isRewardPending()) << "a refused cookie earns nothing, now or with a later one";
    EXPECT_TRUE(buttonEnabled(dan));
    // No send time was stored, so no cooldown begins for this friend.
    EXPECT_EQ(MyUserInfo::Inst()->getSendCookieInfo().count("f_dan"), 0u);
}

TEST_F(LobbyLeaderBoard, ASentCookieStartsTheCooldownAndAsksForTheSoulReward) {
    fillBoard("me", sampleFriends());
    LobbyLeaderBoardItem* dan = rowOf("f_dan");
    LobbyLeaderBoardItem* ari = rowOf("f_ari");
    ASSERT_NE(dan, nullptr);
    ASSERT_NE(ari, nullptr);
    dan->onBtnAction(nullptr);
    dan->onFBSendCookieComplete(true);
    // Ari's button was never pressed, so the kit's success must not leave a reward pending on that
    // row.
    ari->onFBSendCookieComplete(true);  // every row hears the kit; only the sender goes on
    EXPECT_FALSE(ari->isRewardPending());
    Json::Value sent;
    // The cooldown starts from the time in the server's answer; kNow leaves the full 3600 seconds,
    // read as "60:00" below.
    sent["sendCookie"]["f_dan"]["timestamp"] = static_cast<int>(kNow);
    answer("sendCookie", true, sent);
    // The reward is a second request, made only after the server has accepted the cookie, and its
    // amount comes from the game settings.
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateSoul");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["soul"].asInt(),
              data()->getSettingInt("setting_send_cookie_reward_soul"));
    // Cleared once the soul has been asked for, so a later answer cannot request it again for the
    // same cookie.
    EXPECT_FALSE(dan->isRewardPending());
    EXPECT_FALSE(buttonEnabled(dan));
    EXPECT_EQ(leftTime(dan), "60:00");
    // The cooldown belongs to one friend: sending to Dan leaves Ari's button on.
    EXPECT_TRUE(buttonEnabled(ari));
}

}  // namespace
}  // namespace lobby_test
