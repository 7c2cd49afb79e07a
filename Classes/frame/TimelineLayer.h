// A layer that plays the timelines of its own layout; a "play_and_remove" timeline takes it off the
// screen when it ends (one-shot effects placed by code).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Layer.h"

class TimelineLayer : public eng::Layer, public eng::TimelineDelegate {
  public:
    static constexpr const char* kPlayAndRemove = "play_and_remove";

    static TimelineLayer* create();
    ~TimelineLayer() override;
    const char* className() const override { return "TimelineLayer"; }

    void onEnter() override;
    void onExit() override;
    void runTimeLine(const std::string& name);
    void completedAnimationSequenceNamed(const std::string& name) override;

  private:
    eng::RefPtr<eng::TimelineManager> manager_;
};

/// A layer that hides itself when any timeline of its layout completes.
class GameLayerObjectAutoHide : public eng::Layer, public eng::TimelineDelegate {
  public:
    static GameLayerObjectAutoHide* create();
    ~GameLayerObjectAutoHide() override;
    const char* className() const override { return "GameLayerObjectAutoHide"; }

    void onEnter() override;
    void onExit() override;
    void completedAnimationSequenceNamed(const std::string& name) override;

  private:
    eng::RefPtr<eng::TimelineManager> manager_;
};
