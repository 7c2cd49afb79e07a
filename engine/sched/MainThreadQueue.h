// Work handed to the main thread from other threads (HTTP completions, peer callbacks).
// Any thread may post; only the main thread drains, once per frame, after actions and before drawing.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static MainThreadQueue& instance();

    void post(Task task);
    /// Runs the tasks queued before the call, in order. Tasks posted while draining wait for the next drain.
    /// Returns how many ran.
    size_t drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace eng
