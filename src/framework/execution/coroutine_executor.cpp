/*
 * Runs a routine as an executor that ends in one outcome. BeginExecution wraps the routine in
 * Drive and hands it to the handler; when it ends, Drive calls Finish, which reports and, through
 * EndExecution, makes the handler forget it. Cancel reports by itself and leaves through
 * EndExecution too.
 */
#include "framework/execution/coroutine_executor.h"

namespace Kelvane::Execution {

std::shared_ptr<CoroutineExecutor> CoroutineExecutor::Create(Routine routine, std::shared_ptr<Callbacks> callbacks) {
    auto executor = std::shared_ptr<CoroutineExecutor>(
        new CoroutineExecutor(callbacks ? std::move(callbacks) : std::make_shared<Callbacks>()));
    executor->initialEnumerator = std::move(routine);
    return executor;
}

// Holds the executor weakly, so the routine doesn't keep it alive; if it has gone, the outcome is
// dropped.
Routine CoroutineExecutor::Drive(std::weak_ptr<CoroutineExecutor> executor, Routine routine) {
    std::exception_ptr failure;
    try {
        co_await std::move(routine);
    } catch (...) {
        failure = std::current_exception();
    }
    if (const auto alive = executor.lock()) alive->Finish(failure);
}

void CoroutineExecutor::BeginExecution(EngineAsyncExecution& handler) {
    if (executing || ended) throw InvalidOperationError("The coroutine-executor has already been started.");
    // Set before the start, since the routine runs at once and may finish inside the call; the
    // handler then reads the flag to see whether anything is left to record.
    executing = true;
    try {
        BaseExecutor::BeginExecution(handler);
        handler.CreateCoroutineForExecutor(Drive(Self(), std::move(initialEnumerator)), *this);
    } catch (...) {
        Finish(std::current_exception());
    }
}

void CoroutineExecutor::Finish(std::exception_ptr failure) {
    if (ended) return;
    // Set before reporting, so that a callback that calls Cancel is refused.
    ended = true;
    if (failure) {
        OnException(failure);
    } else {
        OnComplete();
    }
    executing = false;
}

bool CoroutineExecutor::Cancel() {
    if (!IsExecuting() || ended) {
        throw InvalidOperationError("Cannot cancel a coroutine that isn't currently executing.");
    }
    ended = true;
    OnCancel();
    executing = false;
    return true;
}

void CoroutineExecutor::EndExecution() {
    // Must precede the base call, which clears the handler used here.
    if (EngineAsyncExecution* handler = executionHandler.Get()) handler->CancelCoroutineExecutor(*this);
    BaseExecutor::EndExecution();
}

}  // namespace Kelvane::Execution

namespace Kelvane {

Routine CoroutineExtensions::ActNextUpdate(std::function<void()> action) {
    co_await NextFrame();
    action();
}

Routine CoroutineExtensions::ActAfterDelay(std::function<void()> action, float seconds) {
    co_await Seconds(seconds);
    action();
}

}  // namespace Kelvane
