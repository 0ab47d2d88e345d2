#pragma once

#include <functional>
#include <memory>

#include "foundation/collections/deferred_hash_set.h"
#include "framework/execution/engine_async_execution.h"

namespace Kelvane::Execution {

/// The running executors of one object, cancelled together when it resets or goes away.
class AsyncExecutorCollection final : public IDisposable {
public:
    /// Attaches to the root's `EngineAsyncExecution`, making it when missing.
    AsyncExecutorCollection();
    ~AsyncExecutorCollection() override;

    template <class E>
    void StartExecutor(const std::shared_ptr<E>& executor) {
        AddExecutor(executor);
        BaseExecutor<E>::Manipulator::BeginExecution(*executor, Handler());
    }

    /// Remembers the executor until it reports an outcome.
    template <class E>
    void AddExecutor(const std::shared_ptr<E>& executor) {
        const std::weak_ptr<State> weak = state;
        const auto forget = [weak](E& ended) {
            if (const auto alive = weak.lock()) alive->Forget(ended.shared_from_this());
        };
        auto& callbacks = executor->GetCallbacks();
        callbacks.onCancel.Add(forget);
        callbacks.onComplete.Add(forget);
        callbacks.onFailed.Add([forget](E& ended, const std::shared_ptr<IError>&) { forget(ended); });
        callbacks.onException.Add([forget](E& ended, const std::exception_ptr&) { forget(ended); });
        state->Remember(executor);
    }

    void CancelExecutor(IAsyncExecutor& executor) { executor.Cancel(); }

    /// Runs the action once, in the next run of that pass, unless the executor is cancelled first.
    std::shared_ptr<IAsyncExecutor> DeferExecution(std::function<void()> action, UpdateType type = UpdateType::Frame);

    /// Cancels every running executor.
    void Reset();
    /// Resets; the collection must not be used again.
    void Dispose() override;

    std::int32_t Count() const { return state->executors ? state->executors->Count() : 0; }

private:
    struct State {
        std::unique_ptr<DeferredHashSet<std::shared_ptr<IAsyncExecutor>>> executors;

        void Remember(std::shared_ptr<IAsyncExecutor> executor) {
            if (!executors) executors = std::make_unique<DeferredHashSet<std::shared_ptr<IAsyncExecutor>>>();
            executors->Add(executor);
        }
        void Forget(const std::shared_ptr<IAsyncExecutor>& executor) {
            if (executors) executors->Remove(executor);
        }
    };

    EngineAsyncExecution& Handler();

    std::shared_ptr<State> state = std::make_shared<State>();
    Ref<EngineAsyncExecution> executionHandler;
    bool disposed = false;
};

}  // namespace Kelvane::Execution
