/*
 * Runs the HTTP client against a real server on the loopback interface, in plain and TLS form. The
 * server answers on its own threads, while the test thread sends a request and keeps calling
 * Deliver until the callback has stored the response. The tests cover downloads to memory and to
 * files, the schemes that are accepted, certificate checks, and ending requests early.
 * Certificates and downloaded files go into a temporary folder held by the fixture.
 */
#include "engine/platform/http.h"

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "support/engine_test.h"
#include "support/test_certificate.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

using Testing::WriteCertificate;

/// A loopback server, plain or with TLS, with a few pages.
class TestServer {
public:
    // Takes the server through its base class, so an SSLServer fits as well. The handlers capture
    // this, which therefore must stay in place until the destructor has joined the thread.
    explicit TestServer(std::unique_ptr<httplib::Server> created) : server(std::move(created)) {
        server->Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("Hello", "text/plain");
        });
        server->Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Echo", request.get_header_value("X-Test"));
            response.set_content(request.body, "text/plain");
        });
        server->Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the answer back for up to 300 x 10 ms = 3 seconds, but looks at the flag every
            // step so that shutdown need not wait that long.
            for (int step = 0; step < 300 && !stopping; ++step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            response.set_content("late", "text/plain");
        });
        server->Get("/redirect",
                    [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/hello"); });
        server->Get("/redirect-elsewhere", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/secret");
        });
        // Binding comes before the thread starts, so the free port that was picked is known to Url
        // from then on.
        port = server->bind_to_any_port("127.0.0.1");
        // Listening blocks, hence the thread. The constructor then waits until the server is
        // running, so a test can send its first request straight away.
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        // Set before stopping, to let a slow handler return; the join would otherwise wait for it
        // to finish its 3 seconds. The join itself is required, as destroying a joinable
        // std::thread ends the program.
        stopping = true;
        server->stop();
        thread.join();
    }

    std::string Url(std::string_view scheme, std::string_view path) const {
        // Uses the name localhost and not the bound address, because the certificate tests compare
        // this host name with the one in the certificate.
        return fmt::format("{}://localhost:{}{}", scheme, port, path);
    }

private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Atomic because the test thread writes it while server threads read it.
    std::atomic<bool> stopping = false;
    int port = 0;
};

class HttpTest : public Testing::EngineTest {
protected:
    // Turns the callback interface into a plain call. If no response arrives, the test is marked
    // as failed and an empty response comes back, so callers can go on reading its fields. EXPECT
    // is needed here, as ASSERT works only in functions returning void.
    HttpResponse Fetch(HttpClient& client, HttpRequest request) {
        std::optional<HttpResponse> received;
        client.Send(std::move(request), [&](const HttpResponse& response) { received = response; });
        EXPECT_TRUE(StepUntilReally([&] {
            client.Deliver();
            return received.has_value();
        }));
        return received.value_or(HttpResponse());
    }

    Testing::TemporaryFolder folder;
};

TEST_F(HttpTest, FetchesToMemoryAndToAFile) {
    TestServer server(std::make_unique<httplib::Server>());
    // The braces matter: with parentheses this line would declare a function. The empty path means
    // that no file of extra authorities is given.
    HttpClient client{fs::path()};

    const HttpResponse hello = Fetch(client, {.url = server.Url("http", "/hello")});
    EXPECT_TRUE(hello.Succeeded()) << hello.error;
    EXPECT_EQ(hello.body, "Hello");

    // The server copies X-Test into X-Echo and sends the body back, so this one exchange shows
    // that method, request header and body all arrived.
    const HttpResponse echo = Fetch(
        client, {.method = "POST", .url = server.Url("http", "/echo"), .headers = {{"X-Test", "7"}}, .body = "{}"});
    EXPECT_EQ(echo.body, "{}");
    EXPECT_THAT(echo.headers, testing::Contains(std::pair<std::string, std::string>("X-Echo", "7")));

    // Neither of the two folders exists yet, so the client has to create them.
    const fs::path file = folder.Path() / "made" / "for it" / "hello.txt";
    const HttpResponse redirected = Fetch(client, {.url = server.Url("http", "/redirect"), .file = file});
    EXPECT_TRUE(redirected.Succeeded());
    EXPECT_EQ(redirected.finalUrl, server.Url("http", "/hello"));
    // The content went to the file, so the body in memory stays empty.
    EXPECT_EQ(redirected.body, "");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Hello");

    // A file that does not arrive whole is not left behind.
    const fs::path missing = folder.Path() / "missing.txt";
    // No handler serves this page. The 404 is still reported as the status, but its content must
    // not end up in the file.
    const HttpResponse notFound = Fetch(client, {.url = server.Url("http", "/nothing"), .file = missing});
    EXPECT_EQ(notFound.status, 404);
    EXPECT_FALSE(notFound.Succeeded());
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(HttpTest, GoesOnlyToTheWeb) {
    TestServer server(std::make_unique<httplib::Server>());
    HttpClient client{fs::path()};
    // The last entry has no scheme at all and is refused like the others. Status 0 means that no
    // HTTP answer was received.
    for (std::string_view url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://localhost/", "localhost/x"}) {
        const HttpResponse response = Fetch(client, {.url = std::string(url)});
        EXPECT_EQ(response.status, 0) << url;
        EXPECT_THAT(response.error, testing::HasSubstr("address")) << url;
    }
    // The first address is acceptable and only the redirect target is not, so the scheme rule has
    // to hold for each hop.
    const HttpResponse redirected = Fetch(client, {.url = server.Url("http", "/redirect-elsewhere")});
    EXPECT_FALSE(redirected.Succeeded());
    EXPECT_NE(redirected.status, 200);
}

TEST_F(HttpTest, ChecksCertificatesAndHostNames) {
    const fs::path certificate = folder.Path() / "authority.pem", key = folder.Path() / "key.pem";
    const fs::path otherCertificate = folder.Path() / "other.pem", otherKey = folder.Path() / "other-key.pem";
    WriteCertificate("localhost", certificate, key);
    WriteCertificate("other.example", otherCertificate, otherKey);

    {
        TestServer server(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));
        // The server's own certificate file doubles as the client's list of authorities, which is
        // what makes it trusted here.
        HttpClient trusting(certificate);
        const HttpResponse trusted = Fetch(trusting, {.url = server.Url("https", "/hello")});
        EXPECT_TRUE(trusted.Succeeded()) << trusted.error;
        EXPECT_EQ(trusted.body, "Hello");

        // Same server and certificate, but without the extra authority, so the connection must
        // fail.
        HttpClient system{fs::path()};
        const HttpResponse unknown = Fetch(system, {.url = server.Url("https", "/hello")});
        EXPECT_FALSE(unknown.Succeeded());
        EXPECT_THAT(unknown.error, testing::HasSubstr("certificate"));
    }
    // Authorities that cannot be read add none: a missing file, and a folder, whose read throws inside the stream.
    for (const fs::path& unreadable : {folder.Path() / "missing.pem", folder.Path()}) {
        TestServer server(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));
        HttpClient client(unreadable);
        const HttpResponse response = Fetch(client, {.url = server.Url("https", "/hello")});
        EXPECT_FALSE(response.Succeeded()) << unreadable;
        EXPECT_THAT(response.error, testing::HasSubstr("certificate"));
        // Expecting exactly one in both rounds also relies on the first round's warning having
        // been taken away.
        EXPECT_EQ(Testing::TakeWarnings("could not be read"), 1) << unreadable;
    }
    // Trusted, but for another host.
    TestServer server(std::make_unique<httplib::SSLServer>(otherCertificate.c_str(), otherKey.c_str()));
    // The authority is accepted this time, which leaves the host name as the only mismatch: the
    // certificate is for other.example and the request for localhost.
    HttpClient trusting(otherCertificate);
    const HttpResponse wrongHost = Fetch(trusting, {.url = server.Url("https", "/hello")});
    EXPECT_FALSE(wrongHost.Succeeded());
    EXPECT_THAT(wrongHost.error, testing::HasSubstr("localhost"));
}

TEST_F(HttpTest, TimesOutAbortsAndEndsWithoutWaiting) {
    // Declared before the client, so the server is still up when the client is destroyed with a
    // request open.
    TestServer server(std::make_unique<httplib::Server>());
    auto client = std::make_unique<HttpClient>(fs::path());
    // Started before the first request, so the limit at the end covers the timeout, the abort and
    // the client's destruction together.
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse late = Fetch(*client, {.url = server.Url("http", "/slow"), .timeoutSeconds = 0.2});
    EXPECT_TRUE(late.timedOut);
    EXPECT_FALSE(late.error.empty());

    bool called = false;
    const auto aborted =
        client->Send({.url = server.Url("http", "/slow")}, [&](const HttpResponse&) { called = true; });
    EXPECT_TRUE(aborted->Abort());
    // The first call ended the request, so a second has nothing left to abort and returns false.
    EXPECT_FALSE(aborted->Abort());
    client->Send({.url = server.Url("http", "/slow")}, [&](const HttpResponse&) { called = true; });
    // Only the second request counts; the aborted one is already gone.
    EXPECT_EQ(client->Pending(), 1);
    // Gives the request time to reach the server, so that the client is destroyed in the middle of
    // an exchange.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.reset();  // With a request still waiting for the server.
    EXPECT_FALSE(called);
    // The planned waits add up to 0.25 seconds, while sitting out a single slow answer would take
    // 3, so staying below 2 shows that none was waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace Engine
