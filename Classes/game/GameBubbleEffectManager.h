// A short effect of the play field (a pop, a landing, a fruit hit): the root of an effect layout such as
// "effect/ef_DefaultBlow.ccbi". It plays its layout's timelines by name and never removes itself; its
// pool hides it and reuses it.
#pragma once

#include <string>

#include "engine/layout/LayoutInterfaces.h"
#include "engine/scene/Node.h"

namespace eng {
class TimelineManager;
}

class GameBubbleEffectManager : public eng::Node, public eng::TimelineDelegate {
  public:
    /// The layout class name of effect roots.
    static constexpr const char* kLayoutClassName = "GameBubbleEffect";

    static GameBubbleEffectManager* create() { return eng::autoreleased(new GameBubbleEffectManager()); }
    ~GameBubbleEffectManager() override;
    const char* className() const override { return kLayoutClassName; }

    void onEnter() override;
    void onExit() override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Plays the named timeline (once the effect is on the stage and has its layout's timelines).
    void runTimeLine(const std::string& name);
    eng::TimelineManager* getTimelineManager() const { return timelines_; }

  private:
    eng::TimelineManager* timelines_ = nullptr;  // held by the user object
};
