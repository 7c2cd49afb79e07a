// Actions made of actions: one after another, together, a number of times, or forever.
// Children may run code that stops the composite (or removes its target); a composite notices and
// touches nothing afterwards.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

/// Runs its children one after another; each gets its own duration on the timeline. A child starts
/// when its turn comes (so a By action starts from where the previous child left the node) and ends
/// with its end value even when one long frame jumps past it. Instants fire exactly once.
/// Null children are skipped.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    /// Moves forward only: progress that goes back (an overshooting ease) holds the current child.
    void update(float t) override;
    size_t size() const { return actions_.size(); }

  private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> ends_;  // where each child ends on the children's own timeline
    size_t current_ = 0;
    bool currentStarted_ = false;
    unsigned run_ = 0;  // changes on every start and stop, so a step can tell it was cut short
};

/// Runs its children together. Lasts as long as the longest; the others end with their end values.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    size_t size() const { return actions_.size(); }

  private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
    float longest_ = 0;
    unsigned run_ = 0;
};

/// Runs `action` `times` times in a row; each round starts from where the previous one ended.
class Repeat : public ActionInterval {
  public:
    /// Null when `action` is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* inner() const { return inner_.get(); }
    unsigned times() const { return times_; }

  private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned round_ = 0;
    bool roundStarted_ = false;
    unsigned run_ = 0;
};

/// Runs an interval action over and over and is never done. The time a frame runs past the end of a
/// round counts towards the next one, so the period stays exact whatever the frame times.
class RepeatForever : public Action {
  public:
    /// Null when `action` is null.
    static RepeatForever* create(ActionInterval* action);
    explicit RepeatForever(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* inner() const { return inner_.get(); }

  private:
    // A frame holding more rounds than this (a near-zero period) skips the rest of them.
    static constexpr int kMaxRoundsPerStep = 1000;
    RefPtr<ActionInterval> inner_;
    unsigned run_ = 0;
};

}  // namespace eng
