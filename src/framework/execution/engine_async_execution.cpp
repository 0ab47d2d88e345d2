/*
 * Runs per-frame work in three passes and hosts the routines of coroutine executors. A pass gets
 * its collection when work is first added, so a null entry means it never had any. A routine's
 * handle is kept under its executor's address until the executor ends and has it stopped.
 */
#include "framework/execution/engine_async_execution.h"

#include "framework/execution/coroutine_executor.h"

namespace Kelvane::Execution {

namespace {
constexpr const char* notSupported = "Method is not supported in the Kelvane engine.";
}

void UpdateCollection::AddDelegate(const std::shared_ptr<UpdateExecutor>& executor) {
    delegates.Add(executor);
    ++totalDelegates;
}

void UpdateCollection::RemoveDelegate(const std::shared_ptr<UpdateExecutor>& executor) {
    delegates.Remove(executor);
}

void UpdateCollection::RunPass() {
    auto walk = delegates.Enumerate();
    for (const auto& executor : walk) {
        if (executor->HandleUpdate() == UpdateState::Finished) delegates.Remove(executor);
    }
    walk.End();
    // Taken after the walk, so work that finishes in its first run may never show in the peak,
    // though totalDelegates has counted it.
    maxDelegates = std::max(maxDelegates, delegates.Count());
}

void EngineAsyncExecution::AddUpdateDelegate(const std::shared_ptr<UpdateExecutor>& executor, UpdateType type) {
    auto& collection = collections.at(static_cast<std::size_t>(type));
    if (!collection) collection = std::make_unique<UpdateCollection>();
    collection->AddDelegate(executor);
}

void EngineAsyncExecution::RemoveUpdateDelegate(const std::shared_ptr<UpdateExecutor>& executor, UpdateType type) {
    auto& collection = collections.at(static_cast<std::size_t>(type));
    if (!collection) throw KeyNotFoundError("The given key '" + std::string(EnumName(type)) + "' was not present.");
    collection->RemoveDelegate(executor);
}

RoutineHandle EngineAsyncExecution::StartRoutine(Routine /*routine*/) {
    throw NotSupportedError(notSupported);
}

void EngineAsyncExecution::StopAllRoutines() {
    throw NotSupportedError(notSupported);
}

RoutineHandle EngineAsyncExecution::CreateCoroutineForExecutor(Routine routine, CoroutineExecutor& executor) {
    ++totalSpawnedCoroutines;
    // Qualified because this class's own StartRoutine throws. A routine that finishes within this
    // call has already ended its executor, so recording it afterwards would leave an entry that
    // nothing removes.
    RoutineHandle handle = Component::StartRoutine(std::move(routine));
    // A routine that ended within its first step has already been forgotten.
    if (executor.IsExecuting()) {
        coroutinesByExecutor.Add(&executor, handle);
        maxConcurrentCoroutines = std::max(maxConcurrentCoroutines, coroutinesByExecutor.Count());
    }
    return handle;
}

void EngineAsyncExecution::CancelCoroutineExecutor(CoroutineExecutor& executor) {
    RoutineHandle* handle = coroutinesByExecutor.TryGetValue(&executor);
    if (!handle) return;
    // Stopped before the removal, since the pointer comes from the dictionary and may not outlive
    // its entry.
    handle->Stop();
    coroutinesByExecutor.Remove(&executor);
}

}  // namespace Kelvane::Execution
