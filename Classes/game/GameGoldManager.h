// A gold coin that a fruit knocks out of the monster: the root of "ui/game/ani_icongold.ccbi" (value 1)
// or "ui/game/ani_iconbiggold.ccbi" (the bonus stage's big coin). It jumps sideways, bounces off the side
// walls, falls and is taken off the screen once it drops below the top screen's lower edge.
#pragma once

#include <string>

#include "engine/layout/LayoutInterfaces.h"
#include "engine/scene/Node.h"

namespace eng {
class TimelineManager;
}

class GameGoldManager : public eng::Node, public eng::TimelineDelegate {
  public:
    static constexpr const char* kLayoutClassName = "GameGold";
    static constexpr const char* kRotate = "gold_rotate";
    /// A coin below this height is done.
    static constexpr float kFloorY = 790;
    static constexpr float kRightWall = 640;
    static constexpr float kGravity = 25;

    static GameGoldManager* create();
    GameGoldManager();
    ~GameGoldManager() override;
    const char* className() const override { return kLayoutClassName; }

    void onEnter() override;
    void onExit() override;
    void completedAnimationSequenceNamed(const std::string&) override {}

    /// A new jump: sideways speed 100 to 300 either way, upward speed 100 to 150.
    void goldInit();
    /// One frame of the jump while it moves.
    void dropPositionUpdate(float dt);
    bool isRemoveTarget() const { return remove_; }
    bool isMoving() const { return moving_; }
    void setRemove();
    void changeAnimation(const std::string& name);

    int getValue() const { return value_; }
    void setValue(int v) { value_ = v; }
    float vx() const { return vx_; }
    float vy() const { return vy_; }
    void setVelocity(float vx, float vy) {
        vx_ = vx;
        vy_ = vy;
    }

  private:
    eng::TimelineManager* timelines_ = nullptr;  // held by the user object
    int value_ = 1;
    bool remove_ = false;
    bool moving_ = true;
    float vx_ = 0, vy_ = 0, t_ = 0;
};
