#include "services/networking/rest_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/text.h"
#include "engine/platform/http.h"
#include "engine/platform/uri.h"
#include "framework/execution/execution_manager.h"

namespace Kelvane::Networking {

namespace {

bool IsJsonContentType(std::string_view contentType) {
    const std::string type = ToLowerAscii(Trim(contentType.substr(0, contentType.find(';'))));
    return type == "application/json" || type == "text/json" || type == "text/x-json" || type == "text/javascript" ||
           type.ends_with("+json");
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

// Responses.

RestResponse::ResponseStatus RestResponse::Status() const {
    if (!exception.empty()) return ResponseStatus::Exception;
    if (reply->timedOut) return ResponseStatus::TimedOut;
    if (!reply->error.empty()) return ResponseStatus::Error;
    return ResponseStatus::Completed;
}

void RestResponse::RequireCompleted() const {
    if (!reply->error.empty()) {
        throw InvalidOperationError("The request did not complete. Check Status for 'Completed' before calling");
    }
}

const std::string& RestResponse::Exception() const {
    if (exception.empty()) {
        throw InvalidOperationError("Execption has not been set. Check Status for 'Exception' before calling");
    }
    return exception;
}

const std::string& RestResponse::Error() const {
    if (Status() != ResponseStatus::Error) {
        throw InvalidOperationError("Error has not been set. Check Status for 'Error' before calling");
    }
    return reply->error;
}

const std::string& RestResponse::Content() const {
    RequireCompleted();
    return reply->body;
}

const std::string& RestResponse::ContentType() const {
    RequireCompleted();
    static const std::string none;
    for (const auto& [name, value] : reply->headers) {
        if (EqualsIgnoreCase(name, "Content-Type")) return value;
    }
    return none;
}

std::int64_t RestResponse::ContentLength() const {
    return static_cast<std::int64_t>(Content().size());
}

int RestResponse::StatusCodeValue() const {
    RequireCompleted();
    return reply->status;
}

const std::vector<std::pair<std::string, std::string>>& RestResponse::Headers() const {
    RequireCompleted();
    return reply->headers;
}

std::optional<std::string> RestResponse::ErrorCode() const {
    for (const auto& [name, value] : Headers()) {
        if (name == "EC") return value;
    }
    return std::nullopt;
}

// Requests.

RestRequest::RestRequest(std::weak_ptr<RestClient> client, std::string resource, std::string method)
    : client(std::move(client)), resource(std::move(resource)), method(std::move(method)) {}

void RestRequest::AddHeader(const std::string& name, const std::string& value) {
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
        throw ArgumentError("A header's name and value cannot hold a line break: " + name);
    }
    headers.emplace_back(name, value);
}

void RestRequest::AddQueryParameter(const std::string& name, const std::string& value) {
    query.emplace_back(name, value);
}

void RestRequest::AddUrlSegmentParameter(const std::string& name, const std::string& value) {
    segments.emplace_back(name, value);
}

void RestRequest::AddJsonBody(std::string json) {
    body = std::move(json);
    contentType = "application/json";
}

void RestRequest::AddBody(const nlohmann::json& value) {
    AddJsonBody(value.dump());
}

std::string RestRequest::Uri() const {
    std::string path = resource;
    for (const auto& [name, value] : segments) path = ReplaceAll(path, "{" + name + "}", EscapeUrl(value));
    std::string address;
    if (const auto owner = client.lock()) address = owner->BaseUrl();
    if (!path.empty()) {
        if (!address.empty() && address.back() == '/' && path.front() == '/') path.erase(0, 1);
        if (!address.empty() && address.back() != '/' && path.front() != '/') address += '/';
        address += path;
    }
    for (std::size_t index = 0; index < query.size(); ++index) {
        address += (index == 0 && address.find('?') == std::string::npos) ? '?' : '&';
        address += EscapeUrl(query[index].first) + "=" + EscapeUrl(query[index].second);
    }
    return address;
}

std::string RestRequest::Content() const {
    std::vector<std::string> parts;
    for (const auto* list : {&headers, &query, &segments}) {
        for (const auto& [name, value] : *list) parts.push_back(name + "=" + value);
    }
    if (!body.empty()) parts.push_back(body);
    return Join(parts, " ");
}

void RestRequest::Send(ResponseAction responseAction, CancelAction cancelAction) {
    Start(std::move(responseAction), std::move(cancelAction), false);
}

void RestRequest::SendJson(ResponseAction responseAction, CancelAction cancelAction) {
    Start(std::move(responseAction), std::move(cancelAction), true);
}

void RestRequest::Start(ResponseAction responseAction, CancelAction cancelAction, bool json) {
    if (sent) throw InvalidOperationError("A request is sent once.");
    sent = true;
    typed = json;
    std::shared_ptr<RestClient> owner = client.lock();
    if (aborted || !owner || !owner->GetManager()) {
        Leave();
        if (cancelAction) cancelAction();
        return;
    }
    Engine::HttpRequest request;
    request.method = method;
    request.url = Uri();
    request.headers = headers;
    if (!contentType.empty()) request.headers.emplace_back("Content-Type", contentType);
    request.body = body;
    const int milliseconds = timeoutMilliseconds > 0 ? timeoutMilliseconds : owner->timeoutMilliseconds;
    if (milliseconds > 0) request.timeoutSeconds = milliseconds / 1000.0;

    // The reply goes through the execution queue, so that it keeps its place among the other work handed to the
    // main thread; a queued reply is still delivered after the client has been released.
    std::shared_ptr<Execution::ExecutionQueue> queue = owner->GetManager()->GetExecutionManager().Queue();
    pendingCancel = cancelAction;
    transfer = App().Service<Engine::HttpClient>().Send(
        std::move(request),
        [self = shared_from_this(), queue, responseAction, json](const Engine::HttpResponse& reply) {
            auto response = std::make_shared<RestResponse>();
            response->reply = std::make_shared<Engine::HttpResponse>(reply);
            if (json && reply.error.empty() && IsJsonContentType(response->ContentType())) {
                const std::string_view text = Trim(reply.body);
                if (!text.empty()) {
                    auto parsed = nlohmann::json::parse(text, nullptr, false);
                    if (parsed.is_discarded()) {
                        response->exception = "The reply is not JSON.";
                    } else if (!parsed.is_null()) {
                        response->data = std::make_shared<nlohmann::json>(std::move(parsed));
                    }
                }
            }
            queue->Enqueue(
                std::make_shared<Execution::ExecutionManager::ExecutableAction<>>([self, response, responseAction] {
                    self->pendingCancel = nullptr;
                    // The request leaves its client also when the action throws.
                    struct Leaving {
                        RestRequest& request;
                        ~Leaving() { request.Leave(); }
                    } leaving{*self};
                    if (responseAction) responseAction(*response);
                }));
        });
}

bool RestRequest::Cancel() {
    if (transfer) {
        if (!transfer->Abort()) return !typed;
        CancelAction cancel = std::exchange(pendingCancel, nullptr);
        std::shared_ptr<RestClient> owner = client.lock();
        auto self = shared_from_this();
        const auto deliver = [self, cancel] {
            self->Leave();
            if (cancel) cancel();
        };
        if (owner && owner->GetManager()) {
            owner->GetManager()->GetExecutionManager().EnqueueExecution(deliver);
        } else {
            deliver();
        }
        return true;
    }
    if (!sent) {
        aborted = true;
        Leave();
        return true;
    }
    return false;
}

void RestRequest::Leave() {
    if (std::shared_ptr<RestClient> owner = client.lock()) std::erase(owner->requests, shared_from_this());
}

// Clients.

std::shared_ptr<RestRequest> RestClient::CreateRequest(std::string resource, RequestMethod method) {
    auto request = std::shared_ptr<RestRequest>(
        new RestRequest(weak_from_this(), std::move(resource), ToUpperAscii(EnumName(method))));
    requests.push_back(request);
    return request;
}

void RestClient::Release() {
    if (RestManager* manager = GetManager()) manager->ReleaseManagedObject(*this);
}

void RestClient::OnShutdown() {
    const std::vector<std::shared_ptr<RestRequest>> snapshot = requests;
    for (const auto& request : snapshot) request->Cancel();
    requests.clear();
    ManagedObject::OnShutdown();
}

// The manager.

void RestManager::OnRegister() {
    Manager::OnRegister();
    executionManager = Require(GetInitialiser()).GetExecutionManager();
}

std::shared_ptr<RestClient> RestManager::CreateClient(std::string url, SubSystem subSystem, bool persistDeactivate) {
    if (subSystem != SubSystem::HttpBackend) {
        throw NotImplementedError("Rest SubSystem " + std::to_string(static_cast<int>(subSystem)) +
                                  " is not implemented");
    }
    auto client = CreateManagedObject<RestManager, RestClient>(std::move(url));
    if (persistDeactivate) PersistManagedObject(*client);
    return client;
}

}  // namespace Kelvane::Networking
