// The result popup from its entry to live buttons: the counted labels, the floor motion with the beaten
// monsters, the soul effects, the tutorial and best-score steps, the gate on the buttons and the screens
// that cannot open yet.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/game/GameMonsterManager.h"
#include "Classes/game/GameReplayStore.h"
#include "Classes/lobby/PopupBestScore.h"
#include "Classes/lobby/PopupGameReady.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/lobby/PopupMonsterList.h"
#include "Classes/lobby/PopupTodayMission.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "tests/support/TestSupport.h"
#include "tests/lobby/LobbyPopupStage.h"

namespace lobby_test {
namespace {

namespace L = layout_contract::result;

std::string textOf(eng::Node* node) {
    auto* label = dynamic_cast<eng::Label*>(node);
    return label ? label->getString() : "<not a label>";
}

class ResultPopup : public LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        Json::Value profile;
        profile["gameTutorialFinished"] = 4;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
    }
    /// Results of a finished game, as the game layer stores them.
    void setResults(int floor, int soul, int score = 1200, int bonus = 34, int gold = 250, int exp = 40) {
        data()->setResultValues(score, bonus, gold, exp, floor, soul);
    }
    void beatMonsters(int n) {
        InfoManager::Inst()->clearClearedMonsterInfoList();
        const auto& monsters = InfoManager::Inst()->getMonsterInfoList();
        ASSERT_GE(static_cast<int>(monsters.size()), n);
        for (int i = 0; i < n; ++i) InfoManager::Inst()->addClearedMonsterInfo(monsters[i]);
    }
    PopupGameResult* openResult() {
        closed_.clear();
        return open<PopupGameResult>(L::file, [this](int r) { closed_.push_back(r); });
    }
    bool runChain(PopupGameResult* popup, int frames = 900) {
        return stepUntil([&] { return popup->areButtonsLive(); }, frames);
    }
    eng::Node* depth(PopupGameResult* popup) { return popup->getMemberNode(L::mFloorMotionDepth); }
    std::vector<eng::Node*> floorHolders(PopupGameResult* popup) {
        std::vector<eng::Node*> holders;
        for (eng::Node* c : depth(popup)->getChildren())
            if (!dynamic_cast<GameObject*>(c)) holders.push_back(c);
        return holders;
    }
    std::vector<eng::Node*> soulEffects(PopupGameResult* popup) {
        std::vector<eng::Node*> souls;
        for (eng::Node* c : depth(popup)->getChildren())
            if (dynamic_cast<GameObjectAutoHide*>(c)) souls.push_back(c);
        return souls;
    }
    void closePopup(PopupGameResult* popup) {
        if (popup && popup->getAdapter()) popup->getAdapter()->hideDialog();
        stepFrames(1);
    }
    std::vector<int> closed_;
};

TEST_F(ResultPopup, EnteringShowsTheResultsAndCountsGoldAndSoulsUp) {
    setResults(2, 30, 12345, 678, 1500, 90);
    MyUserInfo::Inst()->topScore = 123456;
    MyUserInfo::Inst()->topFloor = 12;
    GlobalVars::lastTopScore = 123456;
    GlobalVars::lastTopFloor = 12;
    GlobalVars::goldRatio = 1.5f;
    GlobalVars::expRatio = 1.0f;
    PopupGameResult* popup = openResult();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelBonusScore)), "678");
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelTopScore)), "123,456");
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelTopFloor)), "12");
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelResultExp)), "90") << "experience shows at once";
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelResultFloor)), "1");
    EXPECT_FALSE(popup->getMemberNode(L::mTutorialNode)->isVisible());
    // Only a multiplier above 1 shows, with two decimals.
    eng::Node* gold = popup->getMemberNode(L::mGoldRatioNode);
    EXPECT_TRUE(gold->isVisible());
    EXPECT_EQ(textOf(gold->getChildByTag(L::ratioLabelTag)), "x1.50");
    EXPECT_FALSE(popup->getMemberNode(L::mExpRatioNode)->isVisible());

    const std::string goldEarly = textOf(popup->getMemberNode(L::mLabelResultGold));
    EXPECT_NE(goldEarly, "1,500") << "gold counts up";

    // The score and the total count up with an ease-out: ahead of an even count early, exact at the end.
    auto shown = [&](const char* member) {
        std::string digits;
        for (char ch : textOf(popup->getMemberNode(member)))
            if (ch != ',') digits += ch;
        return std::stoi(digits);
    };
    stepFrames(18);  // 0.3 s of the 1 s count
    EXPECT_GT(shown(L::mLabelResultScore), 12345 * 0.5);
    EXPECT_LT(shown(L::mLabelResultScore), 12345);
    EXPECT_GT(shown(L::mLabelTotalScore), shown(L::mLabelResultScore));
    stepFrames(45);
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelResultScore)), "12,345");
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelTotalScore)), "13,023");
    stepFrames(20);  // past the 1.2 s count of the gold
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelResultGold)), "1,500");
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelResultSoul)), "30");
}

TEST_F(ResultPopup, FloorsCountEveryFloorButShowOnlyTheBeatenMonstersFloors) {
    struct Case {
        int floor, beaten;
        size_t holders;
        const char* lastLabel;
    } cases[] = {
        {3, 2, 2, "3"},  // the floor reached holds no beaten monster
        {2, 0, 2, "2"},  // nothing beaten: every floor shows its backdrop
        {0, 0, 1, "1"},  // at least one floor always shows
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.floor * 10 + k.beaten);
        setResults(k.floor, 0);
        beatMonsters(k.beaten);
        PopupGameResult* popup = openResult();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getFloorsToShow(), k.floor);
        if (k.beaten > 0) {
            // The first floor's monster leaves ("M_out") instead of coming in.
            std::vector<eng::Node*> first = floorHolders(popup);
            ASSERT_EQ(first.size(), 1u);
            auto* monster = dynamic_cast<GameMonsterManager*>(first[0]->getChildren().back());
            ASSERT_NE(monster, nullptr);
            EXPECT_FALSE(monster->isAppeared());
            EXPECT_EQ(first[0]->getPosition(), eng::Vec2(0, PopupGameResult::kFirstFloorY));
        }
        ASSERT_TRUE(runChain(popup));
        EXPECT_EQ(popup->getFloorCounter(), std::max(k.floor, 1));
        EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelResultFloor)), k.lastLabel);
        // The figure and its unit read as one word in the badge's middle.
        const eng::Rect figure = popup->getMemberNode(L::mLabelResultFloor)->getBoundingBox();
        const eng::Rect unit = popup->getMemberNode(L::mLabelResultFloorUnit)->getBoundingBox();
        EXPECT_NEAR(unit.minX() - figure.maxX(), PopupGameResult::kFloorUnitGap, 0.5f);
        // The unit's box fits the longest translation; the badge centres the text it shows.
        const float unitEnd = unit.minX() + node_content::shownWidth(popup->getMemberNode(L::mLabelResultFloorUnit));
        EXPECT_NEAR((figure.minX() + unitEnd) / 2, PopupGameResult::kFloorBadgeCentreX, 0.5f);
        std::vector<eng::Node*> holders = floorHolders(popup);
        EXPECT_EQ(holders.size(), k.holders);
        // Later floors slide down over the earlier ones; only the top one is still seen.
        for (size_t i = 0; i < holders.size(); ++i) {
            EXPECT_EQ(holders[i]->getPosition(), eng::Vec2(0, PopupGameResult::kFirstFloorY));
            EXPECT_EQ(holders[i]->isVisible(), i + 1 == holders.size());
        }
        closePopup(popup);
    }
}

TEST_F(ResultPopup, SoulEffectsAreOnePerTenSoulsRounded) {
    const std::pair<int, size_t> cases[] = {{14, 1}, {15, 2}, {0, 0}, {96, 10}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.first);
        setResults(1, k.first);
        PopupGameResult* popup = openResult();
        ASSERT_NE(popup, nullptr);
        stepFrames(30);
        EXPECT_TRUE(soulEffects(popup).empty()) << "souls follow the floors";
        ASSERT_TRUE(runChain(popup));
        std::vector<eng::Node*> souls = soulEffects(popup);
        EXPECT_EQ(souls.size(), k.second);
        for (eng::Node* s : souls) {
            EXPECT_GE(s->getPositionX(), -228);
            EXPECT_LE(s->getPositionX(), 227);
            const float y = s->getPositionY();
            EXPECT_TRUE(y == 45 || y == 50 || y == 55) << y;
        }
        closePopup(popup);
    }
}

TEST_F(ResultPopup, TheFirstGuidedResultReportsTheTutorialAndShowsItsOverlay) {
    Json::Value profile;
    profile["gameTutorialFinished"] = 1;
    MyUserInfo::Inst()->updateFromMyInfo(profile);
    MyUserInfo::Inst()->topScore = 900;  // a new best does not matter in the tutorial
    setResults(1, 20);
    PopupGameResult* popup = openResult();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(
        stepUntil([] { return ServerRequest::Inst()->getLastRequestPt() == "gameTutorialFinished"; }, 300));
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["gameTutorialFinished"].asInt(), 2);
    stepFrames(60);
    EXPECT_EQ(findFirst<PopupBestScore>(), nullptr);
    EXPECT_FALSE(popup->isMissionStepDone());

    answer("gameTutorialFinished", false);
    EXPECT_FALSE(popup->areButtonsLive()) << "a failed answer changes nothing";
    EXPECT_FALSE(popup->getMemberNode(L::mTutorialNode)->isVisible());
    Json::Value ok;
    ok["gameTutorialFinished"] = 2;
    answer("gameTutorialFinished", true, ok);
    EXPECT_TRUE(popup->areButtonsLive());
    EXPECT_TRUE(popup->getMemberNode(L::mTutorialNode)->isVisible());
    EXPECT_EQ(textOf(popup->getMemberNode(L::mLabelTutorialSoul)),
              StringTable::String("str_tutorial_result_soul_info"));
    eng::Node* hand = popup->getMemberNode(L::mTutorialHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(textOf(hand->getChildByTag(L::tutorialHandTextTag)), "");
}

TEST_F(ResultPopup, TheBestScorePopupOpensOnlyForANewBestOutsideGuestMode) {
    struct Case {
        const char* what;
        bool guest;
        int lastTopScore, lastTopFloor;
        bool opens;
    } cases[] = {
        {"new best score", false, 500, 7, true},
        {"new best floor", false, 900, 6, true},
        {"no new best", false, 900, 7, false},
        {"guest", true, 500, 6, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GlobalVars::GuestMode = k.guest;
        GlobalVars::lastTopScore = k.lastTopScore;
        GlobalVars::lastTopFloor = k.lastTopFloor;
        MyUserInfo::Inst()->topScore = 900;
        MyUserInfo::Inst()->topFloor = 7;
        setResults(1, 0);
        PopupGameResult* popup = openResult();
        ASSERT_NE(popup, nullptr);
        stepFrames(120);
        PopupBestScore* best = findFirst<PopupBestScore>();
        EXPECT_EQ(best != nullptr, k.opens);
        EXPECT_EQ(popup->areButtonsLive(), !k.opens);
        EXPECT_EQ(popup->isMissionStepDone(), !k.opens);
        if (best) {
            // Closing it goes on with the mission step and ends the chain.
            best->onBtnClose(nullptr);
            stepFrames(1);
            EXPECT_TRUE(popup->isMissionStepDone());
            EXPECT_TRUE(popup->areButtonsLive());
        }
        closePopup(popup);
    }
}

TEST_F(ResultPopup, ButtonsStayDeadUntilTheChainEndsButTheMissionDetailNeverBreaksThePopup) {
    GlobalVars::lastTopScore = 100;
    MyUserInfo::Inst()->topScore = 900;
    setResults(3, 25);
    beatMonsters(2);
    PopupGameResult* popup = openResult();
    ASSERT_NE(popup, nullptr);
    stepFrames(20);
    ASSERT_FALSE(popup->areButtonsLive());
    const size_t adapters = openAdapters();

    // During the chain: the play, lobby and monster-list buttons and the back key do nothing.
    tap(popup->getButton("mBtnMoveLobby"));
    tap(popup->getButton("mBtnMonsterList"));
    tap(popup->getButton("mBtnReady"));
    popup->onBackBtnClicked();
    stepFrames(1);
    EXPECT_EQ(director().getPendingScene(), nullptr);
    EXPECT_EQ(director().getRunningScene(), scene());
    EXPECT_EQ(openAdapters(), adapters);
    EXPECT_TRUE(closed_.empty());

    // The mission detail works throughout: its popup opens over the chain and closes again.
    tap(popup->getButton("mBtnMissionDetail"));
    EXPECT_NE(findFirst<PopupTodayMission>(), nullptr);
    pressBack();
    EXPECT_EQ(openAdapters(), adapters);

    ASSERT_TRUE(stepUntil([&] { return findFirst<PopupBestScore>() != nullptr; }, 300));
    EXPECT_FALSE(popup->areButtonsLive());
    pressBack();  // closes the best-score popup with 0: the chain goes on to its end
    EXPECT_EQ(findFirst<PopupBestScore>(), nullptr);
    EXPECT_TRUE(popup->areButtonsLive());

    // Live: the monster list and the ready popup open and close again; the popup stays usable.
    tap(popup->getButton("mBtnMonsterList"));
    EXPECT_NE(findFirst<PopupMonsterList>(), nullptr);
    pressBack();
    tap(popup->getButton("mBtnReady"));
    EXPECT_NE(findFirst<PopupGameReady>(), nullptr);
    pressBack();
    EXPECT_EQ(openAdapters(), adapters);
    EXPECT_EQ(popup->getParent(), popup->getAdapter());
    pressBack();
    EXPECT_NE(director().getPendingScene() ? director().getPendingScene() : director().getRunningScene(),
              scene())
        << "the back key leaves for the lobby";
}

TEST_F(ResultPopup, AnInvitationCountsForTheMissionAndRerunsTheMissionStepOnlyAfterItRan) {
    setResults(1, 0);
    PopupGameResult* popup = openResult();
    ASSERT_NE(popup, nullptr);
    answer("inviteFriend", true);
    EXPECT_FALSE(popup->isMissionStepDone()) << "not before the chain reached it";
    ASSERT_TRUE(runChain(popup));
    EXPECT_TRUE(popup->isMissionStepDone());
    answer("inviteFriend", true);
    EXPECT_TRUE(popup->areButtonsLive());
}

TEST_F(ResultPopup, TheSaveButtonKeepsThisGamesReplayForGoodOnceAndIsHiddenWithoutOne) {
    testing_support::TempDir dataDir;
    const std::string previous = eng::FileUtils::instance().writablePath();
    ASSERT_TRUE(eng::FileUtils::instance().setWritablePath(dataDir.path()));
    setResults(1, 0);

    PopupGameResult* empty = openResult();
    ASSERT_NE(empty, nullptr);
    eng::Node* hidden = empty->getButton(L::mBtnSaveReplay);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible()) << "no game was kept: nothing to save";
    closePopup(empty);

    const std::string kept = GameReplayStore::keep("the replay of this game");
    ASSERT_FALSE(kept.empty());
    PopupGameResult* popup = openResult();
    ASSERT_NE(popup, nullptr);
    eng::Node* save = popup->getButton(L::mBtnSaveReplay);
    ASSERT_TRUE(save->isVisible());
    popup->onBtnSaveReplay(save);
    EXPECT_TRUE(popup->isReplaySaved());
    const std::string saved = GameReplayStore::folder() + "/saved/" + kept.substr(kept.rfind('/') + 1);
    EXPECT_EQ(testing_support::readFile(saved), "the replay of this game");
    EXPECT_EQ(textOf(save->getChildByTag(L::saveReplayTextTag)), StringTable::String("str_result_replay_saved"));
    // Twenty more games later the kept one is pruned; the saved copy stays.
    for (int i = 0; i < GameReplayStore::kKeepCount; ++i) GameReplayStore::keep("a later game");
    EXPECT_EQ(testing_support::readFile(saved), "the replay of this game");
    closePopup(popup);
    eng::FileUtils::instance().setWritablePath(previous);
}

}  // namespace
}  // namespace lobby_test
