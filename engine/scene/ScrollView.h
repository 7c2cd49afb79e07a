// A window onto a larger container node that the finger drags. The scroll view's own content size is
// its view size: the window, in which the container is drawn clipped (the view's rectangle in world
// space). The container's content size is the scrolled extent; put scrolled nodes in getContainer().
// The content offset is the container's position in the view: it runs from minContainerOffset()
// (the container's far edge at the view's far edge) up to maxContainerOffset() (its near edge at the
// view's near edge).
//
// Touch: a targeted, swallowing handler at the touch priority, one finger at a time, claimed only when
// it begins inside the view's world rectangle while the view and its ancestors are visible. A finger
// that moves more than kTapSlop points along the scroll direction starts a drag (isTouchMoved(); from
// then on the touch is no tap) and the container follows it. Released after a drag, the container
// glides on and slows down; when bounceable it may be dragged past the bounds and springs back to them
// when released, else it is held inside them.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {

class ScrollView;

/// Hears a scroll view move. Not owned by the view.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

/// Main thread only. The container is retained; the delegate is not.
class ScrollView : public Layer {
  public:
    enum class Direction { Horizontal, Vertical, Both };

    /// Movement (design points) that turns a press into a drag.
    static constexpr float kTapSlop = 7;
    /// How long an animated offset change or a spring back takes, seconds.
    static constexpr float kBounceDuration = 0.15f;

    /// A 200 x 200 view with a new empty container.
    static ScrollView* create();
    /// `container` null: a new empty container.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;
    const char* className() const override { return "ScrollView"; }

    // Geometry ----------------------------------------------------------------------------------------
    /// The window's size in points (the view's content size).
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    /// The view's rectangle in world space (the clip and the touch area).
    Rect getViewRect() const;
    /// Replaces the container (null: a new empty one); the offset returns to (0, 0).
    void setContainer(Node* container);
    Node* getContainer() const { return container_.get(); }
    /// The scrolled extent: the container's content size.
    void setContainerSize(const Size& size);
    Size getContainerSize() const;
    /// The axes the finger may scroll (both by default).
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    // Offset ------------------------------------------------------------------------------------------
    /// Moves the container to `offset` (held inside the bounds when not bounceable). Animated: over
    /// kBounceDuration, telling the delegate every frame.
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// Animates to `offset` over `duration` seconds (0 or less: at once), stopping any glide first.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    /// The container's position in the view, and the two ends of its range (see above).
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    /// Brings the container back inside the bounds (animated: a spring back).
    void relocateContainer(bool animated);
    /// True while an animated offset change or a glide after a drag runs.
    bool isScrolling() const { return animating_ || decelerating_; }

    /// Whether a drag may pull past the bounds (on by default), and whether the children are clipped to the
    /// view (on by default).
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }

    /// Scales the container (the offset keeps the view's centre on the same content point).
    /// Held within [min, max] scale (0.5 to 2 by default).
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float s) { minScale_ = s; }
    void setMaxScale(float s) { maxScale_ = s; }

    /// Hears every change of the offset; not owned, null for none.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Touch -------------------------------------------------------------------------------------------
    /// True once the current touch has moved past the tap slop.
    bool isTouchMoved() const { return touchMoved_; }
    /// True while a claimed finger is down.
    bool isDragging() const { return dragging_; }

    /// The dispatcher's calls (see above).
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    /// Leaving the stage drops the touch and stops any glide or animation.
    void onExit() override;
    void visit(Renderer& renderer, const VisitState& state) override;

  protected:
    /// Runs whenever the offset changed, before the delegate hears of it (table views fill in cells).
    virtual void onScrolled() {}
    /// The touch this view tracks (-1: none).
    int trackedTouch() const { return trackedTouch_; }

  private:
    void notifyScrolled();
    Vec2 clampOffset(const Vec2& offset) const;
    void stopMotion();
    void endTouch();
    void decelerate(float dt);
    void stepAnimation(float dt);

    RefPtr<Node> container_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    float minScale_ = 0.5f, maxScale_ = 2;
    ScrollViewDelegate* delegate_ = nullptr;

    int trackedTouch_ = -1;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 lastTouch_;       // in this view's space
    Vec2 scrollVelocity_;  // points per frame of 1/60 s, from the last move

    bool decelerating_ = false;
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animDuration_ = 0, animElapsed_ = 0;
};

}  // namespace eng
