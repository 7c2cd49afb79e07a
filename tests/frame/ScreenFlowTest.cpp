// Screen switches by the screen table: fades and cuts, the screen bookkeeping, switches requested
// while a fade runs and touches during a transition.
#include <gtest/gtest.h>

#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/net/HttpClient.h"
#include "protocol/GF.h"
#include "tests/frame/FrameStage.h"

namespace frame_test {
namespace {

using ScreenFlowTest = FrameStage;

TEST_F(ScreenFlowTest, TitleEntersAsTheRunningScreenAndTakesTheBackKey) {
    startAtTitle();
    EXPECT_EQ(BaseLayer::CurrLayer, Constants::LayerName::Title);
    ASSERT_NE(BaseLayer::getRunningLayer(), nullptr);
    EXPECT_STREQ(BaseLayer::getRunningLayer()->className(), "TitleMainLayer");
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), BaseLayer::getRunningLayer());
}

TEST_F(ScreenFlowTest, FadeTakesAFifthOfASecondWhileACutIsImmediate) {
    startAtTitle();
    const uint64_t requested = director().getTotalFrames();
    ScreenFlow::toLobby();
    stepFrames(2);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(BaseLayer::CurrLayer, Constants::LayerName::Title);  // the lobby enters after the title left
    ASSERT_TRUE(stepUntil([this] { return !director().isInTransition(); }, 30));
    EXPECT_GE(director().getTotalFrames() - requested, 12u);
    EXPECT_EQ(BaseLayer::CurrLayer, Constants::LayerName::Lobby);
    EXPECT_EQ(BaseLayer::PrevLayer, Constants::LayerName::Title);

    ScreenFlow::toLoading();
    stepFrames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(BaseLayer::CurrLayer, Constants::LayerName::GameLoading);
    EXPECT_EQ(BaseLayer::PrevLayer, Constants::LayerName::Lobby);
    // Only the screen on the stage holds the back key.
    ASSERT_EQ(BackBtnManager::Inst()->handlers().size(), 1u);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), BaseLayer::getRunningLayer());
}

TEST_F(ScreenFlowTest, ASwitchRequestedDuringAFadeFollowsWhenTheFadeEnds) {
    startAtTitle();
    ScreenFlow::toLobby();
    stepFrames(3);
    ASSERT_TRUE(director().isInTransition());
    ScreenFlow::toLoading();
    ASSERT_TRUE(stepUntil([] { return BaseLayer::CurrLayer == Constants::LayerName::GameLoading; }, 60));
    EXPECT_EQ(BaseLayer::PrevLayer, Constants::LayerName::Lobby);
    EXPECT_STREQ(BaseLayer::getRunningLayer()->className(), "GameLoadingLayer");
}

TEST_F(ScreenFlowTest, TouchesDuringAFadeReachNoButton) {
    startAtTitle();
    eng::Node* guest = find("mBtnGuestLogin");
    ASSERT_NE(guest, nullptr);
    eng::Size s = guest->getContentSize();
    eng::Vec2 at = guest->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    ScreenFlow::toLobby();
    stepFrames(2);
    ASSERT_TRUE(director().isInTransition());
    tapAt(at);  // would ask for the lobby a second time
    ASSERT_TRUE(stepUntil([] { return BaseLayer::CurrLayer == Constants::LayerName::Lobby; }, 30));
    stepFrames(30);
    EXPECT_EQ(BaseLayer::PrevLayer, Constants::LayerName::Title);
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(ScreenFlowTest, TheLobbyAfterTheTitleStartsAGameThroughLoading) {
    startAtTitle();
    // Where the title's login chain ends for a player past the tutorial (the chain needs the game server);
    // the profile says so too, or the lobby would show its own tutorial step first.
    MyUserInfo::Inst()->gameTutorialStep = 4;
    ScreenFlow::toTutorialOrLobby(1);
    ASSERT_TRUE(stepUntil(
        [this] {
            return BaseLayer::CurrLayer == Constants::LayerName::Lobby && !director().isInTransition();
        },
        30));
    tap(find("mBtnReady"));
    // The ready popup eats a cookie and goes on once the server accepts the start.
    ASSERT_NE(find("PopupGameReady"), nullptr);
    MyUserInfo::Inst()->cookie = 1;
    tap(find("mBtnStart"));
    ASSERT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::readyGame);
    eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
    ServerRequest::Inst()->dispatchResponse(GF::PT::readyGame, true, 1, Json::Value(Json::objectValue));
    stepFrames(1);
    EXPECT_EQ(BaseLayer::CurrLayer, Constants::LayerName::GameLoading);
    EXPECT_EQ(BaseLayer::PrevLayer, Constants::LayerName::Lobby);
    // The loading screen cuts to the game after its tip time.
    ASSERT_TRUE(stepUntil([this] { return find("GameLoadingLayer") == nullptr; }, 200));
    EXPECT_NE(dynamic_cast<GameScene*>(director().getRunningScene()), nullptr);
}

}  // namespace
}  // namespace frame_test
