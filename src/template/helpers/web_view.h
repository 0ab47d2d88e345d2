#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/web_view_host.h"
#include "framework/engine_behaviour.h"

namespace Template {

using namespace Kelvane;

/// One web page shown over the game, on a scene object "WebView" of its own that goes when the page closes. What the
/// web view reports arrives as the events, each in a frame after the page was asked for, so that a caller can
/// subscribe to the component that `OpenWebView` returns.
class WebView final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<WebView>& type) { type.Base<EngineBehaviour>(); }

    enum class Orientation : std::int32_t { Unspecified = -1, Landscape = 0, Portrait = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Orientation, Unspecified, Landscape, Portrait)

    /// `allowScroll` is not passed on: every web view scrolls.
    static WebView& OpenWebView(const std::string& url, const std::string& title, const std::string& closeButtonText,
                                bool displayTitleBar, bool allowScroll, Orientation orientation);

    void OnOpen(const std::string& parameter) { onOpened(parameter); }
    /// Then the object goes.
    void OnClose(const std::string& parameter);
    void OnStore(const std::string& parameter) { onStoreOpened(parameter); }

    Event<const std::string&> onOpened, onClosed, onStoreOpened;

private:
    static Routine Deliver(Ref<WebView> view, Engine::WebViewHost::Message message, std::string parameter);
};

}  // namespace Template
