// Owns the stage: the running scene, the frame loop's order, the design resolution and the
// per-frame services (scheduler, actions, touch and key dispatch).
//
// Frame order (stepFrame): queued input events, scheduler (timers, per-frame updates), actions,
// main-thread tasks (HTTP and peer completions), the queued scene switch, draw, autorelease-pool drain.
// Scene switches requested at any point are applied at that one place, never inside a touch or update.
// Only one switch waits at a time: a second switch asked for in the same frame replaces the first, whose
// scene is released without ever entering the stage. A switch asked for while a fade runs waits until the
// fade has handed over and is applied at the end of the frame after that (again, the last request wins).
//
// Main thread only, like everything the Director owns.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Keypad.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sched/Scheduler.h"

namespace eng {

class FrameStats;
class Renderer;
class Scene;
class TransitionFade;

enum class ResolutionPolicy {
    ShowAll,  // the whole design area, scaled uniformly, letterboxed
};

/// The stage and its per-frame services; one per process.
class Director {
public:
    /// The director, created on first use.
    static Director& instance();
    /// False before the first instance() and after destroy(); destructors of nodes check it.
    static bool exists();
    /// Ends the stage and drops every service (tests start each case from a clean director).
    static void destroy();

    /// The services the frame steps; they live as long as the director.
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    TouchDispatcher& touchDispatcher() { return touch_; }
    KeypadDispatcher& keypadDispatcher() { return keypad_; }

    /// The backend frames are drawn with (not owned). Null: frames are not drawn.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    /// The coordinate space nodes live in, in points; show-all is the only policy.
    void setDesignResolutionSize(Size design, ResolutionPolicy policy = ResolutionPolicy::ShowAll);
    /// The design size in points (640 x 960 for the game).
    Size getWinSize() const { return design_; }
    /// The window (or offscreen target) size in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frame_; }
    /// Where the design area sits in the frame, in pixels from the top-left corner.
    Rect getViewport() const;
    /// Frame pixels per design point (the smaller of the two axis ratios).
    float getViewportScale() const;
    /// A frame pixel (top-left origin, y down) as a design point (bottom-left origin, y up).
    Vec2 convertFrameToDesign(Vec2 pixel) const;

    /// The frame interval the host aims for, in seconds (1/60 by default); stepFrame does not read it.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    /// The first scene. Like every switch it is applied late in the next frame (see above); with a scene
    /// already running it logs a warning and acts as replaceScene.
    void runWithScene(Scene* scene);
    /// A cut: the old scene leaves the stage, then the new one enters. Retains `scene`; null is ignored
    /// (it does not cancel a queued switch).
    void replaceScene(Scene* scene);
    /// A fade through `color` over `duration`: the old scene fades out and leaves the stage,
    /// then the new one enters and fades in. Touches are off during the fade. Null is ignored.
    void replaceSceneWithFade(Scene* scene, float duration = 0.2f, Color3B color = Color3B::black());
    /// The scene on the stage (a transition while a fade runs).
    Scene* getRunningScene() const { return running_.get(); }
    /// The scene a queued switch will bring (null when none is queued; a switch already set aside to wait
    /// for a running fade is not reported).
    Scene* getPendingScene() const { return pending_.scene.get(); }
    bool isInTransition() const;

    /// Timers and actions stop; drawing, input and main-thread tasks go on.
    /// Scene switches are still applied while paused.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// The loop stops ticking: stepFrame runs only queued input and main-thread tasks.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    /// Queues an input event for the start of the next frame.
    void queueInput(std::function<void()> event);
    /// One frame of `dt` seconds, in the order above; the host passes the clamped frame time, tests any dt.
    void stepFrame(float dt);
    /// Ticks (scheduler and actions) per stepFrame, 1 by default; 0 holds the stage still while input,
    /// main-thread tasks and drawing go on. A replay shown faster runs several game frames per drawn one.
    void setTicksPerFrame(int ticks) { ticksPerFrame_ = ticks < 0 ? 0 : ticks; }
    int ticksPerFrame() const { return ticksPerFrame_; }
    /// Called around every tick, also while paused or not animating (a replay's inputs can resume a
    /// stopped stage); `after` answering false ends this frame's ticks. Empty functions clear them.
    void setTickHooks(std::function<void()> before, std::function<bool()> after) {
        beforeTick_ = std::move(before);
        afterTick_ = std::move(after);
    }
    /// Draws the running scene once (also used for screenshots).
    void drawScene();
    /// Off: stepFrame runs everything but the draw (a headless run that nobody looks at this frame).
    void setDrawsFrames(bool on) { drawsFrames_ = on; }
    bool drawsFrames() const { return drawsFrames_; }
    /// The frame-statistics overlay (FrameStats) over every drawn frame; off by default.
    void setDisplayStats(bool on);
    bool isDisplayStats() const { return stats_ != nullptr; }
    /// The overlay while it is on, else null.
    const FrameStats* frameStats() const { return stats_.get(); }
    /// The colour each frame starts from (opaque black by default).
    void setClearColor(Color4B color) { clearColor_ = color; }

    /// Frames stepped while animating, and the sum of their dt in seconds.
    uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

private:
    friend class TransitionFade;
    /// Called by a fade when it is done: the new scene becomes the running one at the end of the frame.
    void transitionFinished(TransitionFade* transition, Scene* incoming);

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    struct PendingSwitch {
        RefPtr<Scene> scene;
        bool fade = false;
        float duration = 0;
        Color3B color;
        bool fromTransition = false;  // the fade is handing over to its incoming scene
    };
    void applyPendingSwitch();
    void endStage();

    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touch_;
    KeypadDispatcher keypad_;
    Renderer* renderer_ = nullptr;
    Size design_{640, 960};
    Size frame_{640, 960};
    double interval_ = 1.0 / 60;
    RefPtr<Scene> running_;
    PendingSwitch pending_;
    PendingSwitch queuedAfterTransition_;
    std::vector<std::function<void()>> input_;
    bool paused_ = false;
    bool animating_ = true;
    bool drawsFrames_ = true;
    int ticksPerFrame_ = 1;
    std::function<void()> beforeTick_;
    std::function<bool()> afterTick_;
    Color4B clearColor_{0, 0, 0, 255};
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    std::unique_ptr<FrameStats> stats_;

    friend struct std::default_delete<Director>;
};

}  // namespace eng
