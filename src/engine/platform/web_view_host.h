#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

/// One page to show in a web view.
struct WebViewRequest {
    std::string url, title, closeButtonText;
    std::string style;  ///< "default" with a title bar, "notitle" without.
    std::int32_t orientation = -1;
};

/// Shows web pages over the game, and says when one opened, when it closed and when a store link in it was followed.
/// Reach it as `App().Service<WebViewHost>()`; the program provides `BrowserWebViewHost`, a test a
/// `RecordingWebViewHost`.
class WebViewHost {
public:
    enum class Message { Open, Close, Store };
    /// Each message with its text, in the order they happen; perhaps at once, inside `Show`.
    using Reply = std::function<void(Message, const std::string&)>;

    virtual ~WebViewHost() = default;
    virtual void Show(const WebViewRequest& request, Reply reply) = 0;
};

/// The desktop has no web view of its own: the page goes to the browser through `UrlOpener`, and counts as opened and
/// closed at once. A page that could not be opened only closes.
class BrowserWebViewHost final : public WebViewHost {
public:
    void Show(const WebViewRequest& request, Reply reply) override;
};

/// Keeps each request and its reply for a test to answer.
class RecordingWebViewHost final : public WebViewHost {
public:
    void Show(const WebViewRequest& request, Reply reply) override {
        requests.push_back(request);
        replies.push_back(std::move(reply));
    }
    std::vector<WebViewRequest> requests;
    std::vector<Reply> replies;
};

}  // namespace Engine
