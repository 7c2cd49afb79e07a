// The replay viewer on the stage: a recorded game shown at each speed plays to the recording's figures,
// a seek lands on the very state playing through reaches at that frame, the player's profile comes back
// as it was, and a replay that does not read or was made on other game data is refused with its reason.
#include <gtest/gtest.h>

#include <tuple>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/game/GameStateHash.h"
#include "Classes/lobby/GhostTrack.h"
#include "Classes/lobby/LobbyLeaderBoardItem.h"
#include "Classes/lobby/ReplayViewer.h"
#include "protocol/Base64.h"
#include "protocol/GF.h"
#include "tests/game/ReplayTestSupport.h"

namespace {

using replay_testing::GameCase;
using replay_testing::gameData;

class ReplayViewerStage : public replay_testing::ReplayStage {
  protected:
    std::string recordedGame() {
        const replay_testing::PlayedGame played =
            replay_testing::playCase(GameCase("timed"), scene(), [this] { stepFrames(1); });
        EXPECT_TRUE(played.ended);
        std::string bytes;
        EXPECT_TRUE(protocol::writeGameReplay(played.replay, &bytes));
        recorded_ = played;
        return bytes;
    }
    ReplayViewer* show(const std::string& bytes) {
        std::string why;
        eng::Scene* viewerScene = ReplayViewer::createScene(bytes, &why);
        EXPECT_NE(viewerScene, nullptr) << why;
        if (!viewerScene) return nullptr;
        director().replaceScene(viewerScene);
        stepFrames(1);
        return ReplayViewer::current();
    }
    /// Steps drawn frames until the viewer shows `frame` (or gives up).
    void runTo(ReplayViewer* viewer, int frame) {
        for (int i = 0; i < 20000 && viewer->frame() < frame && !viewer->over(); ++i) stepFrames(1);
    }
    replay_testing::PlayedGame recorded_;
};

// Every answer (or transport failure) of a request reaches the handlers: what a run sent, by name.
struct SentRequests : ServerRequestHandler {
    SentRequests() { ServerRequest::Inst()->addHandler(this); }
    ~SentRequests() override { ServerRequest::Inst()->deleteHandler(this); }
    void onServerResponse(std::string pt, bool, int, Json::Value) override { names.push_back(pt); }
    std::vector<std::string> names;
};

TEST_F(ReplayViewerStage, EachSpeedPlaysTheRecordedGameToItsFiguresAndSeekLandsOnThePlayedThroughState) {
    SentRequests sent;
    const std::string bytes = recordedGame();
    for (int i = 0; i < 200 && sent.names.empty(); ++i) stepFrames(1);  // the played game's result fails
    ASSERT_EQ(sent.names, std::vector<std::string>{GF::PT::resultGame});
    sent.names.clear();
    const int frames = recorded_.replay.frames;
    ASSERT_GT(frames, 1200);
    for (int speed : {1, 2, 4}) {
        SCOPED_TRACE(speed);
        ReplayViewer* viewer = show(bytes);
        ASSERT_NE(viewer, nullptr);
        viewer->setSpeed(speed);
        runTo(viewer, frames / 2 + 1);
        const int target = viewer->frame();
        ASSERT_LT(target, frames / 2 + speed + 1) << "a drawn frame runs `speed` game frames";
        const uint32_t playedThrough = gameStateHash(*viewer->layer());
        EXPECT_EQ(playedThrough, recorded_.frameHashes[target - 1]);

        // On to the end, then back by a seek: the game is played again from its start to that frame.
        runTo(viewer, frames + 10);
        EXPECT_TRUE(viewer->over());
        EXPECT_EQ(viewer->layer()->replayRecorder().replay().figures, recorded_.replay.figures);
        viewer->seek(target);
        EXPECT_TRUE(viewer->seeking());
        for (int i = 0; i < 100 && viewer->seeking(); ++i) stepFrames(1);
        EXPECT_FALSE(viewer->seeking());
        EXPECT_EQ(viewer->frame(), target);
        EXPECT_EQ(gameStateHash(*viewer->layer()), playedThrough);
        viewer->close();
        stepFrames(60);
    }
    for (const std::string& name : sent.names)
        EXPECT_NE(name, GF::PT::resultGame) << "a watched game sends nothing";
}

TEST_F(ReplayViewerStage, PauseHoldsTheGameAndClosingPutsTheProfileBack) {
    const std::string bytes = recordedGame();
    MyUserInfo* me = MyUserInfo::Inst();
    me->topScore = 987654;
    me->fruitLevel = 7;
    gameData()->clearCheckedItems();
    gameData()->addCheckedItem("Item_Uid03", eng::Value());
    ReplayViewer* viewer = show(bytes);
    ASSERT_NE(viewer, nullptr);
    runTo(viewer, 300);
    viewer->setPaused(true);
    const int held = viewer->frame();
    stepFrames(30);
    EXPECT_EQ(viewer->frame(), held);
    viewer->setPaused(false);
    stepFrames(30);
    EXPECT_EQ(viewer->frame(), held + 30);

    viewer->close();
    stepFrames(60);  // the fade to the lobby
    EXPECT_EQ(ReplayViewer::current(), nullptr);
    EXPECT_EQ(int(me->topScore), 987654);
    EXPECT_EQ(me->getFruitLevel(), 7);
    EXPECT_TRUE(gameData()->getCheckedItems().isDictionary());
    EXPECT_EQ(gameData()->getCheckedItems().dictionaryItems().size(), 1u);
    EXPECT_EQ(GameReplayRecorder::playback(), nullptr);
    EXPECT_EQ(director().ticksPerFrame(), 1);
}

TEST_F(ReplayViewerStage, AReplayThatDoesNotReadOrWasMadeOnOtherGameDataIsRefusedWithItsReason) {
    protocol::GameReplay other;
    other.gameDataVersion = "0123456789abcdef";
    other.frames = 600;
    other.hashes.assign(600 / protocol::kReplayHashEvery, 0);
    other.ended = true;
    std::string otherBytes;
    ASSERT_TRUE(protocol::writeGameReplay(other, &otherBytes));
    struct Case {
        const char* name;
        std::string bytes;
        const char* whyKey;
    };
    for (const Case& c :
         {Case{"not a replay", "not a replay at all", "str_replay_unreadable"},
          Case{"cut short", otherBytes.substr(0, otherBytes.size() / 2), "str_replay_unreadable"},
          Case{"other game data", otherBytes, "str_replay_other_version"}}) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(ReplayViewer::createScene(c.bytes, &why), nullptr);
        EXPECT_EQ(why, c.whyKey);
    }
}

// A ghost climb's track, made by playing the friend's replay undrawn before the climb: at every frame the
// floor and score it holds are the ones the same replay shows at that frame when watched at 1x.
TEST_F(ReplayViewerStage, TheGhostsFloorAndScoreAtEachFrameAreThoseOfTheFriendsReplayAtThatFrame) {
    const std::string bytes = recordedGame();
    std::vector<GhostTrack::Point> track;
    bool done = false;
    std::string why;
    eng::Scene* making = GhostTrack::createScene(
        bytes,
        [&](std::vector<GhostTrack::Point> t) {
            track = std::move(t);
            done = true;
        },
        &why);
    ASSERT_NE(making, nullptr) << why;
    director().replaceScene(making);
    for (int i = 0; i < 200 && !done; ++i) stepFrames(1);
    ASSERT_TRUE(done) << "the track is made in a few drawn frames";
    ASSERT_EQ(static_cast<int>(track.size()), recorded_.replay.frames);
    ReplayViewer::current()->close();
    stepFrames(60);

    ReplayViewer* viewer = show(bytes);
    ASSERT_NE(viewer, nullptr);
    std::vector<GhostTrack::Point> watched;
    viewer->setFrameObserver([&](const gamelayer& layer) {
        if (layer.replayRecorder().frame() > static_cast<int>(watched.size()))
            watched.push_back(GhostTrack::pointOf(layer));
    });
    runTo(viewer, recorded_.replay.frames + 10);
    ASSERT_EQ(watched.size(), track.size());
    int differing = 0, climbed = 0;  // frames that differ, frames whose score rose
    for (size_t i = 0; i < track.size(); ++i) {
        differing += track[i].floor != watched[i].floor || track[i].score != watched[i].score;
        climbed += i > 0 && track[i].score > track[i - 1].score;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(climbed, 10) << "the game scores as it goes, so the track is not one flat point";
    EXPECT_EQ(track.back().score, watched.back().score);
    EXPECT_EQ(GhostTrack::at(track, 1 << 20).floor, track.back().floor) << "past its end the ghost stays";
    viewer->close();
    stepFrames(60);
}

// The board's watch button on a friend's row: the server's answer opens the viewer on that replay, and a
// replay that came but cannot be shown (another game data version) leaves the lobby with a message.
TEST_F(ReplayViewerStage, AFriendsBestFromTheBoardOpensTheViewerOrSaysWhyItCannot) {
    const std::string played = recordedGame();
    protocol::GameReplay other = recorded_.replay;
    other.gameDataVersion = "0123456789abcdef";
    std::string otherBytes;
    ASSERT_TRUE(protocol::writeGameReplay(other, &otherBytes));
    AppUserInfo ari;
    ari.userId = "100000000000101";
    for (const auto& [name, bytes, opens] :
         {std::tuple{"the friend's game", played, true}, std::tuple{"other game data", otherBytes, false}}) {
        SCOPED_TRACE(name);
        eng::RefPtr<LobbyLeaderBoardItem> row(LobbyLeaderBoardItem::create());
        row->setUserInfo(nullptr, &ari);
        scene()->addChild(row.get());
        row->onBtnWatch(nullptr);
        Json::Value answer(Json::objectValue);
        answer[GF::Key::userId] = ari.userId;
        answer[GF::Key::replay] = protocol::base64Encode(bytes);
        row->onServerResponse(GF::PT::bestReplay, true, 1, answer);
        stepFrames(2);
        EXPECT_EQ(ReplayViewer::current() != nullptr, opens);
        if (ReplayViewer* viewer = ReplayViewer::current()) {
            EXPECT_EQ(viewer->replay().nonce, recorded_.replay.nonce);
            viewer->close();
            stepFrames(60);
        } else {
            EXPECT_NE(director().getRunningScene(), nullptr);
        }
        row->removeFromParent();
    }
}

}  // namespace
