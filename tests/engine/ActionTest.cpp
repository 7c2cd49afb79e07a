/*
 * Runs the engine's actions on nodes of a test stage, frame by frame, and checks what they leave
 * behind: end and midway values, ease curves, the order of callbacks, stopping, and removal of the
 * node in the middle of a step. Most tests hand an action to a node with runAction, step the
 * director by chosen frame times and read the node back. The first frame an action sees only
 * starts it, so a test that needs a known moment steps that frame apart, and one that only needs
 * the end steps a few frames more than the duration. Long single frames are used next to regular
 * ones because callbacks and rounds must come out the same however time is cut up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TestSupport.h"

using namespace eng;
using testing_support::LogCapture;

namespace {

// Thirty such frames make half a second; the frame counts in the tests are worked out from this.
constexpr float kFrame = 1.0f / 60;

// Everything an action may change on a node.
struct Look {
    // lookOf fills these by position, so a new member needs its place there in the same order, and
    // also in applyLook and expectLook, or the tests will not notice a change to it.
    Vec2 position;
    float scaleX = 1, scaleY = 1, rotation = 0;
    uint8_t opacity = 255;
    Color3B color;
    bool visible = true;
};

// Start values that are not round in binary, so a result that drifted from its end value shows.
const Look kStart{{0.1f, 0.7f}, 1.3f, 0.7f, 350.0f, 100, {10, 20, 30}, true};

Look lookOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(),
            n->getOpacity(),  n->getColor(),  n->isVisible()};
}

void applyLook(Node* n, const Look& l) {
    n->setPosition(l.position);
    n->setScale(l.scaleX, l.scaleY);
    n->setRotation(l.rotation);
    n->setOpacity(l.opacity);
    n->setColor(l.color);
    n->setVisible(l.visible);
}

// Exact comparison on purpose: end values must not drift.
void expectLook(const Look& actual, const Look& expected) {
    EXPECT_EQ(actual.position.x, expected.position.x);
    EXPECT_EQ(actual.position.y, expected.position.y);
    EXPECT_EQ(actual.scaleX, expected.scaleX);
    EXPECT_EQ(actual.scaleY, expected.scaleY);
    EXPECT_EQ(actual.rotation, expected.rotation);
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.color, expected.color);
    EXPECT_EQ(actual.visible, expected.visible);
}

// Tells the test when the node it watches is deleted.
class Probe : public Node {
  public:
    // The flag must start false and outlive the node, since the destructor writes through the
    // pointer.
    explicit Probe(bool* gone) : gone_(gone) {}
    ~Probe() override { *gone_ = true; }

  private:
    bool* gone_;
};

class ActionTest : public testing_support::StageFixture {
  protected:
    // The scene owns the node, so the returned pointer is borrowed and must not be used once the
    // node has been removed.
    Node* addNode(const Look& look = Look()) {
        Node* n = Node::create();
        applyLook(n, look);
        scene()->addChild(n);
        return n;
    }
    // The first frame an action sees starts it at progress 0; its dt is not counted.
    void startFrame() { director().stepFrame(kFrame); }
    void stepDts(const std::vector<float>& dts) {
        for (float dt : dts) director().stepFrame(dt);
    }
};

}  // namespace

TEST_F(ActionTest, EveryActionLandsExactlyOnItsEndValueWhateverTheFrameTimes) {
    // The action comes from a factory so that each case builds its own inside the loop. What end
    // does not touch must still equal kStart, which also catches an action that changes a property
    // it has no business with.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Look&)> end;  // changes from kStart
    };
    const Vec2 s = kStart.position;
    // By-actions do not wrap a rotation: 350 - 725.5 stays -375.5. RotateTo from 350 to 20 turns
    // up through 360 on the way, yet has to finish on 20 itself and not on 380.
    const std::vector<Case> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(1, {33.3f, -7.9f});
         },
         [](Look& l) {
             l.position = {33.3f, -7.9f};
         }},
        {"MoveTo zero time",
         [] {
             // With no duration there is no progress to divide out; the node must simply be at the
             // target.
             return MoveTo::create(0, {5, 6});
         },
         [](Look& l) {
             l.position = {5, 6};
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(1, {0.2f, 0.1f});
         },
         [s](Look& l) {
             // Written as the same float sum the action has to make, start plus delta. A rounded
             // decimal literal could differ in the last bit and fail the exact comparison.
             l.position = {s.x + 0.2f, s.y + 0.1f};
         }},
        {"ScaleTo", [] { return ScaleTo::create(0.9f, 2.5f); }, [](Look& l) { l.scaleX = l.scaleY = 2.5f; }},
        {"ScaleTo x/y", [] { return ScaleTo::create(0.9f, 5.65f, -0.42f); },
         [](Look& l) { l.scaleX = 5.65f, l.scaleY = -0.42f; }},
        {"ScaleBy", [] { return ScaleBy::create(1, 3, 0.5f); },
         [](Look& l) { l.scaleX = 1.3f * 3, l.scaleY = 0.7f * 0.5f; }},
        {"RotateTo the short way", [] { return RotateTo::create(1, 20); }, [](Look& l) { l.rotation = 20; }},
        {"RotateBy", [] { return RotateBy::create(1, -725.5f); }, [](Look& l) { l.rotation = 350 - 725.5f; }},
        {"FadeTo", [] { return FadeTo::create(1, 7); }, [](Look& l) { l.opacity = 7; }},
        {"FadeIn", [] { return FadeIn::create(1); }, [](Look& l) { l.opacity = 255; }},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Look& l) { l.opacity = 0; }},
        {"TintTo",
         [] {
             return TintTo::create(1, {200, 0, 255});
         },
         [](Look& l) {
             l.color = {200, 0, 255};
         }},
        {"DelayTime", [] { return DelayTime::create(1); }, [](Look&) {}},
        {"Hide", [] { return Hide::create(); }, [](Look& l) { l.visible = false; }},
        {"Place",
         [] {
             return Place::create({4, -4});
         },
         [](Look& l) {
             l.position = {4, -4};
         }},
        {"Hide then Show",
         [] {
             return Sequence::create({Hide::create(), Show::create()});
         },
         [](Look&) {}},
        {"ToggleVisibility three times",
         [] {
             // Visible goes true, false, true, false, so an odd number of toggles shows whether
             // one was skipped or run twice.
             return Sequence::create(
                 {ToggleVisibility::create(), ToggleVisibility::create(), ToggleVisibility::create()});
         },
         [](Look& l) { l.visible = false; }},
        {"Sequence",
         [] {
             return Sequence::create(
                 {MoveBy::create(0.3f, {1, 2}), RotateBy::create(0.3f, 10), FadeTo::create(0.3f, 9)});
         },
         [s](Look& l) {
             // 350 + 10 is left at 360, not turned into 0.
             l.position = {s.x + 1, s.y + 2}, l.rotation = 360, l.opacity = 9;
         }},
        {"Spawn",
         [] {
             // At 1.2 seconds this is the longest case, and stepDts below must cover it. The move
             // is over after 0.2 and has to hold its end value while the scale goes on.
             return Spawn::create({MoveTo::create(0.2f, {5, 5}), ScaleTo::create(1.2f, 4)});
         },
         [](Look& l) {
             l.position = {5, 5}, l.scaleX = l.scaleY = 4;
         }},
        {"Repeat", [] { return Repeat::create(RotateBy::create(0.25f, 30), 4); },
         [](Look& l) { l.rotation = 350 + 4 * 30; }},
        {"Repeat of a fractional step",
         [] {
             return Repeat::create(MoveBy::create(0.2f, {0.1f, 0}), 3);
         },
         [s](Look& l) {
             // Three separate additions, because each round starts from where the last one ended.
             // s.x + 0.3f may round differently.
             l.position = {s.x + 0.1f + 0.1f + 0.1f, s.y};
         }},
        {"nested",
         [] {
             // Lasts 0.2 + 2 * 0.15 + 0.3 = 0.8 seconds. The scale doubles once per round, so it
             // ends at four times the start.
             return Sequence::create(
                 {Spawn::create({MoveBy::create(0.2f, {1, 1}), RotateBy::create(0.1f, 10)}),
                  Repeat::create(Sequence::create({ScaleBy::create(0.1f, 2), DelayTime::create(0.05f)}), 2),
                  EaseBackOut::create(TintTo::create(0.3f, {255, 0, 0}))});
         },
         [s](Look& l) {
             l.position = {s.x + 1, s.y + 1}, l.rotation = 360, l.scaleX = 1.3f * 2 * 2,
             l.scaleY = 0.7f * 2 * 2;
             // The back ease runs past the target on the way; the colour must still end on exactly
             // these channels.
             l.color = {255, 0, 0};
         }},
        {"EaseIn",
         [] {
             return EaseIn::create(MoveTo::create(1, {9.1f, 9}), 2.5f);
         },
         [](Look& l) {
             l.position = {9.1f, 9};
         }},
        {"EaseOut", [] { return EaseOut::create(ScaleTo::create(1, 0.3f), 3); },
         [](Look& l) { l.scaleX = l.scaleY = 0.3f; }},
        {"EaseInOut", [] { return EaseInOut::create(FadeTo::create(1, 1), 3); },
         [](Look& l) { l.opacity = 1; }},
        {"EaseBackIn",
         [] {
             // This ease first moves backwards, to about -0.088 of the way at half time, before it
             // reaches the end.
             return EaseBackIn::create(MoveBy::create(1, {0.3f, 0}));
         },
         [s](Look& l) {
             l.position = {s.x + 0.3f, s.y};
         }},
        {"EaseBackOut", [] { return EaseBackOut::create(ScaleTo::create(1, 0.25f)); },
         [](Look& l) { l.scaleX = l.scaleY = 0.25f; }},
        {"EaseBounceOut", [] { return EaseBounceOut::create(RotateTo::create(1, -90)); },
         [](Look& l) { l.rotation = -90; }},
        {"EaseSineIn", [] { return EaseSineIn::create(FadeOut::create(1)); }, [](Look& l) { l.opacity = 0; }},
        {"EaseSineOut", [] { return EaseSineOut::create(RotateBy::create(1, 0.1f)); },
         [](Look& l) { l.rotation = 350.1f; }},
        {"EaseExponentialOut",
         [] {
             return EaseExponentialOut::create(MoveTo::create(1, {-0.3f, 0.3f}));
         },
         [](Look& l) {
             l.position = {-0.3f, 0.3f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* original = addNode(kStart);
        Node* copy = addNode(kStart);
        Action* action = c.make();
        // Cloned before the original runs, so the clone cannot depend on a start value taken from
        // a node. Both must then give the same result independently.
        copy->runAction(action->clone());
        original->runAction(action);
        // The first time only starts the action. The other three add up to 1.3 seconds, just over
        // the longest case, with steps that do not fall on the ends of the parts.
        stepDts({0.016f, 0.1f, 0.5f, 0.7f});
        Look expected = kStart;
        c.end(expected);
        expectLook(lookOf(original), expected);
        expectLook(lookOf(copy), expected);
        // A finished action has to leave its node by itself.
        EXPECT_EQ(original->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(copy->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, MidwayValuesFollowTheProgress) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        Look start;
        std::function<float(const Node*)> read;
        float half;  // the value after half the time
    };
    Look at350;
    at350.rotation = 350;
    Look at10;
    at10.rotation = 10;
    Look clear;
    clear.opacity = 0;
    auto x = [](const Node* n) { return n->getPositionX(); };
    auto rotation = [](const Node* n) { return n->getRotation(); };
    // RotateTo takes the shorter turn. From 350 to 20 that is +30, so half way is 350 + 15 = 365;
    // from 10 to 300 it is -70, so half way is 10 - 35 = -25. The value passes outside 0 to 360
    // meanwhile.
    const std::vector<Case> cases = {
        {"MoveBy",
         [] {
             return MoveBy::create(1, {60, 0});
         },
         Look(), x, 30},
        {"RotateTo up through 360", [] { return RotateTo::create(1, 20); }, at350, rotation, 365},
        {"RotateTo down through 0", [] { return RotateTo::create(1, 300); }, at10, rotation, -25},
        {"FadeTo", [] { return FadeTo::create(1, 200); }, clear,
         [](const Node* n) { return float(n->getOpacity()); }, 100},
        {"EaseIn squares the progress",
         [] {
             // 0.5 squared is 0.25, and a quarter of 60 is 15.
             return EaseIn::create(MoveBy::create(1, {60, 0}), 2);
         },
         Look(), x, 15},
        {"EaseInOut is half way at half time",
         [] {
             return EaseInOut::create(MoveBy::create(1, {60, 0}), 3);
         },
         Look(), x, 30},
        {"Sequence shares the time",
         [] {
             // At 0.5 seconds the first move is done, giving 8. The second has had 0.25 of its
             // 0.75 seconds, a third of 60, giving 20 more.
             return Sequence::create({MoveBy::create(0.25f, {8, 0}), MoveBy::create(0.75f, {60, 0})});
         },
         Look(), x, 8 + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode(c.start);
        n->runAction(c.make());
        // The starting frame comes first and counts no time, so the thirty after it are exactly
        // half of the one second.
        startFrame();
        stepFrames(30);
        // Thirty float additions of 1/60 need not make exactly 0.5, hence the tolerance.
        EXPECT_NEAR(c.read(n), c.half, 1e-3);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, ABackOutEaseOvershootsAndStillEndsOnTheTarget) {
    Node* n = addNode();
    n->runAction(EaseBackOut::create(MoveTo::create(1, {100, 0})));
    float furthest = 0;
    // One frame to start and sixty to run, with some to spare so that the exact end value is
    // reached.
    for (int i = 0; i < 70; ++i) {
        stepFrames(1);
        furthest = std::max(furthest, n->getPositionX());
    }
    // The curve stands at 1.0877 at half time, about 108.8 here, so 105 is passed clearly. A curve
    // that clamped its progress to 1 would stop at 100.
    EXPECT_GT(furthest, 105);
    EXPECT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionTest, EveryEaseIsPinnedAtBothEnds) {
    struct Case {
        const char* name;
        ActionEase* ease;
        float at;
        float expected;
    };
    // The wrapped action is only there because an ease needs one; ease() is called directly with a
    // progress from 0 to 1 and no node is involved.
    auto d = [] { return DelayTime::create(1); };
    // The expected numbers follow from the curves. EaseIn at rate 2 gives 0.5 * 0.5 and EaseOut
    // the square root of 0.5. EaseInOut gives 0.5 * 0.5 * 0.5 = 0.125 at a quarter and mirrors it
    // to 0.875 at three quarters. EaseBackOut is 1 minus EaseBackIn, and EaseExponentialOut is 1 -
    // 1/32. The three bounce rows each fall in a different piece of that curve.
    const std::vector<Case> cases = {
        {"EaseIn", EaseIn::create(d(), 2), 0.5f, 0.25f},
        {"EaseOut", EaseOut::create(d(), 2), 0.5f, 0.70710678f},
        {"EaseInOut", EaseInOut::create(d(), 2), 0.25f, 0.125f},
        {"EaseInOut second half", EaseInOut::create(d(), 2), 0.75f, 0.875f},
        {"EaseBackIn", EaseBackIn::create(d()), 0.5f, -0.0876975f},
        {"EaseBackOut", EaseBackOut::create(d()), 0.5f, 1.0876975f},
        {"EaseBounceOut first fall", EaseBounceOut::create(d()), 0.2f, 0.3025f},
        {"EaseBounceOut second bounce", EaseBounceOut::create(d()), 0.5f, 0.765625f},
        {"EaseBounceOut last bounce", EaseBounceOut::create(d()), 0.95f, 0.98453125f},
        {"EaseSineIn", EaseSineIn::create(d()), 0.5f, 0.29289322f},
        {"EaseSineOut", EaseSineOut::create(d()), 0.5f, 0.70710678f},
        {"EaseExponentialOut", EaseExponentialOut::create(d()), 0.5f, 0.96875f},
        {"a rate that is not positive is linear", EaseIn::create(d(), -3), 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ease->ease(0), 0.0f);
        // Exact, because the end values of actions rest on it. The exponential formula alone gives
        // 1 - 1/1024 at the end and would leave a node just short of its target.
        EXPECT_EQ(c.ease->ease(1), 1.0f);
        EXPECT_NEAR(c.ease->ease(c.at), c.expected, 1e-5);
        // No jump next to either end.
        EXPECT_NEAR(c.ease->ease(0.001f), 0, 0.05);
        // The margin of 0.05 leaves room for a steep curve: EaseOut at rate 2 is already at 0.032
        // when the progress is 0.001.
        EXPECT_NEAR(c.ease->ease(0.999f), 1, 0.05);
    }
}

TEST_F(ActionTest, ByActionsStartFromWhereTheNodeIsWhenTheyStart) {
    Node* n = addNode();
    // Held by RefPtr because the node lets go of a finished action, and the same objects are run a
    // second time below.
    RefPtr<Action> move = MoveBy::create(0.5f, {10, 0});
    RefPtr<Action> turn = RotateBy::create(0.5f, 30);
    n->runAction(move);
    n->runAction(turn);
    stepFrames(40);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    EXPECT_EQ(n->getRotation(), 30);

    // Moved between the runs, so a start value kept from the first run would show: the second must
    // add 10 to 100, not to 0. The rotation is left alone and goes from 30 to 60.
    n->setPosition(100, 5);
    n->runAction(move);  // the same objects, run again
    n->runAction(turn);
    stepFrames(40);
    EXPECT_EQ(n->getPosition(), Vec2(110, 5));
    EXPECT_EQ(n->getRotation(), 60);
}

TEST_F(ActionTest, InstantsInASequenceFireOnceAndInOrderWhateverTheFrames) {
    // The sequence lasts 0.5 + 0.2 + 0.1 = 0.8 seconds, and each framing covers more than that
    // after the starting frame.
    const std::vector<std::pair<const char*, std::vector<float>>> framings = {
        {"regular frames", std::vector<float>(60, kFrame)},
        {"one long frame", {10}},
        {"uneven frames", {0.016f, 0.49f, 0.02f, 0.3f, 0.5f}},
    };
    for (const auto& [name, dts] : framings) {
        SCOPED_TRACE(name);
        Node* n = addNode();
        std::string log;
        auto mark = [&log](char c) { return CallFunc::create([&log, c] { log += c; }); };
        // b, c and d share one moment, right after the first move, and d is the opening instant of
        // a nested sequence. Their order can therefore come only from their place in the list, not
        // from time.
        n->runAction(Sequence::create({mark('a'), MoveBy::create(0.5f, {10, 0}), mark('b'), mark('c'),
                                       Sequence::create({mark('d'), DelayTime::create(0.2f)}), mark('e'),
                                       MoveBy::create(0.1f, {0, 5})}));
        startFrame();
        EXPECT_EQ(log, "a");  // an instant at the start fires on the first frame
        stepDts(dts);
        EXPECT_EQ(log, "abcde");
        EXPECT_EQ(n->getPosition(), Vec2(10, 5));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, OneHugeFrameCallsTheMiddleCallFuncOnceAndEndsAtBothMoves) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Sequence::create(
        {MoveBy::create(1, {10, 0}), CallFunc::create([&calls] { ++calls; }), MoveBy::create(1, {0, 5})}));
    startFrame();
    // Ten seconds jump over both moves at once. The first must be brought to its end before the
    // callback and before the second takes its start value, or the result would miss part of (10,
    // 5).
    director().stepFrame(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), Vec2(10, 5));
    // Frames after the end must not fire the callback again.
    stepFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestChild) {
    Node* n = addNode();
    int calls = 0;
    Spawn* spawn = Spawn::create(
        {MoveBy::create(0.5f, {10, 0}), RotateBy::create(1, 90), CallFunc::create([&calls] { ++calls; })});
    EXPECT_EQ(spawn->duration(), 1.0f);
    n->runAction(spawn);
    startFrame();
    // A child without duration fires on the starting frame and does not wait for the others.
    EXPECT_EQ(calls, 1);
    // 45 frames are 0.75 seconds: past the move's 0.5, and three quarters of the turn, 67.5
    // degrees.
    stepFrames(45);
    EXPECT_EQ(n->getPositionX(), 10);  // the short child is over and exact
    EXPECT_NEAR(n->getRotation(), 67.5f, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // Makes 61 frames in all, one more than the second needs, to absorb rounding in the summed
    // times.
    stepFrames(16);
    EXPECT_EQ(n->getRotation(), 90);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsAnExactPeriod) {
    struct Case {
        const char* name;
        float period, degrees;
        std::vector<float> dts;
    };
    // The time left over at the end of a round must go into the next one. A frame of 0.6 holds 2.4
    // rounds of 0.25, so four of them turn 9.6 * 90 = 864 degrees; dropping the remainders would
    // give only 720.
    const std::vector<Case> cases = {
        {"regular frames", 1, 90, std::vector<float>(150, kFrame)},
        {"frames longer than a round", 0.25f, 90, {0.6f, 0.6f, 0.6f, 0.6f}},
        {"uneven frames", 0.3f, 10, {0.016f, 0.1f, 0.5f, 0.7f, 0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(RepeatForever::create(RotateBy::create(c.period, c.degrees)));
        startFrame();
        stepDts(c.dts);
        float total = 0;
        for (float dt : c.dts) total += dt;
        EXPECT_NEAR(n->getRotation(), c.degrees * total / c.period, 1e-3);
        // It does not finish by itself, so the node has to be removed to end it.
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, RepeatForeverRunsEveryRoundALongFrameHolds) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), CallFunc::create([&calls] { ++calls; })})));
    startFrame();
    // 0.25, 0.125 and 1 are exact in binary, so the counts do not hang on rounding: one second
    // holds four rounds, then two halves make the fifth.
    director().stepFrame(1.0f);
    EXPECT_EQ(calls, 4);
    director().stepFrame(0.125f);
    EXPECT_EQ(calls, 4);
    director().stepFrame(0.125f);
    EXPECT_EQ(calls, 5);

    // A round of no time at all must not hang the frame.
    Node* m = addNode();
    int spins = 0;
    m->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0), CallFunc::create([&spins] { ++spins; })})));
    startFrame();
    director().stepFrame(0.1f);
    EXPECT_GT(spins, 0);
    // The bound only shows that the rounds in a frame are limited; the exact number is left open.
    EXPECT_LT(spins, 5000);
}

TEST_F(ActionTest, RepeatRunsEveryRoundEvenInOneLongFrame) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create([&calls] { ++calls; })}), 5));
    startFrame();
    director().stepFrame(10);
    // The frame has time for a hundred rounds, yet only the five asked for may run, each adding 1
    // to the position.
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(n->getPositionX(), 5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsNotRunning) {
    // Held here because the node spends part of the test outside the scene with no parent to own
    // it.
    RefPtr<Node> n = make<Node>();
    n->runAction(MoveBy::create(0.5f, {10, 0}));
    stepFrames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    // The action is kept, not dropped, and the frames that pass count for nothing.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    scene()->addChild(n);
    // The action still needs its starting frame now, as the sixty before did not give it one.
    // Fifteen more are half of the 0.5 seconds, so x is 5.
    startFrame();
    stepFrames(15);
    float midway = n->getPositionX();
    EXPECT_NEAR(midway, 5, 1e-3);

    n->removeFromParent(false);  // off the stage without cleanup: paused, not stopped
    stepFrames(60);
    EXPECT_EQ(n->getPositionX(), midway);
    scene()->addChild(n);
    // The action goes on from where it was paused, without a new starting frame: fifteen frames
    // finish it and one is spare.
    stepFrames(16);
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionTest, StoppingMidwayLeavesTheValueWhereItWas) {
    const std::vector<std::pair<const char*, std::function<void(Node*, Action*)>>> stops = {
        {"stopAction", [](Node* n, Action* a) { n->stopAction(a); }},
        {"stopActionByTag", [](Node* n, Action*) { n->stopActionByTag(7); }},
        {"stopAllActions", [](Node* n, Action*) { n->stopAllActions(); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        Node* n = addNode();
        Action* move = MoveBy::create(1, {60, 0});
        // Needed by the stopActionByTag row; the other two ways ignore it.
        move->setTag(7);
        n->runAction(move);
        startFrame();
        stepFrames(20);
        const float where = n->getPositionX();
        EXPECT_NEAR(where, 20, 1e-3);
        stop(n, move);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        stepFrames(60);
        // Compared exactly with the value read before the stop: stopping must neither jump to the
        // end nor go back to the start.
        EXPECT_EQ(n->getPositionX(), where);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, ACallFuncMayStopItsOwnTargetsActions) {
    for (float dt : {kFrame, 10.0f}) {
        SCOPED_TRACE(dt);
        Node* n = addNode();
        Node* other = addNode();
        int after = 0;
        // The callback stops the very sequence that is calling it. The sequence must survive until
        // the callback returns and then run none of its later steps, even in a ten second frame
        // with time left for them. The move started inside the callback is new and must not be
        // swept away with the old actions.
        n->runAction(
            Sequence::create({MoveBy::create(0.1f, {10, 0}), CallFunc::create([n] {
                                  n->stopAllActions();
                                  n->runAction(MoveBy::create(0.5f, {0, -5}));
                              }),
                              MoveBy::create(0.1f, {50, 0}), CallFunc::create([&after] { ++after; })}));
        n->runAction(RotateBy::create(1, 90));  // stepped after the sequence: stopped by it in the same frame
        other->runAction(MoveTo::create(0.5f, {3, 3}));
        startFrame();
        for (int i = 0; i < 120; ++i) director().stepFrame(dt);
        // 10 from the move before the callback and -5 from the one it started; any part of the 50
        // would mean the stopped sequence went on.
        EXPECT_EQ(n->getPosition(), Vec2(10, -5));
        EXPECT_EQ(after, 0);
        EXPECT_LT(n->getRotation(), 90);  // stopped on the way
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // Another node's action is stepped in the same frames and must not be skipped when this
        // node's list changes.
        EXPECT_EQ(other->getPosition(), Vec2(3, 3));
        scene()->removeAllChildren();
    }
}

TEST_F(ActionTest, RemovingTheTargetFromInsideAnActionIsSafe) {
    // Each way removes the node with cleanup while the action manager is stepping it; the node is
    // owned by its parent alone, so it is deleted on the spot.
    struct Case {
        const char* name;
        std::function<Action*(Node*, int*)> make;
        int calls;  // of the counting CallFunc before the removal; none after it may run
    };
    // Takes the counter by pointer and not through the node, which may be gone by the time the
    // count is read.
    auto count = [](int* calls) { return CallFunc::create([calls] { ++*calls; }); };
    const std::vector<Case> cases = {
        {"RemoveSelf alone", [](Node*, int*) { return RemoveSelf::create(); }, 0},
        {"RemoveSelf in a Sequence",
         [count](Node*, int* calls) {
             return Sequence::create({MoveBy::create(0.1f, {1, 0}), RemoveSelf::create(), count(calls),
                                      MoveBy::create(0.1f, {1, 0})});
         },
         0},
        {"a CallFunc removing its target",
         [count](Node* n, int* calls) {
             return Sequence::create(
                 {DelayTime::create(0.1f), CallFunc::create([n] { n->removeFromParent(); }), count(calls)});
         },
         0},
        {"RemoveSelf in a Spawn",
         [count](Node*, int* calls) {
             return Spawn::create(
                 {MoveBy::create(0.5f, {1, 0}),
                  Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), count(calls)})});
         },
         0},
        {"RemoveSelf in a Repeat",
         [count](Node*, int* calls) {
             // The first round deletes the node, so the count is 1 and not 3, even in a frame long
             // enough for all the rounds.
             return Repeat::create(
                 Sequence::create({DelayTime::create(0.1f), count(calls), RemoveSelf::create()}), 3);
         },
         1},
        {"RemoveSelf in a RepeatForever under an ease",
         [count](Node*, int* calls) {
             // Here the loop has no end of its own. In a ten second frame only noticing that the
             // node is gone stops further rounds.
             return RepeatForever::create(EaseIn::create(
                 Sequence::create({DelayTime::create(0.1f), count(calls), RemoveSelf::create()}), 2));
         },
         1},
    };
    for (float dt : {kFrame, 10.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dt > 1 ? ", one long frame" : ", regular frames"));
            bool gone = false;
            int calls = 0;
            Node* n = new Probe(&gone);
            scene()->addChild(n);
            // new gives the test one reference and addChild gives the scene another. Dropping the
            // first makes the removal delete the node at once, in the middle of the step.
            n->release();  // the scene holds the only reference
            Node* sibling = addNode();
            // One action is added before the removing one and one after it, so the node's list is
            // cut short with entries on both sides.
            n->runAction(RotateBy::create(1, 90));
            n->runAction(c.make(n, &calls));
            n->runAction(MoveBy::create(1, {0, 7}));
            sibling->runAction(MoveTo::create(0.5f, {2, 2}));  // stepped after the removal, same frame
            startFrame();
            // RemoveSelf alone has already fired on the starting frame, so the loop may not run at
            // all. From here on n may dangle, and only the flag and the counter are read.
            for (int i = 0; i < 60 && !gone; ++i) director().stepFrame(dt);
            ASSERT_TRUE(gone);
            EXPECT_EQ(calls, c.calls);
            // Only the sibling is left.
            EXPECT_EQ(scene()->getChildrenCount(), 1u);
            stepFrames(60);
            EXPECT_EQ(sibling->getPosition(), Vec2(2, 2));
            scene()->removeAllChildren();
        }
    }
}

TEST_F(ActionTest, NullPartsAreRefusedWithAWarning) {
    LogCapture logs;
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    Sequence* seq = Sequence::create({nullptr, MoveBy::create(0.1f, {1, 0}), nullptr});
    Spawn* spawn = Spawn::create({nullptr, RotateBy::create(0.1f, 10)});
    EXPECT_EQ(seq->size(), 1u);
    EXPECT_EQ(spawn->size(), 1u);
    // One warning for each of the three refused creates, two for the nulls in the sequence and one
    // for the null in the spawn.
    EXPECT_GE(logs.countAtLeast(LogLevel::Warn), 6u);

    Node* n = addNode();
    // A null action is ignored and, like the empty sequence below, must not stay behind as a
    // running action.
    n->runAction(nullptr);
    n->runAction(seq);
    n->runAction(spawn);
    n->runAction(Sequence::create({}));
    stepFrames(20);
    EXPECT_EQ(n->getPosition(), Vec2(1, 0));
    EXPECT_EQ(n->getRotation(), 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ASpawnRunsARepeatedChildAsACopy) {
    Node* n = addNode();
    int calls = 0;
    // Listed twice in the spawn below, so one object fills two slots.
    Sequence* twice =
        Sequence::create({MoveBy::create(0.5f, {3, 0}), CallFunc::create([&calls] { ++calls; })});
    n->runAction(Spawn::create({twice, RotateBy::create(0.5f, 5), twice}));
    stepFrames(40);
    EXPECT_EQ(calls, 2);  // one object shared by two slots would have run once
    // Both copies take their start at x = 0 on the same frame and each sets 0 + 3, so the moves do
    // not add up to 6.
    EXPECT_EQ(n->getPositionX(), 3);
    EXPECT_EQ(n->getRotation(), 5);
}
