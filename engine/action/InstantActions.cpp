/*
 * Applies a single change, or calls a function, whenever update() runs, whatever the progress
 * passed in. Nothing here guards against a second call, so firing once is up to the caller, as
 * Sequence and Spawn do by moving past a child after its update(1). The actions that change a node
 * do nothing without a target.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

CallFunc* CallFunc::clone() const {
    // Copies the function object; pointers and references it captured still lead to the same
    // objects.
    return create(fn_);
}

void CallFunc::update(float) {
    if (!fn_) return;
    // The function may stop the action that holds this one; stay alive until it returns.
    RefPtr<CallFunc> keep(this);
    fn_();
}

Show* Show::create() {
    return autoreleased(new Show());
}

Show* Show::clone() const {
    return create();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

Hide* Hide::clone() const {
    return create();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

void ToggleVisibility::update(float) {
    // Reads the state at the moment of firing, so a second run undoes the first.
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}

Place* Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::update(float) {
    Node* target = target_;
    if (!target) return;
    RefPtr<RemoveSelf> keep(this);
    // Cleanup stops this action and may delete the target: neither is touched afterwards.
    target->removeFromParent(true);
}

}  // namespace eng
