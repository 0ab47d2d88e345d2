/*
 * Carries the outcome of later work to callables: the constructors fill slots that the `On`
 * methods raise, and a bundle built on another receiver passes each outcome on to it.
 */
#include "foundation/async/async_operation.h"

namespace Kelvane {

namespace Detail {

void FailureSlots::ForwardFailures(const std::shared_ptr<IAsynchronousOperationFailure>& other) {
    // Without a receiver the failure slots stay as they were.
    if (!other) return;
    failedAction.Add([other](std::shared_ptr<IError> error) { other->OnFailed(std::move(error)); });
    exceptionAction.Add([other](std::exception_ptr exception) { other->OnException(std::move(exception)); });
    cancelAction.Add([other] { other->OnCancel(); });
}

void FailureSlots::Failed(const std::shared_ptr<IError>& error) const {
    // The slot answers false when it holds no callable; only then does the error log itself, and a
    // null error leaves no trace.
    if (failedAction(error)) return;
    if (error) error->Log();
}

void FailureSlots::Exception(const std::exception_ptr& exception) const {
    // Nobody listening: the exception is dropped on purpose, since reporters cannot do better with it.
    exceptionAction(exception);
}

}  // namespace Detail

DefaultAsynchronousOperation::DefaultAsynchronousOperation(std::function<void()> completion) {
    // An empty function adds nothing, so completing then runs nothing.
    completionAction.Add(std::move(completion));
}

DefaultAsynchronousOperation::DefaultAsynchronousOperation(std::shared_ptr<IAsynchronousOperation> other) {
    if (!other) return;
    completionAction.Add([other] { other->OnComplete(); });
    ForwardFailures(other);
}

DefaultAsynchronousOperation::DefaultAsynchronousOperation(std::function<void()> completion,
                                                           std::shared_ptr<IAsynchronousOperationFailure> failure) {
    completionAction.Add(std::move(completion));
    ForwardFailures(failure);
}

}  // namespace Kelvane
