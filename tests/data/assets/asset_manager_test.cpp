/*
 * Checks the life of asset requests: they complete, fail or are cancelled, and then finalise,
 * which a parent does after its children. Tests make groups and loads through the fixture's
 * helpers, step frames to let the manager work, and compare the journal's entries with the exact
 * order expected. Since outcomes arrive in later frames, a test can still cancel a request or
 * attach children to it after making it.
 */
#include "data/assets/asset_manager.h"

#include "data/data_test.h"

namespace Kelvane::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;

/// Writes each outcome to the journal under its label.
template <class T>
class Recording final : public IAsynchronousOperationOf<T> {
public:
    explicit Recording(std::string label) : label(std::move(label)) {}
    void OnComplete(T result) override {
        TheJournal().Write(label + " complete");
        // Keeping the results holds the assets alive, so tests can compare their addresses after
        // the frame that delivered them.
        results.push_back(std::move(result));
    }
    void OnFailed(std::shared_ptr<IError> error) override {
        auto* logged = dynamic_cast<LogError*>(error.get());
        // An error that is not a LogError leaves the text after "failed " empty instead of
        // breaking the test.
        TheJournal().Write(label + " failed " + (logged ? logged->logCategory + ": " + logged->message : ""));
    }
    void OnException(std::exception_ptr) override { TheJournal().Write(label + " exception"); }
    void OnCancel() override { TheJournal().Write(label + " cancel"); }

    std::string label;
    std::vector<T> results;
};

class AssetManagerTest : public DataTest {
protected:
    AssetManagerTest() {
        Register<TestSceneInitialiser>();
        AddFile("note.yaml", "!DataAsset {}");
        assets = &StartSceneWithAssets("start", "").GetAssetManager();
        Step(2);  // The scene's own phase.
        TheJournal().Take();
    }

    std::shared_ptr<IAssetHandle> Group(const std::string& label, std::shared_ptr<IAssetHandle> parent = nullptr,
                                        bool persist = false) {
        auto operation =
            std::make_shared<DefaultAsynchronousOperation>([label] { TheJournal().Write(label + " complete"); });
        return assets->CreateAssetLoadGroup(operation, std::move(parent), Finalised(label), persist);
    }
    std::shared_ptr<IAssetHandle> LoadNote(const std::string& label, std::string name = "note",
                                           std::shared_ptr<IAssetHandle> parent = nullptr, bool persist = false) {
        auto operation = std::make_shared<Recording<std::shared_ptr<DataAsset>>>(label);
        return assets->LoadAsset<DataAsset>(std::move(name), operation, std::move(parent), Finalised(label), persist);
    }
    static std::function<void()> Finalised(const std::string& label) {
        return [label] { TheJournal().Write(label + " finalised"); };
    }

    AssetManager* assets = nullptr;
};

TEST_F(AssetManagerTest, AHandleFinalisesAfterEveryChildFromTheLeavesUp) {
    const auto root = Group("root");
    const auto child = Group("child", root);
    const auto grandchild = LoadNote("grandchild", "note", child);
    EXPECT_FALSE(root->Finalised());
    Step();
    // Completion runs in the order of creation, parents first, while finalising runs the other
    // way. The root completes first and finalises last, all within one frame.
    EXPECT_THAT(TheJournal().Take(), ElementsAre("root complete", "child complete", "grandchild complete",
                                                 "grandchild finalised", "child finalised", "root finalised"));
    EXPECT_TRUE(root->Finalised());

    // An empty group completes, and finalises, a frame after it was made.
    const auto alone = Group("alone");
    EXPECT_TRUE(TheJournal().Take().empty());
    Step();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("alone complete", "alone finalised"));
}

TEST_F(AssetManagerTest, AChildMayAttachUntilItsParentFinalises) {
    // In its own completion, and while a child still loads, a handle takes another child.
    std::shared_ptr<IAssetHandle> busy, extra;
    // The callback reads busy by reference, which works because completion waits for a frame and
    // busy is assigned on the next line. In the first step it attaches extra, so busy must stay
    // open after child has finalised. The second step finishes extra and then busy. This callback
    // writes no entry of its own, hence no "busy complete".
    auto operation = std::make_shared<DefaultAsynchronousOperation>([&] { extra = LoadNote("extra", "note", busy); });
    busy = assets->CreateAssetLoadGroup(operation, nullptr, Finalised("busy"));
    const auto child = Group("child", busy);
    Step();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("child complete", "child finalised"));
    EXPECT_FALSE(busy->Finalised());
    Step();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("extra complete", "extra finalised", "busy finalised"));

    // A handle the manager did not make, so it is refused as a parent even though it has the right
    // interface.
    struct Foreign final : IAssetHandle {
        bool Cancel() override { return false; }
        bool Finalised() const override { return false; }
    };
    const int count = assets->ManagedCount();
    EXPECT_THAT([&] { LoadNote("late", "note", busy); }, Fails<InvalidOperationError>("Parent has already finalised"));
    EXPECT_THAT([&] { LoadNote("stranger", "note", std::make_shared<Foreign>()); }, Fails<InvalidCastError>());
    EXPECT_THAT([&] { LoadNote("unnamed", ""); },
                Fails<InvalidOperationError>("Cannot pass a null or empty file name to Load/Clone"));
    EXPECT_EQ(assets->ManagedCount(), count);  // Refused requests leave nothing registered to report later.
    Step(2);
    EXPECT_TRUE(TheJournal().Take().empty());
}

TEST_F(AssetManagerTest, ReportsOneOutcomeOnly) {
    const auto cancelled = LoadNote("cancelled");
    const auto group = Group("group");
    EXPECT_TRUE(cancelled->Cancel());
    EXPECT_FALSE(cancelled->Cancel());
    EXPECT_TRUE(group->Cancel());
    const auto missing = LoadNote("missing", "no_such_note");

    // Cancelling from inside its own completion is refused: it reports and finalises once.
    std::shared_ptr<IAssetHandle> self;
    // As with busy above, self is filled in before the frame in which this callback reads it.
    auto operation =
        std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<DataAsset>>>([&](std::shared_ptr<DataAsset>) {
            TheJournal().Write(std::string("self cancel ") + (self->Cancel() ? "yes" : "no"));
        });
    self = assets->LoadAsset<DataAsset>("note", operation, nullptr, Finalised("self"));
    Step(2);
    // Whether cancelled, failed or completed, a request finalises once. The second Cancel on the
    // same handle returns false and adds no entry.
    EXPECT_THAT(
        TheJournal().Take(),
        ElementsAre("cancelled cancel", "cancelled finalised", "group finalised",
                    "missing failed Kelvane.AssetManagement.AssetManager: Failed to load asset: 'no_such_note'.",
                    "missing finalised", "self cancel no", "self finalised"));
    EXPECT_TRUE(missing->Finalised());
}

TEST_F(AssetManagerTest, ClonesAreNewEachTime) {
    auto operation = std::make_shared<Recording<std::shared_ptr<DataAsset>>>("clone");
    assets->CloneAsset<DataAsset>("note", operation);
    assets->CloneAsset<DataAsset>("note", operation);
    Step();
    // One operation serves both requests, so its results hold two entries. The assertion stops the
    // test before a missing entry could be indexed.
    ASSERT_EQ(operation->results.size(), 2u);
    EXPECT_NE(operation->results[0], operation->results[1]);
    EXPECT_NE(operation->results[0], LoadResource<DataAsset>("note"));
    // The inequalities above would also hold if the first clone were null.
    EXPECT_NE(operation->results[0], nullptr);
}

TEST_F(AssetManagerTest, ASceneChangeCancelsTheLoadsThatAreNotPersistent) {
    const auto parent = Group("parent", nullptr, true);
    // Persistence is not inherited: this load has a persistent parent but is not persistent
    // itself, so the scene change cancels it. Its finalising then frees the parent to finalise. No
    // Step is needed here, because StartSceneWithAssets runs one frame.
    LoadNote("scoped", "note", parent);
    LoadNote("kept", "note", nullptr, true);
    StartSceneWithAssets("next", "");
    EXPECT_THAT(TheJournal().Take(), ElementsAre("scoped cancel", "scoped finalised", "parent complete",
                                                 "parent finalised", "kept complete", "kept finalised"));
}

}  // namespace
}  // namespace Kelvane::Testing
