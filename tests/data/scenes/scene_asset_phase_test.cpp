/*
 * Checks the order of the steps by which a scene loads its assets, through a journal of lines. A
 * recorder manager, acquired while the scene starts, writes a line for its own hooks and for the
 * notifications it listens to. A test steps frames, takes the journal and compares it whole.
 * Taking empties it, so a later comparison sees just the lines written since.
 */
#include "data/data_test.h"
#include "data/scenes/scene_notifications.h"

namespace Kelvane::Testing {
namespace {

using testing::ElementsAre;

/// A manager that writes the scene hooks, and every notification of the phase, to the journal. With `holdFrames` it
/// keeps the scene's handle from finalising for that many frames more, through a chain of groups, each attached in
/// its parent's completion.
class PhaseRecorder final : public Manager {
public:
    static void Describe(TypeBuilder<PhaseRecorder>& type) { type.Base<Manager>(); }

    void OnActivate(bool) override {
        Record<NotificationBeforeLoadSceneAssets>("before load");
        Record<NotificationLoadSceneAssets>("load scene assets");
        Record<NotificationAssetSceneLoaded>("asset scene loaded");
        Record<NotificationLoadSceneAssetsComplete>("load complete");
        Record<SceneManagement::SceneLoadedNotification>("scene loaded");
        Listen<NotificationSceneTransitionComplete>(this, [](NotificationSceneTransitionComplete& transition) {
            TheJournal().Write("transition " + transition.PreviousScene.value_or("none") + " -> " +
                               transition.LoadedScene);
        });
    }
    void OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) override {
        TheJournal().Write("manager load scene assets");
        Hold(std::move(parentHandle), App().Service<Holding>().frames);
    }
    void OnAssetSceneLoaded(IScene& scene, std::shared_ptr<IAssetHandle>) override {
        TheJournal().Write("manager asset scene loaded " + scene.Name());
    }
    void OnAssetLoadingComplete(IScene* scene) override {
        TheJournal().Write("manager loading complete " + (scene ? scene->Name() : std::string("none")));
    }

    // Fetched as a service, so a test can set the count before the manager that reads it exists.
    // At 0 the phase is not held.
    struct Holding {
        int frames = 0;
    };

private:
    template <class T>
    void Record(std::string line) {
        Listen<T>(this, [line](T&) { TheJournal().Write(line); });
    }

    // Attaches a group to the parent, then from that group's own operation a further one to it,
    // until frames reaches 0. With 3, groups 3, 2 and 1 are made in turn, and as a parent waits
    // for its child they finish as 1, 2, 3.
    void Hold(std::shared_ptr<IAssetHandle> parent, int frames) {
        if (frames == 0) return;
        auto& assets = GetInitialiser()->GetManager<AssetManager>();
        // The operation needs its group's handle, which exists only once CreateAssetLoadGroup has
        // returned. The lambda therefore holds a shared cell that is filled afterwards.
        auto group = std::make_shared<std::shared_ptr<IAssetHandle>>();
        auto operation = std::make_shared<DefaultAsynchronousOperation>([this, group, frames] {
            // The child is attached before the handle is let go, or the group could finish without
            // it. The reset keeps the cell from owning the handle for as long as the operation
            // lives.
            Hold(*group, frames - 1);
            group->reset();
        });
        *group = assets.CreateAssetLoadGroup(operation, std::move(parent),
                                             [frames] { TheJournal().Write("held " + std::to_string(frames)); });
    }
};

class SceneAssetPhaseTest : public DataTest {
protected:
    SceneAssetPhaseTest() {
        AddFile("academy_assets.yaml", "name: Campus");
        Register<PhaseRecorder, TestSceneInitialiser>();
    }

    static void AcquireRecorder(SceneInitialiser& initialiser) { initialiser.AcquireManager<PhaseRecorder>(); }
};

TEST_F(SceneAssetPhaseTest, AnnouncesEachStepOfASceneWithAnAssetScene) {
    auto& initialiser = StartSceneWithAssets("academy", "academy_assets", AcquireRecorder);
    Step(3);
    // While loading, a manager's hook runs before the matching notification. At the end it is the
    // other way round: load complete and the transition come before manager loading complete.
    EXPECT_THAT(TheJournal().Take(),
                ElementsAre("before load", "manager load scene assets", "load scene assets",
                            "manager asset scene loaded academy_assets", "asset scene loaded", "load complete",
                            "transition none -> academy", "manager loading complete academy_assets", "scene loaded",
                            "scene initialisation complete"));
    ASSERT_NE(initialiser.AssetScene(), nullptr);
    EXPECT_EQ(initialiser.AssetScene()->RootSceneObjectList().front()->Name(), "Campus");
    EXPECT_EQ(App().GetScenes().Active().Name(), "academy_assets");
    EXPECT_FALSE(initialiser.GetSceneManager().Busy());
}

TEST_F(SceneAssetPhaseTest, WaitsForTheLoadsThatManagersAttach) {
    // Set first because OnLoadSceneAssets reads it during the start, before a frame is stepped.
    App().Service<PhaseRecorder::Holding>().frames = 3;
    StartSceneWithAssets("academy", "academy_assets", AcquireRecorder);
    Step(8);
    // The scene loaded and initialisation lines do not wait for the held groups; load complete and
    // what follows it do.
    EXPECT_THAT(TheJournal().Take(),
                ElementsAre("before load", "manager load scene assets", "load scene assets",
                            "manager asset scene loaded academy_assets", "asset scene loaded", "scene loaded",
                            "scene initialisation complete", "held 1", "held 2", "held 3", "load complete",
                            "transition none -> academy", "manager loading complete academy_assets"));
}

TEST_F(SceneAssetPhaseTest, ASceneWithoutAnAssetSceneEndsAFrameLater) {
    auto& initialiser = StartSceneWithAssets("menu", "", AcquireRecorder);
    // The start itself writes these lines. With no asset scene, the manager's two later hooks are
    // not called.
    EXPECT_THAT(TheJournal().Take(), ElementsAre("before load", "manager load scene assets", "load scene assets"));
    Step();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("load complete", "transition none -> menu"));
    Step();
    EXPECT_THAT(TheJournal().Take(), ElementsAre("scene initialisation complete"));
    EXPECT_EQ(initialiser.AssetScene(), nullptr);
}

TEST_F(SceneAssetPhaseTest, AnAssetSceneThatFailsIsLoggedAndThePhaseStillEnds) {
    StartSceneWithAssets("academy", "no_such_scene", AcquireRecorder);
    Step(3);
    // After a failure the manager still gets its completion hook, with a null scene that the
    // recorder writes as none.
    EXPECT_THAT(TheJournal().Take(),
                ElementsAre("before load", "manager load scene assets", "load scene assets", "load complete",
                            "transition none -> academy", "manager loading complete none"));
    EXPECT_EQ(::Testing::TakeErrors("Failed to load scene: 'no_such_scene'."), 1);
}

}  // namespace
}  // namespace Kelvane::Testing
