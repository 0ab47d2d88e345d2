#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace Engine {

struct HttpRequest {
    std::string method = "GET";
    /// http or https only, also wherever it redirects to.
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// When set, the response's body goes into this file, whose folder is made; a transfer that does not succeed
    /// removes it. Otherwise the body is kept in memory.
    std::filesystem::path file;
    /// For the whole transfer, and for the connection alone.
    double timeoutSeconds = 30, connectTimeoutSeconds = 10;
};

struct HttpResponse {
    /// Why no response arrived: the address, the connection, the certificate, the time-out. Empty when one did.
    std::string error;
    bool timedOut = false;
    /// Of the last response, after redirects; 0 when none arrived.
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  ///< Empty when it went to the request's file.
    std::string finalUrl;

    /// A response arrived, with a status from 200 to 299.
    bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

/// One request on its way, until its callback has run.
class HttpTransfer {
public:
    /// Ends the request. Its callback is then never called. False when it had already finished. Main thread only.
    bool Abort();
    bool IsFinished() const;

private:
    friend class HttpClient;
    struct State;
    std::shared_ptr<State> state;
};

/// HTTP and HTTPS through one thread of its own, which starts with the first request. Certificates and host names are
/// always checked; the file of the setting "caFile", when there is one, adds the authorities it holds to the system's.
/// Callbacks run on the main thread near the start of a frame. Ending the client aborts what is left without
/// waiting for any server. Reach it as `App().Service<HttpClient>()`.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    /// With the setting "caFile".
    HttpClient();
    explicit HttpClient(std::filesystem::path caFile);
    HttpClient(const HttpClient&) = delete;
    ~HttpClient();

    /// A request whose address is not http or https fails at once, in the next frame, without going anywhere.
    std::shared_ptr<HttpTransfer> Send(HttpRequest request, Callback done);

    /// Runs the callbacks of the requests that have finished. The application does this in `Phase::Input`; a program
    /// without frames may call it itself. Main thread only.
    void Deliver();
    /// Requests not yet delivered.
    int Pending() const;

private:
    friend class HttpTransfer;
    struct Worker;

    std::shared_ptr<Worker> worker;
    Connection delivering;
};

}  // namespace Engine
