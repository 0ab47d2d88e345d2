#pragma once

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/managed/managed_object.h"
#include "framework/manager.h"
#include "services/networking/rest_serialiser.h"

namespace Engine {
class HttpTransfer;
struct HttpResponse;
}  // namespace Engine

namespace Kelvane::Networking {

class RestManager;
class RequestQueue;

/// What the transport says of one exchange: a REST reply, or whatever carries a session's messages.
class ITransportResponse {
public:
    virtual ~ITransportResponse() = default;
    virtual int StatusCodeValue() const = 0;
    virtual std::optional<std::string> ErrorCode() const = 0;
};

/// What came back for one request. Every reading of the reply but `Status` needs a completed transfer, and throws
/// `InvalidOperationError` otherwise.
class RestResponse final : public ITransportResponse {
public:
    enum class ResponseStatus { Completed, Exception, Error, TimedOut };
    BOOST_DESCRIBE_NESTED_ENUM(ResponseStatus, Completed, Exception, Error, TimedOut)

    ResponseStatus Status() const;
    /// The reply could not be read: throws unless `Status` is `Exception`.
    const std::string& Exception() const;
    /// Why no reply arrived: throws unless `Status` is `Error`.
    const std::string& Error() const;
    const std::string& Content() const;
    const std::string& ContentType() const;
    std::int64_t ContentLength() const;
    int StatusCodeValue() const override;
    /// In the order they came; a repeated name keeps its first value.
    const std::vector<std::pair<std::string, std::string>>& Headers() const;
    /// The header "EC", compared exactly; none when absent.
    std::optional<std::string> ErrorCode() const override;
    /// The body as the serialiser of the reply's content type read it, for a typed send of a `T`. Null for a plain
    /// send, for a content type with no serialiser, for a reply with no object in it, and for another `T`.
    template <class T = nlohmann::json>
    const T* Data() const {
        return std::any_cast<T>(&data);
    }

private:
    friend class RestRequest;
    void RequireCompleted() const;

    std::shared_ptr<const Engine::HttpResponse> reply;
    std::any data;
    std::string exception;
};

class RestClient;
using ResponseSerialisers = std::vector<std::pair<std::string, std::shared_ptr<ISerialiser>>>;

/// One request of a client, sent once. Its outcome arrives on the main thread through the execution queue, as the
/// response action, or, once cancelled, as the cancel action; it then leaves its client.
class RestRequest : public std::enable_shared_from_this<RestRequest> {
public:
    enum class RequestFormat { Json, XML };
    BOOST_DESCRIBE_NESTED_ENUM(RequestFormat, Json, XML)

    using ResponseAction = std::function<void(const RestResponse& response)>;
    using CancelAction = std::function<void()>;

    /// Throws `ArgumentError` for a name or value holding a line break, which would end the header early.
    void AddHeader(const std::string& name, const std::string& value);
    void AddQueryParameter(const std::string& name, const std::string& value);
    /// The value, percent-encoded, takes the place of "{name}" in the resource.
    void AddUrlSegmentParameter(const std::string& name, const std::string& value);
    void AddJsonBody(std::string json);
    /// The object as the serialiser of the request's format writes it, with that serialiser's content type. Throws
    /// `InvalidOperationError` for a format that has no serialiser; JSON has the JSON document one until given another.
    template <class T>
    void AddBody(const T& object) {
        AddBodyObject(std::make_any<T>(object));
    }
    void SetFormat(RequestFormat value) { format = value; }
    void SetJsonSerialiser(std::shared_ptr<IJsonSerialiser> serialiser) { jsonSerialiser = std::move(serialiser); }
    void SetXmlSerialiser(std::shared_ptr<IXmlSerialiser> serialiser) { xmlSerialiser = std::move(serialiser); }

    /// The address it goes to: the client's, the resource with its segments, and the query.
    std::string Uri() const;
    /// The parameters' texts, joined by single spaces.
    std::string Content() const;
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers; }
    /// Seconds; 0 keeps the client's.
    float Timeout() const { return static_cast<float>(timeoutMilliseconds) / 1000; }
    void SetTimeout(float seconds) { timeoutMilliseconds = static_cast<int>(seconds * 1000); }

    void Send(ResponseAction responseAction, CancelAction cancelAction);
    /// The same, with the reply's body read into a `TData` by the client's serialiser for the reply's content type,
    /// on the main thread; a serialiser that fails makes the response's `Status` `Exception`.
    template <class TData>
    void Send(ResponseAction responseAction, CancelAction cancelAction) {
        Start(std::move(responseAction), std::move(cancelAction), &typeid(TData));
    }
    /// A typed send of a JSON document.
    void SendJson(ResponseAction responseAction, CancelAction cancelAction);
    /// True when a transfer was aborted, or an unsent request marked cancelled. Once it has finished: true after a
    /// plain send, false after a typed one.
    bool Cancel();

private:
    friend class RestClient;
    RestRequest(std::weak_ptr<RestClient> client, std::string resource, std::string method);
    void AddBodyObject(const std::any& object);
    void Start(ResponseAction responseAction, CancelAction cancelAction, const std::type_info* dataType);
    /// Reads a typed send's reply into its data, or records why it could not.
    void ReadData(RestResponse& response, const ResponseSerialisers& serialisers) const;
    void Leave();

    std::weak_ptr<RestClient> client;
    std::string resource, method, body, contentType;
    std::vector<std::pair<std::string, std::string>> headers, query, segments;
    std::shared_ptr<Engine::HttpTransfer> transfer;
    CancelAction pendingCancel;
    RequestFormat format = RequestFormat::Json;
    std::shared_ptr<IJsonSerialiser> jsonSerialiser;
    std::shared_ptr<IXmlSerialiser> xmlSerialiser;
    /// What a typed send reads the reply into; null for a plain one.
    const std::type_info* dataType = nullptr;
    int timeoutMilliseconds = 0;
    bool aborted = false, sent = false;
};

/// Requests on one base address. Releasing it cancels what it still holds, without waiting for any server.
class RestClient : public ManagedObject<RestManager>, public std::enable_shared_from_this<RestClient> {
public:
    enum class RequestMethod { Get, Post, Put, Delete, Head, Options, Patch, Merge };
    BOOST_DESCRIBE_NESTED_ENUM(RequestMethod, Get, Post, Put, Delete, Head, Options, Patch, Merge)

    /// Reads JSON replies as JSON documents until given another serialiser for their content types.
    explicit RestClient(std::string baseUrl);

    std::shared_ptr<RestRequest> CreateRequest(RequestMethod method) { return CreateRequest("", method); }
    std::shared_ptr<RestRequest> CreateRequest(std::string resource, RequestMethod method);
    /// The serialiser reads the replies of each of its content types from now on, in place of the one before.
    void AddResponseSerialiser(const std::shared_ptr<ISerialiser>& serialiser);
    /// The one for a reply's content type, parameters and letter case aside: that type's, else that of its "*+suffix",
    /// else that of "*"; null when there is none.
    std::shared_ptr<ISerialiser> ResponseSerialiser(std::string_view contentType) const;
    /// Seconds, kept in whole milliseconds.
    float Timeout() const { return static_cast<float>(timeoutMilliseconds) / 1000; }
    void SetTimeout(float seconds) { timeoutMilliseconds = static_cast<int>(seconds * 1000); }
    void Release();
    void OnShutdown() override;

    const std::string& BaseUrl() const { return baseUrl; }
    std::size_t PendingRequests() const { return requests.size(); }

private:
    friend class RestRequest;
    static std::shared_ptr<ISerialiser> FindSerialiser(const ResponseSerialisers& serialisers,
                                                       std::string_view contentType);

    std::string baseUrl;
    std::vector<std::shared_ptr<RestRequest>> requests;
    /// By lower-case content type, in the order first registered.
    ResponseSerialisers responseSerialisers;
    int timeoutMilliseconds = 0;
};

/// Hands out REST clients, each bound to a base address, and owns them as managed objects.
class RestManager : public Manager {
public:
    static void Describe(TypeBuilder<RestManager>& type) { type.Base<Manager>(); }

    enum class SubSystem { HttpBackend };
    BOOST_DESCRIBE_NESTED_ENUM(SubSystem, HttpBackend)

    void OnRegister() override;
    /// A persistent client outlives the manager's deactivation. Throws `NotImplementedError` for another subsystem.
    std::shared_ptr<RestClient> CreateClient(std::string url, SubSystem subSystem = SubSystem::HttpBackend,
                                             bool persistDeactivate = false);
    /// An empty queue, owned by this manager until its deactivation.
    std::shared_ptr<RequestQueue> CreateQueue();
    Execution::ExecutionManager& GetExecutionManager() const { return Require(executionManager.Get()); }

private:
    Ref<Execution::ExecutionManager> executionManager;
};

}  // namespace Kelvane::Networking
