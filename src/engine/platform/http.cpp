/*
 * Runs HTTP requests on one background thread with curl and hands the responses to callbacks on
 * the main thread. `Send` queues a shared state, the worker takes it up, drives it through curl's
 * multi interface and publishes it as finished, and `Deliver` calls its callback in the input
 * phase. The queues and the stop flag are guarded by the worker's mutex, while other fields belong
 * to one thread at a time. `Abort` drops the callback at once and leaves the cleaning up to the
 * worker.
 */
#include "engine/platform/http.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/uri.h"
#include "engine/scene/application.h"
#include "engine/scene/settings.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

/// The file's bytes; empty when it cannot be read, a folder among them, whose read throws from inside the stream.
std::string ReadFile(const fs::path& path) {
    std::error_code failed;
    if (!fs::is_regular_file(path, failed)) return {};
    try {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

/// The error when the address is not one that may be requested, or empty.
std::string CheckAddress(std::string_view url) {
    const std::optional<Uri> uri = Uri::Parse(url);
    if (!uri || !uri->IsAbsolute() || !uri->HasAuthority()) return fmt::format("Not an address: {}", url);
    if (!uri->HasScheme("http") && !uri->HasScheme("https")) {
        return fmt::format("Only http and https addresses can be requested: {}", url);
    }
    return {};
}

}  // namespace

// Shared by the transfer, the worker's lists and, for a moment, `Deliver`. The worker fills in the
// response until it publishes the state; only then does the main thread read it, and the mutex
// taken on both sides makes those writes visible.
struct HttpTransfer::State {
    ~State() {
        if (file) std::fclose(file);
        // Curl reads this list for as long as the handle lives, so it is freed with the state and
        // not when the request starts.
        curl_slist_free_all(headerList);
    }

    HttpRequest request;
    HttpResponse response;
    HttpClient::Callback done;  ///< Main thread only.
    // Weak, so that a transfer kept by the game does not keep the worker alive after its client is
    // gone.
    std::weak_ptr<HttpClient::Worker> worker;
    // Set by the main thread while the worker may be inside a curl callback, hence atomic.
    std::atomic<bool> aborted = false;
    bool finished = false;  ///< Main thread only.

    // The worker's alone.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::FILE* file = nullptr;
    // Curl writes into this buffer during the transfer, so it must live as long as the handle.
    char errorText[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Worker {
    using State = HttpTransfer::State;

    explicit Worker(fs::path caFile) : caFile(std::move(caFile)) {
        static std::once_flag global;
        // Global initialisation is done once in the process, however many clients there are, and
        // before any other curl call here.
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        if (!multi) throw InvalidOperationError("HTTP is not available");
    }

    // The order matters: set the flag, wake the thread, wait for it, and only then free the multi
    // handle it was using. The lists can be read without the lock below, as the thread has ended.
    ~Worker() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        curl_multi_cleanup(multi);
        // A callback often holds its own transfer, and so this state: let go of what will now never be called.
        for (auto* list : {&active, &incoming, &aborting, &finished}) {
            for (const auto& state : *list) state->done = nullptr;
        }
    }

    void Add(std::shared_ptr<State> state) {
        {
            const std::lock_guard lock(mutex);
            incoming.push_back(std::move(state));
            // The thread starts with the first request, so an unused client costs none. It runs
            // until the worker is destroyed.
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
        }
        // A wake-up sent while the thread is not polling is not lost: its next poll returns at
        // once.
        curl_multi_wakeup(multi);
    }

    void Abort(std::shared_ptr<State> state) {
        {
            const std::lock_guard lock(mutex);
            aborting.push_back(std::move(state));
        }
        curl_multi_wakeup(multi);
    }

    // Each round takes up what the main thread queued, drops aborted transfers, starts new ones,
    // lets curl work, collects what has finished and then waits.
    void Run() {
        if (!caFile.empty()) LoadAuthorities();
        for (;;) {
            std::vector<std::shared_ptr<State>> added, ended;
            bool stop = false;
            {
                // Held only to swap the lists out. `Start` and `Finish` publish under this same
                // mutex, which is not recursive, so holding it longer would deadlock.
                const std::lock_guard lock(mutex);
                added = std::exchange(incoming, {});
                ended = std::exchange(aborting, {});
                stop = stopping;
            }
            for (auto& state : ended) Drop(*state);
            if (stop) {
                for (auto& state : active) Drop(*state);
                active.clear();
                // Those taken up in this round go back to the lists, whose callbacks the worker's end lets go of.
                const std::lock_guard lock(mutex);
                for (auto& state : added) incoming.push_back(std::move(state));
                for (auto& state : ended) aborting.push_back(std::move(state));
                return;
            }
            for (auto& state : added) {
                // A request aborted before it began may be in both lists: `Drop` found nothing to
                // release, and here it is never started.
                if (!state->aborted) Start(std::move(state));
            }
            int running = 0;
            // Does not block; the write and header callbacks run inside this call, on this thread.
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                const auto found = std::find_if(active.begin(), active.end(),
                                                [&](const auto& state) { return state->easy == message->easy_handle; });
                if (found == active.end()) continue;
                std::shared_ptr<State> state = std::move(*found);
                active.erase(found);
                // The result is copied out as an argument because the message becomes invalid once
                // `Finish` removes the handle.
                Finish(state, message->data.result);
            }
            // Waits up to a second for network activity, one of curl's own timers or a wake-up.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    /// The system's authorities with those of the file added, for every request.
    void LoadAuthorities() {
        const std::string extra = ReadFile(caFile);
        if (extra.empty()) {
            Log::Warning(fmt::format("The certificate authorities in {} could not be read", caFile.string()));
            return;
        }
        CURL* probe = curl_easy_init();
        char* systemFile = nullptr;
        if (probe) curl_easy_getinfo(probe, CURLINFO_CAINFO, &systemFile);
        // The path belongs to the probe handle, so the file is read before that is cleaned up.
        // Without a known system file, only the extra authorities are used.
        authorities = systemFile ? ReadFile(systemFile) : std::string();
        if (probe) curl_easy_cleanup(probe);
        // Keeps the last line of the first file from running into the first line of the second if
        // it has no line break.
        authorities += '\n';
        authorities += extra;
    }

    // Errors found before curl is involved are published like any other response, so the callback
    // still comes later from `Deliver` and never from within `Send`.
    void Start(std::shared_ptr<State> state) {
        const HttpRequest& request = state->request;
        if (std::string error = CheckAddress(request.url); !error.empty()) {
            state->response.error = std::move(error);
            Publish(std::move(state));
            return;
        }
        if (!request.file.empty()) {
            std::error_code ignored;
            fs::create_directories(request.file.parent_path(), ignored);
            // Opening truncates a file already there, before anything is known of the response.
            state->file = std::fopen(request.file.c_str(), "wb");
            if (!state->file) {
                state->response.error = fmt::format("The file {} could not be written", request.file.string());
                Publish(std::move(state));
                return;
            }
        }
        CURL* easy = state->easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!authorities.empty()) {
            // Curl keeps a pointer to these bytes instead of copying them. That holds because
            // `authorities` is filled before the first request, is not changed afterwards and
            // outlives the handles.
            curl_blob blob{authorities.data(), authorities.size(), CURL_BLOB_NOCOPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
        // Curl must not use signals for its timeouts, since it runs beside other threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Whole milliseconds: 2.5 seconds becomes 2500. Zero means no limit on the whole transfer.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorText);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        for (const auto& [name, value] : request.headers) {
            state->headerList = curl_slist_append(state->headerList, fmt::format("{}: {}", name, value).c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state->headerList);
        const std::string method = ToUpperAscii(request.method);
        if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method != "GET" || !request.body.empty()) {
            // Setting the fields makes the request a POST, and any other method is then put in by
            // name: a PUT of "abc" sends 3 bytes as a POST renamed PUT. A GET with a body takes
            // this path too. The body is not copied, so `request` must stay unchanged in the
            // state.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::WriteBody);
        // A plain pointer is enough, because `active` holds the state from the end of this method
        // on.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::WriteHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, state.get());
        curl_multi_add_handle(multi, easy);
        active.push_back(std::move(state));
    }

    // Curl passes an element size of 1, so the count alone is the number of bytes. Returning fewer
    // than it offered makes curl end the transfer with an error, which is how both an abort and a
    // failed write to the file stop it.
    static std::size_t WriteBody(char* data, std::size_t, std::size_t size, void* user) {
        auto& state = *static_cast<State*>(user);
        if (state.aborted) return 0;
        if (state.file) return std::fwrite(data, 1, size, state.file);
        state.response.body.append(data, size);
        return size;
    }

    static std::size_t WriteHeader(char* data, std::size_t, std::size_t size, void* user) {
        auto& response = static_cast<State*>(user)->response;
        std::string_view line(data, size);
        // Each response of a redirect starts again with its status line.
        if (line.starts_with("HTTP/")) {
            response.headers.clear();
            return size;
        }
        // Only the first colon divides, so "Host: a:80" keeps "a:80" as its value. The blank line
        // that ends the headers has no colon and is skipped.
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size;
    }

    // Status and address are read before `Release`, as the address is a string owned by the
    // handle. A 404 is a completed transfer for curl and gets its status; only a failure of the
    // transfer itself sets `error`.
    void Finish(std::shared_ptr<State> state, CURLcode result) {
        HttpResponse& response = state->response;
        long status = 0;
        curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
        char* finalUrl = nullptr;
        curl_easy_getinfo(state->easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
        if (finalUrl) response.finalUrl = finalUrl;
        if (result == CURLE_OK) {
            response.status = static_cast<int>(status);
        } else {
            // The buffer has the more exact message, but curl does not fill it for every error.
            response.error = *state->errorText ? state->errorText : curl_easy_strerror(result);
            response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
        }
        Release(*state);
        if (state->file) {
            // Closing writes out what is still buffered, so a full disk may only show here.
            if (std::fclose(state->file) != 0 && response.error.empty()) {
                response.error = fmt::format("The file {} could not be written", state->request.file.string());
            }
            state->file = nullptr;
            if (!response.Succeeded()) RemoveFile(*state);
        }
        Publish(std::move(state));
    }

    // The handle goes first, so that no callback can write to the closed file. A second call for
    // the same state does nothing.
    void Drop(State& state) {
        Release(state);
        if (state.file) {
            std::fclose(state.file);
            state.file = nullptr;
            RemoveFile(state);
        }
    }

    void Release(State& state) {
        if (!state.easy) return;
        // The handle has to leave the multi handle before it is cleaned up.
        curl_multi_remove_handle(multi, state.easy);
        curl_easy_cleanup(state.easy);
        state.easy = nullptr;
    }

    static void RemoveFile(const State& state) {
        std::error_code ignored;
        fs::remove(state.request.file, ignored);
    }

    void Publish(std::shared_ptr<State> state) {
        const std::lock_guard lock(mutex);
        finished.push_back(std::move(state));
    }

    fs::path caFile;
    std::string authorities;
    CURLM* multi = nullptr;
    std::thread thread;
    std::vector<std::shared_ptr<State>> active;  ///< The worker's alone.

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<State>> incoming, aborting, finished;
    bool stopping = false;
    // Raised by `Send` and lowered once for each request, by `Deliver` or by `Abort`, whichever
    // sets the state's `finished` first.
    int pending = 0;  ///< Main thread only.
};

// False when the response was already delivered or the transfer already aborted. A response that
// is published but not yet delivered can still be aborted: `Deliver` then passes it over.
bool HttpTransfer::Abort() {
    if (state->finished) return false;
    state->finished = true;
    state->aborted = true;
    state->done = nullptr;
    if (const auto worker = state->worker.lock()) {
        --worker->pending;
        worker->Abort(state);
    }
    return true;
}

bool HttpTransfer::IsFinished() const {
    return state->finished;
}

HttpClient::HttpClient() : HttpClient(App().GetSettings().Text("caFile")) {
    // Only this constructor ties delivery to the frame; with the other, callbacks wait until
    // `Deliver` is called.
    delivering = App().During(Phase::Input, [this] { Deliver(); });
}

HttpClient::HttpClient(std::filesystem::path caFile) : worker(std::make_shared<Worker>(std::move(caFile))) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequest request, Callback done) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->state = std::make_shared<HttpTransfer::State>();
    transfer->state->request = std::move(request);
    transfer->state->done = std::move(done);
    transfer->state->worker = worker;
    ++worker->pending;
    worker->Add(transfer->state);
    return transfer;
}

void HttpClient::Deliver() {
    std::vector<std::shared_ptr<HttpTransfer::State>> arrived;
    {
        const std::lock_guard lock(worker->mutex);
        // Taken out under the lock and delivered without it, since a callback that sends again
        // needs the same mutex.
        arrived = std::exchange(worker->finished, {});
    }
    for (auto& state : arrived) {
        if (state->finished) continue;  // Aborted meanwhile.
        // Set before the callback, so an `Abort` from inside it returns false and does not lower
        // the count twice.
        state->finished = true;
        --worker->pending;
        // Moved out first: the callback may send again, or end the client.
        Callback done = std::move(state->done);
        if (done) Guarded(nullptr, [&] { done(state->response); });
    }
}

int HttpClient::Pending() const {
    return worker->pending;
}

}  // namespace Engine
