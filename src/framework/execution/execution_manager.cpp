#include "framework/execution/execution_manager.h"

namespace Kelvane::Execution {

void ExecutionQueue::Enqueue(std::shared_ptr<IExecutable> unit) {
    const std::lock_guard guard(lock);
    if (shutDown) throw InvalidOperationError("Execution Queue has been shutdown and will no longer process the queue");
    executionQueue.push_back(std::move(unit));
}

void ExecutionQueue::Remove(std::shared_ptr<const IExecutable> unit) {
    if (!unit) return;
    const std::lock_guard guard(lock);
    if (removedSet.insert(unit.get()).second) removedUnits.push_back(std::move(unit));
}

void ExecutionQueue::Process() {
    std::unordered_set<const IExecutable*> removed;
    // Let go of outside the lock, since a withdrawn unit may do work as it goes.
    std::vector<std::shared_ptr<const IExecutable>> withdrawn;
    {
        const std::lock_guard guard(lock);
        if (executionQueue.empty()) return;
        batch.swap(executionQueue);
        removed.swap(removedSet);
        withdrawn.swap(removedUnits);
    }
    // Moved out first, so that a unit that drains the queue again finds a batch of its own.
    std::deque<std::shared_ptr<IExecutable>> running;
    running.swap(batch);
    for (const auto& unit : running) {
        if (!unit || removed.contains(unit.get())) continue;
        try {
            unit->Execute();
        } catch (...) {
            // Dropped on purpose: one unit's failure must not cost the others their turn.
        }
    }
}

void ExecutionQueue::Shutdown() {
    std::deque<std::shared_ptr<IExecutable>> dropped;
    const std::lock_guard guard(lock);
    dropped.swap(executionQueue);
    shutDown = true;
}

void ExecutionManager::OnWake() {
    Manager::OnWake();
}

void ExecutionManager::OnShutdown() {
    executionQueue->Shutdown();
    Manager::OnShutdown();
}

}  // namespace Kelvane::Execution
