// Eases wrap an interval action and remap its progress. Every ease answers exactly 0 at 0 and exactly
// 1 at 1, so the wrapped action still ends exactly at its end value. Back eases overshoot on purpose.
#pragma once

#include "engine/action/Action.h"

namespace eng {

/// Base of the eases: takes the inner action's duration and retains it.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The remapped progress: 0 at 0, 1 at 1, the curve in between.
    float ease(float t) const;
    /// The wrapped action; not owning.
    ActionInterval* inner() const { return inner_.get(); }

  protected:
    explicit ActionEase(ActionInterval* inner);
    virtual float curve(float t) const = 0;
    ActionInterval* innerClone() const;
    RefPtr<ActionInterval> inner_;
};

/// An ease with a rate; a rate that is not positive counts as 1 (linear).
class EaseRateAction : public ActionEase {
  public:
    float rate() const { return rate_; }

  protected:
    EaseRateAction(ActionInterval* inner, float rate);
    float rate_;
};

/// t^rate: starts slowly.
class EaseIn : public EaseRateAction {
  public:
    /// Null when `inner` is null (as for every ease).
    static EaseIn* create(ActionInterval* inner, float rate);
    EaseIn(ActionInterval* inner, float rate) : EaseRateAction(inner, rate) {}
    EaseIn* clone() const override;

  protected:
    float curve(float t) const override;
};

/// t^(1/rate): ends slowly.
class EaseOut : public EaseRateAction {
  public:
    static EaseOut* create(ActionInterval* inner, float rate);
    EaseOut(ActionInterval* inner, float rate) : EaseRateAction(inner, rate) {}
    EaseOut* clone() const override;

  protected:
    float curve(float t) const override;
};

/// EaseIn for the first half, its mirror for the second; 0.5 at 0.5.
class EaseInOut : public EaseRateAction {
  public:
    static EaseInOut* create(ActionInterval* inner, float rate);
    EaseInOut(ActionInterval* inner, float rate) : EaseRateAction(inner, rate) {}
    EaseInOut* clone() const override;

  protected:
    float curve(float t) const override;
};

/// Pulls back below 0 before going forward.
class EaseBackIn : public ActionEase {
  public:
    static EaseBackIn* create(ActionInterval* inner);
    explicit EaseBackIn(ActionInterval* inner) : ActionEase(inner) {}
    EaseBackIn* clone() const override;

  protected:
    float curve(float t) const override;
};

/// Overshoots beyond 1, then settles.
class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* inner);
    explicit EaseBackOut(ActionInterval* inner) : ActionEase(inner) {}
    EaseBackOut* clone() const override;

  protected:
    float curve(float t) const override;
};

/// Reaches 1 early and bounces back towards it, each bounce smaller.
class EaseBounceOut : public ActionEase {
  public:
    static EaseBounceOut* create(ActionInterval* inner);
    explicit EaseBounceOut(ActionInterval* inner) : ActionEase(inner) {}
    EaseBounceOut* clone() const override;

  protected:
    float curve(float t) const override;
};

/// 1 - cos(t * pi/2): a gentle start.
class EaseSineIn : public ActionEase {
  public:
    static EaseSineIn* create(ActionInterval* inner);
    explicit EaseSineIn(ActionInterval* inner) : ActionEase(inner) {}
    EaseSineIn* clone() const override;

  protected:
    float curve(float t) const override;
};

/// sin(t * pi/2): a gentle end.
class EaseSineOut : public ActionEase {
  public:
    static EaseSineOut* create(ActionInterval* inner);
    explicit EaseSineOut(ActionInterval* inner) : ActionEase(inner) {}
    EaseSineOut* clone() const override;

  protected:
    float curve(float t) const override;
};

/// 1 - 2^(-10 t): fast start, long tail.
class EaseExponentialOut : public ActionEase {
  public:
    static EaseExponentialOut* create(ActionInterval* inner);
    explicit EaseExponentialOut(ActionInterval* inner) : ActionEase(inner) {}
    EaseExponentialOut* clone() const override;

  protected:
    float curve(float t) const override;
};

}  // namespace eng
