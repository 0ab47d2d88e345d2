/*
 * Runs scene changes as routines around one `currentState` and a queue of additive requests. An
 * additive load goes from `LoadSceneAdditive` through `Start` and `BeginLoad` to the loader's
 * `Complete`, which starts the next request. A replacing load goes from `LoadScene` to
 * `WaitForSceneLoad`, which waits for the new scene's activation, unloads the old scene and enters
 * the asset phase. That phase runs `EnterLoadingAssets`, `AfterPrepare` and `EndPhase`, and uses
 * up the two callbacks the initialiser supplied. The additive queue does not depend on
 * `currentState`.
 */
#include "data/scenes/scene_manager.h"

#include "data/scenes/scene_notifications.h"
#include "engine/core/enumeration.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace Kelvane {

/// One additive request, waiting or loading.
struct SceneManager::AdditiveSceneLoader {
    std::string sceneName;
    // Shared ownership keeps the handle alive while the request waits, even if the caller drops
    // its own.
    std::shared_ptr<Scene> scene;
    Ref<SceneManager> manager;
    SceneCallback completionAction;

    /// The caller's completion, then the next request.
    void Complete(IScene* loaded) {
        SceneCallback completion = std::move(completionAction);
        // A moved-from `std::function` has an unspecified value, so the slot is emptied explicitly
        // and a second `Complete` cannot call the caller again.
        completionAction = nullptr;
        // The queue moves on whatever the caller's completion does.
        const ScopeExit next([manager = manager] {
            if (manager) manager->LoadNextScene();
        });
        if (completion) completion(loaded);
    }
};

void SceneManager::OnWake() {
    Manager::OnWake();
    unloadSceneList.clear();
    loadingSceneMap.Clear();
    additiveSceneLoadersBySceneName.Clear();
}

void SceneManager::OnFirstFrame() {
    // This scene did not come through `LoadScene`, so it is taken from the engine and enters the
    // asset phase directly.
    currentScene = &App().GetScenes().Active();
    EnterLoadingAssets(currentScene->Name());
}

void SceneManager::OnActivate(bool firstActivation) {
    Manager::OnActivate(firstActivation);
    // The list was filled by handles that shut down while their scenes were still loaded.
    ProcessUnloadSceneList();
    // This is what `WaitForSceneLoad` polls for. It is not `Idle`, so `LoadScene` stays refused
    // until the asset phase has ended.
    currentState = State::Activated;
}

void SceneManager::OnShutdown() {
    ProcessUnloadSceneList();
    if (auto* bus = TryReachableBus()) bus->StopListener(this);
    Manager::OnShutdown();
}

std::shared_ptr<SceneManager::Scene> SceneManager::MakeScene(std::string name) {
    return CreateManagedObject<SceneManager, Scene>(std::move(name));
}

std::shared_ptr<SceneManager::ISceneLoadHandle> SceneManager::LoadSceneAdditive(std::string sceneName,
                                                                                SceneCallback completionAction,
                                                                                std::function<void()> cancelAction) {
    // Lets `OnSceneLoaded` recognise the scene as the manager's own and leave it alone.
    loadingSceneMap.Add(sceneName);
    // Refused before anything is registered, so that no orphan handle is left to report a cancel later.
    if (currentAdditiveSceneLoader && additiveSceneLoadersBySceneName.Contains(sceneName)) {
        Engine::Detail::ThrowDuplicateKey(sceneName);
    }
    std::shared_ptr<Scene> scene = MakeScene(sceneName);
    auto loader = std::make_shared<AdditiveSceneLoader>();
    loader->sceneName = sceneName;
    loader->scene = scene;
    loader->manager = this;
    loader->completionAction = std::move(completionAction);
    // The loader owns the scene and the scene owns this action, so a strong pointer to the loader
    // would close a cycle and neither would be freed.
    scene->cancelAction = [this, weakLoader = std::weak_ptr(loader), callerCancel = std::move(cancelAction)] {
        if (callerCancel) callerCancel();
        const auto cancelled = weakLoader.lock();
        if (!cancelled) return;
        // The next request starts at once, without waiting for the cancelled load to land;
        // `BeginLoad` unloads that scene when it does. The other branch compares pointers as well
        // as names, so a different request of the same name stays queued.
        if (cancelled == currentAdditiveSceneLoader) {
            LoadNextScene();
        } else if (const auto* waiting = additiveSceneLoadersBySceneName.Find(cancelled->sceneName);
                   waiting && *waiting == cancelled) {
            // A waiting request that is cancelled never starts.
            additiveSceneLoadersBySceneName.Remove(cancelled->sceneName);
        }
    };
    // Requests wait only while a current loader is set; `LoadNextScene` clears it only when the
    // queue is empty.
    if (currentAdditiveSceneLoader) {
        additiveSceneLoadersBySceneName.Add(sceneName, std::move(loader));
    } else {
        Start(std::move(loader));
    }
    return scene;
}

void SceneManager::Start(std::shared_ptr<AdditiveSceneLoader> loader) {
    // Set before the routine starts, so that a request made during its first step is queued
    // instead of running beside it.
    currentAdditiveSceneLoader = loader;
    StartRoutine(BeginLoad(std::move(loader)));
}

void SceneManager::LoadNextScene() {
    if (additiveSceneLoadersBySceneName.empty()) {
        currentAdditiveSceneLoader = nullptr;
        return;
    }
    // Takes its own reference before the removal, which would otherwise drop the map's owner while
    // `next->sceneName` is still in use.
    std::shared_ptr<AdditiveSceneLoader> next = additiveSceneLoadersBySceneName.begin()->second;
    additiveSceneLoadersBySceneName.Remove(next->sceneName);
    Start(std::move(next));
}

Routine SceneManager::BeginLoad(std::shared_ptr<AdditiveSceneLoader> loader) {
    // The routine holds `loader` by value, so this reference stays valid across every wait below.
    Scene& scene = *loader->scene;
    std::shared_ptr<SceneLoad> load;
    if (!loader->sceneName.empty()) load = App().GetScenes().LoadAsync(loader->sceneName);
    if (load) {
        co_await load;
    } else {
        // An empty name, or a load the engine did not give, still waits a frame, so the failure is
        // not reported from inside the caller's own request.
        co_await NextFrame{};
    }
    // The scene this load produced, not the first of its name: the same name may be loaded twice.
    Engine::Scene* landed = load ? load->scene.Get() : nullptr;
    // The cancel action has already moved the queue on, so neither `Complete` nor `LoadNextScene`
    // is called here.
    if (landed && scene.state == Scene::State::Cancelled) {
        co_await App().GetScenes().UnloadAsync(*landed);
        co_return;
    }
    if (landed) {
        // The handle is made fully usable before `Complete`, because the caller's completion may
        // read or fill the scene straight away.
        scene.engineScene = landed;
        scene.state = Scene::State::Loaded;
        scene.cancelAction = nullptr;
        loader->Complete(&scene);
        // Posted after the caller's completion, by which time `Complete` has also started the next
        // request.
        if (loader->manager) loader->manager->Trigger(SceneManagement::SceneLoadedNotification(scene));
        co_return;
    }
    if (scene.state == Scene::State::Cancelled) co_return;
    scene.state = Scene::State::Failed;
    scene.cancelAction = nullptr;
    // Null tells the caller that the load failed, and the queue still moves on.
    loader->Complete(nullptr);
}

std::shared_ptr<SceneManager::ISceneLoadHandle> SceneManager::LoadScene(std::string sceneName) {
    // Refuses a second replacing load and any call during activation or the asset phase. Additive
    // loads in progress do not count.
    if (currentState != State::Idle) {
        throw InvalidOperationError("Cannot load a scene when SceneManager is in state " +
                                    std::string(EnumName(currentState)));
    }
    if (currentScene && sceneName == currentScene->Name()) {
        throw ArgumentError("Cannot load into a scene from within itself (" + sceneName + ")");
    }
    loadingSceneMap.Add(sceneName);
    std::shared_ptr<SceneLoad> load = App().GetScenes().LoadAsync(sceneName);
    currentState = State::LoadingScene;
    std::shared_ptr<Scene> handle = MakeScene(sceneName);
    // The old scene is passed along because the routine overwrites `currentScene` before it
    // unloads it.
    StartRoutine(WaitForSceneLoad(this, handle, std::move(load), currentScene));
    return handle;
}

Routine SceneManager::WaitForSceneLoad(Ref<SceneManager> manager, std::shared_ptr<Scene> handle,
                                       std::shared_ptr<SceneLoad> load, Ref<Engine::Scene> previous) {
    if (load) {
        co_await load;
    } else {
        co_await NextFrame{};
    }
    // The name is dropped whether or not the load succeeded, so a later load of it outside the
    // manager is no longer taken for a managed one.
    manager->loadingSceneMap.Remove(handle->requestedName);
    Engine::Scene* landed = load ? load->scene.Get() : nullptr;
    // On failure `currentScene` is left untouched, so the old scene remains the present one and
    // nothing is posted.
    if (!landed) {
        // Without this the manager would stay busy for ever.
        handle->state = Scene::State::Failed;
        handle->cancelAction = nullptr;
        manager->currentState = State::Idle;
        co_return;
    }
    manager->currentScene = landed;
    App().GetScenes().SetActive(*landed);
    handle->engineScene = landed;
    handle->cancelAction = nullptr;
    // Posted before the wait below, which lasts until `OnActivate` sets the state. The old scene
    // therefore stays loaded until the new managers are active.
    manager->Trigger(SceneManagement::SceneLoadedNotification(*handle));
    while (manager->currentState != State::Activated) co_await NextFrame{};
    if (previous) co_await App().GetScenes().UnloadAsync(*previous);
    // Comes after the unload, since resources held by the old scene are not unused until it has
    // gone.
    App().GetResources().UnloadUnused();
    manager->EnterLoadingAssets(landed->Name());
}

void SceneManager::OnSceneLoaded(Engine::Scene& scene) {
    if (IsManagedSceneLoad(scene.Name())) return;
    StartRoutine(WaitForLoadAssets(this, &scene));
}

Routine SceneManager::WaitForLoadAssets(Ref<SceneManager> manager, Ref<Engine::Scene> scene) {
    manager->currentScene = scene;
    // The scene's initialiser gives the load step when it acquires its managers.
    while (!manager->loadAssets) co_await NextFrame{};
    // Waiting for the load step alone is enough for a `SceneInitialiser`, which assigns the
    // prepare step before it.
    manager->EnterLoadingAssets(manager->currentScene->Name());
}

std::shared_ptr<IScene> SceneManager::CreateScene(std::string name, bool persistent,
                                                  std::span<SceneObject* const> transferObjectList) {
    Engine::Scene& created = App().GetScenes().Create(name);
    std::shared_ptr<Scene> scene = MakeScene(std::move(name));
    // Must precede the transfer, which throws while the handle has no engine scene.
    scene->engineScene = &created;
    scene->state = Scene::State::Loaded;
    if (persistent) scene->Persist();
    scene->TransferRootSceneObjects(transferObjectList);
    return scene;
}

void SceneManager::SetActiveScene(IScene& scene) {
    // The cast turns away other `IScene` types, such as the wrapper of an initialiser's own scene.
    // A managed scene with no engine scene passes this test but throws in `Loaded()`.
    auto* managed = dynamic_cast<Scene*>(&scene);
    if (!managed || managed->GetManager() != this) throw InvalidCastError("Specified cast is not valid.");
    App().GetScenes().SetActive(managed->Loaded());
}

void SceneManager::ProcessUnloadSceneList() {
    // The list is swapped out first, so a scene added during the loop goes into a fresh list.
    // `UnloadScene` is used because these handles have already shut down and need no release.
    for (const std::shared_ptr<Scene>& scene : std::exchange(unloadSceneList, {})) scene->UnloadScene(false);
}

// The asset phase ----------------------------------------------------------------------------------------------------

void SceneManager::SetPrepareLoadAssetsAction(PrepareAction action) {
    Hierarchy::Initialiser* initialiser = GetInitialiser();
    if (!initialiser || !initialiser->InInitialise()) {
        throw InvalidOperationError("PrepareLoadAssetsAction can only be assigned from Initialiser.OnInitialise");
    }
    // `EnterLoadingAssets` empties this slot, which lets the next scene's initialiser fill it
    // again.
    if (prepareLoadAssets) throw InvalidOperationError("PrepareLoadAssets action has already been assigned");
    prepareLoadAssets = std::move(action);
}

void SceneManager::SetLoadAssetsAction(LoadAction action) {
    Hierarchy::Initialiser* initialiser = GetInitialiser();
    if (!initialiser || !initialiser->InInitialise()) {
        throw InvalidOperationError("LoadAssetsAction can only be assigned from Initialiser.OnInitialise");
    }
    if (loadAssets) throw InvalidOperationError("LoadAssets action has already been assigned");
    loadAssets = std::move(action);
}

void SceneManager::EnterLoadingAssets(std::string loadedSceneName) {
    if (!prepareLoadAssets) {
        AfterPrepare(std::move(loadedSceneName), true);
        return;
    }
    // Set before the call because the prepare step may answer at once, as the default one does,
    // and `AfterPrepare` then sets a later state that must not be overwritten.
    currentState = State::PreparingLoad;
    PrepareAction prepare = std::move(prepareLoadAssets);
    prepareLoadAssets = nullptr;
    prepare(
        [manager = Ref<SceneManager>(this), name = std::move(loadedSceneName), called = false](bool success) mutable {
            if (called || !manager) return;
            called = true;
            manager->AfterPrepare(name, success);
        });
}

void SceneManager::AfterPrepare(std::string loadedSceneName, bool success) {
    // A skipped load posts nothing and leaves `previousSceneName` alone. If "Menu" completed and
    // "Level" is skipped, the next completed transition still reports "Menu" as its previous
    // scene.
    if (!success) {
        loadAssets = nullptr;
        currentState = State::Idle;
        return;
    }
    if (!loadAssets) {
        // With no load step the transition is still announced, but not the completion of asset
        // loading.
        EndPhase(loadedSceneName, false);
        return;
    }
    currentState = State::LoadingAssets;
    Trigger(NotificationBeforeLoadSceneAssets());
    // The slot is emptied before the call, so the step runs for this scene only and the next
    // initialiser finds it free.
    LoadAction load = std::move(loadAssets);
    loadAssets = nullptr;
    load([manager = Ref<SceneManager>(this), name = std::move(loadedSceneName), called = false]() mutable {
        if (called || !manager) return;
        called = true;
        manager->EndPhase(name, true);
    });
}

void SceneManager::EndPhase(const std::string& loadedSceneName, bool loaded) {
    // Stores the new name and yields the old one. The first scene reports no previous name; going
    // from "Menu" to "Level" reports "Menu".
    std::optional<std::string> previous = std::exchange(previousSceneName, loadedSceneName);
    // Idle before the notifications, so a listener may call `LoadScene` in answer to them.
    currentState = State::Idle;
    if (loaded) Trigger(NotificationLoadSceneAssetsComplete());
    Trigger(NotificationSceneTransitionComplete(std::move(previous), loadedSceneName));
}

// Scene --------------------------------------------------------------------------------------------------------------

void SceneManager::Scene::OnShutdown() {
    // Kept alive through the manager's letting go of it.
    const std::shared_ptr<Scene> self = shared_from_this();
    if (state == State::Loading) {
        // Changed before the action runs, so a `Cancel` made from inside it returns false.
        state = State::Cancelled;
        if (std::function<void()> cancel = std::exchange(cancelAction, nullptr)) cancel();
    } else if (state == State::Loaded) {
        // The unload is put off to the manager's next `OnActivate` or `OnShutdown`.
        if (SceneManager* manager = GetManager()) manager->unloadSceneList.push_back(self);
    }
    ManagedObject<SceneManager>::OnShutdown();
}

std::string SceneManager::Scene::Name() const {
    return engineScene ? engineScene->Name() : requestedName;
}

// The gate for the methods that need a real scene: it throws instead of letting them work on a
// null one.
Engine::Scene& SceneManager::Scene::Loaded() const {
    if (!engineScene) throw InvalidOperationError("The scene " + requestedName + " is not loaded");
    return *engineScene;
}

std::vector<SceneObject*> SceneManager::Scene::RootSceneObjectList() const {
    const auto roots = Loaded().Roots();
    return {roots.begin(), roots.end()};
}

void SceneManager::Scene::TransferRootSceneObjects(std::span<SceneObject* const> roots) {
    Engine::Scene& scene = Loaded();
    for (SceneObject* root : roots) App().GetScenes().Move(*root, scene);
}

SceneObject& SceneManager::Scene::CreateSceneObject(std::string name) {
    return SceneObject::Create(std::move(name), Loaded());
}

void SceneManager::Scene::Unload(bool destroySceneObjects) {
    if (state != State::Loaded) return;
    // Releasing the handle may drop its last other owner, so this reference keeps it alive to the
    // end of the method.
    const std::shared_ptr<Scene> self = shared_from_this();
    UnloadScene(destroySceneObjects);
    if (SceneManager* manager = GetManager()) manager->ReleaseManagedObject(*this);
}

void SceneManager::Scene::UnloadScene(bool destroySceneObjects) {
    if (state != State::Loaded) return;
    // Set before any object is destroyed, so an `Unload` called from a destroyed object's own code
    // returns at once, and a later `OnShutdown` does not queue the scene again.
    state = State::Unloaded;
    Engine::Scene* scene = engineScene.Get();
    if (!scene) return;
    if (destroySceneObjects) {
        // Every root is switched off before the first is destroyed. The list is then read again,
        // because switching roots off may have changed it.
        for (SceneObject* root : RootSceneObjectList()) root->SetActive(false);
        for (SceneObject* root : RootSceneObjectList()) DestroyImmediate(*root);
    }
    App().GetScenes().UnloadAsync(*scene);
}

void SceneManager::Scene::Persist() {
    if (SceneManager* manager = GetManager()) manager->PersistManagedObject(*this);
}

// Switching off records which roots were active, and switching on restores only those. With A
// active and B inactive, off records A, and on wakes A while B stays inactive.
void SceneManager::Scene::SetActive(bool active) {
    if (active == isActive) return;
    isActive = active;
    if (!active) {
        for (SceneObject* root : RootSceneObjectList()) {
            if (!root->ActiveSelf()) continue;
            disabledRootSceneObject.push_back(root);
            root->SetActive(false);
        }
        return;
    }
    for (const Ref<SceneObject>& root : std::exchange(disabledRootSceneObject, {})) {
        // A recorded root may have been destroyed in the meantime, so each reference is tested.
        if (root) root->SetActive(true);
    }
}

bool SceneManager::Scene::Cancel() {
    if (state != State::Loading) return false;
    state = State::Cancelled;
    // The action is moved out of the field before it runs, so it can run only once.
    if (std::function<void()> cancel = std::exchange(cancelAction, nullptr)) cancel();
    return true;
}

std::string SceneManager::Scene::ToString() const {
    return fmt::format("[Scene: name={}, state={}]", Name(), EnumName(state));
}

}  // namespace Kelvane
