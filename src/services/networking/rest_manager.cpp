/*
 * Builds HTTP requests on a client's base URL, sends them through the engine's HTTP client and
 * delivers the outcome through the execution queue. A client owns its requests while they are
 * listed; a request points back weakly and leaves the list when its outcome is delivered. For a
 * request with a data type, a completed reply is first read by the serialiser that fits its
 * content type. A failure there becomes part of the response, whose status tells which getters may
 * be called.
 */
#include "services/networking/rest_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/text.h"
#include "engine/platform/http.h"
#include "engine/platform/uri.h"
#include "framework/execution/execution_manager.h"

namespace Kelvane::Networking {

namespace {

/// "Text/XML; charset=utf-8" is "text/xml".
std::string MediaType(std::string_view contentType) {
    return ToLowerAscii(Trim(contentType.substr(0, contentType.find(';'))));
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

// Responses.

RestResponse::ResponseStatus RestResponse::Status() const {
    // The first match wins: a failure to read the data hides the rest, and a timeout is reported
    // as such even when the transport also left an error text. The HTTP status code plays no part.
    if (!exception.empty()) return ResponseStatus::Exception;
    if (reply->timedOut) return ResponseStatus::TimedOut;
    if (!reply->error.empty()) return ResponseStatus::Error;
    return ResponseStatus::Completed;
}

void RestResponse::RequireCompleted() const {
    // Looks at the transport's error alone, so the raw body and headers stay readable after the
    // body failed to turn into data.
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
    // Static, because a reference to it is returned and must outlive the call.
    static const std::string none;
    for (const auto& [name, value] : reply->headers) {
        if (EqualsIgnoreCase(name, "Content-Type")) return value;
    }
    return none;
}

std::int64_t RestResponse::ContentLength() const {
    // Counts the bytes of the body as held, whatever a Content-Length header says.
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
    // HTTP ends a header at a line break, so one inside a name or value would begin another
    // header.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
        throw ArgumentError("A header's name and value cannot hold a line break: " + name);
    }
    headers.emplace_back(name, value);
}

void RestRequest::AddQueryParameter(const std::string& name, const std::string& value) {
    // Kept as given; `Uri` escapes names and values when it builds the address, so callers pass
    // them unescaped.
    query.emplace_back(name, value);
}

void RestRequest::AddUrlSegmentParameter(const std::string& name, const std::string& value) {
    segments.emplace_back(name, value);
}

void RestRequest::AddJsonBody(std::string json) {
    // The text is taken as it is and replaces an earlier body along with its content type.
    body = std::move(json);
    contentType = "application/json";
}

void RestRequest::AddBodyObject(const std::any& object) {
    ISerialiser* serialiser = nullptr;
    if (format == RequestFormat::Json) {
        // JSON gets a serialiser on first use; the other format needs one set beforehand, or the
        // call throws below.
        if (!jsonSerialiser) jsonSerialiser = std::make_shared<JsonDocumentSerialiser>();
        serialiser = jsonSerialiser.get();
    } else {
        serialiser = xmlSerialiser.get();
    }
    if (!serialiser) throw InvalidOperationError("The request has no serialiser for " + std::string(EnumName(format)));
    // Serialised into a local first, so a throw leaves the previous body and content type as they
    // were.
    std::string text = serialiser->Serialise(object);
    body = std::move(text);
    contentType = serialiser->RequestContentType();
}

std::string RestRequest::Uri() const {
    std::string path = resource;
    // With the segment "id" set to 7, "users/{id}" becomes "users/7".
    for (const auto& [name, value] : segments) path = ReplaceAll(path, "{" + name + "}", EscapeUrl(value));
    std::string address;
    if (const auto owner = client.lock()) address = owner->BaseUrl();
    if (!path.empty()) {
        // Leaves a single slash at the joint: "base/" with "/users" drops one, "base" with "users"
        // gains one, and both give "base/users".
        if (!address.empty() && address.back() == '/' && path.front() == '/') path.erase(0, 1);
        if (!address.empty() && address.back() != '/' && path.front() != '/') address += '/';
        address += path;
    }
    for (std::size_t index = 0; index < query.size(); ++index) {
        // The first parameter takes '?' unless the address already has one: "base/list?a=1" with b
        // set to 2 becomes "base/list?a=1&b=2".
        address += (index == 0 && address.find('?') == std::string::npos) ? '?' : '&';
        address += EscapeUrl(query[index].first) + "=" + EscapeUrl(query[index].second);
    }
    return address;
}

std::string RestRequest::Content() const {
    // Unescaped text with the parts in a fixed order: a header A of 1, a query parameter b of 2
    // and the body "{}" give "A=1 b=2 {}".
    std::vector<std::string> parts;
    for (const auto* list : {&headers, &query, &segments}) {
        for (const auto& [name, value] : *list) parts.push_back(name + "=" + value);
    }
    if (!body.empty()) parts.push_back(body);
    return Join(parts, " ");
}

void RestRequest::Send(ResponseAction responseAction, CancelAction cancelAction) {
    Start(std::move(responseAction), std::move(cancelAction), nullptr);
}

void RestRequest::SendJson(ResponseAction responseAction, CancelAction cancelAction) {
    Send<nlohmann::json>(std::move(responseAction), std::move(cancelAction));
}

void RestRequest::Start(ResponseAction responseAction, CancelAction cancelAction, const std::type_info* type) {
    if (sent) throw InvalidOperationError("A request is sent once.");
    sent = true;
    dataType = type;
    std::shared_ptr<RestClient> owner = client.lock();
    // Cancelled before the send, or left without a client or manager: no transfer starts, and the
    // cancel action runs before this call returns.
    if (aborted || !owner || !owner->GetManager()) {
        Leave();
        if (cancelAction) cancelAction();
        return;
    }
    Engine::HttpRequest request;
    request.method = method;
    request.url = Uri();
    request.headers = headers;
    // Added to the outgoing copy alone, so the request's own header list stays as the caller built
    // it.
    if (!contentType.empty()) request.headers.emplace_back("Content-Type", contentType);
    request.body = body;
    // The request's own timeout wins over the client's. Dividing by 1000.0 keeps fractions, so
    // 1500 gives 1.5 seconds; with neither above zero the engine's default stands.
    const int milliseconds = timeoutMilliseconds > 0 ? timeoutMilliseconds : owner->timeoutMilliseconds;
    if (milliseconds > 0) request.timeoutSeconds = milliseconds / 1000.0;

    // The reply goes through the execution queue, so that it keeps its place among the other work handed to the
    // main thread; a queued reply is still delivered after the client has been released.
    std::shared_ptr<Execution::ExecutionQueue> queue = owner->GetManager()->GetExecutionManager().Queue();
    // Kept for `Cancel`, which takes it from here; a reply that is delivered first clears it.
    pendingCancel = cancelAction;
    // The client's serialisers as they are now, for a reply that may arrive after it has been released.
    ResponseSerialisers serialisers = dataType ? owner->responseSerialisers : ResponseSerialisers();
    // Holding the request itself keeps it alive until the outcome is delivered, even if the caller
    // and the client have let go of it.
    auto deliver = [self = shared_from_this(), responseAction,
                    serialisers = std::move(serialisers)](const std::shared_ptr<RestResponse>& response) {
        self->pendingCancel = nullptr;
        // The request leaves its client also when the action throws.
        struct Leaving {
            RestRequest& request;
            ~Leaving() { request.Leave(); }
        } leaving{*self};
        // The status is checked first because reading the content type of a failed reply throws.
        // The data must be in place before the action sees the response.
        if (self->dataType && response->Status() == RestResponse::ResponseStatus::Completed) {
            self->ReadData(*response, serialisers);
        }
        if (responseAction) responseAction(*response);
    };
    transfer = App().Service<Engine::HttpClient>().Send(
        std::move(request), [queue, deliver = std::move(deliver)](const Engine::HttpResponse& reply) {
            auto response = std::make_shared<RestResponse>();
            // Copied, since the queue reads the reply later, when the transport's reference may no
            // longer be valid.
            response->reply = std::make_shared<Engine::HttpResponse>(reply);
            queue->Enqueue(std::make_shared<Execution::ExecutionManager::ExecutableAction<>>(
                [deliver, response] { deliver(response); }));
        });
}

void RestRequest::ReadData(RestResponse& response, const ResponseSerialisers& serialisers) const {
    const std::shared_ptr<ISerialiser> serialiser = RestClient::FindSerialiser(serialisers, response.ContentType());
    // Without a fitting serialiser the data stays unset and the status remains Completed; the raw
    // body can still be read.
    if (!serialiser) return;
    try {
        response.data = serialiser->Deserialise(response.Content(), *dataType);
    } catch (const std::exception& error) {
        // Recorded instead of thrown, so the response action still runs and finds the status
        // Exception.
        response.exception = error.what();
        // An empty text would count as no exception, because `Status` tests for emptiness.
        if (response.exception.empty()) response.exception = "The reply could not be read.";
    }
}

bool RestRequest::Cancel() {
    if (transfer) {
        if (!transfer->Abort()) return dataType == nullptr;
        // Taken out of the field, so a further cancel finds no action to run again.
        CancelAction cancel = std::exchange(pendingCancel, nullptr);
        std::shared_ptr<RestClient> owner = client.lock();
        auto self = shared_from_this();
        const auto deliver = [self, cancel] {
            // Leaves before the action runs, so a throw from it cannot keep the request in the
            // client's list.
            self->Leave();
            if (cancel) cancel();
        };
        if (owner && owner->GetManager()) {
            // Queued like a reply, so the cancel action does not run inside the caller's `Cancel`;
            // without a manager there is no queue to use, and it runs directly.
            owner->GetManager()->GetExecutionManager().EnqueueExecution(deliver);
        } else {
            deliver();
        }
        return true;
    }
    if (!sent) {
        // Nothing has been sent, so no action is known yet; a later send sees this flag and runs
        // its cancel action instead of starting a transfer.
        aborted = true;
        Leave();
        return true;
    }
    return false;
}

void RestRequest::Leave() {
    // Does nothing when the client is gone or the request has already left, so the paths that end
    // a request may each call it.
    if (std::shared_ptr<RestClient> owner = client.lock()) std::erase(owner->requests, shared_from_this());
}

// Clients.

RestClient::RestClient(std::string baseUrl) : baseUrl(std::move(baseUrl)) {
    AddResponseSerialiser(std::make_shared<JsonDocumentSerialiser>());
}

void RestClient::AddResponseSerialiser(const std::shared_ptr<ISerialiser>& serialiser) {
    for (const std::string& type : Require(serialiser.get()).ReponseContentTypeList()) {
        const std::string key = ToLowerAscii(type);
        const auto found = std::find_if(responseSerialisers.begin(), responseSerialisers.end(),
                                        [&](const auto& entry) { return entry.first == key; });
        if (found != responseSerialisers.end()) {
            // The latest serialiser for a type replaces the earlier one in its place, so a key
            // occurs once in the list.
            found->second = serialiser;
        } else {
            responseSerialisers.emplace_back(key, serialiser);
        }
    }
}

std::shared_ptr<ISerialiser> RestClient::ResponseSerialiser(std::string_view contentType) const {
    return FindSerialiser(responseSerialisers, contentType);
}

// Tries the exact media type, then its suffix, then the catch-all "*", and gives null when none is
// listed. For "application/vnd.x+json; charset=utf-8" the keys tried are "application/vnd.x+json",
// "*+json" and "*". It takes the list as an argument so that a reply can use the copy made when
// its request was sent.
std::shared_ptr<ISerialiser> RestClient::FindSerialiser(const ResponseSerialisers& serialisers,
                                                        std::string_view contentType) {
    const std::string type = MediaType(contentType);
    const auto match = [&](auto&& test) -> std::shared_ptr<ISerialiser> {
        for (const auto& [key, serialiser] : serialisers) {
            if (test(key)) return serialiser;
        }
        return nullptr;
    };
    if (auto exact = match([&](const std::string& key) { return key == type; })) return exact;
    const auto plus = type.rfind('+');
    if (plus != std::string::npos) {
        const std::string suffix = "*" + type.substr(plus);
        if (auto bySuffix = match([&](const std::string& key) { return key == suffix; })) return bySuffix;
    }
    return match([](const std::string& key) { return key == "*"; });
}

std::shared_ptr<RestRequest> RestClient::CreateRequest(std::string resource, RequestMethod method) {
    // HTTP methods are case-sensitive, hence the capitals. The request holds its client weakly, as
    // the client's list holds the request strongly.
    auto request = std::shared_ptr<RestRequest>(
        new RestRequest(weak_from_this(), std::move(resource), ToUpperAscii(EnumName(method))));
    requests.push_back(request);
    return request;
}

void RestClient::Release() {
    if (RestManager* manager = GetManager()) manager->ReleaseManagedObject(*this);
}

void RestClient::OnShutdown() {
    // Iterates over a copy, because cancelling an unsent request erases it from `requests` at
    // once.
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
    // Checked before anything is created, so an unsupported subsystem leaves no client behind.
    if (subSystem != SubSystem::HttpBackend) {
        throw NotImplementedError("Rest SubSystem " + std::to_string(static_cast<int>(subSystem)) +
                                  " is not implemented");
    }
    auto client = CreateManagedObject<RestManager, RestClient>(std::move(url));
    if (persistDeactivate) PersistManagedObject(*client);
    return client;
}

}  // namespace Kelvane::Networking
