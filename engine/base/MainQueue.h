#pragma once
// Work handed to the main thread by worker threads (HTTP, downloads,
// captures); drained at the start of each step.
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainQueue {
public:
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(fn));
    }
    // Runs what was queued before the call; tasks posted meanwhile wait a step.
    void drain() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(tasks_);
        }
        for (auto& fn : batch) fn();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return tasks_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace engine
