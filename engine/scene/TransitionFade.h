// The fade through a colour between two scenes. The outgoing scene stays on the stage while the
// colour covers it, leaves the stage at the midpoint, and the incoming one enters and is uncovered.
#pragma once

#include "engine/scene/Scene.h"

namespace eng {

class LayerColor;

/// Made and run by Director::replaceSceneWithFade; screens do not build one. Retains both scenes.
class TransitionFade : public Scene {
public:
    TransitionFade(Scene* outgoing, Scene* incoming, float duration, Color3B color);
    ~TransitionFade() override;
    const char* className() const override { return "TransitionFade"; }

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const VisitState& state) override;

    /// The two scenes it joins; not owning.
    Scene* incoming() const { return in_.get(); }
    Scene* outgoing() const { return out_.get(); }
    /// The cover's opacity now (0 to 255).
    uint8_t coverOpacity() const;
    bool isDone() const { return done_; }
    /// The stage ends in the middle of the fade: whichever of the two scenes is on the stage leaves it
    /// (the fade never hands over).
    void abandon();

private:
    void swapScenes();

    RefPtr<Scene> out_;
    RefPtr<Scene> in_;
    RefPtr<LayerColor> cover_;
    float duration_;
    float elapsed_ = 0;
    bool swapped_ = false;
    bool done_ = false;
};

}  // namespace eng
