/*
 * Bends the progress of a wrapped interval action. A concrete class supplies its curve() along
 * with create() and clone(); the base passes start and stop on to the wrapped action and drives it
 * through update() with the result of ease(), not through step(). The ease takes over the wrapped
 * action's duration, so both cover the same time.
 */
#include "engine/action/EaseActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kBackOvershoot = 1.70158f;  // about a 10% overshoot

// Powers of a negative base are undefined for fractional rates; rate curves stay within [0, 1].
float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// `name` serves the log only; the remaining arguments go to the constructor after `inner`.
template <class T, class... Args>
T* createEase(const char* name, ActionInterval* inner, Args... args) {
    if (!inner) {
        ENG_LOGW("Action", "%s of a null action", name);
        return nullptr;
    }
    return autoreleased(new T(inner, args...));
}

}  // namespace

// ActionEase ---------------------------------------------------------------------------------------------

ActionEase::ActionEase(ActionInterval* inner)
    : ActionInterval(inner ? inner->duration() : 0), inner_(inner) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (inner_) inner_->update(ease(t));
}

// The curves may miss their ends slightly: EaseExponentialOut would give 1 - 2^-10, about 0.999,
// at t = 1. Wrapped actions test for exactly 1 to set their end value, so both ends bypass the
// curve.
float ActionEase::ease(float t) const {
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return curve(t);
}

ActionInterval* ActionEase::innerClone() const {
    return inner_ ? static_cast<ActionInterval*>(inner_->clone()) : nullptr;
}

// The comparison is false for NaN too, which therefore also becomes 1. A rate of zero would make
// EaseOut divide by zero.
EaseRateAction::EaseRateAction(ActionInterval* inner, float rate)
    : ActionEase(inner), rate_(rate > 0 ? rate : 1) {}

// The curves ---------------------------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return createEase<EaseIn>("EaseIn", inner, rate);
}
EaseIn* EaseIn::clone() const {
    return create(innerClone(), rate_);
}
float EaseIn::curve(float t) const {
    return std::pow(clamp01(t), rate_);
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return createEase<EaseOut>("EaseOut", inner, rate);
}
EaseOut* EaseOut::clone() const {
    return create(innerClone(), rate_);
}
float EaseOut::curve(float t) const {
    return std::pow(clamp01(t), 1.0f / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    return createEase<EaseInOut>("EaseInOut", inner, rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(innerClone(), rate_);
}
float EaseInOut::curve(float t) const {
    // Doubling gives each half its own range from 0 to 1. At rate 2, t = 0.25 becomes 0.5 and
    // gives 0.125, while t = 0.75 becomes 1.5 and gives 1 - 0.5 * 0.25 = 0.875.
    t = clamp01(t) * 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    return createEase<EaseBackIn>("EaseBackIn", inner);
}
EaseBackIn* EaseBackIn::clone() const {
    return create(innerClone());
}
float EaseBackIn::curve(float t) const {
    // Not clamped, since the result has to leave [0, 1]: t = 0.5 gives 0.25 * (1.35079 - 1.70158),
    // about -0.088. It turns positive at about t = 0.63.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    return createEase<EaseBackOut>("EaseBackOut", inner);
}
EaseBackOut* EaseBackOut::clone() const {
    return create(innerClone());
}
float EaseBackOut::curve(float t) const {
    // The shift to [-1, 0] makes this EaseBackIn turned around: t = 0.5 gives about 1.088.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    return createEase<EaseBounceOut>("EaseBounceOut", inner);
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(innerClone());
}
float EaseBounceOut::curve(float t) const {
    // Four parabolas joined at 1: one long fall, then three bounces of shrinking height.
    constexpr float k = 7.5625f;
    // In the later branches the subtraction centres t on its segment, so the added constant is the
    // low point of that bounce. The gaps to 1 are 1/4, 1/16 and 1/64. For example, t = 0.5 falls
    // in the second segment and gives about 0.766.
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    return createEase<EaseSineIn>("EaseSineIn", inner);
}
EaseSineIn* EaseSineIn::clone() const {
    return create(innerClone());
}
float EaseSineIn::curve(float t) const {
    return 1.0f - std::cos(t * kHalfPi);
}

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    return createEase<EaseSineOut>("EaseSineOut", inner);
}
EaseSineOut* EaseSineOut::clone() const {
    return create(innerClone());
}
float EaseSineOut::curve(float t) const {
    return std::sin(t * kHalfPi);
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    return createEase<EaseExponentialOut>("EaseExponentialOut", inner);
}
EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(innerClone());
}
float EaseExponentialOut::curve(float t) const {
    // Half the way is done at t = 0.1, where the power is 2^-1.
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

}  // namespace eng
