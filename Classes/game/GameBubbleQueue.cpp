#include "Classes/game/GameBubbleQueue.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Classes/frame/Utils.h"
#include "Classes/game/ColorBlindMarks.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

std::string appearLayoutName(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "char/ani_z_%02d.ccbi", type);
    return name;
}

}  // namespace

GameBubbleQueue::GameBubbleQueue(GameBubbleField& field) : field_(field) {}

GameBubbleQueue::~GameBubbleQueue() = default;

void GameBubbleQueue::resetForGame(const Places& places) {
    // Both animations are detached before appearPool_ is cleared below, because these members are
    // plain pointers to nodes the pool holds.
    dropAppear(currentAppear_);
    dropAppear(nextAppear_);
    places_ = places;
    current_ = nullptr;
    next_ = nullptr;
    walkTimer_ = 0;
    instantReady_ = true;
    appearPool_.clear();
    for (int type = 1; type <= GameBubbleField::kTypeCount; ++type)
        for (int i = 0; i < kAppearPoolPerType; ++i)
            if (GameBubbleEffectManager* appear = readAppear(type)) appearPool_[type].emplace_back(appear);
}

void GameBubbleQueue::applyColorBlindMarks() {
    for (auto& [type, appears] : appearPool_)
        for (auto& appear : appears) ColorBlindMarks::apply(appear.get(), type);
}

GameBubbleEffectManager* GameBubbleQueue::readAppear(int type) {
    const std::string file = appearLayoutName(type);
    auto* appear = dynamic_cast<GameBubbleEffectManager*>(Utils::readNodeFromLayout(file, 0, 0));
    if (!appear)
        eng::logFormat(eng::LogLevel::Error, "GameBubbleQueue", "%s has no %s root", file.c_str(),
                       GameBubbleEffectManager::kLayoutClassName);
    ColorBlindMarks::apply(appear, type);
    return appear;
}

int GameBubbleQueue::getReadyBubbleType() const {
    int counts[GameBubbleField::kTypeCount + 1] = {0, 0, 0, 0};
    int total = 0;
    for (GameBubbleManager* b : field_.field()) {
        const int type = b->getType();
        if (type >= 1 && type <= GameBubbleField::kTypeCount) {
            ++counts[type];
            ++total;
        }
    }
    // A landing that empties the field refills it, so in play there is always a colour to follow.
    if (total == 0) return 1;
    // Each type owns a stretch of the range. With counts 3, 5 and 2, r from 0 to 2 gives type 1, 3
    // to 7 gives type 2, and 8 or 9 falls through to type 3.
    int r = static_cast<int>(eng::random::uniform32() % static_cast<uint32_t>(total));
    for (int type = 1; type < GameBubbleField::kTypeCount; ++type) {
        if (r < counts[type]) return type;
        r -= counts[type];
    }
    return GameBubbleField::kTypeCount;
}

GameBubbleManager* GameBubbleQueue::takeWaitingBubble(const eng::Vec2& at, bool ready) {
    GameBubbleManager* bubble = field_.takeBubble(getReadyBubbleType());
    if (!bubble) return nullptr;
    // A pooled bubble may still carry the state of an earlier use, so everything the shooter
    // relies on is set again.
    bubble->setPosition(at);
    bubble->setReady(ready);
    bubble->setLaunched(false);
    bubble->setScale(kWaitingScale);
    bubble->setRotation(0);
    bubble->setVisible(true);
    if (lowSpecMode_)
        bubble->stopAllActions();
    else
        bubble->changeAnimation("Default Timeline");
    return bubble;
}

void GameBubbleQueue::addReadyBubble(bool timeOver) {
    // The first call of a game finds both places empty and puts a ready bubble straight at the
    // shooting point. After a shot, the next bubble is promoted instead and waits at readyBubble1
    // until updateWalk makes it ready.
    if (!current_) {
        if (!next_) {
            current_ = takeWaitingBubble(places_.hittingPoint, true);
            if (current_ && places_.shadow) places_.shadow->setVisible(true);
        } else {
            current_ = next_;
            next_ = nullptr;
            current_->setPosition(places_.readyBubble1);
            // Ready at once only after magic time, when the restart moves it to the shooting point.
            current_->setReady(instantReady_);
            // The old animation must be detached before its pointer is overwritten, or its node
            // would keep a parent and stay taken in the pool.
            dropAppear(currentAppear_);
            currentAppear_ = nextAppear_;
            nextAppear_ = nullptr;
            if (currentAppear_) currentAppear_->runTimeLine("zombie_go");
        }
        walkTimer_ = 0;
    }
    if (!next_ && !timeOver) {
        next_ = takeWaitingBubble(places_.readyBubble2, false);
        // Cleared only after the promotion above has read it. Without the flag, the new next
        // bubble gets its animation when updateWalk ends the walk.
        if (instantReady_) {
            instantReady_ = false;
            if (next_) nextAppear_ = showAppear(next_->getType());
        }
    }
}

void GameBubbleQueue::updateWalk(float dt) {
    if (!current_ || current_->isReady()) return;
    walkTimer_ += dt;
    if (walkTimer_ < kWalkTime) return;
    current_->setReady(true);
    current_->setPosition(places_.hittingPoint);
    if (places_.shadow) places_.shadow->setVisible(true);
    // Dropping the walker's animation first frees its node for a next bubble of the same type.
    dropAppear(currentAppear_);
    if (next_ && !nextAppear_) nextAppear_ = showAppear(next_->getType());
}

GameBubbleManager* GameBubbleQueue::takeCurrent() {
    GameBubbleManager* bubble = current_;
    current_ = nullptr;
    return bubble;
}

void GameBubbleQueue::placeCurrentAtHittingPoint() {
    if (!current_) return;
    current_->setPosition(places_.hittingPoint);
    dropAppear(currentAppear_);
}

GameBubbleEffectManager* GameBubbleQueue::showAppear(int type) {
    if (!places_.appearDepth) return nullptr;
    auto& pooled = appearPool_[type];
    // Both pooled animations of a type may be showing (current and next of one colour): read one more.
    auto it = std::find_if(pooled.begin(), pooled.end(), [](const auto& a) { return !a->getParent(); });
    GameBubbleEffectManager* appear = nullptr;
    if (it != pooled.end()) {
        appear = it->get();
    } else if ((appear = readAppear(type))) {
        pooled.emplace_back(appear);
    }
    if (!appear) return nullptr;
    appear->setVisible(true);
    places_.appearDepth->addChild(appear);
    appear->runTimeLine("Default Timeline");
    return appear;
}

// Only detaches the node: appearPool_ still holds it for a later showAppear. The pointer is taken
// by reference so that the caller's member becomes null too.
void GameBubbleQueue::dropAppear(GameBubbleEffectManager*& appear) {
    if (appear) appear->removeFromParent();
    appear = nullptr;
}
