#include "platform/desktop/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "platform/desktop/StageQueries.h"

namespace host {
namespace {

constexpr float kRingMargin = 10;       // design points between a button's edge and the ring's line
constexpr float kMinStep = 8;           // a button must lie this far along the direction to count
constexpr float kPulseSeconds = 0.55f;  // half a breath of the ring's glow
constexpr float kMaxSlant = 3;          // off-axis distance allowed per point along the direction

/// The axis-aligned box of `node`'s content in world space.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(s.width, s.height));
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return eng::Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

eng::Vec2 directionOf(eng::Key key) {
    switch (key) {
        case eng::Key::Left:
            return eng::Vec2(-1, 0);
        case eng::Key::Right:
            return eng::Vec2(1, 0);
        case eng::Key::Up:
            return eng::Vec2(0, 1);
        case eng::Key::Down:
            return eng::Vec2(0, -1);
        default:
            return eng::Vec2(0, 0);
    }
}

bool contains(const std::vector<eng::Node*>& nodes, const eng::Node* node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

}  // namespace

eng::Node* neighbourInDirection(eng::Node* from, eng::Key key, const std::vector<eng::Node*>& candidates) {
    const eng::Vec2 dir = directionOf(key);
    if (!from || (dir.x == 0 && dir.y == 0)) return nullptr;
    const eng::Vec2 origin = stage::centreOf(from);
    eng::Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (eng::Node* node : candidates) {
        if (node == from) continue;
        const eng::Vec2 d = stage::centreOf(node) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along < kMinStep) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (across > kMaxSlant * along) continue;  // that lies more to the side than that way
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = node;
        }
    }
    return best;
}

MenuFocus::MenuFocus() = default;

MenuFocus::~MenuFocus() {
    if (ring_) ring_->removeFromParent();
}

eng::Node* MenuFocus::focused() const {
    return focused_.get();
}

bool MenuFocus::keyDown(eng::Key key) {
    if (!stage::settled()) return false;
    const std::vector<eng::Node*> buttons = stage::pressables(stage::topmost());
    if (focused_ && !contains(buttons, focused_.get())) setFocus(nullptr);
    if (key == eng::Key::Confirm) {
        if (!focused_) return false;
        // A press is a tap at the button's centre: the button decides, as it does for a finger.
        const eng::Vec2 at = stage::centreOf(focused_.get());
        eng::TouchDispatcher& touches = eng::Director::instance().touchDispatcher();
        touches.touchBegan(kTouchId, at);
        touches.touchEnded(kTouchId, at);
        return true;
    }
    if (directionOf(key).x == 0 && directionOf(key).y == 0) return false;
    if (buttons.empty()) return false;
    if (!focused_) {
        // Down or right start at the top of the screen, up or left at its bottom (where a screen's main
        // buttons usually sit).
        setFocus(key == eng::Key::Down || key == eng::Key::Right ? buttons.front() : buttons.back());
        return true;
    }
    if (eng::Node* next = neighbourInDirection(focused_.get(), key, buttons)) setFocus(next);
    return true;
}

void MenuFocus::update() {
    if (focused_) {
        const std::vector<eng::Node*> buttons = stage::pressables(stage::topmost());
        if (!stage::settled() || !contains(buttons, focused_.get())) setFocus(nullptr);
    }
    placeRing();
}

void MenuFocus::setFocus(eng::Node* node) {
    if (node != focused_.get() && node) {
        const eng::Vec2 at = stage::centreOf(node);
        ENG_LOGI("MenuFocus", "focus on the button at (%.0f, %.0f)", at.x, at.y);
    }
    focused_ = node;
    placeRing();
}

void MenuFocus::placeRing() {
    eng::Scene* running = eng::Director::instance().getRunningScene();
    if (!focused_ || !running) {
        if (ring_) ring_->setVisible(false);
        return;
    }
    if (!ring_) {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
        ring_ = eng::Scale9Sprite::createWithSpriteFrameName(kRingFrame);
        if (!ring_) return;
        ring_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        ring_->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::FadeTo::create(kPulseSeconds, 200), eng::FadeTo::create(kPulseSeconds, 255)})));
    }
    if (ring_->getParent() != running) {
        ring_->removeFromParent();
        running->addChild(ring_.get(), kRingZ);
    }
    const eng::Rect box = worldBox(focused_.get());
    ring_->setPreferredSize(eng::Size(box.size.width + 2 * kRingMargin, box.size.height + 2 * kRingMargin));
    ring_->setPosition(eng::Vec2(box.midX(), box.midY()));
    ring_->setVisible(true);
}

}  // namespace host
