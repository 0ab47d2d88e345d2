/*
 * Runs the cache manager inside a started scene and checks who may hold a cached file, when it
 * passes on, and how downloads are named on disk. The holding tests go through Ask, whose callback
 * writes to the journal and stores the file in held, so the journal shows the order of service and
 * held gives the means to let go. Disposing a file serves the next asker in the same call, whereas
 * a write lets go later and needs frames to be stepped. The CacheUrl tests need no manager and
 * work on paths under dataFolder.
 */
#include "data/files/cache_manager.h"

#include <fstream>

#include "data/data_test.h"

namespace Kelvane::Testing {
namespace {

namespace fs = std::filesystem;
using Cache::CacheManager;
using Cache::CacheUrl;
using testing::ElementsAre;
using ::Testing::Fails;

class CacheManagerTest : public DataTest {
protected:
    CacheManagerTest() {
        cache = &StartSceneWithAssets("start", "", [](SceneInitialiser& initialiser) {
                     initialiser.AcquireManager<Io::FileManager>();
                     initialiser.AcquireManager<CacheManager>();
                 }).GetManager<CacheManager>();
        // Two frames run before the journal is emptied, so the exact comparisons in the tests see
        // no lines from starting the scene.
        Step(2);
        TheJournal().Take();
    }

    /// Asks for the file, and keeps what it is given under the label.
    std::shared_ptr<IHandle> Ask(const std::string& label, std::string_view folder = "images") {
        // The URL is fixed, so two asks compete for one file unless their folders differ by more
        // than letter case.
        return cache->GetPath(
            folder, "https://example.com/a.png",
            [this, label](std::shared_ptr<CacheManager::IFilePath> file) {
                TheJournal().Write(label + " served");
                // Storing the pointer keeps the file object reachable after the callback; a label
                // used twice replaces the earlier file.
                held[label] = std::move(file);
            },
            "png");
    }

    CacheManager* cache = nullptr;
    std::map<std::string, std::shared_ptr<CacheManager::IFilePath>> held;
};

TEST_F(CacheManagerTest, NamesFilesByTheirUrl) {
    EXPECT_EQ(CacheManager::GetFilename("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(CacheManager::GetFilename("abc", "png"), "900150983CD24FB0D6963F7D28E17F72.png");
    // The accented letter takes two bytes in UTF-8 yet hashes like a single question mark, so the
    // replacement is made per character, not per byte.
    EXPECT_EQ(CacheManager::GetFilename("é"), CacheManager::GetFilename("?"));
    EXPECT_EQ(CacheManager::GetPath("images", "abc").ToFilesystemPath(),
              dataFolder.Path() / "Data" / "images" / "900150983CD24FB0D6963F7D28E17F72");
}

TEST_F(CacheManagerTest, ServesOneHolderAtATimeInTheOrderAsked) {
    EXPECT_EQ(Ask("a"), nullptr);       // Served before the call returns.
    const auto b = Ask("b", "IMAGES");  // The same file, whatever the letter case.
    const auto c = Ask("c");
    const auto d = Ask("d");
    ASSERT_NE(b, nullptr);
    // d leaves the queue while a still holds the file, so d must never appear in the journal.
    EXPECT_TRUE(d->Cancel());
    EXPECT_THAT(TheJournal().Take(), ElementsAre("a served"));

    // Dispose serves b before it returns, so no Step is needed before the journal is read. The
    // disposed object stays in held, which lets the next line dispose it again and meet the error.
    held["a"]->Dispose();
    EXPECT_THAT([&] { held["a"]->Dispose(); }, Fails<InvalidOperationError>("FilePath has already been disposed"));
    EXPECT_THAT(TheJournal().Take(), ElementsAre("b served"));
    EXPECT_FALSE(b->Cancel());  // Already served.
    EXPECT_TRUE(c->Cancel());   // Now waiting behind b.
    held["b"]->Dispose();
    // Both c and d were cancelled, so b's release serves nobody and the count of held files falls
    // to zero.
    EXPECT_TRUE(TheJournal().Take().empty());
    EXPECT_EQ(cache->HeldCount(), 0);
}

TEST_F(CacheManagerTest, AWriteLetsGoWhenItEnds) {
    Ask("a");
    // The returned handle is dropped here, and b is still served later: losing the handle does not
    // cancel the ask.
    Ask("b");
    // The write is still under way when this returns, so the second write on the same file throws.
    // b is served once the write ends, and can then read the finished text.
    held["a"]->WriteAndDispose("picture", nullptr);
    EXPECT_THAT([&] { held["a"]->WriteAndDispose("again", nullptr); },
                Fails<InvalidOperationError>("File is already being written"));
    ASSERT_TRUE(StepUntilReally([&] { return held.contains("b"); }));
    EXPECT_TRUE(held["b"]->Exists());
    std::ifstream in(held["b"]->Path().ToFilesystemPath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture");
    held["b"]->Dispose();
}

TEST_F(CacheManagerTest, AdaptorsLetGoOfTheFileAsTheWorkEnds) {
    // Each case: what ends the work, whether success lets go, and what the next asker then sees.
    struct Case {
        std::function<void(IAsynchronousOperationOf<int>&)> end;
        bool disposeOnSuccess;
        std::vector<std::string> expected;
    };
    // disposeOnSuccess matters only for OnComplete. A failure, an exception and a cancel each
    // release the file though the flag is false, and each runs the failure callback. Where the
    // file is released, "b served" comes first, so the next asker has it before the callback runs.
    const std::vector<Case> cases = {
        {[](auto& operation) { operation.OnComplete(7); }, true, {"b served", "success 7"}},
        {[](auto& operation) { operation.OnComplete(7); }, false, {"success 7"}},
        {[](auto& operation) { operation.OnFailed(nullptr); }, false, {"b served", "failure"}},
        {[](auto& operation) { operation.OnException(nullptr); }, false, {"b served", "failure"}},
        {[](auto& operation) { operation.OnCancel(); }, false, {"b served", "failure"}},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        // Files of the previous round must go, or the check for b below would find the old one.
        held.clear();
        Ask("a");
        Ask("b");
        TheJournal().Take();
        Cache::FilePathAsynchronousOperationOf<int> operation(
            held["a"], [](int result) { TheJournal().Write("success " + std::to_string(result)); },
            [] { TheJournal().Write("failure"); }, cases[index].disposeOnSuccess);
        cases[index].end(operation);
        EXPECT_EQ(TheJournal().Take(), cases[index].expected) << "case " << index;
        // In the second case success keeps the file, so a must be disposed by hand before b is
        // served. The test uses contains because held["b"] would insert a null entry.
        if (!held.contains("b")) held["a"]->Dispose();
        held["b"]->Dispose();
    }

    Ask("a");
    Cache::FilePathAsynchronousOperation plain(
        held["a"], [] { TheJournal().Write("done"); }, nullptr);
    // Without a disposeOnSuccess argument, success releases the file, which the zero count shows.
    plain.OnComplete();
    EXPECT_EQ(cache->HeldCount(), 0);
}

TEST_F(CacheManagerTest, KeepsDownloadsUnderTheirCategoryAndId) {
    // The query is no part of the extension: "clip.mp4?size=big" gives ".mp4", which is added to
    // the id.
    const CacheUrl clip("https://example.com/v/clip.mp4?size=big", "Videos", "Intro1");
    EXPECT_EQ(clip.Extension(), ".mp4");
    EXPECT_EQ(clip.Path(), dataFolder.Path() / "Kelvane" / "CacheUrl" / "Videos" / "Intro1.mp4");
    EXPECT_EQ(clip.DownloadPath().filename(), "Intro1.mp4.dl");
    EXPECT_TRUE(clip.MarkComplete());  // Nothing to move.
    EXPECT_FALSE(clip.Complete());
    // An ofstream creates no folders, so the category folder must exist before the download is
    // written by hand.
    fs::create_directories(clip.Path().parent_path());
    std::ofstream(clip.DownloadPath()) << "video";
    EXPECT_TRUE(clip.Incomplete());
    EXPECT_TRUE(clip.MarkComplete());
    EXPECT_TRUE(clip.Complete());
    EXPECT_FALSE(clip.Incomplete());

    EXPECT_FALSE(CacheUrl::Valid(nullptr));
    const CacheUrl empty("", "", "");
    EXPECT_FALSE(CacheUrl::Valid(&empty));
    EXPECT_EQ(CacheUrl("https://example.com/folder/").Extension(), "");
    EXPECT_EQ(CacheUrl("https://example.com/a").Category(), "Internal");
    // Nothing from the server leads the path elsewhere.
    for (std::string_view url :
         {"https://e.com/a.%2F..%2Fx", "https://e.com/a.m%00p4", "https://e.com/a.mp4%5C..%5Cx"}) {
        // Percent codes are decoded before the extension is judged: "a.%2F..%2Fx" becomes
        // "a./../x". A slash, a backslash or a NUL in it leaves the extension empty.
        EXPECT_EQ(CacheUrl(url).Extension(), "") << url;
    }
    // A space, a trailing line break and a path step are each refused. The first and last pairs
    // are wrong in the category, the middle one in the id, and the message is the same.
    for (const auto& [category, id] : {std::pair{"Vid eos", "a"}, std::pair{"Videos", "a\n"}, std::pair{"../x", "a"}}) {
        EXPECT_THAT([&] { CacheUrl("https://e.com/a", category, id); },
                    Fails<ArgumentError>("Parameters 'category' and 'id' must be alpha-numeric strings"));
    }
}

}  // namespace
}  // namespace Kelvane::Testing
