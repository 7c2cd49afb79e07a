// The fired bubble from the shooter to its slot: a short wind-up, then one stored path point per 1/60 s
// (a whole number of points per frame, at least one), so the same inputs always give the same flight.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

class GameBubbleManager;

class GameBubbleFlight {
  public:
    /// Time from the release of the touch to the bubble leaving the shooter.
    static constexpr float kLaunchDelay = 0.2566667f;
    static constexpr float kPointInterval = 1.0f / 60;

    enum class Progress {
        Idle,       // nothing is flying
        WindingUp,  // fired, not yet launched
        Launched,   // left the shooter in this frame
        Flying,     // moved along the path
        Arrived     // reached the resting slot in this frame
    };

    GameBubbleFlight();

    /// Starts the shot of `bubble` along a copy of `path` (the last point is its resting slot).
    void fire(GameBubbleManager* bubble, const std::vector<eng::Vec2>& path);
    /// One frame: the wind-up, the launch or the moves of this frame.
    Progress update(float dt);
    /// The bubble rests in the field; the next shot may start once the field has settled.
    void clearFlying() { flying_ = nullptr; }
    void reset();

    GameBubbleManager* flying() const { return flying_; }
    /// The path of the shot in flight (or of the last one).
    const std::vector<eng::Vec2>& path() const { return path_; }
    /// Path points the bubble has still to pass.
    size_t remainingPoints() const { return path_.size() - next_; }
    /// Whole path points a frame of `dt` covers.
    static int pointsForFrame(float dt);

  private:
    GameBubbleManager* flying_ = nullptr;  // held by the bubble layer
    std::vector<eng::Vec2> path_;
    size_t next_ = 0;
    float launchTimer_ = 0;
};
