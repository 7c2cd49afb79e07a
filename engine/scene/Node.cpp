/*
 * Keeps a tree of retained nodes and walks it to enter, exit and draw them. Adding a child files
 * it in z order and, on a running parent, enters it at once; removal runs the exit steps before
 * the parent's reference is dropped. The local transform is cached behind a dirty flag, while
 * world transforms are multiplied up the parent chain on request or carried down by a visit.
 * Timers and actions live in the director's scheduler and action manager, registered under the
 * node's pointer, and the running flag decides whether they start paused.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/sched/Scheduler.h"

namespace eng {
namespace {

Scheduler& scheduler() { return Director::instance().scheduler(); }
ActionManager& actions() { return Director::instance().actionManager(); }

/// Children are handed to lifecycle callbacks from a retained snapshot, so a callback may add or
/// remove siblings (or itself) safely.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node through other references, so its raw back pointer is cleared
    // before the parent's reference goes.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // The scheduler and action manager are reached through the director, so this step is skipped
    // once the director is gone. Otherwise their entries for this pointer must go, since the
    // update callback captures it without a reference.
    if (Director::exists()) {
        scheduler().unscheduleAll(this);
        actions().removeAllActionsFromTarget(this);
    }
}

// Hierarchy ---------------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, z);
}

void Node::addChild(Node* child, int z) {
    if (!child || child == this || child->parent_) return;  // a node has one parent
    // Retain, parent link and insertion all come before the enter hooks, so a hook already sees
    // the finished hierarchy.
    child->retain();
    child->parent_ = this;
    insertChild(child, z);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Relies on children_ being sorted by z and keeps it so. upper_bound finds the slot after all
// equal values: with z values 0, 0, 5, a new child at 0 lands at index 2, behind its equals.
void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int value, const Node* n) { return value < n->z_; });
    children_.insert(pos, child);
}

void Node::detachChild(size_t index, bool cleanupChild) {
    // Holds a reference of its own, so the child survives whatever the hooks below release.
    RefPtr<Node> child = children_[index];
    // Leaves the list before the hooks run, so a hook that calls removeFromParent finds nothing to
    // remove and returns. parent_ stays set until the hooks are done, so they can still reach the
    // parent.
    children_.erase(children_.begin() + static_cast<long>(index));
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers and actions are only paused by onExit, and they resume if the node
    // is added to a running parent again.
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    child->release();  // the reference the parent held; `child` keeps it alive to the end of this scope
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanupChild);
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanupChild);
}

// Takes the last child each time and rereads the list, so no elements shift and a child added by
// an exit hook is removed as well.
void Node::removeAllChildren(bool cleanupChild) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanupChild);
}

void Node::removeFromParent(bool cleanupChild) {
    if (parent_) parent_->removeChild(this, cleanupChild);
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The entry is taken out before z_ changes, because the search in insertChild needs a sorted
    // list. The parent's reference simply moves along with the pointer, so there is no retain or
    // release.
    children_.erase(it);
    insertChild(child, z);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

// Each child is tested before its own subtree, and that subtree before the next sibling. A deep
// match under the first child therefore wins over a direct second child of the same name.
Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

bool Node::isAncestorOf(const Node* other) const {
    // Starts at the parent of `other`, so a node is not its own ancestor and null gives false.
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// Geometry ----------------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& s) {
    if (s == size_) return;
    size_ = s;
    // The size matters to the transform because the anchor is a fraction of it.
    transformDirty_ = true;
    onContentSizeChanged();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

// Covers the node's own content rectangle; children that reach outside it do not widen the box.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    const Node* child = this;
    for (const Node* p = parent_; p && child->cascadeOpacity_; child = p, p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

Color3B Node::getDisplayedColor() const {
    Color3B c = color_;
    const Node* child = this;
    for (const Node* p = parent_; p && child->cascadeColor_; child = p, p = p->parent_) c = modulate(c, p->color_);
    return c;
}

// Recomputes only after a setter marked it dirty. The result depends on this node alone, so moving
// a parent leaves a child's cache valid. The reference points at that cache, so its contents
// change at the next recompute.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 anchorPts = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Cancels the anchor offset for an unscaled, unrotated node, which puts its lower-left corner
    // at the position. Scale and rotation still pivot on the anchor.
    if (ignoreAnchor_) pos += anchorPts;
    // Clockwise degrees in a y-up space are a negative mathematical angle.
    float radians = -degreesToRadians(rotation_);
    float cs = 1, sn = 0;
    // An unrotated node keeps the exact 1 and 0 and skips the trigonometry. At 90 degrees the sine
    // is -1, so the local x axis points down, which is a clockwise turn.
    if (rotation_ != 0) {
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // Shifts the result so that the anchor lands on pos. With position (100, 50), size 40 x 20,
    // anchor (0.5, 0.5) and scale 2, the anchor is (20, 10) in points and the translation is (60,
    // 30); 2 * 20 + 60 gives 100 again.
    t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

bool Node::containsWorldPoint(const Vec2& world) const {
    // Testing in local space keeps the check exact for rotated nodes, where a bounding box would
    // be too large.
    Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, size_.width, size_.height).containsPoint(local);
}

bool Node::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Lifecycle ---------------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so addChild called from a hook enters the new child
    // itself. The running check in the loop keeps a child that was removed and added again from
    // entering twice.
    running_ = true;
    resume();
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this && child->running_) child->onExit();
    pause();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(children_)) child->cleanup();
}

// Scheduling --------------------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    // The third argument starts the update paused on a node that is not running; onEnter resumes
    // it.
    scheduler().scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(this, key, std::move(fn), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Interval 0 with 0 repeats leaves just the first call, made after the delay.
    schedule(std::move(fn), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAll(this); }

void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// Actions -----------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actions().removeAction(action); }

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, const_cast<Node*>(this)); }

size_t Node::getNumberOfRunningActions() const {
    return actions().numberOfRunningActions(const_cast<Node*>(this));
}

// Drawing -----------------------------------------------------------------------------------------------

VisitState Node::childState(const VisitState& state, const AffineTransform& world) const {
    VisitState out;
    out.parentWorld = world;
    // With cascading off the children start from 255, which cuts off this node's opacity and that
    // of all its ancestors. With it on, 128 under 128 gives 128 * 128 / 255 = 64.
    out.parentOpacity = static_cast<uint8_t>(cascadeOpacity_ ? opacity_ * state.parentOpacity / 255 : 255);
    out.parentColor = cascadeColor_ ? modulate(color_, state.parentColor) : Color3B::white();
    return out;
}

// visit calls this twice, once per sign of z, and list order holds within each pass.
void Node::visitChildren(Renderer& renderer, const VisitState& childVisit, bool negative) {
    for (Node* child : children_) {
        if ((child->z_ < 0) != negative) continue;
        child->visit(renderer, childVisit);
    }
}

void Node::visit(Renderer& renderer, const VisitState& state) {
    // Returning here skips the children too, so hiding a node hides its subtree.
    if (!visible_) return;
    AffineTransform world = state.parentWorld * getNodeToParentTransform();
    uint8_t opacity = static_cast<uint8_t>(opacity_ * state.parentOpacity / 255);
    Color3B color = modulate(color_, state.parentColor);
    // Built from the incoming state rather than from the opacity and colour above, because the
    // cascade flags affect the children but not this node's own drawing.
    VisitState childVisit = childState(state, world);
    visitChildren(renderer, childVisit, true);
    draw(renderer, world, opacity, color);
    visitChildren(renderer, childVisit, false);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t, const Color3B&) {}

}  // namespace eng
