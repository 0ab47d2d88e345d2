#pragma once

#include "framework/execution/base_executor.h"
#include "framework/execution/update_type.h"

namespace Kelvane::Execution {

/// Per-frame work: calls its callable once in every run of its pass until it answers `Finished` or is cancelled.
/// Exactly one outcome is reported: once it has ended, what its callable answers afterwards is ignored.
class UpdateExecutor final : public BaseExecutor<UpdateExecutor> {
public:
    struct Callbacks : ExecutorCallbacks<UpdateExecutor> {
        UpdateDelegate onUpdate;
        UpdateState HandleUpdate() const { return onUpdate(); }
    };

    static std::shared_ptr<UpdateExecutor> Create(std::shared_ptr<Callbacks> callbacks, UpdateType type);
    static std::shared_ptr<UpdateExecutor> Create(UpdateDelegate update, UpdateType type);

    UpdateType GetUpdateType() const { return updateType; }
    UpdateState CurrentUpdateState() const { return currentUpdateState; }
    bool IsExecuting() const override { return !ended; }

    /// Throws `InvalidOperationError` unless it is executing.
    bool Cancel() override;
    void Dispose() {
        if (IsExecuting()) Cancel();
    }
    /// One call by its pass.
    UpdateState HandleUpdate();
    std::string DebugInfo() const override;

private:
    friend struct BaseExecutor<UpdateExecutor>::Manipulator;
    using BaseExecutor::BaseExecutor;

    void BeginExecution(EngineAsyncExecution& handler) override;
    void EndExecution() override;

    std::shared_ptr<Callbacks> updateCallbacks;
    UpdateType updateType = UpdateType::Frame;
    UpdateState currentUpdateState = UpdateState::Updating;
    bool ended = false;
    bool inPass = false;
};

}  // namespace Kelvane::Execution
