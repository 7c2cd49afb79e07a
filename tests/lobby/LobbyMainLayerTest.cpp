// The lobby screen read from its shipped layout: what each of its buttons opens, the profile and greeting
// its rows open, the shop chain, the server answers it reacts to, and
// the season countdown. (The day-gated notices need the platform store: their tests run with the JVM.)
#include <gtest/gtest.h>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/LobbyLeaderBoardItemDataSource.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/PopupCookieShop.h"
#include "Classes/lobby/PopupGameMessage.h"
#include "Classes/lobby/PopupGameReady.h"
#include "Classes/lobby/PopupGoldShop.h"
#include "Classes/lobby/PopupJewelShop.h"
#include "Classes/lobby/PopupProfile.h"
#include "Classes/lobby/PopupTodayMission.h"
#include "Classes/server/LobbyLoginManager.h"
#include "engine/scene/Label.h"
#include "protocol/GF.h"
#include "tests/lobby/LobbyBoardFriends.h"
#include "tests/lobby/LobbyPopupStage.h"

namespace lobby_test {
namespace {

namespace L = layout_contract::lobby;

class LobbyScreenFlow : public LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        MyUserInfo::Inst()->gameTutorialStep = 4;
        fillBoard("me", sampleFriends());
    }
    LobbyMainLayer* enter(bool guest) {
        GlobalVars::GuestMode = guest;
        lobby_ = dynamic_cast<LobbyMainLayer*>(RegisterNodeLoader::Inst()->loadNodeFromLayout(L::file));
        if (lobby_) screen_->addChild(lobby_);
        stepFrames(2);
        return lobby_;
    }
    void press(const char* selector) {
        auto handler = lobby_->onResolveSelector(lobby_, selector);
        ASSERT_TRUE(handler) << selector;
        handler(nullptr);
        stepFrames(2);
    }
    DlgMessageBox* newest() {
        auto all = findAll(
            [](eng::Node* n) { return dynamic_cast<DlgMessageBox*>(n) != nullptr && n->getParent(); });
        return all.empty() ? nullptr : dynamic_cast<DlgMessageBox*>(all.back());
    }
    std::string childText(DlgMessageBox* box, int tag) {
        auto* label = box ? dynamic_cast<eng::Label*>(box->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<no label>";
    }
    void closeAll() {
        while (DlgMessageBox* box = newest()) {
            box->sendMessageToHandler(DlgMessageBox::kResultClose);
            stepFrames(2);
        }
    }
    LobbyMainLayer* lobby_ = nullptr;
};

TEST_F(LobbyScreenFlow, EveryButtonOpensItsScreenAndTheLinkButtonOfAFacebookPlayerNothing) {
    ASSERT_NE(enter(false), nullptr);
    struct Row {
        const char* selector;
        const char* popupClass;  // "" for nothing on the screen
    };
    for (const Row& row :
         {Row{L::onBtnReady, "PopupGameReady"}, Row{L::onBtnMissionDetail, "PopupTodayMission"},
          Row{L::onBtnCookieShop, "PopupCookieShop"}, Row{L::onBtnGoldShop, "PopupGoldShop"},
          Row{L::onBtnDiamondShop, "PopupJewelShop"}, Row{L::onBtnSoulDetail, "DlgMessageBox"},
          Row{L::onBtnShop, "PopupUpgradeShop"}, Row{L::onBtnInviteFriend, "PopupInvite"},
          Row{L::onBtnMsgBox, "PopupMessageBox"}, Row{L::onBtnSetting, "PopupOption"},
          Row{L::onBtnFacebookLogin, ""}}) {
        SCOPED_TRACE(row.selector);
        const size_t before = openAdapters();
        press(row.selector);
        DlgMessageBox* box = newest();
        if (!*row.popupClass) {
            EXPECT_EQ(box, nullptr);
            EXPECT_EQ(openAdapters(), before) << "no dead dimmed background";
            continue;
        }
        ASSERT_NE(box, nullptr);
        // The screen may open a notice of its own over itself (the upgrade shop tells of data it lacks).
        const auto opened = findAll([&row](eng::Node* n) {
            return dynamic_cast<DlgMessageBox*>(n) && n->getParent() &&
                   std::string(n->className()) == row.popupClass;
        });
        EXPECT_EQ(opened.size(), 1u) << "newest: " << box->className();
        closeAll();
    }
}

TEST_F(LobbyScreenFlow, TheReadyPopupHidesTheTopBarUntilItCloses) {
    ASSERT_NE(enter(false), nullptr);
    press(L::onBtnReady);
    ASSERT_NE(findFirst<PopupGameReady>(), nullptr);
    EXPECT_FALSE(lobby_->getMemberNode(L::mTop)->isVisible());
    closeAll();
    EXPECT_TRUE(lobby_->getMemberNode(L::mTop)->isVisible());
}

TEST_F(LobbyScreenFlow, TheSoulExplanationAndTheGuestsFacebookNoticesSayWhatTheyAreFor) {
    ASSERT_NE(enter(true), nullptr);
    press(L::onBtnSoulDetail);
    EXPECT_EQ(childText(newest(), layout_contract::lobby_notices::ghostTextTag),
              StringTable::String("str_desc_ghost"));
    closeAll();
    for (const char* selector : {L::onBtnMsgBox, L::onBtnInviteFriend}) {
        SCOPED_TRACE(selector);
        press(selector);
        EXPECT_EQ(childText(newest(), layout_contract::lobby_notices::facebookTextTag),
                  StringTable::String("str_desc_facebook_login"));
        closeAll();
    }
    press(L::onBtnFacebookLogin);
    auto* ask = dynamic_cast<DlgCommonMsgBox*>(newest());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getResultTag(), LobbyMainLayer::kTagFacebookLogin);
    EXPECT_EQ(ask->getMsgBoxType(), DlgCommonMsgBox::kOkCancel);
}

TEST_F(LobbyScreenFlow, AProfileShowsTheUserItIsOpenedForAndAWrittenGreetingIsSentOnce) {
    ASSERT_NE(enter(false), nullptr);
    lobby_->showUserProfile("f_ari");
    stepFrames(2);
    auto* profile = findFirst<PopupProfile>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getUserId(), "f_ari");
    closeAll();

    // A greeting closed with OK goes to the server as written; one closed unwritten sends nothing.
    PopupGameMessage::GameMsg = "See you on floor 30!";
    lobby_->onDlgGameMessage(DlgMessageBox::kResultClose);
    EXPECT_NE(ServerRequest::Inst()->getLastRequestPt(), GF::PT::myGameMsg);
    lobby_->onDlgGameMessage(DlgMessageBox::kResultOk);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::myGameMsg);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()[GF::Key::gameMsg].asString(),
              "See you on floor 30!");
    PopupGameMessage::GameMsg.clear();
}

TEST_F(LobbyScreenFlow, ADragOnTheBoardScrollsItRatherThanBeingSwallowedByTheLobby) {
    fillBoard("me", sampleFriends());
    ASSERT_NE(enter(false), nullptr);
    GFTableView* board = lobby_->getTableView();
    ASSERT_NE(board, nullptr);
    const eng::Rect view = board->getViewRect();
    const eng::Vec2 from(view.midX(), view.minY() + 40);
    const float before = board->getContentOffset().y;
    auto& touches = eng::Director::instance().touchDispatcher();
    director().queueInput([&] { touches.touchBegan(1, from); });
    stepFrames(1);
    for (int step = 1; step <= 10; ++step) {
        director().queueInput([&, step] { touches.touchMoved(1, from + eng::Vec2(0, 20.0f * step)); });
        stepFrames(1);
    }
    director().queueInput([&] { touches.touchEnded(1, from + eng::Vec2(0, 200)); });
    stepFrames(30);
    EXPECT_GT(board->getContentOffset().y, before) << "the lower rows came up";
}

TEST_F(LobbyScreenFlow, AShopThatLacksTheNextCurrencyOpensTheNextShop) {
    ASSERT_NE(enter(false), nullptr);
    press(L::onBtnCookieShop);
    newest()->sendMessageToHandler(LobbyMainLayer::kResultNextShop);
    stepFrames(2);
    EXPECT_STREQ(newest()->className(), "PopupGoldShop");
    newest()->sendMessageToHandler(LobbyMainLayer::kResultNextShop);
    stepFrames(2);
    EXPECT_STREQ(newest()->className(), "PopupJewelShop");
}

TEST_F(LobbyScreenFlow, ResponsesRebuildTheBoardWhenItIsStaleAndFailuresChangeNothing) {
    ASSERT_NE(enter(false), nullptr);
    LobbyLeaderBoardItemDataSource* first = lobby_->getDataSource();
    ASSERT_NE(first, nullptr);
    answer("gachaCreature", false);
    EXPECT_FALSE(lobby_->isLeaderBoardStale()) << "a failed draw changes nothing";
    answer("gachaCreature", true);
    EXPECT_TRUE(lobby_->isLeaderBoardStale());
    EXPECT_EQ(lobby_->getDataSource(), first) << "rebuilt only when a popup closes back to the lobby";
    lobby_->onDlgReady(0);
    EXPECT_FALSE(lobby_->isLeaderBoardStale());
    EXPECT_NE(lobby_->getDataSource(), first);
    EXPECT_EQ(lobby_->getDataSource()->getUsers().size(), 5u);

    LobbyLeaderBoardItemDataSource* second = lobby_->getDataSource();
    answer("myGameMsg", false);
    EXPECT_EQ(lobby_->getDataSource(), second);
    answer("myGameMsg", true);
    EXPECT_NE(lobby_->getDataSource(), second) << "a new message shows on the board at once";
}

TEST_F(LobbyScreenFlow, ADayCompletedMissionOpensItsPopupAndItsOkStartsTheBonusStage) {
    ASSERT_NE(enter(false), nullptr);
    answer("missionClearDate", false);
    stepFrames(2);
    EXPECT_NE(dynamic_cast<DlgCommonMsgBox*>(newest()), nullptr)
        << "only the failure's message, no mission popup";
    closeAll();
    answer("missionClearDate", true);
    stepFrames(2);
    DlgMessageBox* clear = newest();
    ASSERT_NE(clear, nullptr);
    clear->sendMessageToHandler(DlgMessageBox::kResultOk);
    EXPECT_TRUE(data()->isBonusStage());
}

TEST_F(LobbyScreenFlow, TheSeasonCountdownSplitsTheTimeLeftAndStopsAtZero) {
    ASSERT_NE(enter(false), nullptr);
    struct Case {
        int resetIn;     // seconds from the last game-info answer to the reset
        double elapsed;  // seconds since that answer on the estimated clock
        const char *days, *hours, *mins;
    };
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    info.serverTime = 1000000;
    for (const Case& c :
         {Case{3 * 86400 + 5 * 3600 + 7 * 60 + 59, 0, "3", "05", "07"}, Case{90000, 3600, "1", "00", "00"},
          Case{86399, 0, "0", "23", "59"}, Case{600, 601, "0", "00", "00"}, Case{-50, 0, "0", "00", "00"}}) {
        SCOPED_TRACE(c.resetIn);
        info.nextScoreResetTimestamp = c.resetIn;
        info.serverClock = 1000000 + c.elapsed;
        lobby_->updateNextScoreDay();
        auto text = [this](const char* member) {
            return dynamic_cast<eng::Label*>(lobby_->getMemberNode(member))->getString();
        };
        EXPECT_EQ(text(L::mLblSeasonRankingDay), c.days);
        EXPECT_EQ(text(L::mLblSeasonRankingHour), c.hours);
        EXPECT_EQ(text(L::mLblSeasonRankingMin), c.mins);
    }
}

TEST_F(LobbyScreenFlow, AGuestsYesToTheFacebookQuestionStartsTheLinkingLogin) {
    ASSERT_NE(enter(true), nullptr);
    MyUserInfo::Inst()->userId = "guest_7";
    LobbyLoginManager* login = LobbyLoginManager::Inst();
    lobby_->onKwGameMsgBoxResult(LobbyMainLayer::kTagFacebookLogin, DlgMessageBox::kResultClose);
    EXPECT_FALSE(login->isRunning()) << "cancel does nothing";
    lobby_->onKwGameMsgBoxResult(LobbyMainLayer::kTagFacebookLogin, DlgMessageBox::kResultOk);
    EXPECT_TRUE(login->isRunning());
    EXPECT_TRUE(login->isMigrateMode()) << "a guest who never migrated moves the guest account over";
    EXPECT_EQ(lobby_->getDataSource(), nullptr) << "no row keeps a record the login empties";
    login->end();
}

}  // namespace
}  // namespace lobby_test
