/*
 * Checks the REST client from building a request to reading its reply, against a TLS server
 * running on a thread of its own. Requests are created by a client, sent, and answered through an
 * action while the test steps frames; Fetch wraps that wait. The server echoes what it received or
 * misbehaves by route, so a test can compare what was sent with what arrived, or provoke a given
 * status. The fixture writes the certificate that the server presents and the client is told to
 * accept.
 */
#include "services/networking/rest_manager.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "engine/platform/http.h"
#include "engine/scene/settings.h"
#include "services/services_test.h"
#include "support/test_certificate.h"

namespace Kelvane::Testing {
namespace {

using Networking::RestClient;
using Networking::RestManager;
using Networking::RestRequest;
using Networking::RestResponse;
using Status = RestResponse::ResponseStatus;
using Method = RestClient::RequestMethod;

/// A loopback TLS server with a well-behaved page, a slow one, one that sends rubbish and one that is a web page.
class PromotionServer {
public:
    PromotionServer(const std::filesystem::path& certificate, const std::filesystem::path& key)
        : server(certificate.c_str(), key.c_str()) {
        // Reports the path, query value and header as the server understood them after decoding,
        // so the test sees whether the encoding survived the trip. The EC header is what the
        // response gives back as its ErrorCode.
        server.Get(R"(/games/(.*))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("EC", "7");
            response.set_content(nlohmann::json{{"path", request.path},
                                                {"from", request.get_param_value("from")},
                                                {"header", request.get_header_value("X-Game")}}
                                     .dump(),
                                 "application/json; charset=utf-8");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the reply for up to 300 steps of 10 ms, about 3 seconds, well past the 0.5
            // second timeout used for this page. Watching stopping lets the destructor finish
            // without waiting out the rest.
            for (int step = 0; step < 300 && !stopping; ++step)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.set_content("[]", "application/json");
        });
        server.Get("/rubbish", [](const httplib::Request&, httplib::Response& response) {
            // The text is cut off inside an array, so it claims to be JSON but cannot be parsed.
            response.set_content("{\"videos\": [1, 2", "application/json");
        });
        server.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html></html>", "text/html");
        });
        server.Get("/null", [](const httplib::Request&, httplib::Response& response) {
            // Valid JSON that holds no document: the request completes, yet its data pointer is
            // null.
            response.set_content("null", "application/json");
        });
        // The body back, as the type the request names, or else as its own.
        server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            const char* type = request.has_header("X-Reply-Type") ? "X-Reply-Type" : "Content-Type";
            response.set_content(request.body, request.get_header_value(type));
        });
        // Each connection ends with its reply, so that stopping waits for no idle one.
        server.set_keep_alive_max_count(1);
        // Binding before the thread starts fixes the port, so Url() is right once the constructor
        // returns. The loop below waits until the server runs, so that the destructor's stop has a
        // running server to end.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PromotionServer() {
        // The order matters: the flag releases a slow handler, stop makes the listening call
        // return, and only then can join finish.
        stopping = true;
        server.stop();
        thread.join();
    }
    // Uses the host name localhost and not the numeric address, because the certificate is written
    // for that name.
    std::string Url() const { return "https://localhost:" + std::to_string(port); }

private:
    httplib::SSLServer server;
    std::thread thread;
    // Atomic because the test's thread sets it while a handler on a server thread reads it.
    std::atomic<bool> stopping = false;
    int port = 0;
};

struct Greeting {
    std::string name;
};

/// Greetings written "<greeting>name</greeting>", the only XML it knows.
class GreetingXml final : public Networking::IXmlSerialiser {
public:
    std::string Serialise(const std::any& object) override {
        return "<greeting>" + std::any_cast<const Greeting&>(object).name + "</greeting>";
    }
    std::any Deserialise(std::string_view text, const std::type_info& type) override {
        constexpr std::string_view open = "<greeting>", close = "</greeting>";
        if (type != typeid(Greeting)) throw InvalidCastError("Greetings only");
        if (!text.starts_with(open) || !text.ends_with(close)) throw FormatError("Not a greeting");
        // The name is what lies between the tags. "<greeting>Ada</greeting>" has 24 characters;
        // taking off 10 for the opening tag and 11 for the closing one leaves the 3 of "Ada".
        return Greeting{std::string(text.substr(open.size(), text.size() - open.size() - close.size()))};
    }
    const std::string& RootElement() const override { return texts[0]; }
    void SetRootElement(std::string value) override { texts[0] = std::move(value); }
    const std::string& Namespace() const override { return texts[1]; }
    void SetNamespace(std::string value) override { texts[1] = std::move(value); }
    const std::string& DateFormat() const override { return texts[2]; }
    void SetDateFormat(std::string value) override { texts[2] = std::move(value); }
    std::string RequestContentType() const override { return "application/xml"; }
    // The types this serialiser can read once it is added to a client. The client matches them
    // without regard to case or parameters, as the "Text/XML; charset=utf-8" reply shows.
    std::vector<std::string> ReponseContentTypeList() const override { return {"application/xml", "text/xml"}; }

private:
    // Root element, namespace and date format, in that order. They are kept for the accessors and
    // have no effect on the text written or read.
    std::string texts[3];
};

class RestManagerTest : public ServicesTest {
protected:
    RestManagerTest() {
        ::Testing::WriteCertificate("localhost", certificate, key);
        // Set before a test starts the manager, so that its connections accept the certificate
        // just written.
        app->GetSettings().Set("caFile", certificate.string());
    }

    /// The response to one typed request, once it has arrived.
    template <class TData = nlohmann::json>
    std::optional<RestResponse> Fetch(const std::shared_ptr<RestRequest>& request) {
        std::optional<RestResponse> received;
        request->Send<TData>([&](const RestResponse& response) { received = response; }, nullptr);
        // If nothing arrives, this fails and an empty optional is returned, which is why callers
        // assert on the result before reading it.
        EXPECT_TRUE(StepUntilReally([&] { return received.has_value(); }));
        return received;
    }

    ::Testing::TemporaryFolder folder;
    // Both paths are built from folder, so folder has to be declared before them.
    const std::filesystem::path certificate = folder.Path() / "authority.pem", key = folder.Path() / "key.pem";
};

TEST_F(RestManagerTest, SendsEncodedSegmentsAndQueriesOverTlsAndReadsTheJsonReply) {
    PromotionServer server(certificate, key);
    auto& rest = StartWith<RestManager>();
    std::shared_ptr<RestClient> client = rest.CreateClient(server.Url());
    auto request = client->CreateRequest("games/{id}", Method::Get);
    request->AddUrlSegmentParameter("id", "a b/../c");
    // Unencoded, the ampersand would end this value and start a second parameter x. Encoded as
    // qz%26x%3D1 it arrives whole.
    request->AddQueryParameter("from", "qz&x=1");
    request->AddHeader("X-Game", "academy");
    // A line break in a value would begin a new header line, so the value is refused as it is
    // added. The request itself remains usable and is sent below.
    EXPECT_THAT([&] { request->AddHeader("X-Bad", "a\r\nHost: elsewhere"); }, ::Testing::Fails<ArgumentError>());
    EXPECT_EQ(request->Uri(), server.Url() + "/games/a%20b%2F..%2Fc?from=qz%26x%3D1");
    // A request counts as pending from its creation, before it is sent, until it has been
    // answered.
    EXPECT_EQ(client->PendingRequests(), 1u);

    const std::optional<RestResponse> response = Fetch(request);
    ASSERT_TRUE(response);
    ASSERT_EQ(response->Status(), Status::Completed);
    EXPECT_EQ(response->StatusCodeValue(), 200);
    EXPECT_EQ(response->ErrorCode(), "7");
    ASSERT_TRUE(response->Data());
    // One segment, not a way up the server's tree.
    EXPECT_EQ((*response->Data())["path"], "/games/a b/../c");
    EXPECT_EQ((*response->Data())["from"], "qz&x=1");
    EXPECT_EQ((*response->Data())["header"], "academy");
    EXPECT_EQ(client->PendingRequests(), 0u);
    // An answered request has nothing left to cancel.
    EXPECT_FALSE(request->Cancel());
}

TEST_F(RestManagerTest, BodiesAreWrittenAndRepliesReadByTheSerialisersOfTheirFormatAndContentType) {
    PromotionServer server(certificate, key);
    auto& rest = StartWith<RestManager>();
    std::shared_ptr<RestClient> client = rest.CreateClient(server.Url());
    const auto xml = std::make_shared<GreetingXml>();
    // Posts a greeting as XML and fetches the echo. The serialiser must be set before AddBody,
    // which writes the body at once and throws if there is none. Without a reply type, the server
    // answers with the request's own content type.
    const auto greet = [&](const std::string& body, const std::string& replyType = {}) {
        auto request = client->CreateRequest("echo", Method::Post);
        request->SetFormat(RestRequest::RequestFormat::XML);
        request->SetXmlSerialiser(xml);
        request->AddBody(Greeting{body});
        if (!replyType.empty()) request->AddHeader("X-Reply-Type", replyType);
        return Fetch<Greeting>(request);
    };

    std::optional<RestResponse> response = greet("Ada");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->Status(), Status::Completed) << "no serialiser for XML yet";
    EXPECT_EQ(response->Content(), "<greeting>Ada</greeting>");
    EXPECT_EQ(response->ContentType(), "application/xml");
    // The serialiser set on the request writes its body but does not read the reply. Until the
    // client has one for XML, the content arrives as text without data.
    EXPECT_EQ(response->Data<Greeting>(), nullptr);

    client->AddResponseSerialiser(xml);
    // The empty entry leaves the echo as application/xml; the other has to match text/xml despite
    // its capitals and charset.
    for (const char* type : {"", "Text/XML; charset=utf-8"}) {
        SCOPED_TRACE(type);
        response = greet("Bo", type);
        ASSERT_TRUE(response && response->Data<Greeting>());
        EXPECT_EQ(response->Data<Greeting>()->name, "Bo");
        EXPECT_EQ(response->Data(), nullptr) << "not a JSON document";
    }
    response = greet("Cy", "application/problem+json");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->Status(), Status::Exception) << "read by the JSON one, which takes no greeting";
    EXPECT_EQ(response->Data<Greeting>(), nullptr);

    // The reply is labelled XML, so GreetingXml gets a text that is not a greeting. Its
    // FormatError does not escape to the caller but becomes the status Exception, with its message
    // as the text.
    auto broken = client->CreateRequest("echo", Method::Post);
    broken->AddJsonBody("<greet>");
    broken->AddHeader("X-Reply-Type", "application/xml");
    response = Fetch<Greeting>(broken);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->Status(), Status::Exception);
    EXPECT_EQ(response->Exception(), "Not a greeting");

    auto json = client->CreateRequest("echo", Method::Post);
    json->AddBody(nlohmann::json{{"name", "Di"}});
    json->AddHeader("X-Reply-Type", "application/vnd.academy+json");
    response = Fetch(json);
    ASSERT_TRUE(response && response->Data());
    EXPECT_EQ((*response->Data())["name"], "Di") << "any type with the JSON suffix";

    auto unwritten = client->CreateRequest("echo", Method::Post);
    // The client can read XML by now, but this request was given no serialiser for writing it, and
    // the two are separate.
    unwritten->SetFormat(RestRequest::RequestFormat::XML);
    EXPECT_THAT([&] { unwritten->AddBody(Greeting{"Ed"}); },
                ::Testing::Fails<InvalidOperationError>("no serialiser for XML"));
}

TEST_F(RestManagerTest, EveryFailureArrivesAsAResponseInALaterFrame) {
    PromotionServer server(certificate, key);
    auto& rest = StartWith<RestManager>();
    struct Case {
        std::string base, resource;
        Status status;
        bool hasData;
    };
    // Error stands for no usable connection, Exception for a reply that could not be read.
    // Completed covers replies that arrived without giving data: a web page no serialiser takes,
    // and a JSON null.
    const std::vector<Case> cases{
        {"", "games/1", Status::Error, false},
        {"https://localhost:1", "games/1", Status::Error, false},
        {server.Url(), "rubbish", Status::Exception, false},
        {server.Url(), "page", Status::Completed, false},
        {server.Url(), "null", Status::Completed, false},
        {server.Url(), "slow", Status::TimedOut, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.base + "/" + test.resource);
        std::shared_ptr<RestClient> client = rest.CreateClient(test.base);
        // Only the slow page is meant to outlast its time; the others get room for a loaded machine's handshakes.
        client->SetTimeout(test.status == Status::TimedOut ? 0.5f : 30.f);
        auto request = client->CreateRequest(test.resource, Method::Get);
        bool answered = false;
        request->SendJson([&](const RestResponse&) { answered = true; }, nullptr);
        // Even a failure known at once, such as a client without a server, must not call back from
        // inside the send. A caller may rely on finishing its own work first.
        EXPECT_FALSE(answered);
        // A second request for the same resource, since the one above was there just to show the
        // timing.
        const std::optional<RestResponse> response = Fetch(client->CreateRequest(test.resource, Method::Get));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->Status(), test.status);
        EXPECT_EQ(response->Data() != nullptr, test.hasData);
        if (test.status == Status::TimedOut || test.status == Status::Error) {
            // An error code belongs to a completed reply, so asking for one after an error or a
            // timeout throws.
            EXPECT_THAT([&] { response->ErrorCode(); }, ::Testing::Fails<InvalidOperationError>("'Completed'"));
        }
        // Ends a first request that is still under way, so its action cannot later write to this
        // round's answered.
        client->Release();
    }

    // A server whose certificate the client does not trust.
    app->GetSettings().Set("caFile", "");
    // A new HttpClient is provided after the setting has changed, so the next request connects
    // under it. The server is the same one that answered before, and so the failure comes from the
    // certificate.
    app->Provide<HttpClient>(std::make_shared<HttpClient>());
    const std::optional<RestResponse> untrusted =
        Fetch(rest.CreateClient(server.Url())->CreateRequest("games/1", Method::Get));
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->Status(), Status::Error);
    EXPECT_THAT(untrusted->Error(), testing::HasSubstr("certificate"));
}

TEST_F(RestManagerTest, CancelledAndReleasedRequestsEndThroughTheirCancelActionAndLeaveTheClient) {
    PromotionServer server(certificate, key);
    auto& rest = StartWith<RestManager>();
    std::shared_ptr<RestClient> client = rest.CreateClient(server.Url(), RestManager::SubSystem::HttpBackend, true);
    std::vector<std::string> seen;

    auto unsent = client->CreateRequest("games/1", Method::Get);
    EXPECT_TRUE(unsent->Cancel());
    // The request was cancelled before it was sent, so sending it leads to the cancel action and
    // not to a response.
    unsent->Send([&](const RestResponse&) { seen.push_back("response"); }, [&] { seen.push_back("cancel unsent"); });

    auto slow = client->CreateRequest("slow", Method::Get);
    slow->Send([&](const RestResponse&) { seen.push_back("slow response"); }, [&] { seen.push_back("cancel slow"); });
    auto throwing = client->CreateRequest("games/2", Method::Get);
    throwing->Send([&](const RestResponse&) { throw InvalidOperationError("listener failed"); }, nullptr);
    // One pending request is left, the slow one: the cancelled one has gone, and the throwing one
    // leaves the client although its listener failed.
    EXPECT_TRUE(StepUntilReally([&] { return client->PendingRequests() == 1; }));
    ::Testing::TakeErrors("listener failed");

    // Created but not sent, so it has no actions to run. It still counts as pending until Release
    // lets it go.
    auto never = client->CreateRequest("games/3", Method::Get);
    client->Release();
    Step();
    // The slow request ends through its cancel action alone; its response action must not run as
    // well.
    EXPECT_THAT(seen, testing::ElementsAre("cancel unsent", "cancel slow"));
    EXPECT_EQ(client->PendingRequests(), 0u);
    // The value 3 is cast in to reach the branch for an unknown subsystem, which throws with the
    // number in its message instead of falling back to another one.
    EXPECT_THAT([&] { rest.CreateClient("x", static_cast<RestManager::SubSystem>(3)); },
                ::Testing::Fails<NotImplementedError>("Rest SubSystem 3 is not implemented"));
}

}  // namespace
}  // namespace Kelvane::Testing
