#pragma once

#include <exception>
#include <memory>
#include <string>

#include "foundation/async/async_operation.h"

namespace Kelvane::Execution {

class EngineAsyncExecution;

/// Running work with a completion and failure contract, which can be cancelled.
class IAsyncExecutor : public IAsynchronousOperation, public IHandle {
public:
    virtual bool IsExecuting() const = 0;
};

/// The callbacks of an executor, each given the executor. Safe to subscribe from any thread.
template <class T>
struct ExecutorCallbacks {
    CallbackSlot<T&> onCancel;
    CallbackSlot<T&> onComplete;
    CallbackSlot<T&, const std::shared_ptr<IError>&> onFailed;
    CallbackSlot<T&, const std::exception_ptr&> onException;
};

/// The base of the framework's executors, `T` being the concrete class. Executors are held by `shared_ptr` and kept
/// alive while they report. Each outcome runs its callbacks, then `EndExecution`; one whose callback throws skips it.
template <class T>
class BaseExecutor : public IAsyncExecutor, public std::enable_shared_from_this<T> {
public:
    using Callbacks = ExecutorCallbacks<T>;

    /// Lets a collection start an executor; nothing else does.
    struct Manipulator {
        static void BeginExecution(T& executor, EngineAsyncExecution& handler) { executor.BeginExecution(handler); }
    };

    void OnComplete() override {
        const auto self = Self();
        callbacks->onComplete(*self);
        EndExecution();
    }
    void OnFailed(std::shared_ptr<IError> error) override {
        const auto self = Self();
        callbacks->onFailed(*self, error);
        EndExecution();
    }
    void OnException(std::exception_ptr exception) override {
        const auto self = Self();
        callbacks->onException(*self, exception);
        EndExecution();
    }
    void OnCancel() override {
        const auto self = Self();
        callbacks->onCancel(*self);
        EndExecution();
    }

    Callbacks& GetCallbacks() { return *callbacks; }
    EngineAsyncExecution* ExecutionHandler() const { return executionHandler.Get(); }
    virtual std::string DebugInfo() const { return {}; }

protected:
    explicit BaseExecutor(std::shared_ptr<Callbacks> callbacks) : callbacks(std::move(callbacks)) {}

    virtual void BeginExecution(EngineAsyncExecution& handler) { executionHandler = &handler; }
    virtual void EndExecution() { executionHandler = nullptr; }

    std::shared_ptr<T> Self() { return this->shared_from_this(); }

    std::shared_ptr<Callbacks> callbacks;
    Ref<EngineAsyncExecution> executionHandler;
};

}  // namespace Kelvane::Execution
