// Actions change a node over time. The manager steps them once per frame; an interval action ends
// exactly at its end value, whatever the frame times were.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

/// Base of all actions. Build one with its create() (autoreleased) and run it with Node::runAction.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Called once when the action starts running on `target`.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    /// True once the action has nothing left to do; the manager then stops and drops it.
    virtual bool isDone() const { return true; }
    /// Advances by one frame of `dt` seconds.
    virtual void step(float dt);
    /// Applies the action at progress `t` in [0, 1].
    virtual void update(float t);
    /// A fresh copy that has not started.
    virtual Action* clone() const = 0;

    /// target(): the node it runs on, null before start and after stop; originalTarget() keeps it after stop.
    /// The tag is what the *ByTag calls look for.
    Node* target() const { return target_; }
    Node* originalTarget() const { return originalTarget_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // not owning: the manager drops the action before the node goes
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration.
class FiniteTimeAction : public Action {
public:
    /// Seconds.
    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

/// Runs over `duration` seconds; `update` gets the progress clamped to [0, 1].
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float elapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration);
    float elapsed_ = 0;
    bool firstTick_ = true;
};

/// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

}  // namespace eng
