/*
 * Moves a coin under its own velocity: goldInit arms a jump, dropPositionUpdate advances it, and
 * the moving and remove flags tell the owner when it is over. The coin is its timeline manager's
 * delegate from entry until exit or destruction, so that the manager is not left pointing at a
 * dead coin.
 */
#include "Classes/game/GameGoldManager.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/layout/TimelineManager.h"

GameGoldManager* GameGoldManager::create() {
    return eng::autoreleased(new GameGoldManager());
}

GameGoldManager::GameGoldManager() {
    goldInit();
}

GameGoldManager::~GameGoldManager() {
    if (timelines_ && timelines_->getDelegate() == this) timelines_->setDelegate(nullptr);
}

void GameGoldManager::onEnter() {
    eng::Node::onEnter();
    timelines_ = dynamic_cast<eng::TimelineManager*>(getUserObject());
    if (timelines_) timelines_->setDelegate(this);
    changeAnimation(kRotate);
}

void GameGoldManager::onExit() {
    if (timelines_ && timelines_->getDelegate() == this) timelines_->setDelegate(nullptr);
    eng::Node::onExit();
}

void GameGoldManager::goldInit() {
    remove_ = false;
    moving_ = true;
    vx_ = static_cast<float>(static_cast<int>(eng::random::uniform32() % 400) - 200);
    // The draw gives -200 to 199; pushing it 100 away from zero makes -300 to -101 or 100 to 299,
    // so each coin moves clearly sideways.
    vx_ += vx_ < 0 ? -100.0f : 100.0f;
    vy_ = 100.0f + static_cast<float>(eng::random::uniform32() % 50);
    t_ = 0;
}

void GameGoldManager::dropPositionUpdate(float dt) {
    if (!moving_) return;
    t_ += dt;
    float x = getPositionX() + vx_ * dt;
    if (x < 0) {
        x = std::fabs(x);
        vx_ = -vx_;
    } else if (x > kRightWall) {
        // Mirrors the overshoot: 650 becomes 630.
        x = kRightWall - (x - kRightWall);
        vx_ = -vx_;
    }
    const float y = getPositionY() + vy_ * dt;
    vy_ -= kGravity * t_;
    if (y < kFloorY) {
        moving_ = false;
        remove_ = true;
        return;
    }
    setPosition(x, y);
}

void GameGoldManager::setRemove() {
    moving_ = false;
    remove_ = true;
}

void GameGoldManager::changeAnimation(const std::string& name) {
    if (timelines_) timelines_->runAnimationsForSequenceNamed(name);
}
