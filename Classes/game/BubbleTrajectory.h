// The whole path of one aimed shot, computed at once from the shooting point towards the aim: steps of a
// tenth of a bubble, mirrored at the side walls, until the bubble touches a field bubble (and takes a free
// slot beside it) or reaches the line of the highest row (and snaps to its nearest column). The path keeps
// every tenth step, then the last free position and the resting slot, so a flight that takes one point per
// frame covers ten steps a frame.
#pragma once

#include <vector>

#include "Classes/game/BubbleCellIndex.h"
#include "engine/base/Geometry.h"

class GameBubbleField;

class BubbleTrajectory {
  public:
    /// Steps kept in the path: every kKeepEvery-th one (and the last two).
    static constexpr int kKeepEvery = 10;
    /// An aim so flat that the bubble has not come to rest after this many steps gives no path.
    static constexpr int kMaxSteps = 4096;
    /// The share of a bubble within which a flying bubble touches a field bubble.
    static constexpr float kCollisionShare = 0.7f;

    /// Reads `field` (not owning) for the bubbles at rest, `top` and the geometry.
    explicit BubbleTrajectory(const GameBubbleField& field);

    /// Computes the path from `start` towards `target` (the direction is target - start). Answers false,
    /// with an empty path, when the aim does not rise or the bubble would not come to rest.
    bool make(const eng::Vec2& start, const eng::Vec2& target);
    /// Forgets the path.
    void clear();

    /// One step of `step` points along `dir`, mirrored at a wall (which flips dir.x and counts a bounce);
    /// answers whether the bubble has come to rest, with `pos` moved to its slot.
    bool setTraceBubblePositionAndCrashCheck(eng::Vec2& pos, eng::Vec2& dir, float step);
    /// Mirrors `pos` back inside the walls; answers whether it was outside.
    bool checkCrashLeftRightBound(eng::Vec2& pos) const;
    /// At the line of the highest row: moves `pos` back along `dir` onto it and snaps x to a column.
    bool checkCrashTop(eng::Vec2& pos, const eng::Vec2& dir, bool evenRow) const;
    /// Touching a field bubble that offers a free slot: `pos` moves to that slot.
    bool checkCrashOtherBubble(eng::Vec2& pos) const;

    const std::vector<eng::Vec2>& path() const { return path_; }
    /// Wall bounces of the last computed path.
    int bounceCount() const { return bounces_; }
    /// Points between two steps.
    float stepLength() const { return step_; }

  private:
    /// The steps of make() from `start` along `dir`; false when the bubble does not come to rest.
    bool walk(const eng::Vec2& start, eng::Vec2 dir);
    /// checkCrashOtherBubble against the bubbles of the cells around `pos` only (same answer).
    bool checkCrashNearbyBubble(eng::Vec2& pos);

    const GameBubbleField& field_;
    BubbleCellIndex cells_;
    bool cellsBuilt_ = false;  // during make(): the cells hold the field
    std::vector<eng::Vec2> path_;
    int bounces_ = 0;
    float step_;
    float collisionRadius_;
};
