// Hands out touch priorities for popups and wait screens: each call answers a higher priority (a smaller
// value) than the last, all above the menus' default of -128.
#pragma once

class TouchPriorityManager {
  public:
    static constexpr int kInitialPriority = -129;

    static TouchPriorityManager* Inst();
    int getPriority() { return --last_; }
    int lastPriority() const { return last_; }
    /// Starts over from -129 (test set-up).
    void reset() { last_ = kInitialPriority; }

  private:
    int last_ = kInitialPriority;
};
