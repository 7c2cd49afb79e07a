// The inbox: one gift or all of them go to the server named by their senders, and a gift is marked
// received only for the senders the server says it credited. A refused gift stays on the list with its
// button alive; a gift on its way cannot be sent twice; "receive all" with nothing listed sends nothing.
#include <gtest/gtest.h>

#include "Classes/frame/GFTableView.h"
#include "Classes/lobby/MsgBoxItemDataSource.h"
#include "Classes/lobby/PopupMessageBox.h"
#include "engine/scene/ControlButton.h"
#include "engine/social/SocialKit.h"
#include "protocol/GF.h"
#include "tests/lobby/CurrencyShopStage.h"
#include "tests/lobby/SocialFixtures.h"

namespace lobby_test {
namespace {

namespace fx = social_fixture;
namespace M = layout_contract::message_inbox;

// Drives the inbox popup with taps and simulated server answers, then checks the gift list, the
// buttons and the requests that leave. Each test builds its PendingGifts before openInbox(), so
// the popup finds them when it opens. requestState() is read just before an action and
// requestsSince() after it, so only the requests of that action are counted. answer() then
// delivers the reply, and the tests compare the gifts' consumed flags with the rows that rowOf()
// finds.
class Inbox : public CurrencyShopStage {
  protected:
    // The base stage comes first. The clock value handed to serverParams() lies 5,000 to 10,000
    // seconds after the gift times used below, well inside the seven days for which gifts are
    // kept.
    void SetUp() override {
        CurrencyShopStage::SetUp();
        GlobalVars::GuestMode = false;
        fx::serverParams(1700000000);
    }
    void TearDown() override {
        eng::social::SocialKit::instance().reset();
        CurrencyShopStage::TearDown();
    }
    PopupMessageBox* openInbox() { return open<PopupMessageBox>(M::file); }
    /// The row showing the gift `requestId`, or null.
    static PopupMessageBoxItem* rowOf(PopupMessageBox* inbox, const std::string& requestId) {
        const auto& requests = inbox->getDataSource()->requests();
        // The index in the data source is also used as the cell index, so list and table must have
        // the same order. A gift without a matching cell ends in null.
        for (unsigned i = 0; i < requests.size(); ++i)
            if (requests[i]->requestId == requestId)
                if (auto* cell =
                        dynamic_cast<MsgBoxItemTableViewCell*>(inbox->getTableView()->cellAtIndex(i)))
                    return cell->row();
        return nullptr;
    }
    static bool buttonEnabled(PopupMessageBoxItem* row) {
        // A node that is missing or of another type reads as disabled.
        auto* button = dynamic_cast<eng::ControlButton*>(row->getMemberNode(M::mBtnAction));
        return button && button->isEnabled();
    }
    static Json::Value credited(std::initializer_list<const char*> senders) {
        Json::Value data;
        // The array is created explicitly, so that an empty sender list still gives an array and
        // not a null value.
        data[GF::Key::recvUserIds] = Json::Value(Json::arrayValue);
        for (const char* s : senders) data[GF::Key::recvUserIds].append(s);
        return data;
    }
    // Refers to the data of the latest request, so read it after the action under test and before
    // another request goes out.
    static const Json::Value& sent() { return ServerRequest::Inst()->getLastRequestData(); }
};

TEST_F(Inbox, ListsGiftsNewestFirstWithTheSenderAndTheKeepingRule) {
    fx::PendingGifts gifts(
        {fx::gift("g1", "f_ari", "Ari %s Kim", 1699990000), fx::gift("g2", "f_ben", "Ben", 1699995000)});
    PopupMessageBox* inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->getDataSource()->requests().size(), 2u);
    // g2 was passed second but carries the later time, 1699995000 against 1699990000, so it comes
    // first.
    EXPECT_EQ(inbox->getDataSource()->requests()[0]->requestId, "g2");
    EXPECT_FALSE(inbox->getMemberNode(M::mSprEmpty)->isVisible());
    EXPECT_EQ(labelOf(inbox, M::mLblInfo), "Gifts are kept for 7 days; up to 50 are shown.");
    // A name with a format mark is shown as it is.
    EXPECT_EQ(labelOf(rowOf(inbox, "g1"), M::mLblMessage), "Ari %s Kim sent you a cookie.");
}

TEST_F(Inbox, AnEmptyInboxShowsItsMarkerAndReceiveAllSendsNothing) {
    fx::PendingGifts gifts({});
    PopupMessageBox* inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    EXPECT_TRUE(inbox->getMemberNode(M::mSprEmpty)->isVisible());
    // Taken after the popup has opened, so that requests made while opening are not counted.
    const uint32_t before = requestState();
    inbox->onBtnReceiveAll(nullptr);
    EXPECT_EQ(requestsSince(before), 0);
}

TEST_F(Inbox, AGiftIsReceivedOnlyWhenTheServerCreditedItAndNeverSentTwice) {
    fx::PendingGifts gifts({fx::gift("g1", "f_ari", "Ari", 1699990000)});
    PopupMessageBox* inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    PopupMessageBoxItem* row = rowOf(inbox, "g1");
    ASSERT_NE(row, nullptr);

    uint32_t before = requestState();
    tap(row->getMemberNode(M::mBtnAction));
    ASSERT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::recvGameMsg);
    EXPECT_EQ(sent()[GF::Key::userId].asString(), "f_ari");
    // On its way: a second tap sends nothing.
    EXPECT_FALSE(buttonEnabled(row));
    before = requestState();
    // Calls the popup directly, past the disabled button, so the check covers receiveGift() itself
    // and not only the button's state.
    inbox->receiveGift(row->getRequest());
    EXPECT_EQ(requestsSince(before), 0);

    // Refused: not received, the button comes back.
    answer(GF::PT::recvGameMsg, false);
    // The refusal leaves an error box open; it is dismissed before the row is tapped again.
    pressBack();  // the request layer's error box
    EXPECT_FALSE(gifts.gifts()[0]->consumed);
    EXPECT_TRUE(buttonEnabled(row));

    before = requestState();
    tap(row->getMemberNode(M::mBtnAction));
    ASSERT_EQ(requestsSince(before), 1);
    // The reply names the sender, not the gift: "f_ari" is what marks g1 as received.
    answer(GF::PT::recvGameMsg, true, credited({"f_ari"}));
    EXPECT_TRUE(gifts.gifts()[0]->consumed);
    EXPECT_FALSE(buttonEnabled(row));
    // 64 of 255 is about a quarter of full opacity, which is how the icon of a received gift
    // looks.
    EXPECT_EQ(row->getMemberNode(M::mSprAction)->getOpacity(), 64);
    before = requestState();
    // The same direct call as before, but now the gift is held back because it was received, not
    // because it is on its way.
    inbox->receiveGift(row->getRequest());
    EXPECT_EQ(requestsSince(before), 0);
}

TEST_F(Inbox, ReceiveAllSendsOneRequestAndKeepsTheGiftsTheServerDidNotCredit) {
    fx::PendingGifts gifts({fx::gift("g1", "f_ari", "Ari", 1699990000),
                            fx::gift("g2", "f_ben", "Ben", 1699991000),
                            fx::gift("g3", "f_cleo", "Cleo", 1699992000)});
    PopupMessageBox* inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    uint32_t before = requestState();
    inbox->onBtnReceiveAll(nullptr);
    ASSERT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::recvAllGameMsgs);
    // The request carries a total next to the list of senders; three gifts from three senders give
    // 3 for both.
    EXPECT_EQ(sent()[GF::Key::cookie].asInt(), 3);
    EXPECT_EQ(sent()[GF::Key::userIds].size(), 3u);
    for (const char* id : {"g1", "g2", "g3"}) EXPECT_FALSE(buttonEnabled(rowOf(inbox, id))) << id;

    // f_ben is left out although the request as a whole succeeded, so success alone must not mark
    // a gift as received.
    answer(GF::PT::recvAllGameMsgs, true, credited({"f_ari", "f_cleo"}));
    EXPECT_TRUE(gifts.gifts()[0]->consumed);
    EXPECT_FALSE(gifts.gifts()[1]->consumed) << "not credited: still waiting";
    EXPECT_TRUE(gifts.gifts()[2]->consumed);
    EXPECT_TRUE(buttonEnabled(rowOf(inbox, "g2")));

    // The next "receive all" names only the gift left.
    before = requestState();
    inbox->onBtnReceiveAll(nullptr);
    ASSERT_EQ(requestsSince(before), 1);
    // Two of the three gifts were credited, so 3 - 2 leaves one to ask for.
    EXPECT_EQ(sent()[GF::Key::cookie].asInt(), 1);
    EXPECT_EQ(sent()[GF::Key::userIds][0].asString(), "f_ben");
}

TEST_F(Inbox, ARefreshThatArrivedRebuildsTheListAndAFailedOneChangesNothing) {
    fx::PendingGifts gifts({fx::gift("g1", "f_ari", "Ari", 1699990000)});
    PopupMessageBox* inbox = openInbox();
    ASSERT_NE(inbox, nullptr);
    // Added behind the open popup, whose data source keeps its single gift until a refresh
    // succeeds.
    gifts.gifts().push_back(fx::gift("g2", "f_ben", "Ben", 1699995000));
    inbox->onFBRecvRequestComplete(false);
    // A few frames pass before the check, so a rebuild put off to a later frame would show up here
    // too.
    stepFrames(3);
    EXPECT_EQ(inbox->getDataSource()->requests().size(), 1u);
    inbox->onFBRecvRequestComplete(true);
    stepFrames(3);
    EXPECT_EQ(inbox->getDataSource()->requests().size(), 2u);
}

}  // namespace
}  // namespace lobby_test
