/*
 * Plays a small video through a populator that listens to a data node. A plain address goes
 * straight to the player, while a cache entry is first downloaded to disk and then played from
 * there. A local HTTP server on its own thread counts the requests and can hold an answer back, so
 * that tests can replace or end a download while it is under way. The node's ready and end signals
 * are counted in the fixture.
 */
#include "ui/widgets/images/video_player_populator.h"

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "support/canvas_test.h"
#include "support/test_video.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

/// Serves one video over plain HTTP on the loopback, and a second one only after it is told to.
class VideoServer {
public:
    explicit VideoServer(std::string video) : video(std::move(video)) {
        server.Get("/intro.mp4", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            // Written with this-> because the constructor's parameter has the same name and has
            // been moved from.
            response.set_content(this->video, "video/mp4");
        });
        server.Get("/held.mp4", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the wait, so a test that sees one request knows that the download is
            // in progress and still unanswered.
            ++requests;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            response.set_content(this->video, "video/mp4");
        });
        // One request a connection, so that stopping waits for no idle one.
        server.set_keep_alive_max_count(1);
        // Binding here, before the thread starts, makes the port known to Url() as soon as the
        // constructor returns. The system picks a free one, so tests running side by side do not
        // collide.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~VideoServer() {
        // Must come first: a handler still waiting for the flag would loop for ever, and the join
        // below would wait for it.
        release = true;
        server.stop();
        thread.join();
    }

    std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port, path); }

    // Atomic because the handlers use them on the server's threads while the test reads and writes
    // them on its own.
    std::atomic<int> requests = 0;
    std::atomic<bool> release = false;

private:
    std::string video;
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class VideoPlayerPopulatorTest : public ::Testing::CanvasTest {
protected:
    VideoPlayerPopulatorTest() {
        RegisterUiWidgetTypes();
        ::Testing::WriteTestVideo(file, 4, 20);
        SceneObject& canvas = BuildCanvas("  - { name: Screen, components: { RectTransform: {}, RawImage: {} } }");
        SceneObject& screen = *canvas.Find("Screen");
        player = &screen.AddComponent<VideoPlayer>();
        player->targetImage = screen.GetComponent<RawImage>();
        populator = &screen.AddComponent<UiVideoPlayerPopulator>();
        // The node and the player are assigned before the Step() below, in which the populator
        // sets itself up.
        populator->node = data.get();
        populator->videoPlayer = player;
        connections += data->VideoClipIsReady.Add([this] { ++ready; });
        connections += data->VideoClipHasReachedEnd.Add([this] { ++ended; });
        Step();
    }

    ::Testing::TemporaryFolder folder;
    std::filesystem::path file = folder.Path() / "intro.mp4";
    std::shared_ptr<UiDataStorageNodeVideoPlayer> data = MakeAsset<UiDataStorageNodeVideoPlayer>();
    VideoPlayer* player = nullptr;
    UiVideoPlayerPopulator* populator = nullptr;
    int ready = 0, ended = 0;
    // Declared last and so destroyed first, while the counters that the callbacks write to still
    // exist.
    Connections connections;
};

TEST_F(VideoPlayerPopulatorTest, AnAddressPlaysAndTheNodeHearsTheStartAndTheEnd) {
    ASSERT_TRUE(populator->WasSetup());
    EXPECT_FALSE(player->IsPlaying()) << "nothing is applied at set-up";
    data->url.SetValue("");
    EXPECT_FALSE(player->IsPlaying()) << "an empty address is set, not played";
    // A new value takes effect within SetValue(): the player runs before any frame has been
    // stepped.
    data->url.SetValue(file.string());
    EXPECT_TRUE(player->IsPlaying());
    // Waits for the end of the clip and looks at the start afterwards, so a second start signal
    // during playback would be noticed.
    ASSERT_TRUE(StepUntilReally([&] { return ended == 1; }));
    EXPECT_EQ(ready, 1);
}

TEST_F(VideoPlayerPopulatorTest, ACacheEntryIsFetchedOnceThenPlayedFromDisk) {
    VideoServer server(ReadAll(file));
    const Cache::CacheUrl entry{server.Url("/intro.mp4"), "Promotion", "intro"};
    data->cacheUrl.SetValue(entry);
    EXPECT_TRUE(populator->Downloading());
    ASSERT_TRUE(StepUntilReally([&] { return ready == 1; }));
    // The test's own copy of the entry reports completion too, so the state belongs to the cached
    // file and not to the object given to the node.
    EXPECT_TRUE(entry.Complete());
    EXPECT_EQ(server.requests, 1);

    data->cacheUrl.SetValue(Cache::CacheUrl{});
    EXPECT_FALSE(player->IsPlaying()) << "an empty entry stops the player";
    data->cacheUrl.SetValue(entry);
    EXPECT_FALSE(populator->Downloading()) << "on disk already";
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(StepUntilReally([&] { return ready == 2; }));
    // The clip has become ready twice but was requested once, so the second playback came from the
    // disk.
    EXPECT_EQ(server.requests, 1);
}

TEST_F(VideoPlayerPopulatorTest, TheNewestEntryWinsAndOnlyWebAddressesAreFetched) {
    VideoServer server(ReadAll(file));
    const Cache::CacheUrl held{server.Url("/held.mp4"), "Promotion", "held"};
    data->cacheUrl.SetValue(held);
    // The order matters here. The first download must have reached the server before it is
    // replaced, and the server is released only after that, so its late answer meets a populator
    // that has moved on.
    ASSERT_TRUE(StepUntilReally([&] { return server.requests == 1; }));
    data->cacheUrl.SetValue(Cache::CacheUrl(server.Url("/intro.mp4"), "Promotion", "second"));
    server.release = true;
    ASSERT_TRUE(StepUntilReally([&] { return ready == 1; }));
    // Ten more frames give the late answer a chance to do harm before the checks.
    Step(10);
    EXPECT_FALSE(held.Complete()) << "the superseded download never completes";
    // The player is given the path of the cached file, not the web address.
    EXPECT_EQ(player->Url(), Cache::CacheUrl(server.Url("/intro.mp4"), "Promotion", "second").Path().string());

    // The scheme is refused before any download begins, with a single warning.
    data->cacheUrl.SetValue(Cache::CacheUrl("ftp://127.0.0.1/intro.mp4", "Promotion", "ftp"));
    EXPECT_FALSE(populator->Downloading());
    EXPECT_EQ(::Testing::TakeWarnings("only fetched over http or https"), 1);
}

TEST_F(VideoPlayerPopulatorTest, EndingThePopulatorEndsItsDownload) {
    VideoServer server(ReadAll(file));
    const Cache::CacheUrl held{server.Url("/held.mp4"), "Promotion", "held"};
    data->cacheUrl.SetValue(held);
    ASSERT_TRUE(StepUntilReally([&] { return server.requests == 1; }));
    // The populator is gone after the next Step(), before the server may answer. The 30 frames
    // that follow leave time for a download that had wrongly survived to finish its file.
    Destroy(*populator);
    Step();
    server.release = true;
    Step(30);
    EXPECT_FALSE(held.Complete()) << "the download ended with the populator";
}

TEST_F(VideoPlayerPopulatorTest, APlayerAuthoredWithAPathStillSetsUp) {
    // The address is already on the player when the populator sets up, and it is neither a web
    // address nor a file in the cache.
    SceneObject& other = Build("name: Other\ncomponents: { VideoPlayer: { url: videos/intro.mp4 } }");
    auto& second = other.AddComponent<UiVideoPlayerPopulator>();
    auto data2 = MakeAsset<UiDataStorageNodeVideoPlayer>();
    second.node = data2.get();
    second.videoPlayer = other.GetComponent<VideoPlayer>();
    Step();
    EXPECT_TRUE(second.WasSetup()) << "a relative path is no cache entry, and no reason to fail";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
