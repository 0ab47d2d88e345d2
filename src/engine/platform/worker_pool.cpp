/*
 * Runs posted work on a few threads that share one queue under one mutex. `Post` queues the work
 * and wakes a thread, which takes it in `Work`. `Shutdown` sets `stopping`, which refuses later
 * posts, and the threads end once the queue is empty.
 */
#include "engine/platform/worker_pool.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

// Half the processors, from 1 to 4: 6 give 3, 16 give 4, and an unknown count, reported as 0,
// gives 1.
WorkerPool::WorkerPool(int count)
    : threadCount(count > 0 ? count : std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4)) {}

WorkerPool::~WorkerPool() {
    Shutdown();
}

bool WorkerPool::Post(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex);
        if (stopping) return false;
        queue.push_back(std::move(work));
        if (threads.size() < static_cast<std::size_t>(threadCount)) {
            threads.emplace_back([this] { Work(); });
        }
    }
    wake.notify_one();
    return true;
}

void WorkerPool::Shutdown() {
    std::vector<std::thread> joined;
    {
        const std::lock_guard lock(mutex);
        stopping = true;
        // Moved out so that joining happens without the mutex, which the threads need to finish.
        joined = std::move(threads);
        threads.clear();
    }
    wake.notify_all();
    for (std::thread& thread : joined) {
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();  // Shut down from its own work: it ends when that returns.
        } else {
            thread.join();
        }
    }
}

bool WorkerPool::IsShutDown() const {
    const std::lock_guard lock(mutex);
    return stopping;
}

void WorkerPool::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return;
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        try {
            work();
        } catch (const std::exception& exception) {
            Log::Exception(exception, "a worker thread");
        } catch (...) {
            Log::Error("A worker thread's work threw something that is not an exception");
        }
        // Destroys what the work captured before the mutex is taken again, since a destructor that
        // posts would otherwise deadlock.
        work = nullptr;
        lock.lock();
    }
}

}  // namespace Engine
