// Actions that happen at once: on their first step when run alone, at their place in a Sequence.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

/// Calls a function. The function may stop the target's actions or remove the target.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    CallFunc* clone() const override;
    void update(float t) override;

  private:
    std::function<void()> fn_;
};

/// Makes the node visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

/// Makes the node invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

/// Flips the node's visibility.
class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    void update(float t) override;
};

/// Sets the node's position.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    explicit Place(const Vec2& position) : position_(position) {}
    Place* clone() const override;
    void update(float t) override;

  private:
    Vec2 position_;
};

/// Removes the target from its parent with cleanup, which stops every action of the target
/// (this one and the Sequence it is in included). The target may be deleted right after.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;
};

}  // namespace eng
