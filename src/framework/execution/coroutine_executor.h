#pragma once

#include <functional>
#include <memory>

#include "framework/execution/engine_async_execution.h"

namespace Kelvane::Execution {

/// Runs a routine, with all the routines it waits for, as an executor on the root's `EngineAsyncExecution`. It
/// completes when the routine ends, reports what the routine throws through `OnException`, and can be cancelled while
/// it runs. Exactly one outcome is reported.
class CoroutineExecutor final : public BaseExecutor<CoroutineExecutor> {
public:
    struct Callbacks : ExecutorCallbacks<CoroutineExecutor> {};

    static std::shared_ptr<CoroutineExecutor> Create(Routine routine, std::shared_ptr<Callbacks> callbacks = nullptr);

    bool IsExecuting() const override { return executing; }
    /// Throws `InvalidOperationError` unless it is executing.
    bool Cancel() override;
    void Dispose() {
        if (IsExecuting()) Cancel();
    }
    std::string DebugInfo() const override { return "[CoroutineExecutor]"; }

private:
    friend struct BaseExecutor<CoroutineExecutor>::Manipulator;
    friend class EngineAsyncExecution;
    using BaseExecutor::BaseExecutor;

    static Routine Drive(std::weak_ptr<CoroutineExecutor> executor, Routine routine);
    void BeginExecution(EngineAsyncExecution& handler) override;
    void EndExecution() override;
    void Finish(std::exception_ptr failure);

    Routine initialEnumerator;
    bool executing = false;
    bool ended = false;
};

/// Advances a routine by hand, once per call.
class CoroutineWrapper final : public IDisposable {
public:
    explicit CoroutineWrapper(Routine routine) : routine(std::move(routine)) {}

    bool IsFinished() const { return routine.Done(); }
    bool IsUpdating() const { return !routine.Done(); }
    /// Runs it, with the routines it waits for, up to its next wait if the present one is over, and answers that wait
    /// for the caller to honour: empty for a frame, and once it has finished. What it throws comes out here.
    RoutineWait Advance() {
        routine.Advance();
        return routine.PendingWait();
    }
    void Dispose() override { routine = Routine(); }

private:
    Routine routine;
};

}  // namespace Kelvane::Execution

namespace Kelvane {

struct CoroutineExtensions {
    /// Runs the action in the next frame.
    static Routine ActNextUpdate(std::function<void()> action);
    /// Runs the action after that many seconds of game time.
    static Routine ActAfterDelay(std::function<void()> action, float seconds);
};

}  // namespace Kelvane
