#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

/// A few threads for work that must not hold up a frame: file writes, hashing, decoding. Work runs in no set order
/// across threads; what it throws is logged. Reach it as `App().Service<WorkerPool>()`. Whoever posts work that
/// refers to objects of a scene shuts the pool down before they go.
class WorkerPool {
public:
    /// No threads start until work is posted. 0 picks a number from the processor count.
    explicit WorkerPool(int threadCount = 0);
    WorkerPool(const WorkerPool&) = delete;
    ~WorkerPool();

    /// False, and the work is dropped, once the pool is shut down. Any thread.
    bool Post(std::function<void()> work);
    /// Runs what was posted so far to its end, then stops the threads. Later posts are refused.
    void Shutdown();
    bool IsShutDown() const;

private:
    void Work();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    std::vector<std::thread> threads;
    int threadCount;
    bool stopping = false;
};

}  // namespace Engine
