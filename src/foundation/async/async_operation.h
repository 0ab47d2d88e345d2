#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "foundation/async/callback_slot.h"
#include "foundation/engine_names.h"

namespace Kelvane {

/// A reported failure, handed to failure callbacks. `Log` is the error's own report of itself.
class IError {
public:
    virtual ~IError() = default;
    virtual void Log() = 0;
};

/// Marks a class whose full type name is a log category.
class IDebugLogType {
public:
    virtual ~IDebugLogType() = default;
};

/// Something with an explicit end, which its owner calls.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

/// A way to stop work that is running. Every handle of the framework derives from it.
class IHandle {
public:
    virtual ~IHandle() = default;
    /// Asks the work to stop; false when it could not be stopped.
    virtual bool Cancel() = 0;
};

/// The three ways in which work that finishes later can fail. Exactly one outcome is reported.
class IAsynchronousOperationFailure {
public:
    virtual ~IAsynchronousOperationFailure() = default;
    virtual void OnFailed(std::shared_ptr<IError> error) = 0;
    virtual void OnException(std::exception_ptr exception) = 0;
    virtual void OnCancel() = 0;
};

/// The receiver of work that finishes later without a result.
class IAsynchronousOperation : public virtual IAsynchronousOperationFailure {
public:
    virtual void OnComplete() = 0;
};

/// The receiver of work that finishes later with a result.
template <class T>
class IAsynchronousOperationOf : public virtual IAsynchronousOperationFailure {
public:
    virtual void OnComplete(T result) = 0;
};

namespace Detail {

/// The three failure slots that both bundles share.
struct FailureSlots {
    CallbackSlot<std::shared_ptr<IError>> failedAction;
    CallbackSlot<std::exception_ptr> exceptionAction;
    CallbackSlot<> cancelAction;

    void ForwardFailures(const std::shared_ptr<IAsynchronousOperationFailure>& other);
    void Failed(const std::shared_ptr<IError>& error) const;
    void Exception(const std::exception_ptr& exception) const;
    void Cancel() const { cancelAction(); }
};

}  // namespace Detail

/// The callback bundle that most callers hand to work that finishes later. It is copied by value; each report runs its
/// slot's callables in the order added. A failure that nobody handles goes to the error's own `Log`; an exception
/// that nobody handles is dropped; an exception thrown by a callable reaches the reporter.
class DefaultAsynchronousOperation : public IAsynchronousOperation, public Detail::FailureSlots {
public:
    DefaultAsynchronousOperation() = default;
    explicit DefaultAsynchronousOperation(std::function<void()> completion);
    /// Forwards every outcome to `other`, which it keeps alive.
    explicit DefaultAsynchronousOperation(std::shared_ptr<IAsynchronousOperation> other);
    DefaultAsynchronousOperation(std::function<void()> completion,
                                 std::shared_ptr<IAsynchronousOperationFailure> failure);

    void OnComplete() override { completionAction(); }
    void OnFailed(std::shared_ptr<IError> error) override { Failed(error); }
    void OnException(std::exception_ptr exception) override { Exception(exception); }
    void OnCancel() override { Cancel(); }

    CallbackSlot<> completionAction;
};

/// The same bundle for work with a result.
template <class T>
class DefaultAsynchronousOperationOf : public IAsynchronousOperationOf<T>, public Detail::FailureSlots {
public:
    DefaultAsynchronousOperationOf() = default;
    explicit DefaultAsynchronousOperationOf(std::function<void(T)> completion) {
        completionAction.Add(std::move(completion));
    }
    explicit DefaultAsynchronousOperationOf(std::shared_ptr<IAsynchronousOperationOf<T>> other) {
        if (!other) return;
        completionAction.Add([other](T result) { other->OnComplete(std::move(result)); });
        ForwardFailures(other);
    }
    DefaultAsynchronousOperationOf(std::function<void(T)> completion,
                                   std::shared_ptr<IAsynchronousOperationFailure> failure) {
        completionAction.Add(std::move(completion));
        ForwardFailures(failure);
    }

    void OnComplete(T result) override { completionAction(std::move(result)); }
    void OnFailed(std::shared_ptr<IError> error) override { Failed(error); }
    void OnException(std::exception_ptr exception) override { Exception(exception); }
    void OnCancel() override { Cancel(); }

    CallbackSlot<T> completionAction;
};

namespace Helper {

struct HandleHelper {
    /// Cancels a handle that is there; the answer is dropped.
    template <class Handle>
    static void Cancel(const Handle& handle) {
        if (handle) handle->Cancel();
    }

    /// Cancels the handle the variable holds, then empties the variable; if the cancel throws, it keeps its value.
    template <class Handle>
    static void CancelAndMakeDefault(Handle& handle) {
        if (!handle) return;
        handle->Cancel();
        handle = Handle();
    }
};

struct DisposableHelper {
    /// Disposes what the variable holds, then empties the variable; if the dispose throws, it keeps its value.
    template <class Disposable>
    static void DisposeAndMakeDefault(Disposable& disposable) {
        if (!disposable) return;
        disposable->Dispose();
        disposable = Disposable();
    }
};

}  // namespace Helper

}  // namespace Kelvane
