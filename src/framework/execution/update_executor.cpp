/*
 * Calls a callable once per run of its pass and turns its answers into one outcome. BeginExecution
 * registers the executor with the handler, the pass calls HandleUpdate, and completion or Cancel
 * leads through EndExecution out of the pass again. With the answers Updating, Updating, Finished,
 * the third run completes it.
 */
#include "framework/execution/update_executor.h"

#include "framework/execution/engine_async_execution.h"

namespace Kelvane::Execution {

std::shared_ptr<UpdateExecutor> UpdateExecutor::Create(std::shared_ptr<Callbacks> callbacks, UpdateType type) {
    auto executor = std::shared_ptr<UpdateExecutor>(new UpdateExecutor(callbacks));
    // The base holds the same object for the outcome callbacks; this typed pointer is kept to
    // reach onUpdate.
    executor->updateCallbacks = std::move(callbacks);
    executor->updateType = type;
    return executor;
}

std::shared_ptr<UpdateExecutor> UpdateExecutor::Create(UpdateDelegate update, UpdateType type) {
    auto callbacks = std::make_shared<Callbacks>();
    callbacks->onUpdate = std::move(update);
    return Create(std::move(callbacks), type);
}

bool UpdateExecutor::Cancel() {
    if (!IsExecuting()) throw InvalidOperationError("Cannot cancel an update-executor that isn't currently executing.");
    // Ended first, so that a cancel callback that cancels again is refused rather than run twice.
    ended = true;
    OnCancel();
    return true;
}

UpdateState UpdateExecutor::HandleUpdate() {
    if (ended) return UpdateState::Finished;
    // Keeps the executor alive should the callable release the last other reference.
    const auto self = Self();
    const UpdateState answer = updateCallbacks->HandleUpdate();
    // The callable may have ended its own executor; that outcome stands and the answer is ignored.
    if (ended) return UpdateState::Finished;
    currentUpdateState = answer;
    if (answer != UpdateState::Finished) return answer;
    ended = true;
    OnComplete();
    return UpdateState::Finished;
}

std::string UpdateExecutor::DebugInfo() const {
    return "[UpdateExecutor " + std::string(EnumName(updateType)) + "]";
}

void UpdateExecutor::BeginExecution(EngineAsyncExecution& handler) {
    BaseExecutor::BeginExecution(handler);
    // An executor counts as executing from its creation, so it can be cancelled before it starts;
    // it is then never registered.
    if (ended) return;
    handler.AddUpdateDelegate(Self(), updateType);
    inPass = true;
}

void UpdateExecutor::EndExecution() {
    // Removal is asked for only after registration, because the handler throws for a pass that
    // never had work.
    if (inPass) {
        inPass = false;
        if (EngineAsyncExecution* handler = executionHandler.Get()) handler->RemoveUpdateDelegate(Self(), updateType);
    }
    BaseExecutor::EndExecution();
}

}  // namespace Kelvane::Execution
