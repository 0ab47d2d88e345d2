/*
 * Keeps requests in a list whose front is the one being sent. Queuing onto an empty list sends at
 * once; otherwise the outcome of the request in front removes it and sends the next. A waiting
 * request that is cancelled just leaves the list, while a sent one is cancelled through its
 * transfer and leaves by way of its outcome.
 */
#include "services/networking/request_queue.h"

namespace Kelvane::Networking {

namespace {

/// Runs `action`, then `completion` even when the action throws, which then reaches the caller.
template <class Action>
void ThenComplete(const Action& action, const std::function<void()>& completion) {
    try {
        action();
    } catch (...) {
        completion();
        throw;
    }
    // Outside the `try`, so that a throw from `completion` itself does not run it a second time.
    completion();
}

}  // namespace

std::shared_ptr<RequestQueue> RestManager::CreateQueue() {
    return CreateManagedObject<RestManager, RequestQueue>();
}

std::shared_ptr<RequestQueue::Request> RequestQueue::QueueRequest(std::shared_ptr<RestRequest> request,
                                                                  RestRequest::ResponseAction responseAction,
                                                                  RestRequest::CancelAction cancelAction) {
    return Enqueue(std::move(request), std::move(responseAction), std::move(cancelAction), false);
}

std::shared_ptr<RequestQueue::Request> RequestQueue::QueueJsonRequest(std::shared_ptr<RestRequest> request,
                                                                      RestRequest::ResponseAction responseAction,
                                                                      RestRequest::CancelAction cancelAction) {
    return Enqueue(std::move(request), std::move(responseAction), std::move(cancelAction), true);
}

std::shared_ptr<RequestQueue::Request> RequestQueue::Enqueue(std::shared_ptr<RestRequest> request,
                                                             RestRequest::ResponseAction responseAction,
                                                             RestRequest::CancelAction cancelAction, bool json) {
    if (!request) throw ArgumentNullError("request");
    auto queued = std::make_shared<Request>();
    // Weak, because the list already owns the request and a strong pointer back would keep both
    // alive.
    queued->queue = weak_from_this();
    queued->sendRequest = std::move(request);
    queued->responseAction = std::move(responseAction);
    queued->cancelAction = std::move(cancelAction);
    queued->json = json;
    queued->waiting = true;
    queue.push_back(queued);
    // A size of 1 means nothing was ahead. A request queued from inside an outcome's action finds
    // the finished one still listed, so the size is 2 and the completion that follows sends it.
    if (queue.size() == 1) Process();
    return queued;
}

void RequestQueue::Process() {
    if (queue.empty()) return;
    const std::shared_ptr<Request> head = queue.front();
    const std::weak_ptr<RequestQueue> self = weak_from_this();
    // Holding the head keeps the reference given to `Remove` valid after the list drops it; the
    // queue is held weakly, so a late outcome does not prolong its life.
    head->Send([self, head] {
        const auto queue = self.lock();
        if (!queue) return;
        queue->Remove(*head);
        // Comes after the removal, or the front would still be the finished request, which cannot
        // be sent twice.
        queue->Process();
    });
}

void RequestQueue::Remove(const Request& request) {
    queue.remove_if([&](const std::shared_ptr<Request>& queued) { return queued.get() == &request; });
}

void RequestQueue::Request::Send(std::function<void()> completion) {
    // Set before sending, since a request whose client is gone runs its cancel action inside this
    // very call.
    waiting = false;
    sent = true;
    // Copied, so that the request keeps them whatever its caller does meanwhile.
    auto onResponse = [response = responseAction, completion](const RestResponse& reply) {
        ThenComplete(
            [&] {
                if (response) response(reply);
            },
            completion);
    };
    auto onCancel = [cancel = cancelAction, completion] {
        ThenComplete(
            [&] {
                if (cancel) cancel();
            },
            completion);
    };
    if (json) {
        sendRequest->SendJson(std::move(onResponse), std::move(onCancel));
    } else {
        sendRequest->Send(std::move(onResponse), std::move(onCancel));
    }
}

bool RequestQueue::Request::Cancel() {
    if (sent) return sendRequest->Cancel();
    // Already cancelled while waiting, so the cancel action does not run again.
    if (!waiting) return false;
    waiting = false;
    const auto owner = queue.lock();
    // Taken out first, so that a throwing cancel action still leaves the queue whole.
    if (owner) owner->Remove(*this);
    if (cancelAction) cancelAction();
    return true;
}

}  // namespace Kelvane::Networking
