#include "Classes/game/GameKeyAim.h"

#include <algorithm>
#include <cmath>

namespace {

int directionOf(eng::Key key) {
    if (key == eng::Key::Left) return 1;
    if (key == eng::Key::Right) return -1;
    return 0;
}

constexpr float kDegrees = 3.14159265358979f / 180;

}  // namespace

void GameKeyAim::press(eng::Key key, int device) {
    const int direction = directionOf(key);
    if (!direction) return;
    for (const Held& h : held_)
        if (h.device == device && h.direction == direction) return;  // a repeat of a held key
    held_.push_back({device, direction, false});
}

void GameKeyAim::release(eng::Key key, int device) {
    const int direction = directionOf(key);
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->device != device || it->direction != direction) continue;
        // A press and release inside one frame still nudges the aim, so short taps aim finely.
        if (!it->turned) taps_.push_back(direction);
        held_.erase(it);
        return;
    }
}

int GameKeyAim::turning() const {
    bool left = false, right = false;
    for (const Held& h : held_) (h.direction > 0 ? left : right) = true;
    return left == right ? 0 : (left ? 1 : -1);
}

float GameKeyAim::rate() const {
    if (heldFor_ <= kSpeedUpAfter) return kSlowRate;
    const float t = std::min(1.0f, (heldFor_ - kSpeedUpAfter) / (kFullSpeedAfter - kSpeedUpAfter));
    return kSlowRate + (kFastRate - kSlowRate) * t;
}

bool GameKeyAim::update(float dt) {
    const float before = angle_;
    const int direction = turning();
    if (direction != lastDirection_) heldFor_ = 0;
    lastDirection_ = direction;
    if (direction) {
        angle_ += direction * rate() * dt;
        heldFor_ += dt;
    } else {
        for (int tap : taps_) angle_ += tap * kSlowRate * dt;
    }
    taps_.clear();
    for (Held& h : held_) h.turned = true;
    angle_ = std::clamp(angle_, kMinAngle, kMaxAngle);
    return angle_ != before;
}

void GameKeyAim::reset() {
    held_.clear();
    taps_.clear();
    angle_ = kStartAngle;
    heldFor_ = 0;
    lastDirection_ = 0;
}

eng::Vec2 GameKeyAim::target(const eng::Vec2& shooter) const {
    return eng::Vec2(shooter.x + kReach * std::cos(angle_ * kDegrees),
                     shooter.y + kReach * std::sin(angle_ * kDegrees));
}
