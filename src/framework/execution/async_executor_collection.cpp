/*
 * Starts executors on the root's shared handler and cancels those still running together. An
 * executor is remembered in a shared state before it begins, and its outcome callbacks take it out
 * again. They hold that state weakly, so an outcome after the collection has gone finds nothing to
 * update.
 */
#include "framework/execution/async_executor_collection.h"

#include "framework/hierarchy/hierarchy_helper.h"

namespace Kelvane::Execution {

AsyncExecutorCollection::AsyncExecutorCollection()
    : executionHandler(&Hierarchy::HierarchyHelper::GetChildOfKelvaneRoot<EngineAsyncExecution>()) {}

AsyncExecutorCollection::~AsyncExecutorCollection() {
    try {
        // Cancel callbacks run in here and may throw, and an exception leaving a destructor would
        // terminate the process.
        Reset();
    } catch (...) {
        Detail::ReportReleaseFailure();
    }
}

EngineAsyncExecution& AsyncExecutorCollection::Handler() {
    if (disposed) throw InvalidOperationError("The executor collection has been disposed.");
    return *executionHandler;
}

std::shared_ptr<IAsyncExecutor> AsyncExecutorCollection::DeferExecution(std::function<void()> action, UpdateType type) {
    auto executor = UpdateExecutor::Create(
        [action = std::move(action)] {
            action();
            return UpdateState::Finished;
        },
        type);
    StartExecutor(executor);
    return executor;
}

void AsyncExecutorCollection::Reset() {
    // A fresh state, so that executors started by the cancel callbacks belong to the next round.
    const auto old = std::exchange(state, std::make_shared<State>());
    if (!old->executors) return;
    auto walk = old->executors->Enumerate();
    for (const auto& executor : walk) {
        // An earlier cancel callback may have ended this one, and cancelling an ended executor
        // throws.
        if (executor->IsExecuting()) executor->Cancel();
    }
    walk.End();
}

void AsyncExecutorCollection::Dispose() {
    Reset();
    disposed = true;
    executionHandler = nullptr;
}

}  // namespace Kelvane::Execution
