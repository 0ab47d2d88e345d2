/*
 * Tests the nodes that show outside content or follow the screen: transforms and followers,
 * particle templates, references to prefabs and images, video players and images fetched by URL.
 * The fixture acquires the scene, asset, file, cache and UI managers through an initialiser, and
 * Live connects a YAML asset to the UI manager so that its nodes can load through the others.
 * Loads finish over several steps, so those tests wait for a condition before they check results.
 * Downloads come from a small HTTP server that runs inside the test on its own thread.
 */
#include <httplib.h>

#include <atomic>
#include <thread>

#include "data/assets/asset_manager.h"
#include "data/files/cache_manager.h"
#include "data/files/file_manager.h"
#include "data/scenes/scene_manager.h"
#include "engine/render/png_file.h"
#include "framework/framework_test.h"
#include "ui/model/nodes/media_nodes.h"
#include "ui/model/nodes/prefab_nodes.h"
#include "ui/model/nodes/transform_nodes.h"
#include "ui/model/ui_manager.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using ::Testing::Fails;
using Transform = UiDataStorageNodeTransform;

/// A node asset that lives under a UI manager whose scene also acquired the managers that nodes load through.
class MediaNodesTest : public UiModelTest {
protected:
    MediaNodesTest() {
        Register<Kelvane::Testing::TestInitialiser>();
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& initialiser = SceneObject::Create("Initialiser", scene).AddComponent<Kelvane::Testing::TestInitialiser>();
        // Called during the Step below, and manager is null until then. An asset can be made live
        // only after this constructor has finished.
        initialiser.acquire = [this](Initialiser& acquirer) {
            acquirer.AcquireManager<SceneManager>();
            acquirer.AcquireManager<AssetManagement::AssetManager>();
            acquirer.AcquireManager<Io::FileManager>();
            acquirer.AcquireManager<Cache::CacheManager>();
            manager = &acquirer.AcquireManager<UiManager>();
        };
        Step();
    }

    std::shared_ptr<UiDataStorageAsset> Live(const std::string& yaml) {
        auto asset = LoadNodes("ui/media", yaml);
        asset->Initialise(manager);
        return asset;
    }

    UiManager* manager = nullptr;
};

TEST_F(MediaNodesTest, AFollowerCopiesTheFollowedInstanceAsItRegisters) {
    auto asset = Live(R"(
!UiDataStorageAsset
rows:
  marker: !Transform {}
  badge: !Transform {}
  frame: !RectTransformFollower { followedTransform: marker }
)");
    auto& marker = Node<Transform>(*asset, "marker");
    auto& badge = Node<Transform>(*asset, "badge");
    auto& frame = Node<UiDataStorageNodeRectTransformFollower>(*asset, "frame");
    // The frame has nothing to copy until marker registers an instance, and asking for the
    // rectangle before that throws rather than returning an empty one.
    EXPECT_FALSE(frame.HasRectangle());
    EXPECT_THAT([&] { frame.Rectangle(); }, Fails<InvalidOperationError>());

    // No id is given, so the badge follows the first instance: (1, 1, 0) plus the offset (0, 10,
    // 0) gives (1, 11, 0), and registering "two" does not move it.
    badge.FollowOtherElement(marker, Transform::FollowMode::Position, Vector3(0, 10, 0), {});
    marker.RegisterInstance("one", true, Vector3(1, 1, 0), Rect(0, 0, 4, 4), 0);
    marker.RegisterInstance("two", true, Vector3(2, 2, 0), Rect(5, 5, 4, 4), 0);
    EXPECT_EQ(badge.screenPosition.Value(), Vector3(1, 11, 0)) << "always the first instance";
    EXPECT_EQ(frame.Rectangle(), Rect(0, 0, 4, 4));

    // In rectangle mode the offset moves only the corner: (5, 5) plus (1, 2) gives (6, 7). The
    // size stays 4 by 4 and the third component has no effect.
    badge.FollowOtherElement(marker, Transform::FollowMode::Rectangle, Vector3(1, 2, 3), "two");
    // Registering a known id again updates that instance. This one is not the id being followed,
    // so the badge takes nothing from it.
    marker.RegisterInstance("one", true, Vector3(), Rect(), 0);
    EXPECT_FALSE(badge.screenRectangle.Assigned()) << "only the followed id counts";
    marker.RegisterInstance("two", true, Vector3(), Rect(5, 5, 4, 4), 0);
    EXPECT_EQ(badge.screenRectangle.Value(), Rect(6, 7, 4, 4));

    asset->Shutdown();
    EXPECT_FALSE(badge.IsInFollowMode());
    // After the shutdown the badge keeps its last rectangle. Had it still been following, the
    // empty Rect would have replaced it.
    marker.RegisterInstance("two", true, Vector3(), Rect(), 0);
    EXPECT_EQ(badge.screenRectangle.Value(), Rect(6, 7, 4, 4)) << "no longer following";
}

TEST_F(MediaNodesTest, AnInstanceRegisteredAfterARemovalTakesThePlaceOfTheOneLastRemoved) {
    auto asset = Live("!UiDataStorageAsset\nrows: { marker: !Transform {} }\n");
    auto& marker = Node<Transform>(*asset, "marker");
    // Gives each instance its own x, so the tests can tell from the position which one they were
    // handed.
    const auto add = [&](const std::string& id, float x, bool enabled = true) {
        marker.RegisterInstance(id, enabled, Vector3(x, 0, 0), Rect(), 0);
    };
    add("a", 1, false);
    add("b", 2);
    add("c", 3);
    // The slots hold a, b, c. Removing c and then a frees slot 2 and then slot 0, and the slot
    // freed last is filled first, so d goes to the front.
    marker.UnregisterInstance("c");
    marker.UnregisterInstance("a");
    add("d", 4);
    EXPECT_EQ(Require(marker.FirstInstance()).position.x, 4) << "d fills the slot a left";
    EXPECT_EQ(marker.TryGetEnabledInstance(), "d");
    // Slot 2 is the only one still free, so e takes it and f is added as slot 3. The order is now
    // d, b, e, f.
    add("e", 5, false);
    add("f", 6);
    EXPECT_EQ(marker.InstanceCount(), 4);
    marker.UnregisterInstance("d");
    marker.UnregisterInstance("b");
    // With d and b gone, e comes first but is disabled, so the search passes over it to f.
    EXPECT_EQ(marker.TryGetEnabledInstance(), "f") << "e fills the slot c left, then f comes last";
    // Removing an unknown id is ignored and leaves the count as it was.
    marker.UnregisterInstance("missing");
    EXPECT_EQ(marker.InstanceCount(), 2);
    EXPECT_EQ(Require(marker.GetInstance("e")).position.x, 5);
    asset->Shutdown();
}

TEST_F(MediaNodesTest, AParticleTemplateIsActiveUntilTheEndOfTheNextFrame) {
    auto asset = Live(R"(
!UiDataStorageAsset
rows:
  burst: !ParticlePrefab { active: false }
  spare: !ParticlePrefab {}
)");
    auto& burst = Node<UiDataStorageNodeParticlePrefab>(*asset, "burst");
    burst.Trigger();
    // The second trigger in the same frame finds active already true. It must not take that for
    // the author's value, or the node would never return to false.
    burst.Trigger();
    EXPECT_TRUE(burst.active.Value());
    Step();
    EXPECT_FALSE(burst.active.Value()) << "the author's value again";

    auto& spare = Node<UiDataStorageNodeParticlePrefab>(*asset, "spare");
    spare.Trigger();
    // Shuts down while the trigger is still pending. The two steps go past the frame in which the
    // value would have been restored.
    asset->Shutdown();
    Step(2);
    EXPECT_TRUE(spare.active.Value()) << "a shut-down node is left alone";
}

TEST_F(MediaNodesTest, ReferencesLoadThroughTheAssetManagerOncePerName) {
    AddFile("props/card.yaml", "name: Card\n");
    auto asset = Live(R"(
!UiDataStorageAsset
rows:
  card: !PrefabReference {}
  icon: !ImageReference {}
)");
    auto& card = Node<UiDataStorageNodePrefabReference>(*asset, "card");
    int loaded = 0;
    Connection counting = card.onLoaded.Add([&](SceneObject& prefab) {
        EXPECT_EQ(prefab.Name(), "Card");
        ++loaded;
    });
    card.SetReference("props/card");
    // Asks for the same name while the first load is under way. The handler still runs only once,
    // so the request joins the existing load.
    card.SetReference("props/card");
    EXPECT_TRUE(StepUntil([&] { return !card.Loading(); }, 1));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(card.prefab.Value()->Name(), "Card");
    // Replaces a loaded prefab with a name that has no file. The earlier template must not remain
    // in place once the load has failed.
    card.SetReference("props/none");
    EXPECT_TRUE(StepUntil([&] { return !card.Loading(); }, 1));
    EXPECT_FALSE(card.prefab.Assigned()) << "a failed load leaves no template";
    ::Testing::TakeErrors();

    auto& icon = Node<UiDataStorageNodeImageReference>(*asset, "icon");
    // The part after # picks one sprite out of the asset, as the name checked below shows.
    icon.SetReference("ui/sprites#card");
    EXPECT_TRUE(StepUntil([&] { return !icon.Loading(); }, 1));
    ASSERT_TRUE(icon.sprite.Assigned());
    EXPECT_EQ(icon.sprite.Value()->Name(), "card");
    icon.SetReference("ui/none");
    EXPECT_TRUE(StepUntil([&] { return !icon.Loading(); }, 1));
    EXPECT_FALSE(icon.sprite.Assigned());
    // The failure clears the image reference as well as the sprite, so nothing from the earlier
    // load is left.
    EXPECT_FALSE(icon.imageReference.Assigned());
    ::Testing::TakeErrors();
}

TEST_F(MediaNodesTest, AVideoPlayerCarriesItsCacheEntryAndRelaysItsEvents) {
    auto asset = Live(R"(
!UiDataStorageAsset
rows:
  intro: !CacheUrlValue https://example.com/b.mp4
  video: !VideoPlayer { cacheUrl: { url: "https://example.com/a.mp4", category: Videos, id: intro } }
  linked: !VideoPlayer { cacheUrl: { referenceValue: intro } }
)");
    auto& video = Node<UiDataStorageNodeVideoPlayer>(*asset, "video");
    const Cache::CacheUrl entry = video.cacheUrl.Value();
    EXPECT_EQ(entry.Category(), "Videos");
    // The file name is made from the entry's id and the extension of its URL: "intro" and ".mp4",
    // not "a.mp4".
    EXPECT_EQ(entry.Path().filename(), "intro.mp4");
    // This row has no url of its own and reads the shared intro row through referenceValue.
    EXPECT_EQ(Node<UiDataStorageNodeVideoPlayer>(*asset, "linked").cacheUrl.Value().Url(), "https://example.com/b.mp4");
    video.cacheUrl.SetValue(entry);
    EXPECT_TRUE(video.cacheUrl.AcquireChanged()) << "the first read";
    // Setting the value again raises the change flag only if the entry differs, so an equal one
    // does not look like a new video.
    video.cacheUrl.SetValue(entry);
    EXPECT_FALSE(video.cacheUrl.AcquireChanged()) << "an equal entry is no change";
    auto& linked = Node<UiDataStorageNodeVideoPlayer>(*asset, "linked");
    // Empty is not the same as unset: it counts as an assigned value, so the lookup stops there
    // and does not go on to the intro row.
    linked.cacheUrl.SetEmpty();
    EXPECT_TRUE(linked.cacheUrl.Assigned());
    EXPECT_TRUE(linked.cacheUrl.Value().Empty()) << "the empty entry hides the shared one";

    std::vector<std::string> heard;
    Connection ready = video.VideoClipIsReady.Add([&] { heard.push_back("ready"); });
    Connection ended = video.VideoClipHasReachedEnd.Add([&] { heard.push_back("end"); });
    video.OnVideoClipReady();
    video.OnVideoEndReached();
    EXPECT_EQ(heard, (std::vector<std::string>{"ready", "end"}));
}

/// Serves a small picture, a page that is not one, and a picture that takes its time.
class PictureServer {
public:
    // The handlers copy the encoded picture, because the local string is gone once the constructor
    // returns. Only requests for /picture.png are counted.
    PictureServer() {
        const std::vector<std::uint32_t> pixels(4, 0xFF0000FFu);
        const std::string picture = EncodePng(2, 2, pixels);
        server.Get("/picture.png", [this, picture](const httplib::Request&, httplib::Response& response) {
            ++served;
            response.set_content(picture, "image/png");
        });
        // Sends a body along with the error status, so there is something that could be cached by
        // mistake.
        server.Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("gone", "text/plain");
        });
        server.Get("/slow.png", [this, picture](const httplib::Request&, httplib::Response& response) {
            // Waits up to 300 times 10 milliseconds, about three seconds, but gives up early once
            // the server is stopping.
            for (int step = 0; step < 300 && !stopping; ++step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            response.set_content(picture, "image/png");
        });
        // Closes each connection after one request, so that no worker is left waiting on an idle
        // connection when the server stops.
        server.set_keep_alive_max_count(1);
        // The port is bound before the thread starts, so Url is correct as soon as the constructor
        // returns. The wait that follows holds the test back until the server is accepting
        // requests.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        // Has to come first: it releases a slow handler that is still sleeping, which the join
        // would otherwise have to wait for.
        stopping = true;
        server.stop();
        thread.join();
    }

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

    // Atomic because the server's threads increment it while the test's thread reads it.
    std::atomic<int> served = 0;

private:
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping = false;
    int port = 0;
};

TEST_F(MediaNodesTest, AnImageByUrlIsCachedOnlyWhenItArrivesWhole) {
    PictureServer server;
    auto asset = Live(R"(
!UiDataStorageAsset
rows:
  photo: !ImageUrl { cacheFolder: photos }
)");
    auto& photo = Node<UiDataStorageNodeImageUrl>(*asset, "photo");
    auto& cache = Require(manager->GetCacheManager());

    photo.SetUrl(server.Url("/missing.png"));
    ASSERT_TRUE(StepUntilReally([&] { return !photo.Loading(); }));
    EXPECT_FALSE(photo.texture.Assigned()) << "a failed download shows nothing";
    // Neither a file nor a held entry may remain, or a later request for this URL could find the
    // error page in the cache.
    EXPECT_FALSE(
        std::filesystem::exists(Cache::CacheManager::GetPath("photos", server.Url("/missing.png")).ToFilesystemPath()));
    EXPECT_EQ(cache.HeldCount(), 0);

    photo.SetUrl(server.Url("/picture.png"));
    // Also waits until the cache entry is released, so the count checked after Cancel starts from
    // zero and reflects the slow download alone.
    ASSERT_TRUE(StepUntilReally([&] { return !photo.Loading() && cache.HeldCount() == 0; }));
    ASSERT_TRUE(photo.texture.Assigned());
    EXPECT_EQ(photo.texture.Value()->Width(), 2);
    EXPECT_EQ(server.served, 1);

    // Stopping a download lets go of its cache file, so that the same URL can be asked for again.
    photo.SetUrl(server.Url("/slow.png"));
    // The slow handler has not answered yet, so this stops a download that is really in progress.
    // The entry is let go at once, without a step.
    photo.Cancel();
    EXPECT_FALSE(photo.Loading());
    EXPECT_EQ(cache.HeldCount(), 0);

    auto& again = asset->AddNode(*std::make_unique<ReferenceMap>(), photo, "2");
    // Removes what the copy may have taken over from photo, so the texture checked below can only
    // come from its own request.
    again.Unset();
    again.SetUrl(server.Url("/picture.png"));
    ASSERT_TRUE(StepUntilReally([&] { return !again.Loading(); }));
    EXPECT_TRUE(again.texture.Assigned());
    // The count is unchanged since the first download, so the second node got its picture without
    // a request to the server.
    EXPECT_EQ(server.served, 1) << "read from the cache";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
