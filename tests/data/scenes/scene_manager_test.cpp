/*
 * Checks how a scene manager loads, cancels, unloads and keeps scenes beside the one that is
 * running. The fixture starts a scene and leaves the manager idle; Load then queues a scene and
 * returns its handle, whose callbacks write to the journal. Loading goes on over frames, so a test
 * steps before it looks at the journal, the handle's state or the engine's own list of scenes.
 */
#include "data/scenes/scene_manager.h"

#include "data/data_test.h"
#include "engine/scene/scenes.h"

namespace Kelvane::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;
using SceneState = SceneManager::Scene::State;

class SceneManagerTest : public DataTest {
protected:
    SceneManagerTest() {
        Register<TestSceneInitialiser>();
        for (const char* name : {"a", "b", "c"})
            AddFile(std::string(name) + ".yaml", fmt::format("name: Root {}", name));
        AddFile("two.yaml", "objects: [{ name: One }, { name: Two, active: false }, { name: Three }]");
        scenes = &StartSceneWithAssets("start", "").GetSceneManager();
        // A scene without assets needs two frames to end its phase. Its lines are then dropped, so
        // that a test begins with an empty journal and a manager that is not busy.
        Step(2);
        TheJournal().Take();
    }

    // Returns the handle as the manager's own type, which has the state and Cancel. The name is
    // captured by value because the callbacks run in later frames.
    std::shared_ptr<SceneManager::Scene> Load(const std::string& name) {
        auto handle = scenes->LoadSceneAdditive(
            name,
            [name](IScene* scene) { TheJournal().Write(name + (scene ? " loaded " + scene->Name() : " failed")); },
            [name] { TheJournal().Write(name + " cancelled"); });
        return std::dynamic_pointer_cast<SceneManager::Scene>(handle);
    }

    // Counts in the engine's list, not in the manager's records, so a scene left behind by a
    // cancel would show.
    static int Loaded(std::string_view name) {
        int count = 0;
        for (Engine::Scene* scene : App().GetScenes().All()) count += scene->Name() == name;
        return count;
    }

    SceneManager* scenes = nullptr;
};

TEST_F(SceneManagerTest, LoadsOneAtATimeInTheOrderAsked) {
    Load("a");
    const auto missing = Load("nothing");
    Load("b");
    Load("c");
    Step(6);
    // The failure is reported in its turn and does not hold up the two loads behind it.
    EXPECT_THAT(TheJournal().Take(), ElementsAre("a loaded a", "nothing failed", "b loaded b", "c loaded c"));
    EXPECT_EQ(missing->GetState(), SceneState::Failed);
    EXPECT_TRUE(scenes->IsManagedSceneLoad("nothing"));
}

TEST_F(SceneManagerTest, RefusesANameThatIsAlreadyWaiting) {
    Load("a");
    Load("a");  // Behind the one that is loading: accepted.
    const int count = scenes->ManagedCount();
    EXPECT_THAT([&] { Load("a"); }, Fails<DuplicateKeyError>());
    EXPECT_EQ(scenes->ManagedCount(), count);  // Nothing left behind to report a cancel later.
    Step(4);
    EXPECT_THAT(TheJournal().Take(), ElementsAre("a loaded a", "a loaded a"));
    // The same name twice: each handle has the scene that its own load produced.
    EXPECT_EQ(Loaded("a"), 2);
}

TEST_F(SceneManagerTest, ACancelledLoadStartsTheNextAndIsUnloadedWhenItLands) {
    const auto a = Load("a");
    const auto b = Load("b");
    const auto c = Load("c");
    EXPECT_TRUE(a->Cancel());
    EXPECT_FALSE(a->Cancel());
    EXPECT_TRUE(c->Cancel());  // Still waiting: it never starts.
    Step(4);
    // The cancel of a is reported although its load had begun; the scene is unloaded once it
    // lands. c never leaves the queue, and b takes the free place.
    EXPECT_THAT(TheJournal().Take(), ElementsAre("a cancelled", "c cancelled", "b loaded b"));
    EXPECT_EQ(Loaded("a"), 0);
    EXPECT_EQ(Loaded("c"), 0);
    EXPECT_EQ(a->GetState(), SceneState::Cancelled);
    EXPECT_FALSE(b->Cancel());
}

TEST_F(SceneManagerTest, UnloadsTheInstanceItLoaded) {
    const auto first = Load("a");
    const auto second = Load("a");
    Step(4);
    // Both scenes have the same name, so an unload that went by name could take the wrong one. The
    // kept pointer shows that the first is untouched.
    Engine::Scene* kept = first->EngineScene();
    second->Unload(true);
    Step(2);
    EXPECT_EQ(Loaded("a"), 1);
    EXPECT_EQ(first->EngineScene(), kept);
    EXPECT_EQ(first->ToString(), "[Scene: name=a, state=Loaded]");
    EXPECT_EQ(second->GetState(), SceneState::Unloaded);
}

TEST_F(SceneManagerTest, SwitchingOffRemembersOnlyWhatWasOn) {
    const auto scene = Load("two");
    Step(2);
    std::vector<SceneObject*> roots = scene->RootSceneObjectList();
    ASSERT_EQ(roots.size(), 3u);
    scene->SetActive(false);
    // The second call must not remember anew: with the roots already off, it would note them all
    // as off and One would not come back. A root is then destroyed while the scene is off, so
    // switching on has to pass over it.
    scene->SetActive(false);
    DestroyImmediate(*roots[2]);
    scene->SetActive(true);
    EXPECT_TRUE(roots[0]->ActiveSelf());
    EXPECT_FALSE(roots[1]->ActiveSelf());
    EXPECT_EQ(scene->RootSceneObjectList().size(), 2u);
}

TEST_F(SceneManagerTest, AtTheNextSceneItUnloadsWhatWasNotKept) {
    const auto scoped = Load("a");
    const auto kept = Load("b");
    Step(4);
    kept->Persist();
    StartSceneWithAssets("next", "");
    Step(2);
    EXPECT_EQ(Loaded("a"), 0);
    EXPECT_EQ(Loaded("b"), 1);
    EXPECT_EQ(scoped->GetState(), SceneState::Unloaded);
}

TEST_F(SceneManagerTest, ASceneChangeToNothingFailsAndLeavesTheManagerIdle) {
    // The handle comes back at once and fails frames later. Until then the manager is busy and
    // refuses another scene change, naming its state.
    const auto handle = std::dynamic_pointer_cast<SceneManager::Scene>(scenes->LoadScene("no_such_scene"));
    EXPECT_TRUE(scenes->Busy());
    EXPECT_THAT([&] { scenes->LoadScene("a"); },
                Fails<InvalidOperationError>("Cannot load a scene when SceneManager is in state LoadingScene"));
    Step(2);
    EXPECT_EQ(handle->GetState(), SceneState::Failed);
    EXPECT_FALSE(scenes->Busy());
    EXPECT_THAT([&] { scenes->LoadScene("start"); },
                Fails<ArgumentError>("Cannot load into a scene from within itself (start)"));
}

TEST_F(SceneManagerTest, RunsTheAssetPhaseOfASceneThatItDidNotLoad) {
    const auto own = Load("a");
    Step(2);
    TheJournal().Take();
    scenes->OnSceneLoaded(*own->EngineScene());  // Its own load: nothing to do.
    auto& next = StartSceneWithAssets("next", "");
    Step(3);
    EXPECT_EQ(scenes->CurrentState(), SceneManager::State::Activated);
    // Starting the scene sets nothing going here; the phase begins when OnSceneLoaded is given a
    // scene that is not one of the manager's own loads.
    EXPECT_THAT(TheJournal().Take(), ElementsAre());
    scenes->OnSceneLoaded(next.GetObject().GetScene());
    EXPECT_EQ(scenes->CurrentState(), SceneManager::State::LoadingAssets);
    Step(3);
    EXPECT_FALSE(scenes->Busy());
    EXPECT_THAT(TheJournal().Take(), ElementsAre("scene initialisation complete"));
}

TEST_F(SceneManagerTest, MakesScenesAndSwitchesTheActiveOne) {
    SceneObject& moved = SceneObject::Create("Moved");
    const auto made = scenes->CreateScene("made", false, std::array{&moved});
    EXPECT_EQ(made->RootSceneObjectList(), std::vector<SceneObject*>{&moved});
    EXPECT_EQ(made->CreateSceneObject().Name(), "Game Object");
    scenes->SetActiveScene(*made);
    EXPECT_EQ(App().GetScenes().Active().Name(), "made");
    // An IScene that the manager did not make. SetActiveScene needs the manager's own type of
    // scene and refuses this one with a cast error.
    struct Foreign final : IScene {
        std::string Name() const override { return {}; }
        std::vector<SceneObject*> RootSceneObjectList() const override { return {}; }
        void TransferRootSceneObjects(std::span<SceneObject* const>) override {}
        using IScene::CreateSceneObject;
        SceneObject& CreateSceneObject(std::string) override { throw NotImplementedError("no"); }
        void Unload(bool) override {}
        void Persist() override {}
        void SetActive(bool) override {}
    } foreign;
    EXPECT_THROW(scenes->SetActiveScene(foreign), InvalidCastError);
}

}  // namespace
}  // namespace Kelvane::Testing
