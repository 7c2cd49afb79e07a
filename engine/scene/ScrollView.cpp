/*
 * Scrolls a container node by changing its position, so the offset has no copy of its own and is
 * read back from the container. A claimed touch drags it directly; on release a glide or a spring
 * back takes over, each run as a scheduled callback under its own key. stopMotion ends both before
 * a new touch, animation or container takes effect. Moves made here end in notifyScrolled, which
 * runs the onScrolled hook before the delegate.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

const char* const kAnimateKey = "ScrollView.animate";
const char* const kDecelerateKey = "ScrollView.decelerate";

constexpr float kDecelerationPerFrame = 0.95f;  // the glide keeps this share of its speed every 1/60 s
constexpr float kStopSpeed = 1.0f;              // points per 1/60 s under which the glide ends
constexpr float kOvershootRatio = 0.2f;         // how far past the bounds a glide may carry, of the view size

}  // namespace

ScrollView* ScrollView::create() {
    return autoreleased(new ScrollView());
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* view = create();
    view->setViewSize(viewSize);
    if (container) view->setContainer(container);
    return view;
}

ScrollView::ScrollView() {
    setContentSize(Size(200, 200));
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Installs the empty default container, so container_ is set from construction on and the
    // other methods can use it without a null check.
    setContainer(nullptr);
}

ScrollView::~ScrollView() = default;

// Geometry ----------------------------------------------------------------------------------------------

Rect ScrollView::getViewRect() const {
    Size view = getViewSize();
    return getNodeToWorldTransform().applyRect(Rect(0, 0, view.width, view.height));
}

void ScrollView::setContainer(Node* container) {
    if (container && container == container_.get()) return;
    stopMotion();
    if (container_) removeChild(container_.get());
    if (!container) {
        container = Node::create();
        container->setAnchorPoint(Vec2(0, 0));
    }
    // Taking the reference before removeFromParent keeps the node alive when its former parent
    // held the last one.
    container_ = container;
    container->removeFromParent(false);
    addChild(container);
    setContentOffset(Vec2(0, 0));
}

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

// Offset ------------------------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// The position that puts the container's near edges on the view's: the anchor's distance from
// those edges at the current scale. Anchor 0 gives 0; a container 400 wide anchored at 0.5 gives
// 200.
Vec2 ScrollView::maxContainerOffset() const {
    Vec2 anchor = container_->isIgnoreAnchorPointForPosition() ? Vec2() : container_->getAnchorPoint();
    Size c = container_->getContentSize();
    return Vec2(anchor.x * c.width * container_->getScaleX(), anchor.y * c.height * container_->getScaleY());
}

// For that 400-wide container in a view 200 wide, anchor 0 gives -200 and anchor 0.5 gives 0. A
// container smaller than the view makes this larger than maxContainerOffset, which clampOffset
// allows for.
Vec2 ScrollView::minContainerOffset() const {
    Vec2 anchor = container_->isIgnoreAnchorPointForPosition() ? Vec2() : container_->getAnchorPoint();
    Size c = container_->getContentSize();
    Size view = getViewSize();
    return Vec2(view.width - (1 - anchor.x) * c.width * container_->getScaleX(),
                view.height - (1 - anchor.y) * c.height * container_->getScaleY());
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // A container smaller than the view rests with its top-left corner at the view's top-left.
    float x = lo.x > hi.x ? hi.x : std::min(std::max(offset.x, lo.x), hi.x);
    // Positions grow upwards, so resting at the top takes the lower limit here: a container 120
    // high with anchor 0 in a view 200 high sits at y = 80.
    float y = lo.y > hi.y ? lo.y : std::min(std::max(offset.y, lo.y), hi.y);
    return Vec2(x, y);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // This path does not call stopMotion: decelerate moves the container through it at every step,
    // and stopping here would end the glide after the first.
    container_->setPosition(bounceable_ ? offset : clampOffset(offset));
    notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopMotion();  // a glide in progress would fight the animation
    if (duration <= 0) {
        setContentOffset(offset);
        return;
    }
    animating_ = true;
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animDuration_ = duration;
    animElapsed_ = 0;
    schedule([this](float dt) { stepAnimation(dt); }, 0, kAnimateKey);
}

void ScrollView::stepAnimation(float dt) {
    animElapsed_ += dt;
    // The duration is above zero here, since other values took the immediate path. Capping t at 1
    // keeps a long last frame from overshooting the target.
    float t = std::min(1.0f, animElapsed_ / animDuration_);
    container_->setPosition(animFrom_ + (animTo_ - animFrom_) * t);
    if (t >= 1) {
        animating_ = false;
        unschedule(kAnimateKey);
    }
    // Listeners hear last, when the flags are settled: an animation they start from here is not
    // cancelled by the lines above.
    notifyScrolled();
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 now = getContentOffset();
    Vec2 inside = clampOffset(now);
    if (inside != now) setContentOffset(inside, animated);
}

void ScrollView::notifyScrolled() {
    onScrolled();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::stopMotion() {
    if (animating_) unschedule(kAnimateKey);
    if (decelerating_) unschedule(kDecelerateKey);
    animating_ = decelerating_ = false;
}

void ScrollView::decelerate(float dt) {
    if (dragging_) {
        decelerating_ = false;
        unschedule(kDecelerateKey);
        return;
    }
    // Speed is kept per 1/60 s, so the step is counted in such frames. At dt = 1/30 it counts as
    // 2: the container moves twice the velocity, which then keeps 0.95 squared, about 0.90, of
    // itself.
    float frames = dt * 60;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    if (bounceable_) {
        Size view = getViewSize();
        Vec2 slack(view.width * kOvershootRatio, view.height * kOvershootRatio);
        lo -= slack;
        hi += slack;
    }
    Vec2 wanted = getContentOffset() + scrollVelocity_ * frames;
    Vec2 next(std::min(std::max(wanted.x, std::min(lo.x, hi.x)), hi.x),
              std::min(std::max(wanted.y, lo.y), std::max(lo.y, hi.y)));
    // An axis without speed is left out, so lying outside the bounds there does not cut short a
    // glide along the other.
    bool hitEdge =
        (scrollVelocity_.x != 0 && next.x != wanted.x) || (scrollVelocity_.y != 0 && next.y != wanted.y);
    scrollVelocity_ = scrollVelocity_ * std::pow(kDecelerationPerFrame, frames);
    setContentOffset(next);
    bool slow = std::fabs(scrollVelocity_.x) <= kStopSpeed && std::fabs(scrollVelocity_.y) <= kStopSpeed;
    if (slow || hitEdge) {
        decelerating_ = false;
        unschedule(kDecelerateKey);
        relocateContainer(true);
    }
}

// Zoom --------------------------------------------------------------------------------------------------

float ScrollView::getZoomScale() const {
    return container_->getScaleX();
}

void ScrollView::setZoomScale(float scale) {
    scale = std::min(std::max(scale, minScale_), maxScale_);
    float old = getZoomScale();
    if (scale == old || old == 0) return;
    Size view = getViewSize();
    Vec2 centre(view.width / 2, view.height / 2);
    // The container point under the view's centre, taken at the old scale. Offset -100 in a view
    // 200 wide at scale 1 gives 200; at scale 2 the new offset is 100 - 400 = -300, which puts
    // point 200 at the centre again.
    Vec2 contentPoint = (centre - getContentOffset()) / old;
    container_->setScale(scale);
    setContentOffset(centre - contentPoint * scale);
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

// Touch -------------------------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!touch || trackedTouch_ != -1 || !isVisibleOnStage()) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // A finger catches a moving container where it is; if that is outside the bounds, onTouchEnded
    // brings it back.
    stopMotion();
    trackedTouch_ = touch->getId();
    dragging_ = true;
    touchMoved_ = false;
    lastTouch_ = convertToNodeSpace(touch->getLocation());
    scrollVelocity_ = Vec2();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!touch || touch->getId() != trackedTouch_ || !dragging_) return;
    Vec2 here = convertToNodeSpace(touch->getLocation());
    if (!touchMoved_) {
        Vec2 moved = touch->getLocation() - touch->getStartLocation();
        float distance = direction_ == Direction::Horizontal ? std::fabs(moved.x)
                         : direction_ == Direction::Vertical ? std::fabs(moved.y)
                                                             : moved.length();
        // Exactly 7 points is still a press. With Direction::Vertical, a move of (20, 5) counts as
        // 5 and starts no drag.
        if (distance <= kTapSlop) return;
        // The drag starts here: the content follows from this point on, without a jump.
        touchMoved_ = true;
        lastTouch_ = here;
        return;
    }
    Vec2 delta = here - lastTouch_;
    lastTouch_ = here;
    // lastTouch_ has already moved on, so a finger that comes back into the view does not make the
    // content jump by the distance covered outside. Dropping the speed keeps a release out there
    // from gliding.
    if (!getViewRect().containsPoint(touch->getLocation())) {
        scrollVelocity_ = Vec2();
        return;
    }
    if (direction_ == Direction::Horizontal) delta.y = 0;
    if (direction_ == Direction::Vertical) delta.x = 0;
    scrollVelocity_ = delta;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!touch || touch->getId() != trackedTouch_) return;
    // Read before endTouch clears it. endTouch must also come before the glide, as decelerate
    // quits while dragging_ is set.
    bool glide = touchMoved_;
    endTouch();
    if (glide) {
        decelerating_ = true;
        schedule([this](float dt) { decelerate(dt); }, 0, kDecelerateKey);
    } else {
        relocateContainer(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (!touch || touch->getId() != trackedTouch_) return;
    endTouch();
    relocateContainer(true);
}

void ScrollView::endTouch() {
    trackedTouch_ = -1;
    dragging_ = false;
    touchMoved_ = false;
}

void ScrollView::onExit() {
    // A touch left tracked would make onTouchBegan refuse later ones.
    endTouch();
    stopMotion();
    Layer::onExit();
}

// Drawing -----------------------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const VisitState& state) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer, state);
        return;
    }
    Size view = getViewSize();
    AffineTransform world = state.parentWorld * getNodeToParentTransform();
    renderer.pushClip(world.applyRect(Rect(0, 0, view.width, view.height)));
    Layer::visit(renderer, state);
    renderer.popClip();
}

}  // namespace eng
