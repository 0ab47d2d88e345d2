#include "template/helpers/web_view.h"

#include "engine/platform/uri.h"
#include "engine/platform/url_opener.h"
#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using Template::WebView;
using Message = Engine::WebViewHost::Message;

class WebViewTest : public TemplateTest {
protected:
    WebViewTest() {
        auto recording = std::make_shared<Engine::RecordingWebViewHost>();
        host = recording.get();
        app->Provide<Engine::WebViewHost>(recording);
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
    }

    Engine::RecordingWebViewHost* host = nullptr;
};

TEST_F(WebViewTest, ThePageGoesToTheHostWithItsStyleAndOrientation) {
    WebView::OpenWebView("https://example.org/privacy", "Privacy Policy", "Close", true, true,
                         WebView::Orientation::Unspecified);
    WebView::OpenWebView("https://example.org/terms", "Terms", "Done", false, false, WebView::Orientation::Portrait);
    ASSERT_EQ(host->requests.size(), 2u);
    const Engine::WebViewRequest& first = host->requests[0];
    EXPECT_EQ(first.url, "https://example.org/privacy");
    EXPECT_EQ(first.title, "Privacy Policy");
    EXPECT_EQ(first.closeButtonText, "Close");
    EXPECT_EQ(first.style, "default");
    EXPECT_EQ(first.orientation, -1);
    EXPECT_EQ(host->requests[1].style, "notitle");
    EXPECT_EQ(host->requests[1].orientation, 1);
}

TEST_F(WebViewTest, OnlyTheCloseMessageRemovesTheObjectAndItIsHeardFirst) {
    WebView& view = WebView::OpenWebView("https://example.org", "", "", true, true, WebView::Orientation::Landscape);
    Ref<SceneObject> object = &view.GetObject();
    EXPECT_EQ(object->Name(), "WebView");
    std::vector<std::string> heard;
    Connection listening[] = {
        view.onOpened.Add([&](const std::string& text) { heard.push_back("opened " + text); }),
        view.onStoreOpened.Add([&](const std::string& text) { heard.push_back("store " + text); }),
        view.onClosed.Add(
            [&](const std::string& text) { heard.push_back("closed " + text + (object ? " alive" : " gone")); })};
    host->replies[0](Message::Open, "a");
    host->replies[0](Message::Store, "b");
    EXPECT_TRUE(heard.empty());  // Not inside the call that asked.
    Step(2);
    EXPECT_TRUE(object);
    host->replies[0](Message::Close, "c");
    Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened a", "store b", "closed c alive"}));
    EXPECT_FALSE(object);
    host->replies[0](Message::Open, "late");  // For an object that has gone: nothing.
    Step();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(WebViewTest, OnTheDesktopThePageOpensInTheBrowserAndThenCloses) {
    struct Opener final : Engine::UrlOpener {
        Opener() : UrlOpener(std::vector<std::string>{"http", "https"}) {}
        bool Launch(const Engine::Uri& address) override {
            opened.push_back(address.Text());
            return true;
        }
        std::vector<std::string> opened;
    };
    auto& opener = static_cast<Opener&>(App().Provide<Engine::UrlOpener>(std::make_shared<Opener>()));
    app->Provide<Engine::WebViewHost>(std::make_shared<Engine::BrowserWebViewHost>());
    WebView& view = WebView::OpenWebView("https://example.org/privacy", "Privacy Policy", "Close", true, true,
                                         WebView::Orientation::Unspecified);
    std::vector<std::string> heard;
    Connection opened = view.onOpened.Add([&](const std::string& url) { heard.push_back("opened " + url); });
    Connection closed = view.onClosed.Add([&](const std::string& url) { heard.push_back("closed " + url); });
    Step(2);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_EQ(heard,
              (std::vector<std::string>{"opened https://example.org/privacy", "closed https://example.org/privacy"}));
}

}  // namespace
}  // namespace Kelvane::Testing
