/*
 * Gives each test a clean stage and plays the part of the player. Set-up builds the base stage and
 * then resets what lives in shared instances and globals, which would otherwise carry over from
 * the previous test. Taps and back presses are not sent directly: they are queued with the
 * director, and the helpers step frames so that they are handled.
 */
#include "tests/frame/FrameStage.h"

#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/WaitPanel.h"
#include "engine/io/FileUtils.h"

namespace frame_test {
namespace {

// Searches depth first and tests a node before its children, so with several matches the first in
// child order wins. A null start, as with no running scene, answers null.
eng::Node* findIn(eng::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name || name == node->className()) return node;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findIn(child, name)) return found;
    return nullptr;
}

}  // namespace

void FrameStage::SetUp() {
    WaitPanel::Inst()->showWaitScreen(false);
    StageFixture::SetUp();
    eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR, BC_RESOURCES_DIR});
    BackBtnManager::Inst()->clear();
    TouchPriorityManager::Inst()->reset();
    BaseLayer::resetScreenBookkeeping();
    GlobalVars::clearAll();
}

void FrameStage::TearDown() {
    // Hidden first, while the stage that carries the wait node still exists.
    WaitPanel::Inst()->showWaitScreen(false);
    StageFixture::TearDown();
    BackBtnManager::Inst()->clear();
}

void FrameStage::tapAt(eng::Vec2 point) {
    // The point is captured by value because the lambda runs later, inside stepFrames. Press and
    // release use the same touch id, 1, so they form one touch.
    director().queueInput([point] { eng::Director::instance().touchDispatcher().touchBegan(1, point); });
    stepFrames(1);
    director().queueInput([point] { eng::Director::instance().touchDispatcher().touchEnded(1, point); });
    stepFrames(1);
}

void FrameStage::tap(eng::Node* node) {
    // A null node fails the test but returns from this helper only; the calling test goes on.
    ASSERT_NE(node, nullptr);
    eng::Size s = node->getContentSize();
    // The centre is taken in the node's own coordinates: a 100 by 40 node gives (50, 20), which is
    // then converted to world space.
    tapAt(node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
}

void FrameStage::pressBack() {
    director().queueInput([] { eng::Director::instance().keypadDispatcher().dispatchBack(); });
    stepFrames(1);
}

void FrameStage::startAtTitle() {
    eng::Scene* first = eng::Scene::create();
    first->addChild(TitleScene::create());
    director().replaceScene(first);
    stepFrames(2);
}

eng::Node* FrameStage::find(const std::string& name) const {
    return findIn(eng::Director::instance().getRunningScene(), name);
}

}  // namespace frame_test
