/*
 * Carries one shot at a time from release to resting slot, advanced by one update call per frame.
 * fire copies the path and rewinds next_; update then moves the node and reports the phase. After
 * Arrived it answers Flying until clearFlying, reset or another fire.
 */
#include "Classes/game/GameBubbleFlight.h"

#include <algorithm>
#include <cmath>

#include "Classes/game/GameBubbleManager.h"

namespace {
// A frame of exactly two intervals must not count as one through float rounding.
constexpr double kFrameRounding = 1e-4;
constexpr size_t kPathReserve = 512;
}  // namespace

GameBubbleFlight::GameBubbleFlight() {
    path_.reserve(kPathReserve);
}

// A frame of 1/30 s gives 2 points; one of 0.01 s gives floor(0.6) = 0, raised to 1 so that the
// bubble still moves.
int GameBubbleFlight::pointsForFrame(float dt) {
    const int k = static_cast<int>(std::floor(static_cast<double>(dt) / kPointInterval + kFrameRounding));
    return std::max(1, k);
}

void GameBubbleFlight::fire(GameBubbleManager* bubble, const std::vector<eng::Vec2>& path) {
    flying_ = bubble;
    path_.assign(path.begin(), path.end());
    next_ = 0;
    launchTimer_ = 0;
    if (bubble) bubble->setLaunched(false);
}

void GameBubbleFlight::reset() {
    flying_ = nullptr;
    path_.clear();
    next_ = 0;
    launchTimer_ = 0;
}

GameBubbleFlight::Progress GameBubbleFlight::update(float dt) {
    if (!flying_) return Progress::Idle;
    if (!flying_->isLaunched()) {
        launchTimer_ += dt;
        if (launchTimer_ < kLaunchDelay) return Progress::WindingUp;
        launchTimer_ = 0;
        flying_->setRotation(0);
        flying_->setScale(1.0f);
        flying_->setLaunched(true);
        return Progress::Launched;
    }
    if (next_ >= path_.size()) return Progress::Flying;  // rests already; waits for the landing
    for (int k = pointsForFrame(dt); k > 0; --k) {
        flying_->setPosition(path_[next_++]);
        // Returning here drops any steps left in the frame, which would read past the end of the
        // path.
        if (next_ == path_.size()) return Progress::Arrived;
    }
    return Progress::Flying;
}
