// The lobby and its notices drawn by the real renderer with the shipped layouts, game data and texts, in
// English and in Korean: a guest's lobby (Facebook button, grey mail and invite), a Facebook player's
// lobby with a ranked board, the three event popups and the soul, Facebook and gift notices. The frames
// are written beside the test (lobby_*.png) for a look.
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/lobby/LobbyLeaderBoardItem.h"
#include "Classes/lobby/LobbyLeaderBoardItemDataSource.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/PopupInGameEvent.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/scene/Label.h"
#include "tests/lobby/LobbyBoardFriends.h"
#include "tests/render/GameScreenStage.h"

namespace {

namespace L = layout_contract::lobby;

// One pass of a bilingual test: code picks the string table, and suffix goes into the screenshot
// names so that the Korean frame does not overwrite the English one.
struct Language {
    const char* code;
    const char* suffix;
};
const Language kLanguages[] = {{"en", ""}, {"ko", "_ko"}};

class LobbyScreen : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
        MyUserInfo* me = MyUserInfo::Inst();
        me->gameTutorialStep = 4;  // past the lobby's tutorial
        me->diamond = 120;
        me->gold = 15300;
        me->soul = 420;
        me->cookie = 5;  // full: the cookie panel asks the server for nothing
        me->exp = 900;
        LevelTable::Inst()->loadTable(Singleton<DataManager>::instance()->getLevel());
        GameInfo& info = InfoManager::Inst()->getGameInfo();
        info.nextScoreResetTimestamp = 3 * 86400 + 5 * 3600 + 7 * 60;
        info.rechargableCookie = 5;
        info.cookieSendInterval = 3600;
        info.serverClock = 1000000;
        info.serverTime = 1000000;
    }
    LobbyMainLayer* openLobby() {
        auto* lobby = dynamic_cast<LobbyMainLayer*>(RegisterNodeLoader::Inst()->loadNodeFromLayout(L::file));
        if (lobby) scene_->addChild(lobby);
        step(40);
        return lobby;
    }
    std::string text(eng::Node* node) {
        auto* label = dynamic_cast<eng::Label*>(node);
        return label ? label->getString() : "<no label>";
    }
};

TEST_F(LobbyScreen, AGuestSeesTheFacebookButtonAndGreyMailAndInviteInBothLanguages) {
    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        useLanguage(lang.code);
        GlobalVars::GuestMode = true;
        lobby_test::fillBoard("guest_1", {});
        LobbyMainLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        EXPECT_TRUE(lobby->getMemberNode(L::mSprFacebookLogin)->isVisible());
        EXPECT_FALSE(lobby->getMemberNode(L::mSprMsgBox)->isVisible());
        EXPECT_FALSE(lobby->getMemberNode(L::mSprInvite)->isVisible());
        EXPECT_EQ(text(lobby->getMemberNode(L::mRewardCntLabel)), "+10");
        EXPECT_EQ(text(lobby->getMemberNode(L::mLblSeasonRankingDay)), "3");
        EXPECT_EQ(text(lobby->getMemberNode(L::mLblSeasonRankingHour)), "05");
        EXPECT_EQ(text(lobby->getMemberNode(L::mLblSeasonRankingMin)), "07");
        // The countdown reads as one line in either language: each unit right after its figure, each
        // figure a little after the unit before it, whatever their widths.
        const char* countdown[] = {L::mLblSeasonRankingDay, L::mLblSeasonUnitDay, L::mLblSeasonRankingHour,
                                   L::mLblSeasonUnitHour,   L::mLblSeasonRankingMin, L::mLblSeasonUnitMin};
        for (int i = 1; i < 6; ++i) {
            eng::Node* before = lobby->getMemberNode(countdown[i - 1]);
            eng::Node* after = lobby->getMemberNode(countdown[i]);
            // A unit's box is made for the longest translation; the row goes on after the text it shows.
            auto* label = dynamic_cast<eng::Label*>(before);
            const float shown = label ? label->getTextSize().width : before->getContentSize().width;
            const float gap = after->getPositionX() - (before->getPositionX() + shown);
            EXPECT_NEAR(gap, i % 2 ? 2.f : 8.f, 0.01f) << countdown[i] << " after " << countdown[i - 1];
        }
        // The player alone on the board: the one row, no empty-board note.
        ASSERT_NE(lobby->getDataSource(), nullptr);
        EXPECT_EQ(lobby->getDataSource()->getUsers().size(), 1u);
        EXPECT_TRUE(renderer_.saveScreenshot(std::string("lobby_guest") + lang.suffix + ".png"));
        lobby->removeFromParent(true);
        step(1);
    }
}

TEST_F(LobbyScreen, AFacebookPlayerSeesTheRankedBoardInBothLanguages) {
    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        useLanguage(lang.code);
        GlobalVars::GuestMode = false;
        lobby_test::fillBoard("me_1", lobby_test::sampleFriends());
        // A cookie went to Ari 20 minutes ago: that row counts down.
        MyUserInfo::Inst()->getSendCookieInfo()["f_ari"] = {"f_ari", 1000000 - 1200};
        // The cookie was sent 1200 seconds before the fixed clock of 1000000 and the send interval
        // is 3600, so 2400 seconds, or 40 minutes, are left on that row. The entry is in place
        // before the lobby is loaded.
        LobbyMainLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        EXPECT_FALSE(lobby->getMemberNode(L::mSprFacebookLogin)->isVisible());
        EXPECT_TRUE(lobby->getMemberNode(L::mSprMsgBox)->isVisible());
        ASSERT_NE(lobby->getDataSource(), nullptr);
        EXPECT_EQ(lobby->getDataSource()->getUsers().size(), 5u);
        EXPECT_FALSE(lobby->getMemberNode(L::mTableViewRoot)->getChildByTag(L::emptyBoardTag)->isVisible());
        EXPECT_TRUE(renderer_.saveScreenshot(std::string("lobby_facebook") + lang.suffix + ".png"));
        lobby->removeFromParent(true);
        step(1);
    }
}

TEST_F(LobbyScreen, TheEventPopupsAndTheLobbyNoticesInBothLanguages) {
    BaseLayer* screen = openScreen();
    struct Shot {
        const char* file;
        const char* event;  // "" for a notice
        bool rewardMode;
        int textTag;
        const char* textKey;
        const char* name;
    };
    const Shot shots[] = {
        {layout_contract::in_game_event::freeFile, "event_play_01", false, 0, "", "lobby_event_free"},
        {layout_contract::in_game_event::discountFile, "event_sale_01", false, 0, "", "lobby_event_discount"},
        {layout_contract::in_game_event::rewardFile, "event_daily_01", true, 0, "", "lobby_event_reward"},
        {layout_contract::lobby_notices::ghostFile, "", false, 9, "str_desc_ghost", "lobby_ghost"},
        {layout_contract::lobby_notices::facebookFile, "", false, 201, "str_desc_facebook_login",
         "lobby_notice_facebook"},
        {layout_contract::lobby_notices::reparationFile, "", false, 9, "str_today_gift", "lobby_reparation"},
    };
    for (const Language& lang : kLanguages) {
        useLanguage(lang.code);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string(shot.name) + lang.suffix);
            DlgMessageBox* box = DlgMessageBox::openOver(screen, shot.file);
            ASSERT_NE(box, nullptr);
            if (*shot.event) {
                auto* popup = dynamic_cast<PopupInGameEvent*>(box);
                ASSERT_NE(popup, nullptr);
                popup->setInGameEventInfo(shot.event, shot.rewardMode);
                EXPECT_EQ(popup->getEvent().uid, shot.event);
            } else {
                node_content::setChildText(box, shot.textTag, StringTable::String(shot.textKey));
            }
            step(30);
            EXPECT_TRUE(renderer_.saveScreenshot(std::string(shot.name) + lang.suffix + ".png"));
            box->sendMessageToHandler(DlgMessageBox::kResultClose);
            step(2);
        }
    }
}

TEST_F(LobbyScreen, TheLobbysTutorialStepsPointAtTheFruitAndAtTheCreatures) {
    for (const Language& lang : kLanguages) {
        useLanguage(lang.code);
        // Steps 0 and 2 replace the 4 from SetUp, which is past the tutorial. The step goes into
        // the file name, as in lobby_tutorial_step2_ko.png.
        for (int tutorialStep : {0, 2}) {
            SCOPED_TRACE(std::string(lang.code) + " step " + std::to_string(tutorialStep));
            MyUserInfo::Inst()->gameTutorialStep = tutorialStep;
            lobby_test::fillBoard("me_1", {});
            LobbyMainLayer* lobby = openLobby();
            ASSERT_NE(lobby, nullptr);
            EXPECT_TRUE(lobby->isFlowPending()) << "the notices wait for the tutorial's shop";
            EXPECT_TRUE(renderer_.saveScreenshot("lobby_tutorial_step" + std::to_string(tutorialStep) +
                                                 lang.suffix + ".png"));
            lobby->removeFromParent(true);
            step(1);
        }
    }
}

}  // namespace
