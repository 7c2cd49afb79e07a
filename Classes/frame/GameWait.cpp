/*
 * Takes a priority from the shared manager on entering the stage and registers as a swallowing
 * touch delegate until it leaves.
 */
#include "Classes/frame/GameWait.h"

#include "Classes/frame/TouchPriorityManager.h"
#include "engine/scene/Director.h"

GameWait* GameWait::create() {
    return eng::autoreleased(new GameWait());
}

void GameWait::onEnter() {
    GameObject::onEnter();
    priority_ = TouchPriorityManager::Inst()->getPriority();
    eng::Director::instance().touchDispatcher().addTargetedDelegate(this, priority_, true);
    registered_ = true;
}

void GameWait::onExit() {
    // The flag keeps an exit without a matching enter from removing an unregistered delegate.
    if (registered_) eng::Director::instance().touchDispatcher().removeDelegate(this);
    registered_ = false;
    GameObject::onExit();
}

bool GameWait::onTouchBegan(eng::Touch*) {
    return true;
}
