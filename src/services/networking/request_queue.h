#pragma once

#include <list>
#include <memory>

#include "foundation/async/async_operation.h"
#include "services/networking/rest_manager.h"

namespace Kelvane::Networking {

/// Sends requests one after another: a request is sent only once every request queued before it has delivered its
/// outcome or been cancelled. The queue moves on whatever an outcome's action does, a throw included, so it never
/// stalls. Main thread only. Made by `RestManager::CreateQueue`, which owns it.
class RequestQueue final : public ManagedObject<RestManager>, public std::enable_shared_from_this<RequestQueue> {
public:
    /// One queued request; cancelling it cancels the transfer once sent, or takes it from the queue while it waits.
    class Request final : public IHandle {
    public:
        /// True when the transfer was stopped or the waiting request was taken out; false once it has finished.
        bool Cancel() override;

    private:
        friend class RequestQueue;
        void Send(std::function<void()> completion);

        std::weak_ptr<RequestQueue> queue;
        std::shared_ptr<RestRequest> sendRequest;
        RestRequest::ResponseAction responseAction;
        RestRequest::CancelAction cancelAction;
        bool json = false, waiting = false;
        bool sent = false;
    };

    /// The reply reaches `responseAction`; `cancelAction` runs when the request is cancelled. Either may be empty.
    std::shared_ptr<Request> QueueRequest(std::shared_ptr<RestRequest> request,
                                          RestRequest::ResponseAction responseAction,
                                          RestRequest::CancelAction cancelAction);
    /// The same, with the reply's body read as JSON.
    std::shared_ptr<Request> QueueJsonRequest(std::shared_ptr<RestRequest> request,
                                              RestRequest::ResponseAction responseAction,
                                              RestRequest::CancelAction cancelAction);

    /// The request being sent, then those waiting.
    std::size_t Count() const { return queue.size(); }

private:
    std::shared_ptr<Request> Enqueue(std::shared_ptr<RestRequest> request, RestRequest::ResponseAction responseAction,
                                     RestRequest::CancelAction cancelAction, bool json);
    void Process();
    void Remove(const Request& request);

    std::list<std::shared_ptr<Request>> queue;
};

}  // namespace Kelvane::Networking
