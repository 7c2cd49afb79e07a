/*
 * Two layers that listen to the timeline manager kept as their user object. On entering, each
 * holds a reference to the manager and becomes its delegate; on leaving, it unhooks and lets go.
 * In between, a finished sequence arrives in completedAnimationSequenceNamed(), which removes or
 * hides the layer.
 */
#include "Classes/frame/TimelineLayer.h"

#include "engine/action/InstantActions.h"

TimelineLayer* TimelineLayer::create() {
    return eng::autoreleased(new TimelineLayer());
}

TimelineLayer::~TimelineLayer() {
    // The manager may have been given another delegate since, and that one must stay.
    if (manager_ && manager_->getDelegate() == this) manager_->setDelegate(nullptr);
}

void TimelineLayer::onEnter() {
    eng::Layer::onEnter();
    if (auto* manager = dynamic_cast<eng::TimelineManager*>(getUserObject())) {
        manager_ = manager;
        manager_->setDelegate(this);
    }
}

void TimelineLayer::onExit() {
    if (manager_) {
        // The delegate goes first, so nothing set off by the stop can call back into a leaving
        // layer.
        manager_->setDelegate(nullptr);
        manager_->stopAnimations();
        manager_->setRootNode(nullptr);
        manager_.reset();
    }
    unscheduleAllCallbacks();
    stopAllActions();
    eng::Layer::onExit();
}

void TimelineLayer::runTimeLine(const std::string& name) {
    // Before onEnter() manager_ is still null, so the user object is asked directly and a timeline
    // can be started early.
    eng::TimelineManager* manager =
        manager_ ? manager_.get() : dynamic_cast<eng::TimelineManager*>(getUserObject());
    if (manager) manager->runAnimationsForSequenceNamed(name);
}

void TimelineLayer::completedAnimationSequenceNamed(const std::string& name) {
    // The completion arrives inside the timeline's own step: leave the parent from the action phase.
    if (name == kPlayAndRemove) runAction(eng::RemoveSelf::create());
}

GameLayerObjectAutoHide* GameLayerObjectAutoHide::create() {
    return eng::autoreleased(new GameLayerObjectAutoHide());
}

GameLayerObjectAutoHide::~GameLayerObjectAutoHide() {
    if (manager_ && manager_->getDelegate() == this) manager_->setDelegate(nullptr);
}

void GameLayerObjectAutoHide::onEnter() {
    eng::Layer::onEnter();
    if (auto* manager = dynamic_cast<eng::TimelineManager*>(getUserObject())) {
        manager_ = manager;
        manager_->setDelegate(this);
    }
}

void GameLayerObjectAutoHide::onExit() {
    if (manager_) {
        manager_->setDelegate(nullptr);
        manager_.reset();
    }
    // With the user object gone, entering again finds no manager unless a new one is set first.
    setUserObject(nullptr);
    eng::Layer::onExit();
}

void GameLayerObjectAutoHide::completedAnimationSequenceNamed(const std::string&) {
    setVisible(false);
}
