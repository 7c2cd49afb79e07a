#include "Classes/game/BubbleTrajectory.h"

#include <cmath>

#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"

namespace {
// Walls and rows within this many points count as reached.
constexpr float kEdgeTolerance = 3;
// Room for the longest path in the field (a few hundred steps, one kept in ten) and a little more.
constexpr size_t kPathReserve = 512;
}  // namespace

BubbleTrajectory::BubbleTrajectory(const GameBubbleField& field)
    : field_(field),
      step_(static_cast<float>(field.geometry().bubbleSize / 10)),
      collisionRadius_(kCollisionShare * static_cast<float>(field.geometry().bubbleSize)) {
    path_.reserve(kPathReserve);
}

void BubbleTrajectory::clear() {
    path_.clear();
    bounces_ = 0;
}

bool BubbleTrajectory::make(const eng::Vec2& start, const eng::Vec2& target) {
    clear();
    eng::Vec2 dir = target - start;
    // The shooting point sits below the aiming area, so every accepted aim rises; one that does not
    // would never reach the top.
    if (dir.y <= 0) return false;
    // The bubbles stay where they are while the path is computed: each step looks only at those nearby.
    cells_.build(field_.field(), collisionRadius_);
    cellsBuilt_ = true;
    const bool found = walk(start, dir);
    cellsBuilt_ = false;
    if (!found) clear();
    return found;
}

bool BubbleTrajectory::walk(const eng::Vec2& start, eng::Vec2 dir) {
    eng::Vec2 pos = start;
    for (int n = 0; n < kMaxSteps; ++n) {
        const eng::Vec2 prev = pos;
        const bool hit = setTraceBubblePositionAndCrashCheck(pos, dir, step_);
        if (n % kKeepEvery == 0 || hit) {
            if (hit) path_.push_back(prev);
            path_.push_back(pos);
        }
        if (hit) return true;
    }
    return false;
}

bool BubbleTrajectory::setTraceBubblePositionAndCrashCheck(eng::Vec2& pos, eng::Vec2& dir, float step) {
    pos += dir.normalized() * step;
    if (checkCrashLeftRightBound(pos)) {
        ++bounces_;
        dir.x = -dir.x;
    }
    if (cellsBuilt_ ? checkCrashNearbyBubble(pos) : checkCrashOtherBubble(pos)) return true;
    return checkCrashTop(pos, dir, true);
}

bool BubbleTrajectory::checkCrashLeftRightBound(eng::Vec2& pos) const {
    const float half = static_cast<float>(field_.geometry().halfBubble());
    const float right = field_.geometry().layerWidth - half;
    if (pos.x < half) {
        pos.x = half + (half - pos.x);
        return true;
    }
    if (pos.x + half > field_.geometry().layerWidth) {
        pos.x = right - (pos.x - right);
        return true;
    }
    return false;
}

bool BubbleTrajectory::checkCrashTop(eng::Vec2& pos, const eng::Vec2& dir, bool evenRow) const {
    const BubbleFieldGeometry& g = field_.geometry();
    const float half = static_cast<float>(g.halfBubble());
    const float top = field_.top();
    if (pos.y + half < top) return false;
    const float over = pos.y + half - top;
    pos.x -= over * dir.x / dir.y;
    pos.y -= over;
    const int x0 = evenRow ? g.halfBubble() : g.bubbleSize;
    const int last = g.bubblesPerLine - 1;
    for (int c = 0; c <= last; ++c) {
        const float centre = static_cast<float>(x0 + g.bubbleSize * c);
        if (centre - half <= pos.x && pos.x <= centre + half) {
            pos.x = centre;
            return true;
        }
    }
    pos.x = static_cast<float>(x0 + g.bubbleSize * last);
    return true;
}

namespace {

// The first of `bubbles` (in the field's order) within `radius` of `pos` that offers a free slot moves
// `pos` to that slot.
template <class Bubbles>
bool crashIntoFirstOf(const Bubbles& bubbles, const BubbleFieldGeometry& g, float top, float radius,
                      eng::Vec2& pos) {
    const float size = static_cast<float>(g.bubbleSize);
    const float half = static_cast<float>(g.halfBubble());
    const float line = g.lineHeight;
    const float r2 = radius * radius;
    // Column centres beyond which a bubble has no room on that side within the walls.
    const float firstWithLeftRoom = size * 1.5f - kEdgeTolerance;
    const float lastWithRightRoom = size * (g.bubblesPerLine - 1) + kEdgeTolerance;
    const float leftmost = half - kEdgeTolerance;
    const float rightmost = size * g.bubblesPerLine - kEdgeTolerance;
    const float highestRowReach = half + kEdgeTolerance;

    for (GameBubbleManager* b : bubbles) {
        const eng::Vec2 at = b->getPosition();
        if ((at - pos).lengthSquared() >= r2) continue;
        // Beside it, in its own row.
        if (std::fabs(at.y - pos.y) <= line - half) {
            if (pos.x < at.x && at.x > firstWithLeftRoom && !b->getLeft()) {
                pos = eng::Vec2(at.x - size, at.y);
                return true;
            }
            if (pos.x > at.x && at.x < lastWithRightRoom && !b->getRight()) {
                pos = eng::Vec2(at.x + size, at.y);
                return true;
            }
        }
        const bool inHighestRow = std::fabs(top - at.y) <= highestRowReach;
        const bool leftSide = (pos.x < at.x && at.x > leftmost) || (pos.x > at.x && at.x > rightmost);
        if (leftSide) {
            if (pos.y > at.y && !b->getUpperLeft() && !inHighestRow) {
                pos = eng::Vec2(at.x - half, at.y + line);
                return true;
            }
            if (!b->getLowerLeft()) {
                pos = eng::Vec2(at.x - half, at.y - line);
                return true;
            }
        } else {
            if (pos.y >= at.y && !inHighestRow && !b->getUpperRight()) {
                pos = eng::Vec2(at.x + half, at.y + line);
                return true;
            }
            if (!b->getLowerRight()) {
                pos = eng::Vec2(at.x + half, at.y - line);
                return true;
            }
        }
        // No free slot next to this one: the next bubble in reach may offer one.
    }
    return false;
}

}  // namespace

bool BubbleTrajectory::checkCrashOtherBubble(eng::Vec2& pos) const {
    return crashIntoFirstOf(field_.field(), field_.geometry(), field_.top(), collisionRadius_, pos);
}

bool BubbleTrajectory::checkCrashNearbyBubble(eng::Vec2& pos) {
    return crashIntoFirstOf(cells_.around(pos), field_.geometry(), field_.top(), collisionRadius_, pos);
}
