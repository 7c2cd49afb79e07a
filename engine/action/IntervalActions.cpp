/*
 * Animates node properties between a start and an end value. startWithTarget() reads the start
 * value from the node, and the By actions and RotateTo also work out their end or turn there, so
 * it has to run before update(). Each update() then sets an absolute value computed from progress
 * alone, so skipped or uneven frames do not add up to an error. Clones carry the settings, not the
 * values read from a node.
 */
#include "engine/action/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {

// `a + (b - a) * t` does not always give back `b` in floating point; the last step must.
// Progress beyond [0, 1] (an overshooting ease) extrapolates.
float lerp(float a, float b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return t == 1.0f ? b : Vec2(lerp(a.x, b.x, t), lerp(a.y, b.y, t));
}

// Rounds to the nearest step: 100 to 200 at t = 0.25 gives 125. The clamp is needed for
// overshooting progress: 0 to 255 at t = 1.1 would be about 281, and converting a float that does
// not fit a byte is undefined.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    if (t == 1.0f) return b;
    float v = std::round(lerp(static_cast<float>(a), static_cast<float>(b), t));
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

// MoveTo -------------------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo::MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than at creation, so the move begins wherever the node is by then.
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

// MoveBy -------------------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy::MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}

MoveBy* MoveBy::clone() const {
    // Passes on the delta, not end_, which belongs to the node and moment of the last start.
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getPosition();
    // Fixed once for the whole run. Because update() sets the position outright, two moves running
    // on one node at the same time overwrite each other instead of adding up.
    end_ = start_ + delta_;
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

// ScaleTo ------------------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleTo(duration, sx, sy));
}

ScaleTo::ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // The axes are interpolated separately, so a node that starts with uneven scales reaches both
    // end values at the same moment.
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

// ScaleBy ------------------------------------------------------------------------------------------------

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return autoreleased(new ScaleBy(duration, sx, sy));
}

ScaleBy::ScaleBy(float duration, float sx, float sy) : ActionInterval(duration), factorX_(sx), factorY_(sy) {}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Factors multiply the scale found at the start: 1.5 with factor 2 ends at 3. An axis that
    // starts at 0 stays at 0.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

void ScaleBy::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

// RotateTo -----------------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    // Takes the shorter way round. fmod leaves a value between -360 and 360, so one correction is
    // enough: from 350 to 10 the difference of -340 becomes 20, and from 0 to 270 it becomes -90.
    // A difference of exactly 180 keeps its sign.
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    // The turn ends on an angle equal to `end_` modulo 360; the last step names `end_` itself.
    if (target_) target_->setRotation(t == 1.0f ? end_ : start_ + diff_ * t);
}

// RotateBy -----------------------------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    // Unlike RotateTo, the angle is not shortened: a delta of 720 makes two full turns, and a
    // negative one turns the other way.
    end_ = start_ + delta_;
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

// FadeTo, FadeIn, FadeOut --------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A fade begins from the opacity the node has now, so one that follows an interrupted fade
    // continues without a jump.
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

// Overridden so that the copy is a FadeIn again; the clone() of FadeTo would create a plain
// FadeTo. The same holds for FadeOut.
FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

// TintTo -------------------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleased(new TintTo(duration, color));
}

TintTo::TintTo(float duration, const Color3B& color) : ActionInterval(duration), end_(color) {}

TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is rounded and clamped by itself, so an overshooting ease can hold one channel
    // at 0 or 255 while the others still change.
    target_->setColor(
        {lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

// DelayTime ----------------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

}  // namespace eng
