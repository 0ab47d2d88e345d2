#pragma once

#include <array>
#include <memory>

#include "foundation/collections/deferred_dictionary.h"
#include "foundation/collections/deferred_hash_set.h"
#include "framework/execution/update_executor.h"

namespace Kelvane::Execution {

class CoroutineExecutor;

/// The registered work of one pass. Work added while the pass runs waits for the next run; work removed is skipped.
class UpdateCollection {
public:
    void AddDelegate(const std::shared_ptr<UpdateExecutor>& executor);
    void RemoveDelegate(const std::shared_ptr<UpdateExecutor>& executor);
    /// Calls each once. What one throws ends the run, and it stays for the next.
    void RunPass();

    std::int32_t MaxDelegates() const { return maxDelegates; }
    std::int32_t TotalDelegates() const { return totalDelegates; }
    std::int32_t Count() const { return delegates.Count(); }

private:
    DeferredHashSet<std::shared_ptr<UpdateExecutor>> delegates;
    std::int32_t maxDelegates = 0;
    std::int32_t totalDelegates = 0;
};

/// Runs the framework's per-frame work for the three passes. One lives under the root object, made on first use.
class EngineAsyncExecution final : public Component {
public:
    static void Describe(TypeBuilder<EngineAsyncExecution>& type) { type.Base<Component>(); }

    void EngineFrame() override { Run(UpdateType::Frame); }
    void EngineLateFrame() override { Run(UpdateType::LateFrame); }
    void EngineFixedStep() override { Run(UpdateType::FixedStep); }

    void AddUpdateDelegate(const std::shared_ptr<UpdateExecutor>& executor, UpdateType type);
    /// Throws `KeyNotFoundError` for a pass that never had work.
    void RemoveUpdateDelegate(const std::shared_ptr<UpdateExecutor>& executor, UpdateType type);

    /// Routines run here only through coroutine executors, so the component's own start and stop throw
    /// `NotSupportedError`.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Starts the routine of a coroutine executor here; it runs at once up to its first wait.
    RoutineHandle CreateCoroutineForExecutor(Routine routine, CoroutineExecutor& executor);
    /// Stops the executor's routine, if it still runs, and forgets it; one that is not known is ignored.
    void CancelCoroutineExecutor(CoroutineExecutor& executor);
    std::int32_t MaxConcurrentCoroutines() const { return maxConcurrentCoroutines; }
    std::int32_t TotalSpawnedCoroutines() const { return totalSpawnedCoroutines; }
    std::int32_t RunningCoroutines() const { return coroutinesByExecutor.Count(); }

    /// The pass's collection, or null when it never had work.
    const UpdateCollection* TryGetDebugInfoForUpdateType(UpdateType type) const {
        return collections[static_cast<std::size_t>(type)].get();
    }

private:
    void Run(UpdateType type) {
        if (auto& collection = collections[static_cast<std::size_t>(type)]) collection->RunPass();
    }

    std::array<std::unique_ptr<UpdateCollection>, 3> collections;
    DeferredDictionary<CoroutineExecutor*, RoutineHandle> coroutinesByExecutor;
    std::int32_t maxConcurrentCoroutines = 0;
    std::int32_t totalSpawnedCoroutines = 0;
};

}  // namespace Kelvane::Execution
