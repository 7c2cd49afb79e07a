// One bubble of the play field: a node read from "char/zombie_%02d.ccbi" whose root is this class.
// It carries its colour type, its six neighbour links inside the field, the state of a field shift
// and the small push-back animation of its sprite (the child with tag 100 of its layout).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/scene/Node.h"

namespace eng {
class TimelineManager;
}

/// The six neighbour slots of a hexagonal grid cell.
enum class BubbleSide { UpperLeft = 0, Left, LowerLeft, UpperRight, Right, LowerRight };
constexpr int kBubbleSideCount = 6;

/// The slot on the other bubble that points back (Left <-> Right, UpperLeft <-> LowerRight, ...).
BubbleSide oppositeSide(BubbleSide side);

class GameBubbleManager : public eng::Node, public eng::MemberAssigner, public eng::TimelineDelegate {
  public:
    /// The layout class name of bubble roots.
    static constexpr const char* kLayoutClassName = "GameBubble";
    /// The tag of the sprite child that the push-back animation moves.
    static constexpr int kSpriteTag = 100;

    static GameBubbleManager* create();
    GameBubbleManager();
    ~GameBubbleManager() override;
    const char* className() const override { return kLayoutClassName; }

    /// Colour -1; answers success.
    bool init();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    // Colour ------------------------------------------------------------------------------------------
    int getType() const { return type_; }
    /// Set once, when the pool makes the node.
    void setType(int type) { type_ = type; }
    /// -1 until changeColor.
    int getBubbleColor() const { return colour_; }
    /// Stores `colour` and plays its timeline: 1 "yellow", 2 "blue", 3 "red" (other values play nothing).
    void changeColor(int colour);
    /// Plays the named timeline of the bubble's layout, when it has one.
    void changeAnimation(const std::string& name);
    eng::TimelineManager* getTimelineManager() const { return timelines_; }

    /// The order in which the node was made in this process: the field walks its bubbles in this order,
    /// so two runs with the same inputs meet the same bubble first (an address order would differ).
    uint64_t getSerial() const { return serial_; }

    // Neighbour links (not owning; the field keeps them symmetric) -------------------------------------
    GameBubbleManager* getNeighbour(BubbleSide side) const { return links_[static_cast<int>(side)]; }
    void setNeighbour(BubbleSide side, GameBubbleManager* bubble) { links_[static_cast<int>(side)] = bubble; }
    GameBubbleManager* getUpperLeft() const { return getNeighbour(BubbleSide::UpperLeft); }
    GameBubbleManager* getLeft() const { return getNeighbour(BubbleSide::Left); }
    GameBubbleManager* getLowerLeft() const { return getNeighbour(BubbleSide::LowerLeft); }
    GameBubbleManager* getUpperRight() const { return getNeighbour(BubbleSide::UpperRight); }
    GameBubbleManager* getRight() const { return getNeighbour(BubbleSide::Right); }
    GameBubbleManager* getLowerRight() const { return getNeighbour(BubbleSide::LowerRight); }
    /// Links `bubble` on `side` and this bubble on the opposite side of `bubble`.
    void linkWith(BubbleSide side, GameBubbleManager* bubble);
    /// Clears every link of this bubble and the links of its neighbours that point back to it.
    void unlinkAll();
    bool hasNeighbours() const;

    // Shooter state (the shot's flight reads and sets these) --------------------------------------------
    bool isReady() const { return ready_; }
    void setReady(bool ready) { ready_ = ready; }
    bool isLaunched() const { return launched_; }
    void setLaunched(bool launched) { launched_ = launched; }

    // Field searches mark the bubbles they reached with their own stamp instead of keeping a set.
    unsigned getSearchStamp() const { return searchStamp_; }
    void setSearchStamp(unsigned stamp) { searchStamp_ = stamp; }

    // Field shift -------------------------------------------------------------------------------------
    void setTargetDy(float dy, bool up);
    float getTargetDy() const { return targetDy_; }
    bool isMovingUp() const { return up_; }
    /// Moves by `step` (or by the rest of the target when that is smaller), upward when `up`; answers
    /// whether the target is reached.
    bool moveToTargetDyWithDy(float step);

    // Push-back animation -----------------------------------------------------------------------------
    /// Starts a push of the sprite by (dx, dy): half, full, half and zero offset on four calls of
    /// runCrashMoving.
    void setCrashMoving(float dx, float dy);
    /// One frame of the push-back animation.
    void runCrashMoving();
    bool isCrashMoving() const { return pushActive_; }
    const eng::Vec2& getCrashOffset() const { return pushOffset_; }
    eng::Node* getSprite() const { return sprite_; }

  private:
    uint64_t serial_;
    int type_ = 0;
    int colour_ = -1;
    std::array<GameBubbleManager*, kBubbleSideCount> links_{};
    bool ready_ = false;
    bool launched_ = false;
    unsigned searchStamp_ = 0;
    float targetDy_ = 0;
    bool up_ = false;
    eng::Vec2 pushOffset_;
    bool pushActive_ = false;
    bool pushOutward_ = false;
    eng::Node* sprite_ = nullptr;                // a child of this node
    eng::TimelineManager* timelines_ = nullptr;  // held by the user object
};
