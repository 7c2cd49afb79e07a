/*
 * Checks when scheduled callbacks run, first through nodes on a stage and then on a bare scheduler
 * fed with hand-made time steps. Node schedules are held while the node is off stage and go on
 * when it returns. The bare scheduler tests cover accumulated time, repeats, priority and changes
 * made during a tick. The last test covers the queue that carries work from other threads to the
 * thread that drains it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/Node.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/sched/Scheduler.h"
#include "tests/support/StageFixture.h"

using eng::Node;
using eng::Scheduler;

class Scheduler_ : public testing_support::StageFixture {};

TEST_F(Scheduler_, NodeSchedulesWaitWhileTheNodeIsOffStage) {
    auto n = eng::make<Node>();
    int updates = 0, timer = 0;
    struct Updating : Node {
        // Has no initial value, so it must be pointed at a counter before the first update.
        int* count;
        void update(float) override { ++*count; }
    };
    auto u = eng::make<Updating>();
    u->count = &updates;
    u->scheduleUpdate();
    n->schedule([&](float) { ++timer; }, 0, "t");
    stepFrames(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(timer, 0);

    scene()->addChild(u.get());
    scene()->addChild(n.get());
    stepFrames(3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(timer, 3);

    scene()->removeChild(n.get(), /*cleanup=*/false);  // off stage but kept: paused, not dropped
    stepFrames(2);
    EXPECT_EQ(timer, 3);
    scene()->addChild(n.get());
    stepFrames(1);
    EXPECT_EQ(timer, 4);
}

TEST(SchedulerUnit, TimersAccumulateDtAndHonourDelayAndRepeat) {
    Scheduler s;
    int key = 0;
    std::vector<float> fires;
    s.schedule(&key, "every-half", [&](float dt) { fires.push_back(dt); }, 0.5f);
    for (int i = 0; i < 10; ++i) s.update(0.1f);  // 1.0 s in all
    EXPECT_EQ(fires.size(), 2u);

    int once = 0;
    // Interval 0, repeat 0, delay 0.25: steps of 0.1 pass the delay on the third update, at about
    // 0.3 s, and the timer then removes itself.
    s.schedule(&key, "once", [&](float) { ++once; }, 0, 0, 0.25f);
    for (int i = 0; i < 10; ++i) s.update(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(s.isScheduled(&key, "once"));

    int thrice = 0;
    // The repeat value counts the calls after the first, so 2 gives three calls. They fall due by
    // about 0.3 s, well inside the single 1.0 s step.
    s.schedule(&key, "thrice", [&](float) { ++thrice; }, 0.1f, 2);
    s.update(1.0f);  // one long frame owes all three calls
    EXPECT_EQ(thrice, 3);
}

TEST(SchedulerUnit, UpdatesRunByPriorityAndRemovalDuringATickIsSafe) {
    Scheduler s;
    int a = 0, b = 0, c = 0;
    std::vector<char> order;
    s.scheduleUpdate(&b, 0, false, [&](float) { order.push_back('b'); });
    // Lower priority values run first, so this callback at -5 comes before `b` at 0 although it
    // was registered later.
    s.scheduleUpdate(&a, -5, false, [&](float) {
        order.push_back('a');
        s.unscheduleUpdate(&b);  // removed during the tick: not called
        s.scheduleUpdate(&c, -10, false, [&](float) { order.push_back('c'); });  // added: from the next tick
    });
    s.update(0.016f);
    EXPECT_EQ(order, (std::vector<char>{'a'}));
    order.clear();
    s.update(0.016f);
    EXPECT_EQ(order, (std::vector<char>{'c', 'a'}));
}

TEST(MainThreadQueueUnit, TasksPostedFromAnotherThreadRunOnTheDrainingThread) {
    eng::MainThreadQueue& q = eng::MainThreadQueue::instance();
    // The queue is shared by the whole process, so it is emptied first. Otherwise leftovers from
    // another test would add to the count of 1 below.
    q.drain();
    std::thread::id ranOn;
    std::thread worker([&] { q.post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining before the drain makes sure the task has been posted, and the task itself cannot
    // have run yet.
    worker.join();
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}
