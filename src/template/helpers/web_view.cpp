/*
 * Opens a web page through the platform's web view host and turns its reports into events on a
 * scene component. Each report passes through a routine that waits one frame before raising the
 * event, and a close report also destroys the scene object.
 */
#include "template/helpers/web_view.h"

#include "engine/scene/routine.h"

namespace Template {

WebView& WebView::OpenWebView(const std::string& url, const std::string& title, const std::string& closeButtonText,
                              bool displayTitleBar, bool, Orientation orientation) {
    WebView& view = SceneObject::Create("WebView").AddComponent<WebView>();
    const Engine::WebViewRequest request{url, title, closeButtonText, displayTitleBar ? "default" : "notitle",
                                         static_cast<std::int32_t>(orientation)};
    // The host's callback can outlive the component, so it holds a `Ref` and checks it before use.
    const Ref<WebView> self = &view;
    App().Service<Engine::WebViewHost>().Show(request,
                                              [self](Engine::WebViewHost::Message message, const std::string& text) {
                                                  if (WebView* alive = self.Get()) {
                                                      alive->StartRoutine(Deliver(self, message, text));
                                                  }
                                              });
    return view;
}

Routine WebView::Deliver(Ref<WebView> view, Engine::WebViewHost::Message message, std::string parameter) {
    co_await NextFrame();
    // Checked again, because the view may have been destroyed during the frame waited.
    if (!view) co_return;
    using enum Engine::WebViewHost::Message;
    switch (message) {
        case Open: view->OnOpen(parameter); break;
        case Close: view->OnClose(parameter); break;
        case Store: view->OnStore(parameter); break;
    }
}

void WebView::OnClose(const std::string& parameter) {
    // Listeners run before the object is destroyed, so they can still use the component.
    onClosed(parameter);
    Destroy(GetObject());
}

}  // namespace Template
