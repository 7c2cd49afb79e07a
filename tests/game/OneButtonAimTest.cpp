// The one-button aim: the aim sweeps between the walls by itself at the chosen speed, any key or a tap
// fires along it, and its games play again from their replays.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/data/SettingVal.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameKeyAim.h"
#include "tests/game/ReplayTestSupport.h"

namespace {

class OneButtonAim : public replay_testing::ReplayStage {
  protected:
    void SetUp() override {
        ReplayStage::SetUp();
        Json::Value profile;
        profile["gameTutorialFinished"] = 4;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
    }
    void TearDown() override { ReplayStage::TearDown(); }
};

// Shots by key, by another key and by tap, each where the sweep points at that moment.
TEST_F(OneButtonAim, EveryKindOfPressFiresAlongTheSweepAndTheGamePlaysAgainFromItsReplay) {
    struct Shot {
        eng::Vec2 aimed;
        float angle = 0;
        eng::Vec2 start, later;
    };
    std::vector<Shot> shots;
    int settled = 0;
    float lastAngle = -1;
    bool sweptBothWays = false;
    int lastDirection = 0;
    const replay_testing::GameRun run = replay_testing::runGame(
        scene(), 60 * 40, [this] { stepFrames(1); },
        [&](gamelayer& g, int steps) {
            if (steps == 0) g.setOneButtonAim(4);  // the options store needs the device peers
            if (lastAngle >= 0 && g.sweepAngle() != lastAngle) {
                const int direction = g.sweepAngle() > lastAngle ? 1 : -1;
                if (lastDirection != 0 && direction != lastDirection) sweptBothWays = true;
                lastDirection = direction;
            }
            lastAngle = g.sweepAngle();
            if (!shots.empty() && shots.back().later.x == 0 && g.flight().flying()) {
                // A few frames into the flight, before any wall: the bubble moves along the aim.
                Shot& s = shots.back();
                if (s.start.x == 0)
                    s.start = g.flight().flying()->getPosition();
                else if (g.flight().flying()->getPosition().distance(s.start) > 60)
                    s.later = g.flight().flying()->getPosition();
            }
            settled = g.isShotPossible() ? settled + 1 : 0;
            if (settled < 50) return;
            settled = 0;
            shots.push_back({g.sweepTarget(), g.sweepAngle(), {}, {}});
            switch (shots.size() % 3) {
                case 0:
                    g.keyDown(eng::Key::Confirm, eng::kKeyboardDevice);
                    break;
                case 1:
                    g.keyDown(eng::Key::Left, eng::kKeyboardDevice);
                    break;
                default:
                    replay_testing::touch(g, &gamelayer::onTouchesBegan, {600, 100});
                    break;
            }
        });
    ASSERT_NE(run.layer, nullptr);
    const protocol::GameReplay recorded = run.layer->replayRecorder().replay();
    EXPECT_EQ(recorded.loadout.oneButtonSpeed, 4);
    EXPECT_TRUE(sweptBothWays);

    std::vector<const protocol::ReplayEvent*> fires;
    for (const protocol::ReplayEvent& e : recorded.events) {
        EXPECT_NE(e.kind, protocol::ReplayInput::TouchBegan) << "a tap is recorded as the sweep's shot";
        if (e.kind == protocol::ReplayInput::OneButtonFire) fires.push_back(&e);
    }
    ASSERT_GE(shots.size(), 6u);
    ASSERT_EQ(fires.size(), shots.size()) << "each press fired once";
    int flightsFollowed = 0;
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(fires[i]->x, shots[i].aimed.x, 0.01);
        EXPECT_NEAR(fires[i]->y, shots[i].aimed.y, 0.01);
        const Shot& s = shots[i];
        if (s.later.x == 0 || s.angle < 35 || s.angle > 145) continue;  // steep shots meet a wall at once
        ++flightsFollowed;
        const eng::Vec2 moved = s.later - s.start;
        const float degrees = std::atan2(moved.y, moved.x) * 180.0f / 3.14159265f;
        EXPECT_NEAR(degrees, s.angle, 2.0f) << "the bubble flies where the sweep pointed";
    }

    EXPECT_GE(flightsFollowed, 2);

    // Played back (the options say nothing of the aim): the replay's own speed sweeps.
    std::string bytes;
    ASSERT_TRUE(protocol::writeGameReplay(recorded, &bytes));
    protocol::GameReplay read;
    std::string why;
    ASSERT_TRUE(protocol::readGameReplay(bytes, &read, &why)) << why;
    GameReplayPlayer::Check check;
    const std::vector<uint32_t> again = replay_testing::replayGame(
        read, scene(), [this] { stepFrames(1); }, &check);
    EXPECT_EQ(again, run.hashes);
    if (recorded.ended) {
        EXPECT_TRUE(check.matches) << check.why;
    }
}

}  // namespace
