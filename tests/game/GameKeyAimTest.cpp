// Aiming and firing with keys: how the turn keys sweep the aim on a stepped clock, that the key aim
// feeds the finger's aiming path (the same dots, the same landing slot as a touch at the aimed-at
// point), and that keys under a popup, in the countdown or from two devices at once do what a touch
// would do there.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/frame/BackBtnManager.h"
#include "Classes/game/BubbleTrajectory.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameKeyAim.h"
#include "tests/game/GameFieldTestSupport.h"

namespace {

using eng::Key;
using game_testing::GameLayerStage;

constexpr float kFrame = 1.0f / 60;
constexpr int kPad = 1;  // a controller's device number

// One step of a key script: keys go down, `frames` frames pass, keys come up.
struct Hold {
    std::vector<Key> keys;
    int frames;
    std::vector<int> devices = {eng::kKeyboardDevice};
};

float angleAfter(const std::vector<Hold>& script) {
    GameKeyAim aim;
    for (const Hold& h : script) {
        for (int d : h.devices)
            for (Key k : h.keys) aim.press(k, d);
        for (int i = 0; i < h.frames; ++i) aim.update(kFrame);
        for (int d : h.devices)
            for (Key k : h.keys) aim.release(k, d);
    }
    aim.update(kFrame);  // a frame with nothing held
    return aim.angle();
}

TEST(GameKeyAim, TurnKeysSweepTheAimSlowlyFirstAndFasterWhenHeld) {
    const float slow = GameKeyAim::kSlowRate * kFrame, fast = GameKeyAim::kFastRate * kFrame;
    struct Case {
        const char* what;
        std::vector<Hold> script;
        float angle;
    } cases[] = {
        {"nothing held", {}, 90},
        {"a tap inside one frame still nudges", {{{Key::Left}, 0}}, 90 + slow},
        {"two taps nudge twice", {{{Key::Right}, 0}, {{Key::Right}, 0}}, 90 - 2 * slow},
        {"the first 0.3 s turn at the slow rate", {{{Key::Left}, 18}}, 90 + 18 * slow},
        {"both ways at once stand still", {{{Key::Left, Key::Right}, 30}}, 90},
        {"two devices holding one way turn as one",
         {{{Key::Left}, 18, {eng::kKeyboardDevice, kPad}}},
         90 + 18 * slow},
        {"a long hold stops at the left limit", {{{Key::Left}, 200}}, GameKeyAim::kMaxAngle},
        {"a long hold stops at the right limit", {{{Key::Right}, 200}}, GameKeyAim::kMinAngle},
        {"other keys do not turn", {{{Key::Up, Key::Confirm}, 30}}, 90},
    };
    for (const Case& c : cases) EXPECT_NEAR(angleAfter(c.script), c.angle, 1e-3) << c.what;

    // Held past the full-speed time, every frame turns at the fast rate.
    GameKeyAim aim;
    aim.press(Key::Right, eng::kKeyboardDevice);
    for (int i = 0; i < 60; ++i) aim.update(kFrame);
    const float before = aim.angle();
    aim.update(kFrame);
    EXPECT_NEAR(before - aim.angle(), fast, 1e-4);
    // A new direction starts slow again.
    aim.release(Key::Right, eng::kKeyboardDevice);
    aim.press(Key::Left, eng::kKeyboardDevice);
    const float turnBack = aim.angle();
    aim.update(kFrame);
    EXPECT_NEAR(aim.angle() - turnBack, slow, 1e-4);
}

class KeyAimGame : public GameLayerStage {
  protected:
    gamelayer* enterFreshGame(bool tutorial = false) {
        for (eng::Node* child : std::vector<eng::Node*>(scene()->getChildren())) child->removeFromParent();
        stepFrames(1);
        eng::random::setFixedSeed(20240611);
        return enterGame(tutorial);
    }
    eng::KeypadDispatcher& keys() { return director().keypadDispatcher(); }
    void hold(Key key, int frames, int device = eng::kKeyboardDevice) {
        keys().dispatchKeyDown(key, device);
        stepFrames(frames);
        keys().dispatchKeyUp(key, device);
    }
    /// Where the shot now in flight comes to rest, and its wall bounces.
    struct Slot {
        eng::Vec2 at;
        int bounces = 0;
    };
    Slot landShot(gamelayer* layer, GameBubbleManager* shot) {
        EXPECT_EQ(layer->flight().flying(), shot);
        EXPECT_TRUE(stepUntil([&] { return !layer->flight().flying(); }, 300));
        return {shot->getPosition(), layer->shotBounces()};
    }
    void touchAt(gamelayer* layer, const eng::Vec2& inBubbleLayer) {
        const eng::Vec2 world = layer->getBubbleLayer()->convertToWorldSpace(inBubbleLayer);
        director().touchDispatcher().touchBegan(5, world);
        director().touchDispatcher().touchEnded(5, world);
    }
};

TEST_F(KeyAimGame, TheDotsFollowTheKeyAimFrameByFrame) {
    gamelayer* layer = enterFreshGame();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->traceDots().visibleCount(), 0u);  // no dots before a key is used
    keys().dispatchKeyDown(Key::Left, eng::kKeyboardDevice);
    for (int frame = 0; frame < 40; ++frame) {
        stepFrames(1);
        // The aim the dots were drawn for is exactly the point the key aim names, every frame.
        ASSERT_EQ(layer->aimPoint(), layer->keyAimTarget()) << "frame " << frame;
        BubbleTrajectory expected(*layer->bubbleField());
        ASSERT_TRUE(expected.make(layer->shooterPoint(), layer->keyAimTarget()));
        ASSERT_EQ(layer->trajectory()->path(), expected.path()) << "frame " << frame;
    }
    keys().dispatchKeyUp(Key::Left, eng::kKeyboardDevice);
    EXPECT_GT(layer->keyAim().angle(), 100.0f);
    EXPECT_GT(layer->traceDots().visibleCount(), 0u);
}

TEST_F(KeyAimGame, FiringByKeyLandsWhereATouchAtTheSameAimLands) {
    // Aims straight up, either side, steep and shallow (with a wall bounce), reached by holding keys.
    const std::vector<std::pair<Key, int>> aims = {{Key::Left, 0},  {Key::Left, 20},  {Key::Right, 25},
                                                   {Key::Left, 60}, {Key::Right, 75}, {Key::Left, 110}};
    for (const auto& [key, frames] : aims) {
        SCOPED_TRACE(::testing::Message() << (key == Key::Left ? "left " : "right ") << frames << " frames");
        gamelayer* byKey = enterFreshGame();
        ASSERT_NE(byKey, nullptr);
        if (frames) hold(key, frames);
        const eng::Vec2 target = byKey->keyAimTarget();
        GameBubbleManager* keyShot = byKey->bubbleQueue()->current();
        keys().dispatchKeyDown(Key::Confirm, eng::kKeyboardDevice);
        keys().dispatchKeyUp(Key::Confirm, eng::kKeyboardDevice);
        const Slot keySlot = landShot(byKey, keyShot);

        gamelayer* byTouch = enterFreshGame();
        ASSERT_NE(byTouch, nullptr);
        GameBubbleManager* touchShot = byTouch->bubbleQueue()->current();
        touchAt(byTouch, target);
        const Slot touchSlot = landShot(byTouch, touchShot);
        EXPECT_EQ(keySlot.at, touchSlot.at);
        EXPECT_EQ(keySlot.bounces, touchSlot.bounces);
    }
}

TEST_F(KeyAimGame, KeysDoWhatATouchWouldInEveryPhase) {
    gamelayer* layer = enterFreshGame();
    ASSERT_NE(layer, nullptr);
    GameBubbleManager* first = layer->bubbleQueue()->current();

    // Two devices confirming in the same frame fire once: the second finds the shot already gone.
    keys().dispatchKeyDown(Key::Confirm, eng::kKeyboardDevice);
    keys().dispatchKeyDown(Key::Confirm, kPad);
    EXPECT_EQ(layer->flight().flying(), first);
    GameBubbleManager* waiting = layer->bubbleQueue()->current();
    EXPECT_NE(waiting, first);
    stepFrames(1);
    EXPECT_EQ(layer->flight().flying(), first);

    // In flight, turning and confirming neither aim nor fire.
    hold(Key::Left, 3);
    keys().dispatchKeyDown(Key::Confirm, eng::kKeyboardDevice);
    EXPECT_EQ(layer->flight().flying(), first);
    EXPECT_EQ(layer->traceDots().visibleCount(), 0u);

    // Once the next bubble is ready the dots come back at the kept angle, untouched.
    ASSERT_TRUE(stepUntil([&] { return layer->isShotPossible(); }, 300));
    stepFrames(1);
    EXPECT_GT(layer->traceDots().visibleCount(), 0u);
    EXPECT_EQ(layer->aimPoint(), layer->keyAimTarget());

    // Under the pause popup the keys are the popup's: nothing turns or fires, and the game does not take
    // them (the menu focus may).
    keys().dispatchKeyDown(Key::Pause, eng::kKeyboardDevice);
    ASSERT_NE(layer->openPopup(), nullptr);
    EXPECT_NE(BackBtnManager::Inst()->getCurrHandler(), static_cast<BackBtnHandler*>(layer));
    const float angle = layer->keyAim().angle();
    EXPECT_FALSE(keys().dispatchKeyDown(Key::Left, eng::kKeyboardDevice));
    EXPECT_FALSE(keys().dispatchKeyDown(Key::Confirm, eng::kKeyboardDevice));
    stepFrames(10);
    keys().dispatchKeyUp(Key::Left, eng::kKeyboardDevice);
    EXPECT_EQ(layer->keyAim().angle(), angle);
    EXPECT_EQ(layer->flight().flying(), nullptr);
    EXPECT_EQ(layer->bubbleQueue()->current(), waiting);
}

TEST_F(KeyAimGame, AKeyLetGoWhileAPopupIsOpenDoesNotKeepTurning) {
    gamelayer* layer = enterFreshGame();
    ASSERT_NE(layer, nullptr);
    keys().dispatchKeyDown(Key::Right, kPad);
    stepFrames(2);
    layer->gamePause();
    keys().dispatchKeyUp(Key::Right, kPad);  // a controller pulled out sends exactly this
    layer->onDlgPauseMsg(0);
    stepFrames(1);
    const float angle = layer->keyAim().angle();
    stepFrames(20);
    EXPECT_EQ(layer->keyAim().angle(), angle);
    EXPECT_FALSE(layer->keyAim().isHeld());
    EXPECT_EQ(layer->flight().flying(), nullptr);
}

TEST_F(KeyAimGame, TheTutorialTeachesAimingWithKeysAsWithAFinger) {
    gamelayer* layer = enterFreshGame(true);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->tutorial().isOn());
    // Its steps advance on the same events a finger makes: a first shot, then a turn long enough to count
    // as a drag, then a shot.
    int shots = 0;
    for (int attempt = 0; attempt < 6 && layer->tutorial().step() < 4; ++attempt) {
        ASSERT_TRUE(stepUntil([&] { return layer->isShotPossible(); }, 600))
            << "step " << layer->tutorial().step();
        if (layer->tutorial().step() == 2) hold(attempt % 2 ? Key::Left : Key::Right, 20);
        GameBubbleManager* shot = layer->bubbleQueue()->current();
        keys().dispatchKeyDown(Key::Confirm, eng::kKeyboardDevice);
        if (layer->flight().flying() == shot) ++shots;
    }
    EXPECT_GE(layer->tutorial().step(), 4);
    EXPECT_EQ(shots, 2);
}

}  // namespace
