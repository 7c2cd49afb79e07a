/*
 * Moves the shown value linearly: setNumber stores the whole distance as the step, and update adds
 * the share of it that dt covers.
 */
#include "Classes/frame/AnimateNum.h"

#include <algorithm>

#include "Classes/frame/Utils.h"
#include "engine/scene/Label.h"

void AnimateNum::setNumber(int n, bool animate) {
    if (n == 0) {
        current_ = target_ = step_ = 0;
    } else if (animate) {
        target_ = n;
        step_ = n - current_;
        return;
    } else {
        current_ = target_ = n;
    }
    refreshLabel();
}

void AnimateNum::update(float dt) {
    if (step_ >= 0 && current_ < target_) {
        // From 0 to 120, a dt of 0.3 adds 120 * 0.3 / 1.2 = 30; min keeps a long frame from
        // overshooting.
        current_ = std::min(target_, current_ + step_ * dt / kRiseSeconds);
    } else if (step_ < 0 && current_ > target_) {
        current_ = std::max(target_, current_ + step_ * dt / kFallSeconds);
    }
    refreshLabel();
}

void AnimateNum::refreshLabel() {
    if (label_) label_->setString(Utils::convertToMoney(static_cast<int>(current_)));
}
