/*
 * Runs per-frame callbacks and timers for opaque targets. Registration puts shared entries into
 * updates_ and timers_, and update() walks snapshots of both, updates first. Removal only flags an
 * entry; compact() erases flagged entries once no tick is running, so a callback can unschedule
 * while the lists are in use. nextOrder_ numbers updates and timers alike, which lets a tick tell
 * entries made during it from older ones. Pause state sits per target in targets_, apart from the
 * entries.
 */
#include "engine/sched/Scheduler.h"

#include <algorithm>

namespace eng {

bool Scheduler::pausedTarget(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, UpdateFn fn) {
    unscheduleUpdate(target);
    targets_[target].paused = paused;
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority, std::move(fn), nextOrder_++});
    // upper_bound places the entry after those of equal priority: with priorities 0, 0, 5 in the
    // list, a new 0 goes to index 2.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
        return a->priority < b->priority;
    });
    updates_.insert(pos, entry);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& e : updates_)
        if (e->target == target) e->removed = true;
    compact();
}

void Scheduler::schedule(const void* target, const std::string& key, UpdateFn fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    unschedule(target, key);
    // A target can be known without having a timer, since pauseTarget() and resumeTarget() create
    // its state too; `paused` is then ignored.
    auto found = targets_.find(target);
    if (found == targets_.end()) targets_[target].paused = paused;
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->delayDone = timer->delay <= 0;
    timer->order = nextOrder_++;
    timers_.push_back(timer);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->removed = true;
    compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->removed && t->target == target && t->key == key; });
}

void Scheduler::unscheduleAll(const void* target) {
    for (auto& e : updates_)
        if (e->target == target) e->removed = true;
    for (auto& t : timers_)
        if (t->target == target) t->removed = true;
    // Forgetting the pause state makes the target unknown again, so the `paused` argument of its
    // next schedule() counts.
    targets_.erase(target);
    compact();
}

void Scheduler::pauseTarget(const void* target) { targets_[target].paused = true; }

void Scheduler::resumeTarget(const void* target) { targets_[target].paused = false; }

bool Scheduler::isTargetPaused(const void* target) const { return pausedTarget(target); }

void Scheduler::update(float dt) {
    dt *= timeScale_;
    ticking_ = true;
    // Timers are copied only after the updates have run, so that copy can hold timers an update
    // callback just added; their order is at or above frameStart, which keeps them out of this
    // tick.
    unsigned long frameStart = nextOrder_;

    // Snapshots keep every entry alive even when a callback unschedules it (or its owner) mid-tick.
    std::vector<std::shared_ptr<UpdateEntry>> updates = updates_;
    for (auto& e : updates) {
        if (e->removed || e->order >= frameStart || pausedTarget(e->target)) continue;
        UpdateFn fn = e->fn;
        fn(dt);
    }

    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (auto& t : timers) {
        if (t->removed || t->order >= frameStart || pausedTarget(t->target)) continue;
        t->elapsed += dt;
        if (!t->delayDone) {
            if (t->elapsed < t->delay) continue;
            t->elapsed -= t->delay;
            t->delayDone = true;
            // The first call is told the delay as well: with delay 0.25 and 0.375 elapsed, fn
            // receives 0.375, and the interval then counts from zero.
            float since = t->delay + t->elapsed;
            UpdateFn fn = t->fn;
            fn(since);
            t->elapsed = 0;
            if (t->repeat != kRepeatForever && t->timesFired++ >= t->repeat) t->removed = true;
            continue;
        }
        if (t->interval <= 0) {
            float since = t->elapsed;
            t->elapsed = 0;
            UpdateFn fn = t->fn;
            fn(since);
            if (t->repeat != kRepeatForever && t->timesFired++ >= t->repeat) t->removed = true;
            continue;
        }
        // A long frame fires an interval timer as often as the time owes it.
        while (!t->removed && t->elapsed >= t->interval) {
            t->elapsed -= t->interval;
            UpdateFn fn = t->fn;
            fn(t->interval);
            // The count is compared before it grows, so repeat 2 gives three calls: timesFired
            // reads 0, 1, 2, and the third call removes the timer.
            if (t->repeat != kRepeatForever && t->timesFired++ >= t->repeat) t->removed = true;
            // A callback can pause its own target; the time still owed stays in elapsed and is
            // paid after resuming.
            if (pausedTarget(t->target)) break;
        }
    }
    ticking_ = false;
    compact();
}

void Scheduler::compact() {
    if (ticking_) return;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& e) { return e->removed; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
                  timers_.end());
}

size_t Scheduler::updateCount() const {
    return static_cast<size_t>(std::count_if(updates_.begin(), updates_.end(), [](const auto& e) { return !e->removed; }));
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->removed; }));
}

}  // namespace eng
