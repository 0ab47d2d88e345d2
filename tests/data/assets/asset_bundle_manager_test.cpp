/*
 * Tests the loading of asset bundles over real HTTP, from a server in the same process. The
 * fixture publishes bundles with their MD5 hashes in a manifest, and `SetUp` serves that manifest
 * under the platform's name and gives the manager its CRC. A test then asks for assets, steps
 * frames until the answers are in, and reads the outcomes as lines of the journal. The server's
 * list of requests shows what was fetched and how often. Downloads run side by side, so several of
 * them may finish in any order.
 */
#include "data/assets/asset_bundle_manager.h"

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "data/assets/asset_manager.h"
#include "data/data_test.h"
#include "engine/platform/md5.h"

namespace Kelvane::Testing {
namespace {

using AssetManagement::AssetBundle;
using AssetManagement::Crc32;
using ::Testing::Fails;
using Operation = DefaultAsynchronousOperationOf<std::shared_ptr<DataAsset>>;

/// A loopback HTTP server of bundle files, which counts what it is asked for and can be made slow.
class BundleServer {
public:
    BundleServer() {
        server.Get(R"(/bundles/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string body;
            {
                // The handler runs on the server's threads while the test calls `Put` and `Asked`.
                // The lock covers only the look-up and the copy of the bytes: held through the
                // slow wait below, it would block the test as well.
                std::lock_guard lock(mutex);
                // Noted before the look-up, so that a request answered with 404 counts too.
                asked.push_back(request.matches[1]);
                const auto found = files.find(request.matches[1]);
                if (found == files.end()) {
                    response.status = 404;
                    return;
                }
                body = found->second;
            }
            while (slow && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            response.set_content(body, "application/octet-stream");
        });
        // One request for each connection, so that no idle connection keeps a server thread busy.
        server.set_keep_alive_max_count(1);
        // The port is bound before the thread starts, so `Url` is right as soon as the constructor
        // returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BundleServer() {
        // Set before the server is stopped: a handler held in the slow wait would otherwise never
        // return, and the join would hang.
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/bundles"; }
    void Put(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex);
        files[name] = std::move(bytes);
    }
    std::vector<std::string> Asked() {
        std::lock_guard lock(mutex);
        return asked;
    }

    // Atomic because the test switches it while handlers read it.
    std::atomic<bool> slow = false;

private:
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
    std::atomic<bool> stopping = false;
    int port = 0;
};

/// Remembers the messages it is given and the recovery actions.
class RecordingErrorHandler final : public BaseManager::IErrorHandler {
public:
    void OnError(BaseManager&, std::string_view message, std::function<void()> recovery) override {
        // Nothing is retried from here. The recovery is only kept, so that a test decides when to
        // call it; a later error replaces it.
        messages.emplace_back(message);
        recover = std::move(recovery);
    }
    void OnError(BaseManager&, std::string_view, std::string_view, std::function<void()>,
                 std::function<void()>) override {}

    std::vector<std::string> messages;
    std::function<void()> recover;
};

/// Bundles of a note, in "notes", which needs "shared"; the manifest bundle is named by the platform, "Android".
class AssetBundleManagerTest : public DataTest {
protected:
    AssetBundleManagerTest() {
        TestSceneInitialiser& initialiser = StartSceneWithAssets(
            "start", "", [](SceneInitialiser& acquirer) { acquirer.AcquireManager<AssetBundleManager>(); });
        bundles = &initialiser.GetManager<AssetBundleManager>();
        assets = &initialiser.GetAssetManager();
        Step();
        // Drops what the start wrote, so that a test finds only its own lines in the journal.
        TheJournal().Take();
        Publish("notes", AssetBundle::Write({{"note.yaml", "!DataAsset {}"}}), {"shared"});
        Publish("shared", AssetBundle::Write({{"other.yaml", "!DataAsset {}"}}), {});
        // The four keys stand for four cases. `note` and `other` can be loaded, `missing` points
        // to a bundle that has no such file, and `escape` has a bundle name that would lead out of
        // the folder.
        Publish("assetbundle_mapping", AssetBundle::Write({{"data_assetbundle_mapping.yaml", R"(!AssetBundleMapping
keyList: [note, other, missing, escape]
valueList:
  - { bundleName: notes, extension: yaml }
  - { bundleName: shared, extension: yaml }
  - { bundleName: shared, extension: yaml }
  - { bundleName: ../escape, extension: yaml }
)"}}),
                {});
    }

    /// Lists the bundle in the manifest with the MD5 of its bytes, and serves it.
    void Publish(const std::string& name, std::string bytes, std::vector<std::string> dependencies) {
        // The hash belongs to the bytes published here. A test that later calls `server.Put` with
        // other bytes under the same name leaves this hash in place, and so makes the check fail.
        manifestEntries += "  - { name: " + name + ", hash: " + Md5Hex(bytes) + ", dependencies: [";
        for (std::size_t index = 0; index < dependencies.size(); ++index) {
            manifestEntries += (index ? ", " : "") + dependencies[index];
        }
        manifestEntries += "] }\n";
        server.Put(name, std::move(bytes));
    }

    /// Serves the manifest, sets up and waits until ready.
    void SetUp(bool waitUntilReady = true) {
        // The parameter makes this a different method from the `SetUp()` that gtest calls, so each
        // test calls it itself, once its handlers and manifest entries are in place. The manifest
        // is put together only now for the same reason.
        const std::string manifest =
            AssetBundle::Write({{"AssetBundleManifest.yaml", "!AssetBundleManifest\nbundles:\n" + manifestEntries}});
        server.Put("Android", manifest);
        // No manifest entry vouches for the manifest itself, so its check sum is handed over
        // directly.
        bundles->Setup(server.Url(), Crc32(manifest));
        if (waitUntilReady) {
            // A failed assertion leaves only this method; the test that called it goes on.
            ASSERT_TRUE(StepUntilReally([&] { return bundles->Ready(); })) << testing::PrintToString(server.Asked());
        }
        TheJournal().Take();
    }

    /// An operation that writes its outcome into the journal under the label.
    std::shared_ptr<Operation> Journalled(const std::string& label) {
        // Each way an operation can end writes a different word, so a journal line tells both
        // which load ended and how. The label is copied into the callbacks, which run long after
        // this method has returned.
        auto operation = std::make_shared<Operation>(
            [label](std::shared_ptr<DataAsset> asset) { TheJournal().Write(label + (asset ? " loaded" : " none")); });
        operation->failedAction.Add([label](std::shared_ptr<IError>) { TheJournal().Write(label + " failed"); });
        operation->exceptionAction.Add([label](std::exception_ptr) { TheJournal().Write(label + " exception"); });
        operation->cancelAction.Add([label] { TheJournal().Write(label + " cancelled"); });
        return operation;
    }

public:
    // Public because `Fetch`, which is no member of the fixture, has to step frames too.
    bool WaitFor(Engine::FunctionRef<bool()> condition) { return StepUntilReally(condition); }

protected:
    BundleServer server;
    AssetBundleManager* bundles = nullptr;
    AssetManager* assets = nullptr;
    std::string manifestEntries;
};

TEST_F(AssetBundleManagerTest, LoadsAnAssetAfterTheBundlesItNeedsAndSharesOneRequest) {
    // The bundles are published by now, but the manager has not been set up, so even a question
    // about an asset is refused.
    EXPECT_THAT([&] { bundles->ContainsAsset("note"); }, Fails<InvalidOperationError>("not yet ready"));
    SetUp();
    EXPECT_THAT([&] { bundles->Setup(server.Url(), 0); }, Fails<InvalidOperationError>("already been set up"));
    EXPECT_TRUE(bundles->ContainsAsset("note"));
    EXPECT_FALSE(bundles->ContainsAsset("absent"));
    // The asset's own bundle comes first, then what it depends on.
    EXPECT_EQ(bundles->GetAssetBundleDependencies("note"), (std::vector<std::string>{"notes", "shared"}));
    EXPECT_THAT([&] { bundles->GetAssetBundleDependencies("absent"); }, Fails<InvalidOperationError>("not found"));

    // Three loads of one asset share the downloads, and cancelling the middle one must not disturb
    // the other two.
    bundles->LoadAsset<DataAsset>("note", Journalled("first"));
    auto second = bundles->LoadAsset<DataAsset>("note", Journalled("second"));
    bundles->LoadAsset<DataAsset>("note", Journalled("third"));
    EXPECT_TRUE(second->Cancel());
    // The operation is already over, so a second cancel reports that it did nothing.
    EXPECT_FALSE(second->Cancel());
    // One of the three lines is there already: cancelling writes at once, while the two loads need
    // further frames.
    ASSERT_TRUE(StepUntilReally([] { return TheJournal().lines.size() >= 3; }));
    EXPECT_THAT(TheJournal().Take(), testing::ElementsAre("second cancelled", "first loaded", "third loaded"));
    // Each bundle once; the two of the note are fetched side by side.
    EXPECT_THAT(server.Asked(), testing::UnorderedElementsAre("Android", "assetbundle_mapping", "shared", "notes"));

    // A file that its bundle lacks and a key that the mapping lacks both end as failures. The
    // unsafe bundle name ends as an exception instead.
    bundles->LoadAsset<DataAsset>("missing", Journalled("missing"));
    bundles->LoadAsset<DataAsset>("absent", Journalled("absent"));
    bundles->LoadAsset<DataAsset>("escape", Journalled("escape"));
    ASSERT_TRUE(StepUntilReally([] { return TheJournal().lines.size() >= 3; }));
    EXPECT_THAT(TheJournal().Take(),
                testing::UnorderedElementsAre("missing failed", "absent failed", "escape exception"));
}

TEST_F(AssetBundleManagerTest, TheAssetManagerTakesWhatABundleHoldsFromItAndReportsThroughTheLoad) {
    EXPECT_FALSE(assets->IsAssetBundleAsset("note")) << "not before the bundles are ready";
    SetUp();
    EXPECT_TRUE(assets->IsAssetBundleAsset("note"));
    EXPECT_FALSE(assets->IsAssetBundleAsset("absent"));
    ASSERT_EQ(LoadResource<DataAsset>("note"), nullptr) << "only the bundle holds it";

    const auto finalised = [](const std::string& label) {
        return [label] { TheJournal().Write(label + " finalised"); };
    };
    // The group is finalised once, after each load in it has ended in whatever way, be it loaded,
    // failed or cancelled.
    const auto group = assets->CreateAssetLoadGroup(nullptr, nullptr, finalised("group"));
    assets->LoadAsset<DataAsset>("note", Journalled("note"), group, finalised("note"));
    // The clone is given no callback of its own for the end, so it adds one line where the other
    // loads add two.
    assets->CloneAsset<DataAsset>("note", Journalled("clone"), group);
    assets->LoadAsset<DataAsset>("missing", Journalled("missing"), group, finalised("missing"));
    const auto cancelled = assets->LoadAsset<DataAsset>("other", Journalled("other"), group, finalised("other"));
    EXPECT_TRUE(cancelled->Cancel());
    EXPECT_FALSE(cancelled->Cancel());
    // Both lines are there without a step in between, so cancelling also finalises at once.
    EXPECT_THAT(TheJournal().Take(), testing::ElementsAre("other cancelled", "other finalised"));

    // Asset scenes do not come from bundles: refused before anything is registered or holds up the group.
    const int count = assets->ManagedCount();
    EXPECT_THAT([&] { assets->LoadAssetScene("note", nullptr, group); },
                Fails<NotImplementedError>("Asset bundle loading is not yet implemented"));
    EXPECT_EQ(assets->ManagedCount(), count);

    ASSERT_TRUE(StepUntilReally([&] { return group->Finalised(); }));
    const std::vector<std::string> lines = TheJournal().Take();
    // Two lines each for `note` and `missing`, one for the clone and one for the group make six.
    // Their order depends on the downloads, except that the group has to come last.
    EXPECT_THAT(lines, testing::UnorderedElementsAre("note loaded", "note finalised", "clone loaded", "missing failed",
                                                     "missing finalised", "group finalised"));
    EXPECT_EQ(lines.back(), "group finalised");
}

/// Downloads one bundle and answers what came of it: "loaded", or the failure's message.
std::string Fetch(AssetBundleManager::DefaultDownloader& downloader, const std::string& url, const std::string& name,
                  const std::string& hash, AssetBundleManagerTest& test) {
    std::optional<std::string> outcome;
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<AssetBundle>>>(
        [&](std::shared_ptr<AssetBundle> bundle) { outcome = bundle ? "loaded" : "none"; });
    operation->failedAction.Add([&](std::shared_ptr<IError> error) {
        // A download that fails carries its reason in this error type; any other error shows up as
        // plain "failed".
        auto* failure = dynamic_cast<AssetBundleManager::DefaultDownloader::EntryError*>(error.get());
        outcome = failure ? failure->Message : "failed";
    });
    downloader.Download(url, name, hash, operation);
    // This downloader belongs to no manager that would update it, so the wait does so at each
    // check.
    test.WaitFor([&] {
        downloader.Update();
        return outcome.has_value();
    });
    return outcome.value_or("no answer");
}

TEST_F(AssetBundleManagerTest, TheDownloaderChecksWhatItGetsAndKeepsOnlyWhatPasses) {
    const std::string good = AssetBundle::Write({{"note.yaml", "!DataAsset {}"}});
    // The entry promises 999 bytes and holds 10. It is requested with the hash of these very
    // bytes, so it passes the check sum and is caught only when the bundle is parsed.
    const std::string damaged = "KVBUNDLE 1\nnote.yaml\t999\n!DataAsset";
    server.Put("good", good);
    server.Put("rubbish", "<html>no</html>");
    server.Put("damaged", damaged);
    AssetBundleManager::DefaultDownloader downloader;
    EXPECT_EQ(Fetch(downloader, server.Url(), "good", Md5Hex(good), *this), "loaded");
    // Each row fails at a different stage: the server's answer, the check sum, the parsing and the
    // connection. The last one asks for a bundle that was loaded just before, by the same name and
    // hash, and still fails: the kept file does not answer for another address.
    const struct {
        const char* name;
        std::string url, hash, message;
    } failures[] = {
        {"absent", server.Url(), Md5Hex(good), "HTTP status 404"},
        {"rubbish", server.Url(), Md5Hex(good), "does not match its check sum"},
        {"damaged", server.Url(), Md5Hex(damaged), "Damaged asset bundle: 'note.yaml' is cut short"},
        {"good", "http://127.0.0.1:9/bundles", Md5Hex(good), "Download of http://127.0.0.1:9/bundles/good failed"},
    };
    for (const auto& failure : failures) {
        EXPECT_THAT(Fetch(downloader, failure.url, failure.name, failure.hash, *this),
                    testing::HasSubstr(failure.message))
            << failure.name;
    }
    // A bad name throws from the call itself, before the operation matters, so none is passed.
    EXPECT_THAT([&] { downloader.Download(server.Url(), "../good", "", nullptr); },
                Fails<ArgumentError>("Not a bundle name"));

    // The checked file is kept: asked again, the server is not asked. Spoilt in the cache, it is fetched anew.
    const std::size_t asked = server.Asked().size();
    EXPECT_EQ(Fetch(downloader, server.Url(), "good", Md5Hex(good), *this), "loaded");
    EXPECT_EQ(server.Asked().size(), asked);
    const auto folder = dataFolder.Path() / "Data" / "AssetBundles";
    int spoilt = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        std::ofstream(file.path(), std::ios::binary) << "spoilt";
        ++spoilt;
    }
    // Four different downloads were tried but only the good one was kept. The fixture's manager is
    // not set up in this test, so it adds no files.
    EXPECT_EQ(spoilt, 1);
    EXPECT_EQ(Fetch(downloader, server.Url(), "good", Md5Hex(good), *this), "loaded");
    // Exactly one more request: the spoilt file was noticed and not used.
    EXPECT_EQ(server.Asked().size(), asked + 1);
}

TEST_F(AssetBundleManagerTest, AFailedDownloadGoesToTheHandlerAndIsRetriedWhenItSaysSo) {
    // The manifest still holds the hash of the real bundle, so these bytes fail the check.
    server.Put("notes", "rubbish");
    auto handler = std::make_shared<RecordingErrorHandler>();
    bundles->SetDownloadErrorHandler(handler);
    EXPECT_THAT([&] { bundles->SetDownloadErrorHandler(handler); }, Fails<InvalidOperationError>("already been set"));
    SetUp();
    bundles->LoadAsset<DataAsset>("note", Journalled("note"));
    ASSERT_TRUE(StepUntilReally([&] { return !handler->messages.empty(); }));
    // Further frames bring neither a second message nor a retry. The load stays open, neither
    // failed nor finished, and the bundle still counts as downloading until the handler's recovery
    // is called.
    Step(5);
    EXPECT_THAT(handler->messages, testing::ElementsAre("Download of asset bundle failed: notes"));
    EXPECT_TRUE(TheJournal().Take().empty());
    EXPECT_TRUE(bundles->IsAssetBundleDownloading("notes"));

    // The same bytes as were published, so the hash in the manifest fits again.
    server.Put("notes", AssetBundle::Write({{"note.yaml", "!DataAsset {}"}}));
    handler->recover();
    // The recovery only clears the failed download; the new one starts in a later frame.
    EXPECT_FALSE(bundles->IsAssetBundleDownloading("notes"));
    ASSERT_TRUE(StepUntilReally([] { return !TheJournal().lines.empty(); }));
    EXPECT_THAT(TheJournal().Take(), testing::ElementsAre("note loaded"));
}

TEST_F(AssetBundleManagerTest, WithoutAHandlerAFailedDownloadIsRetriedAndShuttingDownCancelsAll) {
    server.Put("notes", "rubbish");
    SetUp();
    bundles->LoadAsset<DataAsset>("note", Journalled("note"));
    // The first request and two retries. The bundle never becomes valid, so the load hears nothing
    // and keeps waiting.
    ASSERT_TRUE(StepUntilReally([&] {
        const auto asked = server.Asked();
        return std::count(asked.begin(), asked.end(), "notes") >= 3;
    }));
    EXPECT_TRUE(TheJournal().Take().empty());

    // A slow server holds up nothing: shutting down cancels the loads at once.
    server.slow = true;
    Step(3);
    // The cancelled line has to be there right after these calls, without a further step and
    // without an answer from the server.
    bundles->CancelRequests();
    bundles->CancelDownloads();
    EXPECT_THAT(TheJournal().Take(), testing::ElementsAre("note cancelled"));
    EXPECT_FALSE(bundles->IsAssetBundleDownloading("notes"));
    server.slow = false;
}

TEST_F(AssetBundleManagerTest, ACycleInTheManifestEnds) {
    // Listed first, so found first: "shared" needs "notes", which needs "shared".
    manifestEntries = "  - { name: shared, hash: " + Md5Hex(AssetBundle::Write({{"other.yaml", "!DataAsset {}"}})) +
                      ", dependencies: [notes] }\n" + manifestEntries;
    // `shared` is now listed twice, and the entry put in front closes the circle.
    SetUp();
    // From `shared` the search goes to `notes` and back to `shared`, where it stops, so each
    // bundle is named once.
    EXPECT_EQ(bundles->GetAssetBundleDependencies("other"), (std::vector<std::string>{"shared", "notes"}));
    bundles->LoadAsset<DataAsset>("note", Journalled("note"));
    ASSERT_TRUE(StepUntilReally([] { return !TheJournal().lines.empty(); }));
    EXPECT_THAT(TheJournal().Take(), testing::ElementsAre("note loaded"));
}

TEST(AssetBundleTest, AMappingOfUnequalListsAndADamagedFileAreRefused) {
    AssetManagement::AssetBundleMapping mapping;
    // Two keys against one value are refused. With the second value added the lists pair up, and
    // storing gives back the same keys in the same order.
    mapping.keyList = {"a", "b"};
    mapping.valueList = {{"x", ""}};
    EXPECT_THAT([&] { mapping.OnAfterRestoring(); }, Fails<ArgumentError>("Key and value lists do not match length"));
    mapping.valueList.push_back({"y", "png"});
    mapping.OnAfterRestoring();
    mapping.OnBeforeStoring();
    EXPECT_EQ(mapping.keyList, (std::vector<std::string>{"a", "b"}));

    // A bundle is a header line, then for each file a name, a tab, a length and that many bytes.
    // The samples break this in turn: another number in the header, no length, a length that is no
    // number, 9 bytes promised with 2 present, and a file without a name.
    for (const char* damaged : {"", "KVBUNDLE 2\n", "KVBUNDLE 1\nname", "KVBUNDLE 1\nname\tx\n",
                                "KVBUNDLE 1\nname\t9\nab", "KVBUNDLE 1\n\t0\n"}) {
        EXPECT_THAT([&] { AssetBundle::Parse(damaged); }, Fails<FormatError>("Damaged asset bundle")) << damaged;
    }
    // The standard check value of CRC-32 for these nine digits.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // Dots are allowed within a name, as in the last line, but two dots alone or a slash would
    // lead to another folder.
    EXPECT_FALSE(AssetManagement::IsSafeBundleName(".."));
    EXPECT_FALSE(AssetManagement::IsSafeBundleName("a/b"));
    EXPECT_TRUE(AssetManagement::IsSafeBundleName("ui_panels-2.hd"));
}

}  // namespace
}  // namespace Kelvane::Testing
