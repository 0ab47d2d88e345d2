/*
 * Runs the cross-promotion manager against a real HTTPS server on the local machine and checks the
 * list, rotation, metrics, install reports and downloads. The fixture writes a certificate and
 * names it in the settings, and a test then starts a PromotionServer, sets its address and calls
 * Start(). Server answers arrive in real time on other threads, so tests wait with
 * StepUntilReally(), while delays inside the manager are passed with Wait(). Stored values carry
 * state from one run to the next, as the install test shows with a restart.
 */
#include "services/cross_promotion/cross_promotion_manager.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <thread>

#include "data/files/cache_manager.h"
#include "engine/scene/settings.h"
#include "services/experiments/template_experiment_manager.h"
#include "services/services_test.h"
#include "support/test_certificate.h"

namespace Kelvane::Testing {
namespace {

using Template::CrossPromotionManager;
using Json = nlohmann::json;

// Gives fixed answers to the two questions and makes the protected steps public, so a test can
// start a session, pick, show and hide a video itself.
class TestCrossPromotion final : public CrossPromotionManager {
public:
    static void Describe(TypeBuilder<TestCrossPromotion>& type) { type.Base<CrossPromotionManager>(); }

    float AdvertShownTime() const override { return 0; }
    bool Enabled() const override { return true; }
    using CrossPromotionManager::GetNext;
    using CrossPromotionManager::Hide;
    using CrossPromotionManager::OnSessionStart;
    using CrossPromotionManager::Show;
};

/// The maker's server on the loopback, over TLS: three promoted videos, and what was posted to it.
class PromotionServer {
public:
    PromotionServer(const std::filesystem::path& certificate, const std::filesystem::path& key)
        : server(certificate.c_str(), key.c_str()) {
        // Closes a connection after one request, so that no worker thread sits waiting on an idle
        // one when the server stops.
        server.set_keep_alive_max_count(1);
        server.Get("/waterfall/test", [this](const httplib::Request&, httplib::Response& response) {
            ++listFetches;
            // Five entries, of which only A may be picked: B's bundle is among the installed apps,
            // C has a file address, D has a negative creative and the last is null. The refused
            // ones still take up places in the list, which is why the tests wait for a size of 5.
            const Json videos = Json::array({
                {{"creative", 3},
                 {"url", Url() + "/videos/a.mp4"},
                 {"store_link", "https://store.example/a"},
                 {"android_bundle_id", "com.example.a"},
                 {"to_app", "A"}},
                {{"creative", 4},
                 {"url", "https://cdn.example/b.mp4"},
                 {"store_link", "https://store.example/b"},
                 {"android_bundle_id", "com.example.installed"},
                 {"to_app", "B"}},
                {{"creative", 5},
                 {"url", "file:///etc/passwd"},
                 {"store_link", "https://store.example/c"},
                 {"android_bundle_id", "com.example.c"},
                 {"to_app", "C"}},
                {{"creative", -1},
                 {"url", "https://cdn.example/d.mp4"},
                 {"store_link", "https://store.example/d"},
                 {"android_bundle_id", "com.example.d"},
                 {"to_app", "D"}},
                nullptr,
            });
            response.set_content(videos.dump(), "application/json");
        });
        server.Get("/videos/a.mp4", [this](const httplib::Request&, httplib::Response& response) {
            ++videoDownloads;
            // The size is checked again on the cached file.
            response.set_content(std::string(100000, 'v'), "video/mp4");
        });
        server.Get("/videos/missing.mp4", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("gone", "text/plain");
        });
        server.Get("/videos/elsewhere.mp4", [](const httplib::Request&, httplib::Response& response) {
            // Redirects away from the web; the download has to fail and not follow it.
            response.set_redirect("file:///etc/passwd");
        });
        server.Get("/videos/slow.mp4", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the answer back for up to 300 steps of 10 ms, about 3 seconds, so a test can
            // act while the download is running. `stopping` cuts this short when the server is
            // destroyed.
            for (int step = 0; step < 300 && !stopping; ++step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            response.set_content("late", "video/mp4");
        });
        for (const char* path : {"/v2/install", "/metrics"}) {
            server.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
                // Handlers run on the server's worker threads while the test reads Posts(), so
                // both take the lock.
                std::lock_guard lock(mutex);
                // Noted before the status is chosen, so a post answered with 500 is in the list as
                // well.
                posts.push_back(std::string(path) + " " + request.get_param_value("platform") + " " + request.body);
                response.status = failPosts ? 500 : 200;
            });
        }
        // The system picks a free port. It has to be known before Url() is used, so binding comes
        // before the thread starts.
        port = server.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until stop(), hence a thread of its own. It starts after the
        // routes are set, and the constructor returns once the server is running, so stop() has a
        // running server to end.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PromotionServer() {
        // Set before stop(), so that a handler in the slow route leaves its loop early. The join
        // comes last and keeps the members alive until the listening thread has ended.
        stopping = true;
        server.stop();
        thread.join();
    }
    // Uses the name localhost because the certificate is written for it, although the socket is
    // bound by number.
    std::string Url() const { return "https://localhost:" + std::to_string(port); }
    std::vector<std::string> Posts() {
        std::lock_guard lock(mutex);
        return posts;
    }

    // Atomic because the test's thread and the server's threads share them: the test sets the two
    // flags, and the handlers count the fetches and downloads.
    std::atomic<bool> failPosts = false, stopping = false;
    std::atomic<int> videoDownloads = 0, listFetches = 0;

private:
    httplib::SSLServer server;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> posts;
    int port = 0;
};

class CrossPromotionManagerTest : public ServicesTest {
protected:
    // The certificate has to be on disk before `caFile` points at it; with that setting the client
    // accepts a server that uses this very certificate.
    CrossPromotionManagerTest() {
        Register<TestCrossPromotion>();
        ::Testing::WriteCertificate("localhost", certificate, key);
        app->GetSettings().Set("caFile", certificate.string());
    }

    // `before` runs after the installed list has been filled, so a test can change that list,
    // register links or turn the first session off. A server address must be in the settings
    // before this call if the list is to be fetched.
    TestCrossPromotion& Start(std::function<void(TestStartup&)> before = {}) {
        TestCrossPromotion* manager = nullptr;
        StartStartup(
            [&](Initialiser& initialiser) {
                initialiser.AcquireManager<Template::TemplateExperimentManager>().Initialise({}, {}, nullptr);
                manager = &initialiser.AcquireManager<TestCrossPromotion>();
            },
            [&](TestStartup& startup) {
                startup.installed = {"com.example.installed"};
                if (before) before(startup);
            });
        return Require(manager);
    }

    ::Testing::TemporaryFolder folder;
    // Members are initialised in the order they are declared, so `folder` has to stay above these
    // two paths, which are built from it.
    const std::filesystem::path certificate = folder.Path() / "authority.pem", key = folder.Path() / "key.pem";
};

TEST_F(CrossPromotionManagerTest, ListsTheServersVideosRotatesThroughTheValidOnesAndUploadsTheFirstClick) {
    PromotionServer server(certificate, key);
    app->GetSettings().Set("serverUrl", server.Url());
    TestCrossPromotion& promotion = Start();
    ASSERT_TRUE(StepUntilReally([&] { return promotion.VideoList().size() == 5; }));
    // The day is stored together with the list; it is what later prevents a second fetch on the
    // same day.
    EXPECT_EQ(Store().GetInt(CrossPromotionManager::FetchDayKey), CrossPromotionManager::CurrentDay());
    EXPECT_THAT(std::string(Store().GetString(CrossPromotionManager::StoredVideoListKey)),
                testing::HasSubstr("com.example.a"));

    CrossPromotionManager::VideoPointer video;
    // Too early for a first video. The refused call must not move the rotation either, so the
    // index is still 0.
    EXPECT_FALSE(promotion.GetNext(video));
    EXPECT_EQ(promotion.CurrentIndex(), 0);
    Wait(121);
    std::vector<std::string> picked;
    // A call looks at one place in the list and moves on, whether or not the entry there can be
    // used. A is in the first place, the next four calls meet the entries that are refused, and
    // the sixth call wraps round to A, which leaves `video` set for Show().
    for (int call = 0; call < 6; ++call) picked.push_back(promotion.GetNext(video) ? video->DestinationId : "-");
    EXPECT_THAT(picked, testing::ElementsAre("A", "-", "-", "-", "-", "A"));

    std::vector<std::string> announced;
    Connection shown = promotion.CrossPromotionIsAvailable.Add(
        [&](const CrossPromotionManager::VideoPointer& v) { announced.push_back("show " + v->DestinationId); });
    Connection hidden = promotion.CrossPromotionHasFinished.Add([&](const CrossPromotionManager::VideoPointer& v) {
        announced.push_back(v ? "hide " + v->DestinationId : "hide");
    });
    promotion.Show(video);
    const auto impression = video->ImpressionAction, click = video->ClickedAction;
    impression();
    // An impression is only counted; it takes the click to start an upload.
    EXPECT_TRUE(server.Posts().empty());
    click();
    // The metrics are dropped once the server has taken them, so an empty list means the upload is
    // complete and Posts() can be read.
    ASSERT_TRUE(StepUntilReally([&] { return promotion.Metrics().empty(); }));
    EXPECT_THAT(server.Posts(), testing::ElementsAre(testing::AllOf(testing::StartsWith("/metrics"),
                                                                    testing::HasSubstr(R"("clicks":1)"),
                                                                    testing::HasSubstr(R"("from_app":"test")"))));
    promotion.Hide();
    // With nothing on show the event still fires, but with a null video, which the listener notes
    // as a bare "hide".
    promotion.Hide();
    EXPECT_THAT(announced, testing::ElementsAre("show A", "hide A", "hide"));
    // After a video has been hidden the waiting time applies again.
    EXPECT_FALSE(promotion.GetNext(video));
}

TEST_F(CrossPromotionManagerTest, TheListIsFetchedOnceALocalDayAndAgainAfterLocalMidnight) {
    using namespace std::chrono;
    clock->SetUtcOffset(duration_cast<Engine::Duration>(hours(-5)));
    // 04:00 on the UTC clock, which has turned to day 20000, is 23:00 of day 19999 here.
    clock->SetUtcNow(Engine::DateTime(duration_cast<Engine::Duration>(days(20000) + hours(4))));
    PromotionServer server(certificate, key);
    app->GetSettings().Set("serverUrl", server.Url());
    TestCrossPromotion& promotion = Start();
    ASSERT_TRUE(StepUntilReally([&] { return promotion.VideoList().size() == 5; }));
    EXPECT_EQ(Store().GetInt(CrossPromotionManager::FetchDayKey), 19999);

    // Still day 19999 here, so this start must not fetch.
    promotion.OnSessionStart();
    // One hour later it is 05:00 on the UTC clock and midnight here, which begins day 20000.
    clock->SetUtcNow(clock->UtcNow() + duration_cast<Engine::Duration>(hours(1)));
    EXPECT_EQ(CrossPromotionManager::CurrentDay(), 20000);
    promotion.OnSessionStart();
    // The stored day changes when the new list has come in, so the fetch count is read after that.
    ASSERT_TRUE(StepUntilReally([&] { return Store().GetInt(CrossPromotionManager::FetchDayKey) == 20000; }));
    EXPECT_EQ(server.listFetches, 2) << "none for the second start on the same day";
}

TEST_F(CrossPromotionManagerTest, AFirstSessionInstallLinkIsReportedAndKeptUntilTheServerTakesIt) {
    PromotionServer server(certificate, key);
    // With the server refusing posts, the report has to stay in the store under StoredInstallKey.
    server.failPosts = true;
    app->GetSettings().Set("serverUrl", server.Url());
    Start([](TestStartup& startup) {
        // The one link of the three that counts as an install: 17 becomes the creative, and abc
        // becomes the source app in capitals. The SLink one and the one whose last part is not a
        // number give no post.
        startup.RegisterDeepLink("qztest://abc/17");
        startup.RegisterDeepLink("qztest://SLink/18");
        startup.RegisterDeepLink("qztest://abc/x17");
    });
    ASSERT_TRUE(StepUntilReally([&] { return Store().HasKey(CrossPromotionManager::StoredInstallKey); }));
    EXPECT_THAT(server.Posts(),
                testing::ElementsAre(R"(/v2/install G {"creative":17,"from_app":"ABC","to_app":"test"})"));

    server.failPosts = false;
    Restart();
    Provide();
    // Settings are set again after the restart, and before Start(), so that the retry can reach
    // the server.
    app->GetSettings().Set("caFile", certificate.string());
    app->GetSettings().Set("serverUrl", server.Url());
    // Not a first session and no links this time, so whatever is posted comes from the stored
    // report.
    Start([](TestStartup& startup) { startup.firstSession = false; });
    ASSERT_TRUE(StepUntilReally([&] { return !Store().HasKey(CrossPromotionManager::StoredInstallKey); }));
    // One refused post and one accepted: the server notes both.
    EXPECT_EQ(server.Posts().size(), 2u);
}

TEST_F(CrossPromotionManagerTest, WithoutAServerOrWithDamagedStoredStateItShowsNothingAndStarts) {
    // Text that cannot be parsed gives an empty list and must not stop the start. No server
    // address is set, so no new list takes its place.
    Store().SetString(CrossPromotionManager::StoredVideoListKey, "{not json");
    // An array with one object whose creative has the wrong type, and a number. The object is kept
    // with a creative of 0 and the number is dropped, so one entry is left.
    Store().SetString(CrossPromotionManager::StoredMetricsDataListKey, "[{\"creative\": \"x\"}, 5]");
    // A negative index must not be used to reach into the list.
    Store().SetInt(CrossPromotionManager::IndexKey, -4);
    TestCrossPromotion& promotion = Start();
    Wait(121);
    CrossPromotionManager::VideoPointer video;
    EXPECT_FALSE(promotion.GetNext(video));
    EXPECT_TRUE(promotion.VideoList().empty());
    ASSERT_EQ(promotion.Metrics().size(), 1u);
    EXPECT_EQ(promotion.Metrics()[0].CreativeId, 0);
}

TEST_F(CrossPromotionManagerTest, AListedVideoIsDownloadedOnceIntoTheCacheAndCounted) {
    PromotionServer server(certificate, key);
    app->GetSettings().Set("serverUrl", server.Url());
    TestCrossPromotion& promotion = Start();
    ASSERT_TRUE(StepUntilReally([&] { return promotion.VideoList().size() == 5; }));
    Wait(121);
    CrossPromotionManager::VideoPointer video;
    ASSERT_TRUE(promotion.GetNext(video));

    std::vector<std::filesystem::path> cached;
    // A null entry means the download failed. It is noted as an empty path, which the check on
    // cached[0] would catch.
    const auto keep = [&](const Cache::CacheUrl* entry) { cached.push_back(entry ? entry->Path() : ""); };
    promotion.DownloadVideo(video, keep);
    promotion.DownloadVideo(video, keep);  // Joins the one on its way.
    ASSERT_TRUE(StepUntilReally([&] { return cached.size() == 2; }));
    ASSERT_FALSE(cached[0].empty());
    EXPECT_EQ(cached[0], cached[1]);
    EXPECT_EQ(std::filesystem::file_size(cached[0]), 100000u);
    // No Step() before the next check: a cached video has to be reported inside the call. Three
    // requests have then cost one download.
    promotion.DownloadVideo(video, keep);
    EXPECT_EQ(cached.size(), 3u);  // From the cache, at once.
    EXPECT_EQ(server.videoDownloads, 1);

    promotion.Show(video);
    // Without a click the count stays in the metrics and is not uploaded.
    video->ImpressionAction();
    ASSERT_EQ(promotion.Metrics().size(), 1u);
    EXPECT_EQ(promotion.Metrics()[0].Impressions, 1);
}

TEST_F(CrossPromotionManagerTest, AVideoThatCannotBeDownloadedLeavesNothingInTheCache) {
    PromotionServer server(certificate, key);
    TestCrossPromotion& promotion = Start();
    // Fills in the other fields with usable values, so that the address is the one thing that can
    // make a download fail.
    const auto make = [&](std::string url) {
        auto video = std::make_shared<CrossPromotionManager::Video>();
        video->CreativeId = 1;
        video->Url = std::move(url);
        video->LinkUrl = "https://store.example/a";
        video->ApplicationIdentifier = "com.example.a";
        video->DestinationId = "A";
        return video;
    };
    std::vector<std::string> heard;
    // Three ways to fail: a 404 with a body, a redirect away from the web, and a path the server
    // has no route for.
    for (const char* path : {"/videos/missing.mp4", "/videos/elsewhere.mp4", "/videos/none.mp4"}) {
        const std::string url = server.Url() + path;
        // `url` is copied into the callback because the loop's variable is gone by the time the
        // answer comes. The cache is checked inside the callback: neither a finished nor a partial
        // file may be left when the caller hears of the failure.
        promotion.DownloadVideo(make(url), [&, url](const Cache::CacheUrl* entry) {
            heard.push_back(entry ? "cached" : "failed");
            EXPECT_FALSE(Cache::CacheUrl(url).Complete());
            EXPECT_FALSE(Cache::CacheUrl(url).Incomplete());
        });
    }
    ASSERT_TRUE(StepUntilReally([&] { return heard.size() == 3; }));
    EXPECT_THAT(heard, testing::Each("failed"));

    // An address that is not http or https is refused inside the call, so heard.back() is already
    // its answer without a Step().
    promotion.DownloadVideo(make("ftp://cdn.example/a.mp4"),
                            [&](const Cache::CacheUrl* entry) { heard.push_back(entry ? "cached" : "refused"); });
    EXPECT_EQ(heard.back(), "refused");

    bool called = false;
    promotion.DownloadVideo(make(server.Url() + "/videos/slow.mp4"), [&](const Cache::CacheUrl*) { called = true; });
    EXPECT_EQ(promotion.DownloadsInFlight(), 1u);
    // Deactivating drops the running download together with its callback, which must not be called
    // later. The slow route keeps the download open long enough for this to happen in the middle
    // of it.
    promotion.OnDeactivate();
    Step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(promotion.DownloadsInFlight(), 0u);
}

}  // namespace
}  // namespace Kelvane::Testing
