#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "framework/manager.h"

namespace Kelvane::Execution {

/// One unit of work for the main thread.
class IExecutable {
public:
    virtual ~IExecutable() = default;
    virtual void Execute() = 0;
};

/// Work that any thread adds and the main thread runs, in order, once per frame. One lock guards it, never held
/// while a unit runs.
class ExecutionQueue {
public:
    /// Throws `InvalidOperationError` once shut down.
    void Enqueue(std::shared_ptr<IExecutable> unit);
    /// Skips every occurrence of the unit in the next drain that finds work. The mark keeps the unit alive until
    /// then, so that no unit made later in its place can be taken for it.
    void Remove(std::shared_ptr<const IExecutable> unit);
    /// Runs what was added before it began. What a unit throws is dropped and the next one runs.
    void Process();
    /// Drops what is queued; nothing can be added afterwards.
    void Shutdown();

private:
    std::mutex lock;
    std::deque<std::shared_ptr<IExecutable>> executionQueue;
    std::unordered_set<const IExecutable*> removedSet;
    std::vector<std::shared_ptr<const IExecutable>> removedUnits;
    /// The drain's batch, on the main thread only; kept so that a frame with nothing queued allocates nothing.
    std::deque<std::shared_ptr<IExecutable>> batch;
    bool shutDown = false;
};

/// Hands work from other threads to the main thread. Every initialiser acquires it.
class ExecutionManager final : public Manager {
public:
    static void Describe(TypeBuilder<ExecutionManager>& type) { type.Base<Manager>(); }

    template <class... Values>
    class ExecutableAction final : public IExecutable {
    public:
        ExecutableAction(std::function<void(Values...)> action, Values... values)
            : action(std::move(action)), values(std::move(values)...) {}
        void Execute() override { std::apply(action, values); }

    private:
        std::function<void(Values...)> action;
        std::tuple<Values...> values;
    };

    void OnWake() override;
    void OnShutdown() override;
    void EngineFrame() override { executionQueue->Process(); }

    /// Any thread.
    void EnqueueExecution(std::shared_ptr<IExecutable> unit) { executionQueue->Enqueue(std::move(unit)); }
    void EnqueueExecution(std::function<void()> action) {
        EnqueueExecution(std::make_shared<ExecutableAction<>>(std::move(action)));
    }
    template <class T>
    void EnqueueExecution(T value, std::function<void(T)> action) {
        EnqueueExecution(std::make_shared<ExecutableAction<T>>(std::move(action), std::move(value)));
    }
    template <class T1, class T2>
    void EnqueueExecution(T1 first, T2 second, std::function<void(T1, T2)> action) {
        EnqueueExecution(
            std::make_shared<ExecutableAction<T1, T2>>(std::move(action), std::move(first), std::move(second)));
    }
    void RemoveExecution(std::shared_ptr<const IExecutable> unit) { executionQueue->Remove(std::move(unit)); }
    /// For work on other threads, which may outlive the manager: after it has gone, the queue refuses new work.
    std::shared_ptr<ExecutionQueue> Queue() const { return executionQueue; }

private:
    // Shared, so that threads still holding the manager's queue after it is destroyed meet a shut-down queue.
    std::shared_ptr<ExecutionQueue> executionQueue = std::make_shared<ExecutionQueue>();
};

}  // namespace Kelvane::Execution

namespace Kelvane {
using Execution::ExecutionManager;
}
