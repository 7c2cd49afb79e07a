// The creature-ball gauge ("mCreatureBallFillObject" of the play field, root of
// "ui/game/ui_creature_ball.ccbi"): the ball fills from the bottom up as bubbles pop and fall, 35 points of
// it showing when empty and all 129 when full. Its label with tag 802 shows the creatures left.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"
#include "engine/base/Ref.h"

namespace eng {
class ClippingLayer;
}

class GameCreatureBallManager : public GameObject {
  public:
    static constexpr const char* kLayoutClassName = "GameCreatureBallManager";
    static constexpr const char* kBallFrame = "creature_ball_15.png";
    static constexpr float kWidth = 164;
    static constexpr float kEmptyHeight = 35;
    static constexpr float kFillHeight = 94;

    static GameCreatureBallManager* create();
    const char* className() const override { return kLayoutClassName; }

    void onEnter() override;
    void completedAnimationSequenceNamed(const std::string&) override {}

    void setFillRatio(float r);
    /// The label with tag 802 shows `n`.
    void setCreatureCount(int n);
    eng::ClippingLayer* clip() const { return clip_.get(); }

  private:
    eng::RefPtr<eng::ClippingLayer> clip_;
};
