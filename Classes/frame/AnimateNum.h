// Counts a number label towards a target: rising counts take 1.2 s, falling ones 0.6 s. The owner calls
// update(dt) every frame. The label shows the value with thousands separators.
#pragma once

namespace eng {
class Label;
}

class AnimateNum {
  public:
    static constexpr double kRiseSeconds = 1.2;
    static constexpr double kFallSeconds = 0.6;

    /// Not owning: the owner keeps the label alive while it counts.
    void setTargetLabel(eng::Label* label) { label_ = label; }
    /// 0 resets at once; with `animate` the count starts from the current value, else it jumps.
    void setNumber(int n, bool animate);
    void update(float dt);

    double current() const { return current_; }
    double target() const { return target_; }

  private:
    void refreshLabel();

    eng::Label* label_ = nullptr;
    double current_ = 0;
    double target_ = 0;
    double step_ = 0;
};
