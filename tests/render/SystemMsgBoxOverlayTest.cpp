// The host's platform message box: drawn over the running scene (and over the next one after a switch),
// swallowing touches meant for what lies below, one box at a time, answered by its buttons.
#include <gtest/gtest.h>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/SystemMsgBoxOverlay.h"
#include "tests/support/StageFixture.h"

namespace {

class SystemMsgBoxOverlayTest : public testing_support::StageFixture {
  protected:
    static bridge::SystemMsgBoxRequest box(int tag, std::vector<std::string> buttons) {
        bridge::SystemMsgBoxRequest r;
        r.tag = tag;
        r.title = "Notice";
        r.message = "Leave the game?";
        r.buttons = std::move(buttons);
        return r;
    }
    void tapAt(eng::Vec2 p) {
        director().touchDispatcher().touchBegan(1, p);
        director().touchDispatcher().touchEnded(1, p);
    }
    eng::Vec2 centreOf(eng::Node* node) {
        eng::Size s = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    eng::Node* onStage(const std::string& name) {
        return director().getRunningScene()->findDescendantByName(name);
    }
};

TEST_F(SystemMsgBoxOverlayTest, ShowsOverTheRunningSceneAndSwallowsTouchesBelow) {
    int pressedBelow = 0;
    eng::ControlButton* below = eng::ControlButton::create("below", "font/NanumGothicBold.ttf", 20);
    below->setPreferredSize(eng::Size(640, 960));
    below->setPosition(eng::Vec2(320, 480));
    below->addTargetWithActionForControlEvents([&](eng::Ref*, unsigned) { ++pressedBelow; },
                                               eng::ControlButton::TouchUpInside);
    scene()->addChild(below);
    stepFrames(1);

    host::SystemMsgBoxOverlay overlay;
    overlay.present(box(7, {"OK", "Cancel"}));
    overlay.update();
    stepFrames(1);
    ASSERT_NE(onStage("mBtnSystemBox1"), nullptr);
    tapAt(eng::Vec2(10, 10));  // outside the panel, over the button below
    EXPECT_EQ(pressedBelow, 0);
    EXPECT_TRUE(overlay.isShowing());

    // Pressing a button takes the box away; touches reach the screen again.
    tapAt(centreOf(onStage("mBtnSystemBox1")));
    stepFrames(1);
    EXPECT_FALSE(overlay.isShowing());
    EXPECT_EQ(onStage("mBtnSystemBox1"), nullptr);
    tapAt(eng::Vec2(10, 10));
    EXPECT_EQ(pressedBelow, 1);
}

TEST_F(SystemMsgBoxOverlayTest, FollowsASceneSwitchAndShowsQueuedBoxesInTurn) {
    host::SystemMsgBoxOverlay overlay;
    overlay.present(box(1, {"OK"}));
    overlay.present(box(2, {"Yes", "No"}));
    overlay.update();
    stepFrames(1);

    auto next = eng::make<eng::Scene>();
    director().replaceScene(next.get());
    stepFrames(1);
    overlay.update();
    stepFrames(1);
    EXPECT_NE(next->findDescendantByName("mBtnSystemBox0"), nullptr);
    EXPECT_EQ(overlay.current().tag, 1);

    EXPECT_FALSE(overlay.answer(1));  // the first box has one button only
    EXPECT_TRUE(overlay.answer(0));
    overlay.update();
    stepFrames(1);
    ASSERT_TRUE(overlay.isShowing());
    EXPECT_EQ(overlay.current().tag, 2);
    EXPECT_NE(next->findDescendantByName("mBtnSystemBox1"), nullptr);
    EXPECT_TRUE(overlay.answer(1));
    EXPECT_FALSE(overlay.isShowing());
    EXPECT_FALSE(overlay.answer(0));
}

}  // namespace
