// Practice games: played with a server that counts every connection and byte, they send nothing, earn
// nothing and keep a replay that plays again frame by frame; without a time limit the clock stands still
// and leaving ends the game with its result.
#include <gtest/gtest.h>

#include "Classes/frame/GamePractice.h"
#include "Classes/game/GameReplayStore.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/server/ServerRequest.h"
#include "tests/game/ReplayTestSupport.h"
#include "tests/support/CountingServer.h"

namespace {

using replay_testing::GameCase;
using replay_testing::PlayedGame;

class PracticeGames : public replay_testing::ReplayStage {
  protected:
    void SetUp() override {
        ReplayStage::SetUp();
        ASSERT_TRUE(server_.ok());
        ServerRequest::Inst()->setServerUrl(server_.url());
    }
    void TearDown() override {
        game_practice::end();
        ReplayStage::TearDown();
    }
    void expectNothingSent() {
        stepFrames(30);  // a request would have connected by now
        EXPECT_EQ(server_.connections(), 0);
        EXPECT_EQ(server_.bytes(), 0);
    }
    std::vector<uint32_t> replay(const protocol::GameReplay& r, GameReplayPlayer::Check* check) {
        return replay_testing::replayGame(
            r, scene(), [this] { stepFrames(1); }, check);
    }
    testing_support::CountingServer server_;
};

TEST_F(PracticeGames, ATimedPracticeSendsNothingEarnsNothingAndPlaysAgainFromItsReplay) {
    game_practice::begin({false, false});
    const PlayedGame first =
        replay_testing::playCase(GameCase("timed practice"), scene(), [this] { stepFrames(1); });
    ASSERT_TRUE(first.ended);
    expectNothingSent();
    EXPECT_EQ(first.replay.loadout.practice, 1);
    EXPECT_GT(first.replay.figures.score, 0);
    EXPECT_EQ(first.replay.figures.gold, 0);
    EXPECT_EQ(first.replay.figures.exp, 0);
    EXPECT_EQ(first.replay.figures.soul, 0);
    EXPECT_EQ(replay_testing::gameData()->getResultGold(), 0);
    EXPECT_FALSE(GameReplayStore::newest().empty()) << "the replay is kept like any other";

    // Played back (as practice, from its replay alone) it comes to the same frames and figures.
    game_practice::end();
    std::string bytes;
    ASSERT_TRUE(protocol::writeGameReplay(first.replay, &bytes));
    protocol::GameReplay read;
    std::string why;
    ASSERT_TRUE(protocol::readGameReplay(bytes, &read, &why)) << why;
    ASSERT_EQ(read.loadout.practice, 1);
    GameReplayPlayer::Check check;
    EXPECT_EQ(replay(read, &check), first.frameHashes);
    EXPECT_TRUE(check.matches) << check.why;
    EXPECT_FALSE(game_practice::active()) << "a playback leaves no practice behind";
}

TEST_F(PracticeGames, WithoutATimeLimitTheClockStandsAndLeavingShowsTheResult) {
    game_practice::begin({true, false});
    Json::Value profile;
    profile["gameTutorialFinished"] = 4;
    MyUserInfo::Inst()->updateFromMyInfo(profile);
    GameScene* game = GameScene::create();
    scene()->addChild(game);
    stepFrames(1);
    auto* layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->isUntimedPractice());
    ASSERT_TRUE(stepUntil([&] { return layer->isInputEnabled(); }, 300));
    // Twice the timed game's length, with shots.
    const int frames = static_cast<int>(layer->clock().playTime() * 60 * 2);
    for (int f = 0; f < frames; f += 90) {
        if (layer->isShotPossible()) {
            layer->touchBeganAt({200.0f + static_cast<float>(f % 240), 640});
            layer->touchEndedAt({200.0f + static_cast<float>(f % 240), 640});
        }
        stepFrames(90);
    }
    EXPECT_FALSE(layer->isTimeOver());
    EXPECT_FLOAT_EQ(layer->clock().elapsed(), 0);
    EXPECT_FALSE(layer->isEnded());

    layer->gamePause();
    ASSERT_NE(layer->openPopup(), nullptr);
    layer->openPopup()->sendMessageToHandler(DlgMessageBox::kResultOk);  // leave
    stepFrames(2);
    EXPECT_TRUE(layer->isEnded());
    EXPECT_NE(dynamic_cast<PopupGameResult*>(layer->openPopup()), nullptr)
        << "the result shows, not the lobby";
    EXPECT_TRUE(layer->replayRecorder().replay().ended);
    EXPECT_EQ(layer->replayRecorder().replay().loadout.practice, 2);
    expectNothingSent();
}

}  // namespace
