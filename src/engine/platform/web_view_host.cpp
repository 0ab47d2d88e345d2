/*
 * Hands the page to `UrlOpener` and replies before `Show` returns: Open if that succeeded, then
 * Close in either case.
 */
#include "engine/platform/web_view_host.h"

#include "engine/platform/url_opener.h"
#include "engine/scene/application.h"

namespace Engine {

void BrowserWebViewHost::Show(const WebViewRequest& request, Reply reply) {
    const bool opened = App().Service<UrlOpener>().Open(request.url, UrlOpener::Origin::Program);
    if (!reply) return;
    if (opened) reply(Message::Open, request.url);
    reply(Message::Close, request.url);
}

}  // namespace Engine
