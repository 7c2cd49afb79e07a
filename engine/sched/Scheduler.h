// Per-frame updates and timers, keyed by target so they can be paused and removed together.
// Nodes schedule through their own methods; a target is paused while its node is not on the stage.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

/// The Director's scheduler; main thread only. Targets are opaque pointers, never dereferenced.
class Scheduler {
public:
    using UpdateFn = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

    /// Calls `fn` every frame. Lower priorities run first; equal priorities in registration order.
    /// Re-scheduling the same target replaces its update.
    /// `paused` sets the pause state of the whole target, its timers included.
    void scheduleUpdate(const void* target, int priority, bool paused, UpdateFn fn);
    /// Removes the per-frame update of `target`; its timers stay.
    void unscheduleUpdate(const void* target);

    /// Calls `fn` every `interval` seconds (0: every frame) after an initial `delay`, `repeat` more times
    /// after the first call (kRepeatForever: until unscheduled). The same key on the same target replaces
    /// the timer. `fn` receives the time since its previous call. `paused` only counts for a target the
    /// scheduler does not know yet; a known target keeps its pause state.
    void schedule(const void* target, const std::string& key, UpdateFn fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    /// unschedule() removes one timer by key; isScheduled() asks whether it is still live.
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    /// Removes the update and every timer of `target`.
    void unscheduleAll(const void* target);

    /// Pauses or resumes the update and every timer of `target`; paused entries keep their elapsed time.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Multiplies every dt given to updates and timers (1 by default).
    void setTimeScale(float s) { timeScale_ = s; }
    float timeScale() const { return timeScale_; }

    /// One frame: updates by priority, then timers. Entries removed during the tick are not called again;
    /// entries added during the tick first run in the next one.
    void update(float dt);

    /// Live entries (tests).
    size_t updateCount() const;
    size_t timerCount() const;

private:
    struct UpdateEntry {
        const void* target;
        int priority;
        UpdateFn fn;
        unsigned long order;
        bool removed = false;
    };
    struct Timer {
        const void* target;
        std::string key;
        UpdateFn fn;
        float interval;
        unsigned repeat;
        float delay;
        float elapsed = 0;
        unsigned timesFired = 0;
        bool delayDone;
        bool removed = false;
        unsigned long order;
    };
    struct TargetState {
        bool paused = false;
    };

    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::unordered_map<const void*, TargetState> targets_;
    unsigned long nextOrder_ = 1;
    float timeScale_ = 1;
    bool ticking_ = false;

    bool pausedTarget(const void* target) const;
    void compact();
};

}  // namespace eng
