// The aim of a player who shoots with keys or a controller: an angle above the shooter that the turn keys
// sweep, slowly at first and faster the longer a key is held, and the point that angle names. The play
// field feeds that point to the same aiming path a finger takes, so the dots and the landing slot are the
// ones a touch at that point would give. Main thread only; no failure cases.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Keypad.h"

class GameKeyAim {
  public:
    /// Degrees from the right-hand wall direction, counter-clockwise: 90 is straight up.
    static constexpr float kStartAngle = 90;
    static constexpr float kMinAngle = 10;
    static constexpr float kMaxAngle = 170;
    /// Degrees per second of a key just pressed, and of one held past kFullSpeedAfter.
    static constexpr float kSlowRate = 40;
    static constexpr float kFastRate = 120;
    /// A held key keeps the slow rate this long, then speeds up evenly until kFullSpeedAfter.
    static constexpr float kSpeedUpAfter = 0.3f;
    static constexpr float kFullSpeedAfter = 1.0f;
    /// How far from the shooter the aimed-at point lies: far enough that every allowed angle points into
    /// the aiming area, and that one frame of turning moves it by more than a finger's jitter.
    static constexpr float kReach = 600;

    /// A turn key (Left or Right) of `device` went down or up; other keys are ignored.
    void press(eng::Key key, int device);
    void release(eng::Key key, int device);
    /// Advances the turn by `dt` seconds; true when the angle changed.
    bool update(float dt);
    /// Straight up again with no key held (a new game).
    void reset();

    float angle() const { return angle_; }
    /// +1 turning left, -1 right, 0 still (both ways held, or none).
    int turning() const;
    bool isHeld() const { return !held_.empty(); }
    /// The point the aim names, seen from `shooter`.
    eng::Vec2 target(const eng::Vec2& shooter) const;

  private:
    struct Held {
        int device;
        int direction;
        bool turned;  // at least one update ran while it was down
    };
    float rate() const;

    std::vector<Held> held_;
    std::vector<int> taps_;  // presses released before an update saw them: each still turns one frame
    float angle_ = kStartAngle;
    float heldFor_ = 0;  // time the current direction has been held
    int lastDirection_ = 0;
};
