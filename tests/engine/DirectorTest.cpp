/*
 * Steps the Director frame by frame and checks when scene switches, fades, pauses and input take
 * effect. Scenes write their lifecycle events into one shared journal, which the tests compare
 * with the expected order. A requested switch waits for the end of the frame, and one requested
 * during a fade waits for the fade, so the tests request first, then step, then look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sched/MainThreadQueue.h"
#include "tests/support/StageFixture.h"

using eng::Director;
using eng::Scene;

namespace {

// Shared by the scenes of a test, which is what makes the order between two scenes visible. It
// outlives a test, so the fixture clears it.
std::vector<std::string> journal;

// Notes enter and shown before the base class runs and exit after it, so an exit entry means the
// base class has finished its own leaving work.
class RecordingScene : public Scene {
public:
    explicit RecordingScene(std::string id) : id_(std::move(id)) {}
    void onEnter() override {
        journal.push_back("enter " + id_);
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal.push_back("shown " + id_);
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        Scene::onExit();
        journal.push_back("exit " + id_);
    }

private:
    std::string id_;
};

class Director_ : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // Cleared after the stage is built, so that each test starts with an empty journal.
        journal.clear();
    }
    /// The opacity of the fade's cover, or -1 when no fade runs.
    int coverOpacity() {
        // During a fade the running scene is the TransitionFade itself, not the old or the new
        // scene, so the cast tells whether a fade is on the stage.
        auto* t = dynamic_cast<eng::TransitionFade*>(director().getRunningScene());
        return t ? t->coverOpacity() : -1;
    }
};

}  // namespace

TEST_F(Director_, ASwitchIsAppliedAfterTheFrameNotWhenRequested) {
    auto next = eng::make<RecordingScene>("next");
    director().replaceScene(next.get());
    EXPECT_EQ(director().getRunningScene(), scene());
    EXPECT_TRUE(journal.empty());
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_FALSE(scene()->isRunning());
    // The fixture's own scene is not a RecordingScene, so its leaving shows up in isRunning but
    // not in the journal.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter next", "shown next"}));
}

TEST_F(Director_, FadeCoversTheOldSceneThenSwapsThenUncoversTheNew) {
    auto a = eng::make<RecordingScene>("a");
    director().replaceScene(a.get());
    stepFrames(1);
    journal.clear();

    auto b = eng::make<RecordingScene>("b");
    director().replaceSceneWithFade(b.get(), 0.2f);
    stepFrames(1);  // the fade is on the stage, nothing has moved yet
    EXPECT_TRUE(director().isInTransition());
    EXPECT_FALSE(director().touchDispatcher().isDispatchEvents());

    int lastOpacity = coverOpacity();
    bool swapped = false;
    // The limit of 30 frames keeps a fade that never ends from hanging the test; 0.2 s at 1/60 s
    // per frame needs about 12.
    for (int frame = 0; frame < 30 && director().isInTransition(); ++frame) {
        stepFrames(1);
        int o = coverOpacity();
        // The first frame on which a has stopped running is the swap. The cover may have been
        // opaque on the frame before or on this one, so both readings are accepted.
        if (!swapped && !a->isRunning()) {
            swapped = true;
            // The old scene left only once the cover was opaque, and the new one entered right after.
            EXPECT_EQ(lastOpacity == 255 || o == 255, true);
            EXPECT_TRUE(b->isRunning());
        }
        // Skips the -1 reported once the fade has left, so lastOpacity stays a real cover value.
        if (o >= 0) lastOpacity = o;
    }
    EXPECT_TRUE(swapped);
    EXPECT_EQ(director().getRunningScene(), b.get());
    EXPECT_TRUE(director().touchDispatcher().isDispatchEvents());
    EXPECT_EQ(journal, (std::vector<std::string>{"exit a", "enter b", "shown b"}));
    // The 13 are the one frame that put the fade on the stage plus the 12 stepped in the loop.
    EXPECT_EQ(director().getTotalFrames(), 2u + 13u);  // set-up + a, then about 0.2 s of 1/60 frames
}

TEST_F(Director_, ASwitchRequestedDuringAFadeWaitsForIt) {
    auto b = eng::make<RecordingScene>("b");
    auto c = eng::make<RecordingScene>("c");
    director().replaceSceneWithFade(b.get(), 0.2f);
    stepFrames(3);
    director().replaceScene(c.get());
    ASSERT_TRUE(stepUntil([&] { return director().getRunningScene() == c.get(); }, 60));
    // b finishes its whole entrance, "shown b" included, before it is told to leave for c.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter b", "shown b", "exit b", "enter c", "shown c"}));
}

TEST_F(Director_, EndingTheStageDuringAFadeLetsTheSceneOnStageLeave) {
    // Before the midpoint the old scene is on the stage, after it the new one; either must leave.
    for (int frames : {3, 10}) {
        SCOPED_TRACE(frames);
        auto a = eng::make<RecordingScene>("a");
        director().replaceScene(a.get());
        stepFrames(1);
        auto b = eng::make<RecordingScene>("b");
        director().replaceSceneWithFade(b.get(), 0.2f);
        stepFrames(frames);
        ASSERT_TRUE(director().isInTransition());
        Director::destroy();
        EXPECT_FALSE(a->isRunning());
        EXPECT_FALSE(b->isRunning());
        // Director::destroy has ended the stage, so the next round needs a new one. The base SetUp
        // is called directly, which leaves the journal uncleared; nothing here reads it.
        StageFixture::SetUp();
    }
}

TEST_F(Director_, PauseStopsTimersAndActionsButNotDrawingOrTasks) {
    int ticks = 0, tasks = 0;
    scene()->schedule([&](float) { ++ticks; }, 0, "tick");
    director().pause();
    eng::MainThreadQueue::instance().post([&] { ++tasks; });
    int framesDrawn = renderer_.frames();
    // A paused stage still draws and still runs posted tasks, so three frames add three drawings
    // and one task but no tick.
    stepFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(renderer_.frames(), framesDrawn + 3);
    director().resume();
    stepFrames(1);
    EXPECT_EQ(ticks, 1);

    director().stopAnimation();
    stepFrames(2);
    EXPECT_EQ(ticks, 1);
    // Three frames drawn while paused and one after resume make 4; the two steps after
    // stopAnimation add neither a drawing nor a tick.
    EXPECT_EQ(renderer_.frames(), framesDrawn + 4);
    director().startAnimation();
    stepFrames(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(Director_, FrameRunsInputThenTimersThenTasksThenDraw) {
    std::vector<std::string> order;
    scene()->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    director().queueInput([&] {
        order.push_back("input");
        // Posted from within the input step, so the expected order also proves that a task queued
        // early in a frame runs in that same frame, after the timers.
        eng::MainThreadQueue::instance().post([&] { order.push_back("task"); });
    });
    int drawnBefore = renderer_.frames();
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "task"}));
    EXPECT_EQ(renderer_.frames(), drawnBefore + 1);
}

TEST_F(Director_, FramePixelsMapThroughTheLetterbox) {
    director().setFrameSize(eng::Size(1280, 960));  // wider than 2:3: bars left and right
    // The full height of 960 allows a picture 640 wide at 2:3, which leaves (1280 - 640) / 2 = 320
    // pixels of bar on each side. Frame y grows downwards and design y upwards, so frame y 960
    // becomes 0 and frame y 0 becomes 960.
    eng::Rect vp = director().getViewport();
    EXPECT_FLOAT_EQ(vp.size.width, 640);
    EXPECT_FLOAT_EQ(vp.origin.x, 320);
    eng::Vec2 p = director().convertFrameToDesign({320, 960});  // bottom-left corner of the picture
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    p = director().convertFrameToDesign({960, 0});
    EXPECT_FLOAT_EQ(p.x, 640);
    EXPECT_FLOAT_EQ(p.y, 960);
}
