#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "foundation/async/async_operation.h"

namespace Kelvane::Networking {

/// What every network operation can report besides its result.
template <class TStatus>
class INetworkOperationCommon {
public:
    virtual ~INetworkOperationCommon() = default;
    virtual void OnIncomplete(TStatus status) = 0;
    virtual void OnTimeout() = 0;
    virtual void OnFailed(std::shared_ptr<IError> error) = 0;
    virtual void OnException(std::exception_ptr exception) = 0;
    virtual void OnCancel() = 0;
};

template <class TStatus>
class INetworkOperation : public virtual INetworkOperationCommon<TStatus> {
public:
    virtual void OnComplete(TStatus status) = 0;
};

template <class TStatus, class TData>
class INetworkOperationOf : public virtual INetworkOperationCommon<TStatus> {
public:
    virtual void OnComplete(TStatus status, TData data) = 0;
};

namespace Detail {

/// Every report of a network operation but its completion, each raising the event of the same meaning; an exception
/// that a handler throws reaches the reporter.
template <class TStatus, class TInterface>
class NetworkOperationEvents : public TInterface {
public:
    void OnIncomplete(TStatus status) override { incompleteAction(status); }
    void OnTimeout() override { timeoutAction(); }
    void OnFailed(std::shared_ptr<IError> error) override { failedAction(error); }
    void OnException(std::exception_ptr exception) override { exceptionAction(exception); }
    void OnCancel() override { cancelAction(); }

    Event<TStatus> incompleteAction;
    Event<> timeoutAction;
    Event<std::shared_ptr<IError>> failedAction;
    Event<std::exception_ptr> exceptionAction;
    Event<> cancelAction;
};

}  // namespace Detail

/// The callbacks of one network operation, as events.
template <class TStatus>
class DefaultNetworkOperation : public Detail::NetworkOperationEvents<TStatus, INetworkOperation<TStatus>> {
public:
    void OnComplete(TStatus status) override { completeAction(status); }

    Event<TStatus> completeAction;
};

/// The same, for an operation that completes with data.
template <class TStatus, class TData>
class DefaultNetworkOperationOf : public Detail::NetworkOperationEvents<TStatus, INetworkOperationOf<TStatus, TData>> {
public:
    void OnComplete(TStatus status, TData data) override { completeAction(status, data); }

    Event<TStatus, TData> completeAction;
};

}  // namespace Kelvane::Networking
