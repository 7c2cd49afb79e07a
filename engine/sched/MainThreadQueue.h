// Work handed to the main thread from other threads (HTTP completions, peer callbacks).
// Any thread may post; only the main thread drains, once per frame, after actions and before drawing.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

/// A mutex-guarded FIFO of tasks.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    /// The queue the Director drains every frame.
    static MainThreadQueue& instance();

    /// Queues `task` for the next drain; safe from any thread.
    void post(Task task);
    /// Runs the tasks queued before the call, in order. Tasks posted while draining wait for the next drain.
    /// Returns how many ran.
    size_t drain();
    /// Tasks waiting for a drain.
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace eng
