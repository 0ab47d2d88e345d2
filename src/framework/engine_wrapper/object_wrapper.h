#pragma once

#include <array>
#include <memory>

#include "framework/execution/async_executor_collection.h"

namespace Kelvane::EngineWrapper {

using Execution::AsyncExecutorCollection;
using Execution::UpdateExecutor;
using Execution::UpdateState;
using Execution::UpdateType;

/// What an object offers that runs executors and per-frame work through an `ObjectWrapper`.
class IObjectWrapperEvents {
public:
    virtual ~IObjectWrapperEvents() = default;
    virtual AsyncExecutorCollection& GetAsynchronousExecutors() = 0;
    virtual void Reset() = 0;
    virtual bool IsRegisteredForUpdate(UpdateType type) const = 0;
    /// At most one registration per pass: a second throws `DuplicateKeyError`.
    virtual void RegisterForUpdate(UpdateType type) = 0;
    /// Throws `KeyNotFoundError` when the pass is not registered.
    virtual void UnregisterForUpdate(UpdateType type) = 0;
    virtual UpdateState OnFrame() = 0;
    virtual UpdateState OnLateFrame() = 0;
    virtual UpdateState OnFixedStep() = 0;
};

/// The per-object state behind `IObjectWrapperEvents`: the executor collection, made on first use, and one update
/// registration per pass. Disposing it cancels them all.
class ObjectWrapper : public IDisposable {
public:
    explicit ObjectWrapper(IObjectWrapperEvents& owner) : owner(&owner) {}
    ~ObjectWrapper() override;

    AsyncExecutorCollection& AsynchronousExecutors();
    virtual void Reset();
    /// Ends the executor collection, if one was made; the next use makes a new one.
    void DisposeExecutors() { Helper::DisposableHelper::DisposeAndMakeDefault(asynchronousExecutors); }
    void Dispose() override;

    bool IsRegisteredForUpdate(UpdateType type) const { return Slot(type) != nullptr; }
    std::shared_ptr<UpdateExecutor> RegisterForUpdate(UpdateType type);
    void UnregisterForUpdate(UpdateType type);

    /// Calls the owner's handler for that pass; throws `ArgumentError` for any other value.
    static Execution::UpdateDelegate GetUpdateDelegate(UpdateType type, IObjectWrapperEvents& instance);

private:
    const std::shared_ptr<UpdateExecutor>& Slot(UpdateType type) const;
    std::shared_ptr<UpdateExecutor>& Slot(UpdateType type) {
        return const_cast<std::shared_ptr<UpdateExecutor>&>(std::as_const(*this).Slot(type));
    }

    std::unique_ptr<AsyncExecutorCollection> asynchronousExecutors;
    std::array<std::shared_ptr<UpdateExecutor>, 3> updateExecutorsByUpdateType;
    IObjectWrapperEvents* owner;
};

/// The wrapper of a component.
class BehaviourWrapper final : public ObjectWrapper {
public:
    using ObjectWrapper::ObjectWrapper;
};

}  // namespace Kelvane::EngineWrapper
