// The invitation popup: the next reward count, the shown count capped at the last tier, the progress bar,
// the tiers granted and highlighted, the gold per invitation on every row, the re-invite period, and an
// invitation that reaches the server only when Facebook has sent it.
#include <gtest/gtest.h>

#include "Classes/frame/GFTableView.h"
#include "Classes/lobby/InviteDataSource.h"
#include "Classes/lobby/PopupInvite.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/social/SocialKit.h"
#include "protocol/GF.h"
#include "tests/lobby/CurrencyShopStage.h"
#include "tests/lobby/SocialFixtures.h"

namespace lobby_test {
namespace {

namespace fx = social_fixture;
namespace I = layout_contract::invite;

// Checks the invitation popup: which reward tier is next, how count and bar show the progress,
// when a friend may be invited again, and how an invitation travels. tiers() builds plain lists
// for the static target function, numbering the ids from invite_01, while the fixture writes the
// same 10, 20 and 30 thresholds into the game data for the popup to read. Profile and game values
// are set before a popup is opened. When sending, control goes from the row's button to the
// Facebook callback, then to the server request, and its answer updates the rows.
std::vector<PopupInvite::InvitePresentItem> tiers(std::initializer_list<int> counts) {
    std::vector<PopupInvite::InvitePresentItem> out;
    int k = 1;
    for (int c : counts) out.push_back({"invite_0" + std::to_string(k++), c, c});
    return out;
}

TEST(InviteTarget, IsTheNextTierCountAndNoneOutsideThreeTiers) {
    const auto three = tiers({10, 20, 30});
    // The target is the first threshold strictly above the count: 9 gives 10, but 10 already gives
    // 20. At 30 no tier is left, and a negative count has no target either; both give 99999.
    const std::pair<int, int> cases[] = {{0, 10},  {9, 10},     {10, 20},   {25, 30},
                                         {29, 30}, {30, 99999}, {-1, 99999}};
    for (const auto& [count, target] : cases)
        EXPECT_EQ(PopupInvite::getTargetInviteCnt(three, count), target) << count;
    // With two tiers a count of 0 would have 10 as its next threshold, yet the result is 99999: a
    // list that does not hold the three tiers has no target.
    EXPECT_EQ(PopupInvite::getTargetInviteCnt(tiers({10, 20}), 0), 99999);
    EXPECT_EQ(PopupInvite::getTargetInviteCnt(tiers({}), 0), 99999);
}

// Fixture with three reward tiers, three friends who can be invited and the server clock at kNow.
class Invite : public CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        GlobalVars::GuestMode = false;
        fx::serverParams(kNow);
        // The diamond amounts differ per tier, so a label can be traced to its own tier; the 40 of
        // invite_03 is checked below.
        reloadGameData([](Json::Value& doc) {
            Json::Value a, b, c;
            a["uid"] = "invite_01", a["invite_cnt"] = 10, a["diamond"] = 5;
            b["uid"] = "invite_02", b["invite_cnt"] = 20, b["diamond"] = 15;
            c["uid"] = "invite_03", c["invite_cnt"] = 30, c["diamond"] = 40;
            doc["invite"] = section({a, b, c});
        });
        // The tests look these friends up by the ids n_0 to n_2.
        fx::friends(3);
    }
    void TearDown() override {
        eng::social::SocialKit::instance().reset();
        CurrencyShopStage::TearDown();
    }
    static void invited(int n) {
        auto& map = MyUserInfo::Inst()->getInviteFriend();
        // The keys past_0, past_1 and so on match none of the listed friends, so the count rises
        // while their buttons stay as they are.
        for (int i = 0; i < n; ++i) map["past_" + std::to_string(i)] = InviteInfo{"past", 1};
    }
    static PopupInviteItem* rowOf(PopupInvite* popup, const std::string& userId) {
        auto& friends = popup->getDataSource()->friends();
        for (unsigned i = 0; i < friends.size(); ++i)
            if (friends[i].userId == userId)
                if (auto* cell = dynamic_cast<InviteTableViewCell*>(popup->getTableView()->cellAtIndex(i)))
                    return cell->row();
        return nullptr;
    }
    static bool buttonEnabled(PopupInviteItem* row) {
        // A null row counts as disabled, so the result of rowOf() can be passed straight in.
        auto* button = row ? dynamic_cast<eng::ControlButton*>(row->getMemberNode(I::mBtnAction)) : nullptr;
        return button && button->isEnabled();
    }
    static PopupInvitePresent* tier(PopupInvite* popup, int k) {
        // k counts from zero: tier 0 is invite_01.
        return dynamic_cast<PopupInvitePresent*>(popup->getMemberNode(I::mInvitePresent[k]));
    }
    static constexpr double kNow = 1700000000;
};

TEST_F(Invite, TheShownCountIsCappedAtTheLastTierAndTheBarShowsTheRemainder) {
    struct Case {
        int invited;
        const char* line;
        bool bar;
        float width;
    };
    const Case cases[] = {{35, "Friends invited: 30 / 99999", false, 0},
                          {20, "Friends invited: 20 / 30", false, 0},
                          {7, "Friends invited: 7 / 10", true, 0.7f * 411}};
    for (const Case& c : cases) {
        MyUserInfo::Inst()->getInviteFriend().clear();
        invited(c.invited);
        auto* popup = open<PopupInvite>(I::file);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(labelOf(popup, I::mLblMsg), c.line);
        auto* bar = dynamic_cast<eng::Scale9Sprite*>(popup->getMemberNode(I::mSprProgress));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->isVisible(), c.bar) << c.invited;
        if (c.bar) {
            EXPECT_NEAR(bar->getContentSize().width, c.width, 0.01f);
        }
        popup->sendMessageToHandler(DlgMessageBox::kResultClose);
        stepFrames(2);
    }
}

TEST_F(Invite, GrantedTiersAreCheckedAndTheNextOneIsHighlighted) {
    // Only the grant is recorded and nobody has been invited, so the next target by count would
    // still be 10. The highlight on the second tier therefore follows the grants and not the
    // count.
    MyUserInfo::Inst()->getInvitePresent()["invite_01"] = InvitePresent{"invite_01", true};
    auto* popup = open<PopupInvite>(I::file);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(tier(popup, 0)->isChecked());
    EXPECT_FALSE(tier(popup, 0)->isHighlighted());
    EXPECT_TRUE(tier(popup, 1)->isHighlighted());
    EXPECT_FALSE(tier(popup, 2)->isChecked() || tier(popup, 2)->isHighlighted());
    EXPECT_EQ(labelOf(tier(popup, 2), I::mLblJewel), "40");
}

TEST_F(Invite, TheGoldPerInvitationIsMoneyFormattedOnEveryRow) {
    for (int gold : {500, 1500}) {
        // Set before the popup opens, since rows and info text are read right after opening.
        InfoManager::Inst()->getGameInfo().invitePresentGold = gold;
        auto* popup = open<PopupInvite>(I::file);
        ASSERT_NE(popup, nullptr);
        const std::string shown = gold == 500 ? "+500" : "+1,500";
        EXPECT_EQ(labelOf(rowOf(popup, "n_0"), I::mLblPresent), shown);
        EXPECT_EQ(labelOf(rowOf(popup, "n_2"), I::mLblPresent), shown);
        // substr(1) drops the plus sign: the info text has to contain "1,500", not "+1,500".
        EXPECT_NE(labelOf(popup, I::mLblInfo).find(shown.substr(1)), std::string::npos);
        popup->sendMessageToHandler(DlgMessageBox::kResultClose);
        stepFrames(2);
    }
}

TEST_F(Invite, AFriendMayBeInvitedAgainOnceTheInvitationPeriodHasPassed) {
    // Invited 86400 seconds before kNow. One second earlier, 86399 have passed and the friend is
    // still blocked; at exactly 86400 the invitation is allowed again.
    MyUserInfo::Inst()->getInviteFriend()["n_0"] = InviteInfo{"n_0", static_cast<int>(kNow) - 86400};
    InfoManager::Inst()->getGameInfo().serverClock = kNow - 1;
    EXPECT_FALSE(PopupInvite::mayInvite("n_0"));
    InfoManager::Inst()->getGameInfo().serverClock = kNow;
    EXPECT_TRUE(PopupInvite::mayInvite("n_0"));
    EXPECT_TRUE(PopupInvite::mayInvite("n_1")) << "never invited";
}

TEST_F(Invite, OnlyAnInvitationFacebookSentReachesTheServerAndItsAnswerUpdatesTheRows) {
    auto* popup = open<PopupInvite>(I::file);
    ASSERT_NE(popup, nullptr);
    PopupInviteItem* row = rowOf(popup, "n_1");
    ASSERT_TRUE(buttonEnabled(row));

    // Not taken again before the second tap, so the single request expected further down covers
    // both attempts, the cancelled one included.
    uint32_t before = requestState();
    tap(row->getMemberNode(I::mBtnAction));
    // The popup holds the tapped friend's id while Facebook is asked, and a cancelled request
    // clears it.
    EXPECT_EQ(popup->getInvitingUserId(), "n_1");
    // Facebook's answers, as the kit reports them.
    FBManager::Inst()->fbSendRequestCallback(eng::social::ResultCode::kRequestCancelled, {"n_1"});
    EXPECT_EQ(requestsSince(before), 0);
    EXPECT_TRUE(popup->getInvitingUserId().empty());

    tap(row->getMemberNode(I::mBtnAction));
    FBManager::Inst()->fbSendRequestCallback(eng::social::ResultCode::kRequestSent, {"n_1"});
    ASSERT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::inviteFriend);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()[GF::Key::userId].asString(), "n_1");

    Json::Value data;
    data[GF::Key::gold] = 600;
    // The answer brings the invitation's time. With kNow no time has passed since, so the row's
    // button goes off, and the new entry raises the count from 0 to 1.
    data[GF::Key::inviteFriend][GF::Key::items]["n_1"][GF::Key::timestamp] = static_cast<int>(kNow);
    answer(GF::PT::inviteFriend, true, data);
    EXPECT_FALSE(buttonEnabled(row));
    EXPECT_EQ(labelOf(popup, I::mLblMsg), "Friends invited: 1 / 10");
}

}  // namespace
}  // namespace lobby_test
