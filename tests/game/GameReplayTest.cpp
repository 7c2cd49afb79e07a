// Recorded games played again: a table of games (timed, guided, fever-heavy, bonus stage, paused,
// sent to the background, magic time taken and declined) recorded on one stage and played from their
// replays on a fresh one, and in another process, frame hash by frame hash; and a replay that lost an
// input, or carries another seed, names the frame where it parted from its game.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "Classes/server/ServerRequest.h"
#include "tests/game/GameFieldTestSupport.h"
#include "tests/game/ReplayTestSupport.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

using protocol::ReplayInput;
using replay_testing::GameCase;
using replay_testing::PlayedGame;

class GameReplays : public replay_testing::ReplayStage {
  protected:
    /// A fresh stage whose nodes sit at other addresses than the last one's.
    void freshStage() {
        TearDown();
        std::vector<void*> blocks;
        for (int i = 0; i < 300; ++i) blocks.push_back(::operator new(512));
        SetUp();
        for (void* block : blocks) ::operator delete(block);
    }
    PlayedGame play(const GameCase& c) {
        return replay_testing::playCase(c, scene(), [this] { stepFrames(1); });
    }
    std::vector<uint32_t> replay(const protocol::GameReplay& r, GameReplayPlayer::Check* check) {
        return replay_testing::replayGame(
            r, scene(), [this] { stepFrames(1); }, check);
    }
    static int count(const protocol::GameReplay& r, ReplayInput kind) {
        int n = 0;
        for (const protocol::ReplayEvent& e : r.events) n += e.kind == kind ? 1 : 0;
        return n;
    }
};

GameCase timedGame() {
    return GameCase("timed");
}

TEST_F(GameReplays, EveryGameOfTheTablePlaysAgainFrameByFrameOnAFreshStage) {
    GameCase guided{"guided first game"};
    guided.tutorialStep = 0;
    guided.maxFrames = 1500;
    GameCase fever{"fever-heavy"};
    fever.items = {"Item_Uid01", "fever_1time_plus", "Item_Uid02"};
    GameCase bonus{"bonus stage"};
    bonus.bonusStage = true;
    GameCase paused{"paused and resumed"};
    paused.pauseAtFrame = 900;
    GameCase background{"sent to the background"};
    background.backgroundAtFrame = 1200;
    GameCase keys{"aimed and fired with keys"};
    keys.keys = true;
    for (const GameCase& c : {timedGame(), guided, fever, bonus, paused, background, keys}) {
        SCOPED_TRACE(c.name);
        freshStage();
        const PlayedGame first = play(c);
        ASSERT_GT(first.frameHashes.size(), 600u);
        EXPECT_EQ(first.ended, c.tutorialStep != 0) << "the guided game runs on, the others end";
        if (c.pauseAtFrame >= 0) {
            EXPECT_EQ(count(first.replay, ReplayInput::Resume), 1);
        }
        if (c.backgroundAtFrame >= 0) {
            EXPECT_EQ(count(first.replay, ReplayInput::Foreground), 1);
        }
        EXPECT_EQ(first.replay.loadout.bonusStage, c.bonusStage);
        EXPECT_EQ(first.replay.loadout.items.size(), c.items.size());
        const ReplayInput shot = c.keys ? ReplayInput::KeyAimEnded : ReplayInput::TouchEnded;
        EXPECT_GT(count(first.replay, shot), 5);
        if (c.keys) {
            EXPECT_GT(count(first.replay, ReplayInput::KeyAimMoved), 5) << "the turns are recorded";
        }

        // Through the bytes, as a file or the server would carry it.
        std::string bytes;
        ASSERT_TRUE(protocol::writeGameReplay(first.replay, &bytes));
        protocol::GameReplay read;
        std::string why;
        ASSERT_TRUE(protocol::readGameReplay(bytes, &read, &why)) << why;

        freshStage();
        GameReplayPlayer::Check check;
        const std::vector<uint32_t> again = replay(read, &check);
        EXPECT_EQ(again, first.frameHashes);
        if (first.ended) {
            EXPECT_TRUE(check.matches) << check.why;
            EXPECT_EQ(check.figures, first.replay.figures);
        }
    }
}

TEST_F(GameReplays, MagicTimeTakenOrDeclinedPlaysAgain) {
    const PlayedGame plain = play(timedGame());
    ASSERT_TRUE(plain.ended);
    const int finalScore = static_cast<int>(plain.replay.figures.score);  // before the level bonus
    for (bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "declined");
        freshStage();  // the same seed again: the same game up to its end, where the offer now comes
        GameCase c{"magic time"};
        c.topScore = finalScore + 1;
        c.acceptMagicTime = taken;
        const PlayedGame first = play(c);
        ASSERT_EQ(count(first.replay, ReplayInput::MagicTime), 1) << "magic time was offered";
        ASSERT_TRUE(first.ended);
        if (taken) {
            EXPECT_GT(first.replay.frames, plain.replay.frames + 600) << "ten more seconds were played";
        }

        freshStage();
        GameReplayPlayer::Check check;
        EXPECT_EQ(replay(first.replay, &check), first.frameHashes);
        EXPECT_TRUE(check.matches) << check.why;
    }
}

TEST_F(GameReplays, AReplayThatLostAnInputOrCarriesAnotherSeedNamesTheFrameItPartedAt) {
    const PlayedGame first = play(timedGame());
    ASSERT_TRUE(first.ended);
    protocol::GameReplay dropped = first.replay;
    size_t shot = 0;
    for (size_t i = 0, ended = 0; i < dropped.events.size(); ++i)
        if (dropped.events[i].kind == ReplayInput::TouchEnded && ++ended == 4) shot = i;
    ASSERT_GT(shot, 0u);
    const int droppedAt = dropped.events[shot].frame;
    dropped.events.erase(dropped.events.begin() + static_cast<long>(shot));
    protocol::GameReplay reseeded = first.replay;
    reseeded.seed += 1;

    for (const protocol::GameReplay* forged : {&dropped, &reseeded}) {
        freshStage();
        GameReplayPlayer::Check check;
        replay(*forged, &check);
        EXPECT_FALSE(check.matches);
        EXPECT_FALSE(check.why.empty());
        ASSERT_GT(check.divergedFrame, 0);
        if (forged == &dropped) {
            EXPECT_GT(check.divergedFrame, droppedAt);
            EXPECT_LE(check.divergedFrame, droppedAt + 2 * protocol::kReplayHashEvery);
        } else {
            EXPECT_EQ(check.divergedFrame, protocol::kReplayHashEvery) << "the field differs from the start";
        }
    }
}

// The child half of the next test: plays the replay named by the environment and writes the hash of
// every frame, one a line. Run alone (without that environment) it has nothing to do.
TEST_F(GameReplays, ChildProcessPlaysTheReplayItIsGiven) {
    const char* in = std::getenv("BC_REPLAY_IN");
    const char* out = std::getenv("BC_REPLAY_OUT");
    if (!in || !out) GTEST_SKIP() << "runs as the child of TheSameGamePlaysAgainInAnotherProcess";
    protocol::GameReplay r;
    std::string why;
    ASSERT_TRUE(protocol::readGameReplay(testing_support::readFile(in), &r, &why)) << why;
    std::ofstream hashes(out);
    for (uint32_t h : replay(r, nullptr)) hashes << h << "\n";
}

TEST_F(GameReplays, TheSameGamePlaysAgainInAnotherProcess) {
    GameCase c = timedGame();
    c.items = {"Item_Uid01"};
    const PlayedGame first = play(c);
    ASSERT_TRUE(first.ended);
    testing_support::TempDir dir;
    std::string bytes;
    ASSERT_TRUE(protocol::writeGameReplay(first.replay, &bytes));
    const std::string in = dir.write("game.bcreplay", bytes);
    const std::string out = dir.file("hashes.txt");

    std::string self = "/proc/self/exe",
                filter = "--gtest_filter=GameReplays.ChildProcessPlaysTheReplayItIsGiven";
    std::vector<std::string> env = {"BC_REPLAY_IN=" + in, "BC_REPLAY_OUT=" + out};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    char* argv[] = {&self[0], &filter[0], nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<uint32_t> theirs;
    std::ifstream hashes(out);
    for (uint32_t h; hashes >> h;) theirs.push_back(h);
    EXPECT_EQ(theirs, first.frameHashes);
}

}  // namespace
