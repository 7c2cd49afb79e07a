#include "engine/action/Action.h"

#include <algorithm>
#include <cfloat>

namespace eng {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

ActionInterval::ActionInterval(float duration) {
    // A zero duration would divide by zero; it behaves as an instant that still reports its end value.
    duration_ = duration > FLT_EPSILON ? duration : FLT_EPSILON;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    update(std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace eng
