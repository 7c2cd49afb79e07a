#include "Classes/game/GameBubbleEffectManager.h"

#include "engine/layout/TimelineManager.h"

GameBubbleEffectManager::~GameBubbleEffectManager() {
    if (timelines_ && timelines_->getDelegate() == this) timelines_->setDelegate(nullptr);
}

void GameBubbleEffectManager::onEnter() {
    eng::Node::onEnter();
    timelines_ = dynamic_cast<eng::TimelineManager*>(getUserObject());
    if (timelines_) timelines_->setDelegate(this);
}

void GameBubbleEffectManager::onExit() {
    // The manager outlives a stay on the stage; it must not call back into a node that is gone.
    if (timelines_ && timelines_->getDelegate() == this) timelines_->setDelegate(nullptr);
    eng::Node::onExit();
}

void GameBubbleEffectManager::completedAnimationSequenceNamed(const std::string&) {}

void GameBubbleEffectManager::runTimeLine(const std::string& name) {
    if (timelines_) timelines_->runAnimationsForSequenceNamed(name);
}
