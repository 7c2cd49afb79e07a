// The bonus-stage roulette over a running screen with the shipped game data: the free run and its
// multiplier, paid runs that go on from where the wheel stopped, the jewel check, leaving and saving.
// Requests go to a server that accepts and never answers, so each test answers them itself through the
// client's own dispatch, in the order it wants.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/SettingVal.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameShotRecords.h"
#include "Classes/game/ui_main_top_z.h"
#include "Classes/lobby/PopupBonusStage.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/TimelineManager.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Label.h"
#include "tests/game/GameFieldTestSupport.h"
#include "tests/lobby/LobbyPopupStage.h"
#include "tests/support/SilentServer.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace L = layout_contract::bonus_stage;

class BonusStagePopup : public lobby_test::LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        Json::Value profile;
        profile["selectedChar"] = "char_01";
        profile["gameTutorialFinished"] = 4;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
        ASSERT_TRUE(server_.ok());
        ServerRequest::Inst()->setServerUrl(server_.url());
    }

    /// The popup as the game opens it at the end of a bonus stage that won `seedGold`.
    PopupBonusStage* open(int seedGold) {
        data()->setResultValues(0, 0, seedGold, 0, 0, 0);
        auto* popup = dynamic_cast<PopupBonusStage*>(DlgMessageBox::createDialog(screen_, L::file, false));
        stepFrames(15);  // past the pop-in
        return popup;
    }
    /// Seeds the platform generator so that the next run draws `offset`.
    static void nextOffsetIs(int offset) {
        for (uint32_t seed = 1;; ++seed) {
            eng::random::setFixedSeed(seed);
            if (static_cast<int>(eng::random::uniform32() % PopupBonusStage::kSectors) == offset) {
                eng::random::setFixedSeed(seed);
                return;
            }
        }
    }
    /// Steps until the run under way has ended; answers the frames it took.
    int runToEnd(PopupBonusStage* popup) {
        int frames = 0;
        while (popup->isSpinning() && frames < 600) {
            stepFrames(1);
            ++frames;
        }
        return frames;
    }
    /// A free run stopping `offset` sectors on.
    void freeRun(PopupBonusStage* popup, int offset) {
        nextOffsetIs(offset);
        tap(popup->getButton("mBtnRun"));
        ASSERT_TRUE(popup->isSpinning());
        runToEnd(popup);
        ASSERT_FALSE(popup->isSpinning());
    }

    /// The open common message box with `tag`, or null.
    DlgCommonMsgBox* messageBox(int tag) {
        DlgCommonMsgBox* found = nullptr;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            auto* box = dynamic_cast<DlgCommonMsgBox*>(n);
            if (box && box->getResultTag() == tag) found = box;
            for (eng::Node* c : n->getChildren()) walk(c);
        };
        walk(scene());
        return found;
    }
    static std::string labelText(PopupBonusStage* popup, const char* member) {
        auto* label = dynamic_cast<eng::Label*>(popup->getMemberNode(member));
        return label ? label->getString() : "<no label>";
    }
    static float wheelRotation(PopupBonusStage* popup) {
        return popup->getMemberNode(L::mRouletteBGSprite)->getRotation();
    }
    /// Advances with every request sent, so equal states mean nothing was sent.
    static uint32_t requestState() { return ServerRequest::Inst()->requestIds().state(); }
    /// A failed answer opens the error dialog over everything; the player closes it with the back key.
    void closeErrorDialog() {
        ASSERT_NE(messageBox(0), nullptr);
        pressBack();
        ASSERT_EQ(messageBox(0), nullptr);
    }
    bool fadingToLobby() {
        for (int i = 0; i < 40 && BaseLayer::CurrLayer != Constants::LayerName::Lobby; ++i) stepFrames(1);
        return BaseLayer::CurrLayer == Constants::LayerName::Lobby;
    }

    testing_support::SilentServer server_;
};

TEST_F(BonusStagePopup, TheFreeRunMultipliesTheSeedByTheSectorItStopsOn) {
    struct Case {
        int offset;
        int ratio;
        int gold;
    };
    // The table by index: 4, 1, 2, 3, 2, 3, 1, 2, 3, 2.
    const Case cases[] = {{0, 4, 480}, {1, 1, 120}, {6, 1, 120}, {3, 3, 360}, {9, 2, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        PopupBonusStage* popup = open(120);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(labelText(popup, L::mSeedGoldLabel), "120");
        EXPECT_EQ(labelText(popup, L::mRatioLabel), "1~4") << "before a run: what the wheel can give";
        EXPECT_EQ(labelText(popup, L::mResultGoldLabel), "?");
        EXPECT_FALSE(popup->getMemberNode(L::mSelectedBGSprite)->isVisible()) << "nothing won yet";
        EXPECT_TRUE(popup->getMemberNode(L::mFreeRunSprite)->isVisible());
        EXPECT_FALSE(popup->getMemberNode(L::mPayRunNode)->isVisible());
        const uint32_t sent = requestState();
        const int sounds = effectPlays(PopupBonusStage::kRunSound);

        nextOffsetIs(c.offset);
        tap(popup->getButton("mBtnRun"));
        ASSERT_TRUE(popup->isSpinning());
        EXPECT_FALSE(popup->getMemberNode(L::mSelectedBGSprite)->isVisible());
        // Neither a second run nor saving while the wheel turns.
        stepFrames(30);
        tap(popup->getButton("mBtnRun"));
        tap(popup->getButton("mBtnOk"));
        EXPECT_EQ(requestState(), sent);
        eng::Node* pointer = popup->getMemberNode(L::mRouletteCenterSprite);
        float widest = 0;
        int frames = 34;
        while (popup->isSpinning() && frames < 600) {
            stepFrames(1);
            ++frames;
            widest = std::max(widest, std::fabs(pointer->getRotation()));
        }
        // Wind-up, fifteen short steps and one long one (each chained step may start a frame late);
        // the sound once, when the wheel starts (effects play only with the player's sound option on).
        const int planned = static_cast<int>(std::lround((0.2 + 15 * 0.1 + 0.6) * 60));
        EXPECT_GE(frames, planned - 1);
        EXPECT_LE(frames, planned + PopupBonusStage::kSteps + 2);
        EXPECT_EQ(effectPlays(PopupBonusStage::kRunSound), sounds + (SettingVal::isSoundOn() ? 1 : 0));
        EXPECT_GT(widest, 5.0f) << "the pointer swings while the wheel turns";
        EXPECT_LT(widest, 30.0f) << "and stays near its limits";
        EXPECT_EQ(pointer->getRotation(), 0.0f) << "it rests straight when the wheel stops";

        EXPECT_EQ(popup->getPointerIndex(), c.offset);
        EXPECT_NEAR(wheelRotation(popup), -36.0f * (c.offset + 50), 1e-3);
        EXPECT_EQ(labelText(popup, L::mRatioLabel), std::to_string(c.ratio));
        EXPECT_EQ(popup->getResultGold(), c.gold);
        EXPECT_EQ(labelText(popup, L::mResultGoldLabel), std::to_string(c.gold));
        EXPECT_TRUE(popup->getMemberNode(L::mSelectedBGSprite)->isVisible());
        EXPECT_FALSE(popup->isFreeRunAvailable());
        EXPECT_FALSE(popup->getMemberNode(L::mFreeRunSprite)->isVisible());
        EXPECT_TRUE(popup->getMemberNode(L::mPayRunNode)->isVisible());
        EXPECT_EQ(requestState(), sent) << "the free run costs nothing";
        popup->getAdapter()->hideDialog();
        stepFrames(1);
    }
}

TEST_F(BonusStagePopup, APaidRunGoesOnFromWhereTheLastOneStopped) {
    MyUserInfo::Inst()->diamond = 3;
    PopupBonusStage* popup = open(12345);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(labelText(popup, L::mSeedGoldLabel), "12,345");
    freeRun(popup, 7);
    ASSERT_EQ(popup->getPointerIndex(), 7);
    const float afterFirst = wheelRotation(popup);

    // Another screen's purchase is no payment for a run.
    Json::Value paid;
    paid["diamond"] = 2;
    answer("updateDiamondByShop", true, paid);
    EXPECT_FALSE(popup->isSpinning());

    tap(popup->getButton("mBtnRun"));
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateDiamondByShop");
    const Json::Value& sent = ServerRequest::Inst()->getLastRequestData();
    EXPECT_EQ(sent["uid"].asString(), "bonus_stage");
    EXPECT_EQ(sent["diamond"].asInt(), -1);
    EXPECT_TRUE(popup->isPaymentPending());
    EXPECT_FALSE(popup->isSpinning()) << "the run waits for the payment";

    // A failed payment changes nothing, and the run can be paid again.
    answer("updateDiamondByShop", false);
    closeErrorDialog();
    EXPECT_FALSE(popup->isPaymentPending());
    EXPECT_FALSE(popup->isSpinning());
    EXPECT_EQ(popup->getResultGold(), 12345 * 2);
    tap(popup->getButton("mBtnRun"));
    ASSERT_TRUE(popup->isPaymentPending());

    nextOffsetIs(6);
    answer("updateDiamondByShop", true, paid);
    EXPECT_EQ(MyUserInfo::Inst()->getDiamond(), 2);
    ASSERT_TRUE(popup->isSpinning());
    runToEnd(popup);
    EXPECT_EQ(popup->getPointerIndex(), 3) << "(7 + 6) mod 10, not 0 + 6";
    EXPECT_NEAR(wheelRotation(popup) - afterFirst, -36.0f * 56, 1e-2);
    EXPECT_EQ(popup->getResultGold(), 12345 * 3) << "the ratio of index 3 replaces that of index 7";
    EXPECT_EQ(labelText(popup, L::mRatioLabel), "3");
    EXPECT_EQ(labelText(popup, L::mResultGoldLabel), "37,035");
    EXPECT_TRUE(popup->getMemberNode(L::mPayRunNode)->isVisible());
}

TEST_F(BonusStagePopup, WithoutAJewelTheShopIsOfferedAndNothingIsSent) {
    PopupBonusStage* popup = open(100);
    ASSERT_NE(popup, nullptr);
    freeRun(popup, 0);
    const uint32_t sent = requestState();
    tap(popup->getButton("mBtnRun"));
    EXPECT_EQ(requestState(), sent);
    EXPECT_FALSE(popup->isPaymentPending());
    DlgCommonMsgBox* box = messageBox(PopupBonusStage::kNoJewelsTag);
    ASSERT_NE(box, nullptr);
    auto* text = dynamic_cast<eng::Label*>(box->getMemberNode(layout_contract::common_msgbox::mLblTxt));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), StringTable::String("str_creatureshop_nogem"));
    EXPECT_NE(text->getString(), "str_creatureshop_nogem") << "the shipped text is shown";
    EXPECT_EQ(box->getMsgBoxType(), DlgCommonMsgBox::kOkCancel);

    // OK opens the jewel shop over the popup; closing the shop leaves no dimmed leftover behind.
    tap(box->getButton(layout_contract::common_msgbox::mBtnOk));
    EXPECT_EQ(messageBox(PopupBonusStage::kNoJewelsTag), nullptr);
    DialogBase* shop = nullptr;
    for (eng::Node* child : popup->getChildren())
        if (auto* adapter = dynamic_cast<DialogBaseAdapter*>(child))
            for (eng::Node* inner : adapter->getChildren())
                if (auto* dialog = dynamic_cast<DialogBase*>(inner)) shop = dialog;
    ASSERT_NE(shop, nullptr);
    EXPECT_STREQ(shop->className(), "PopupJewelShop");
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), static_cast<BackBtnHandler*>(shop));
    pressBack();
    for (eng::Node* child : popup->getChildren()) EXPECT_EQ(dynamic_cast<DialogBaseAdapter*>(child), nullptr);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), static_cast<BackBtnHandler*>(popup));

    // With a jewel bought elsewhere the popup takes the next run's payment.
    MyUserInfo::Inst()->diamond = 1;
    tap(popup->getButton("mBtnRun"));
    EXPECT_TRUE(popup->isPaymentPending());
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateDiamondByShop");
}

TEST_F(BonusStagePopup, LeavingBeforeTheFirstRunAsksFirstAndSavesNothing) {
    PopupBonusStage* popup = open(120);
    ASSERT_NE(popup, nullptr);
    const uint32_t sent = requestState();
    // The back key is the close button.
    pressBack();
    DlgCommonMsgBox* box = messageBox(PopupBonusStage::kLeaveTag);
    ASSERT_NE(box, nullptr);
    auto* text = dynamic_cast<eng::Label*>(box->getMemberNode(layout_contract::common_msgbox::mLblTxt));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), StringTable::String("str_bonus_stage_out"));
    // Cancel keeps the popup as it was.
    tap(box->getButton(layout_contract::common_msgbox::mBtnClose));
    EXPECT_EQ(messageBox(PopupBonusStage::kLeaveTag), nullptr);
    EXPECT_TRUE(popup->isFreeRunAvailable());
    EXPECT_FALSE(director().isInTransition());

    tap(popup->getButton("mBtnClose"));
    box = messageBox(PopupBonusStage::kLeaveTag);
    ASSERT_NE(box, nullptr);
    tap(box->getButton(layout_contract::common_msgbox::mBtnOk));
    EXPECT_EQ(requestState(), sent) << "the seed gold is given up";
    EXPECT_TRUE(fadingToLobby());
}

TEST_F(BonusStagePopup, AfterARunCloseSavesTheResultAndTheLobbyFollowsItsAcceptance) {
    PopupBonusStage* popup = open(120);
    ASSERT_NE(popup, nullptr);
    freeRun(popup, 0);
    ASSERT_EQ(popup->getResultGold(), 480);

    tap(popup->getButton("mBtnClose"));
    EXPECT_EQ(messageBox(PopupBonusStage::kLeaveTag), nullptr) << "no question after a run";
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "resultGame");
    const Json::Value& sent = ServerRequest::Inst()->getLastRequestData();
    EXPECT_EQ(sent["score"].asInt(), 0);
    EXPECT_EQ(sent["gold"].asInt(), 480);
    EXPECT_EQ(sent["exp"].asInt(), 0);
    EXPECT_EQ(sent["floor"].asInt(), 0);
    EXPECT_EQ(sent["soul"].asInt(), 0);
    EXPECT_TRUE(popup->isSavePending());

    // Another screen's result is not this one's; a failed save keeps the popup, and OK saves again.
    answer("updateDiamondByShop", true);
    answer("resultGame", false);
    closeErrorDialog();
    stepFrames(20);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_FALSE(popup->isSavePending());
    EXPECT_EQ(popup->getResultGold(), 480);
    EXPECT_EQ(popup->getAdapter()->getParent(), screen_) << "the popup stays";
    const uint32_t before = requestState();
    tap(popup->getButton("mBtnOk"));
    EXPECT_NE(requestState(), before);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["gold"].asInt(), 480);
    answer("resultGame", true, Json::Value(Json::objectValue));
    EXPECT_TRUE(fadingToLobby());
}

TEST_F(BonusStagePopup, TheSelectedCharacterStandsBesideTheWheelAndSwingsOnARun) {
    PopupBonusStage* popup = open(50);
    ASSERT_NE(popup, nullptr);
    eng::Node* character = popup->getCharacterNode();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->getParent(), popup->getMemberNode(L::mCharacterNode));
    auto* timelines = dynamic_cast<eng::TimelineManager*>(character->getUserObject());
    ASSERT_NE(timelines, nullptr);
    EXPECT_EQ(timelines->getRunningSequenceName(), L::characterStay);
    tap(popup->getButton("mBtnRun"));
    EXPECT_EQ(timelines->getRunningSequenceName(), L::characterAttack);
    auto* stick =
        dynamic_cast<eng::TimelineManager*>(popup->getMemberNode(L::mStickGameObject)->getUserObject());
    ASSERT_NE(stick, nullptr);
    stepFrames(16);  // past the wind-up
    EXPECT_EQ(stick->getRunningSequenceName(), L::stickTimeline);
}

// A real bonus-stage game: at its end the game opens this popup, with the game's gold as the seed and no
// result sent; the saved result is the multiplied gold.
class BonusStageGame : public game_testing::GameLayerStage {
  protected:
    void SetUp() override {
        GameLayerStage::SetUp();
        GlobalVars::clearAll();
        ASSERT_TRUE(server_.ok());
        ServerRequest::Inst()->setServerUrl(server_.url());
    }
    void TearDown() override {
        eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
        WaitPanel::Inst()->showWaitScreen(false);
        GlobalVars::clearAll();
        DataManager::clearAll();
        GameLayerStage::TearDown();
    }
    PopupBonusStage* openPopup() {
        PopupBonusStage* found = nullptr;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            if (auto* popup = dynamic_cast<PopupBonusStage*>(n)) found = popup;
            for (eng::Node* c : n->getChildren()) walk(c);
        };
        walk(scene());
        return found;
    }
    static DataManager* data() { return Singleton<DataManager>::instance(); }

    testing_support::SilentServer server_;
};

TEST_F(BonusStageGame, TheGameEndsInThePopupWithItsGoldAsTheSeed) {
    data()->setBonusStage();
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->mainTop(), nullptr);
    layer->mainTop()->addGold(75);
    const uint32_t sent = ServerRequest::Inst()->requestIds().state();
    // Let the clock run out with nothing in flight, then fire the last shot.
    ASSERT_TRUE(stepUntil([&] { return layer->isInputEnabled(); }, 300));
    ASSERT_TRUE(stepUntil(
        [&] { return layer->bubbleQueue()->current() && layer->bubbleQueue()->current()->isReady(); }, 600));
    for (int i = 0; i < 2000 && !layer->isLastShotMode(); ++i) stepFrames(1, 0.25f);
    ASSERT_TRUE(layer->isLastShotMode());
    layer->touchBeganAt({320, 600});
    layer->touchEndedAt({320, 600});
    ASSERT_TRUE(stepUntil([&] { return openPopup() != nullptr; }, 900));
    PopupBonusStage* popup = openPopup();
    stepFrames(15);
    EXPECT_EQ(ServerRequest::Inst()->requestIds().state(), sent) << "a bonus stage sends no result itself";
    EXPECT_EQ(popup->getSeedGold(), data()->getResultGold());
    EXPECT_GE(popup->getSeedGold(), 75);

    eng::random::setFixedSeed(3);
    const int offset = static_cast<int>(eng::random::uniform32() % PopupBonusStage::kSectors);
    eng::random::setFixedSeed(3);
    popup->onBtnRun(nullptr);
    ASSERT_TRUE(stepUntil([&] { return !popup->isSpinning(); }, 400));
    EXPECT_EQ(popup->getResultGold(), popup->getSeedGold() * PopupBonusStage::ratioAt(offset));
    popup->onBtnOk(nullptr);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "resultGame");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["gold"].asInt(), popup->getResultGold());
}

}  // namespace
