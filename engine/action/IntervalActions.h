// Actions that change one property of a node over time. Each captures the node's value when it
// starts; the By forms are relative to that value. While running, an action owns its property: it
// writes an absolute value every step, and the last step writes exactly the end value.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

/// Moves the node's position to `position`.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 end_;
    Vec2 start_;
};

/// Moves the node's position by `delta` from where it is when the action starts.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;
};

/// Scales the node to `sx` x `sy`.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

/// Multiplies the node's scale by `sx` x `sy`.
class ScaleBy : public ActionInterval {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float factorX_, factorY_;
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

/// Turns the node the short way (at most 180 degrees) and ends at exactly `degrees`.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float end_;
    float start_ = 0;
    float diff_ = 0;
};

/// Turns the node by `degrees` (clockwise when positive, like Node::setRotation).
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float delta_;
    float start_ = 0;
    float end_ = 0;
};

/// Changes the node's opacity to `opacity`.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    uint8_t end_;
    uint8_t start_ = 255;
};

/// Fades from the current opacity to fully opaque.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    FadeIn* clone() const override;
};

/// Fades from the current opacity to fully transparent.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    FadeOut* clone() const override;
};

/// Changes the node's colour to `color`, channel by channel.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, const Color3B& color);
    TintTo(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B end_;
    Color3B start_;
};

/// Waits; useful inside a Sequence.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    DelayTime* clone() const override;
};

}  // namespace eng
