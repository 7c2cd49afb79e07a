/*
 * Collects tasks under a mutex and runs them later, on whichever thread calls drain().
 */
#include "engine/sched/MainThreadQueue.h"

namespace eng {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::drain() {
    std::vector<Task> batch;
    {
        // The lock covers only the swap, so a running task can call post() without deadlocking.
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    for (Task& task : batch) task();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace eng
