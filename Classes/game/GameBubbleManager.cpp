#include "Classes/game/GameBubbleManager.h"

#include <cmath>

#include "Classes/game/ColorBlindMarks.h"
#include "engine/layout/TimelineManager.h"

namespace {
// A push step counts as reached when the sprite is this close to it.
constexpr float kPushTolerance = 0.5f;
}  // namespace

BubbleSide oppositeSide(BubbleSide side) {
    switch (side) {
        case BubbleSide::UpperLeft:
            return BubbleSide::LowerRight;
        case BubbleSide::Left:
            return BubbleSide::Right;
        case BubbleSide::LowerLeft:
            return BubbleSide::UpperRight;
        case BubbleSide::UpperRight:
            return BubbleSide::LowerLeft;
        case BubbleSide::Right:
            return BubbleSide::Left;
        case BubbleSide::LowerRight:
            return BubbleSide::UpperLeft;
    }
    return side;
}

GameBubbleManager* GameBubbleManager::create() {
    auto* bubble = new GameBubbleManager();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    return eng::autoreleased(bubble);
}

namespace {
uint64_t nextSerial = 0;  // main thread only
}  // namespace

// Each construction takes a fresh number, so BySerial never treats two different bubbles as the
// same key.
GameBubbleManager::GameBubbleManager() : serial_(nextSerial++) {}

GameBubbleManager::~GameBubbleManager() {
    if (timelines_ && timelines_->getDelegate() == this) timelines_->setDelegate(nullptr);
}

bool GameBubbleManager::init() {
    colour_ = -1;
    return true;
}

void GameBubbleManager::onEnter() {
    eng::Node::onEnter();
    timelines_ = dynamic_cast<eng::TimelineManager*>(getUserObject());
    if (timelines_) timelines_->setDelegate(this);
    sprite_ = getChildByTag(kSpriteTag);
    if (colour_ > 0)
        changeColor(colour_);
    else
        ColorBlindMarks::apply(this, type_);
}

void GameBubbleManager::onExit() {
    if (timelines_) {
        if (timelines_->getDelegate() == this) timelines_->setDelegate(nullptr);
    }
    unscheduleAllCallbacks();
    unscheduleUpdate();
    stopAllActions();
    if (timelines_) timelines_->setRootNode(nullptr);
    eng::Node::onExit();
}

void GameBubbleManager::cleanup() {
    eng::Node::cleanup();
    if (timelines_ && timelines_->getDelegate() == this) timelines_->setDelegate(nullptr);
    // This plain pointer is cleared along with the user object that holds the manager; a later
    // onEnter finds a manager only if a new user object has been set.
    timelines_ = nullptr;
    setUserObject(nullptr);
}

bool GameBubbleManager::onAssignMember(eng::Ref*, const std::string&, eng::Node*) {
    return false;
}

void GameBubbleManager::completedAnimationSequenceNamed(const std::string&) {}

void GameBubbleManager::changeColor(int colour) {
    colour_ = colour;
    switch (colour) {
        case 1:
            changeAnimation("yellow");
            break;
        case 2:
            changeAnimation("blue");
            break;
        case 3:
            changeAnimation("red");
            break;
        default:
            break;
    }
    ColorBlindMarks::apply(this, colour);
}

void GameBubbleManager::changeAnimation(const std::string& name) {
    if (timelines_) timelines_->runAnimationsForSequenceNamed(name);
}

void GameBubbleManager::linkWith(BubbleSide side, GameBubbleManager* bubble) {
    setNeighbour(side, bubble);
    if (bubble) bubble->setNeighbour(oppositeSide(side), this);
}

void GameBubbleManager::unlinkAll() {
    for (int i = 0; i < kBubbleSideCount; ++i) {
        GameBubbleManager* other = links_[i];
        links_[i] = nullptr;
        if (!other) continue;
        BubbleSide back = oppositeSide(static_cast<BubbleSide>(i));
        // The neighbour's slot is cleared only while it still names this bubble, so a link it has
        // since made to another bubble survives.
        if (other->getNeighbour(back) == this) other->setNeighbour(back, nullptr);
    }
}

bool GameBubbleManager::hasNeighbours() const {
    for (GameBubbleManager* other : links_)
        if (other) return true;
    return false;
}

void GameBubbleManager::setTargetDy(float dy, bool up) {
    targetDy_ = dy;
    up_ = up;
}

// targetDy_ is the distance left and up_ gives its direction. With 10 left and a step of 4, three
// calls move 4, 4 and 2, and the third answers true. The comparison is strict: a rest equal to the
// step is moved in full, but true comes on the next call, which moves 0.
bool GameBubbleManager::moveToTargetDyWithDy(float step) {
    bool complete = targetDy_ < step;
    float move = complete ? targetDy_ : step;
    setPositionY(getPositionY() + (up_ ? move : -move));
    targetDy_ -= move;
    return complete;
}

void GameBubbleManager::setCrashMoving(float dx, float dy) {
    pushOffset_ = eng::Vec2(dx, dy);
    pushActive_ = true;
    pushOutward_ = true;
}

void GameBubbleManager::runCrashMoving() {
    if (!pushActive_) return;
    if (!sprite_) {
        // A layout without its sprite has nothing to animate.
        pushActive_ = false;
        return;
    }
    float shown = sprite_->getPosition().length();
    float target = pushOffset_.length();
    // The sprite's own distance from zero tells which step comes next, so other code must not move
    // it during a push. For an offset of (6, 0) the lengths seen are 0, 3, 6 and 3, and the sprite
    // goes to 3, 6, 3 and 0; the last step ends the push.
    if (pushOutward_) {
        if (shown < kPushTolerance) {
            sprite_->setPosition(pushOffset_ * 0.5f);
        } else {
            sprite_->setPosition(pushOffset_);
            pushOutward_ = false;
        }
    } else if (std::fabs(target - shown) < kPushTolerance) {
        sprite_->setPosition(pushOffset_ * 0.5f);
    } else {
        sprite_->setPosition(eng::Vec2());
        pushActive_ = false;
    }
}
