/*
 * Ties a scene's start-up to the scene manager's asset phase. Waking wraps the initialiser's own
 * scene, and initialising acquires the managers and hands the scene manager a prepare and a load
 * callback. When the scene manager runs the load callback, `LoadAssets` opens one parent handle,
 * passes it to the acquired managers and reports back once everything under it has finished.
 * `assetSceneObject` stays null until the asset scene lands, and later steps test or pass on that
 * null.
 */
#include "data/scenes/scene_initialiser.h"

#include "data/scenes/scene_notifications.h"
#include "engine/scene/scenes.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "framework/notifications/notification_behaviour.h"

namespace Kelvane::Hierarchy {

/// The initialiser's own scene as an `IScene`: it can be read and added to, but not unloaded, kept or switched off.
class SceneInitialiser::InitialiserScene final : public IScene {
public:
    explicit InitialiserScene(Engine::Scene& scene) : engineScene(&scene) {}

    std::string Name() const override { return engineScene->Name(); }
    // Answers with a copy, so a caller may move or add roots while it walks the list.
    std::vector<SceneObject*> RootSceneObjectList() const override {
        const auto roots = engineScene->Roots();
        return {roots.begin(), roots.end()};
    }
    void TransferRootSceneObjects(std::span<SceneObject* const> roots) override {
        for (SceneObject* root : roots) App().GetScenes().Move(*root, *engineScene);
    }
    using IScene::CreateSceneObject;
    SceneObject& CreateSceneObject(std::string name) override {
        // The helper is not told which scene to use, so the new object is moved into this one
        // before the caller sees it.
        SceneObject& created = HierarchyHelper::CreateSceneObject(std::move(name));
        App().GetScenes().Move(created, *engineScene);
        return created;
    }
    void Unload(bool) override { throw InvalidOperationError("Cannot manually unload an initialiser scene"); }
    void Persist() override { throw NotImplementedError("Persist not implemented on initialiser scene"); }
    void SetActive(bool) override { throw NotImplementedError("Enable not implemented on initialiser scene"); }

private:
    Ref<Engine::Scene> engineScene;
};

SceneInitialiser::SceneInitialiser() = default;

SceneInitialiser::~SceneInitialiser() = default;

void SceneInitialiser::OnWake() {
    Initialiser::OnWake();
    // Made at wake because `GetScene` and `InitialiseBehaviours` dereference it without a test.
    initialiserScene = std::make_unique<InitialiserScene>(GetObject().GetScene());
}

IScene& SceneInitialiser::GetScene() {
    return *initialiserScene;
}

void SceneInitialiser::OnInitialise() {
    Initialiser::OnInitialise();
    sceneManager = &AcquireManager<SceneManager>();
    assetManager = &AcquireManager<AssetManager>();
    debugManager = &AcquireManager<DebugManager>();
    // Both setters throw outside `OnInitialise` or when their slot is still filled, so this has to
    // stay in this method and run once per scene.
    sceneManager->SetPrepareLoadAssetsAction(
        [this](std::function<void(bool)> completion) { PrepareLoadAssets(std::move(completion)); });
    sceneManager->SetLoadAssetsAction([this](std::function<void()> completion) { LoadAssets(std::move(completion)); });
    RegisterForUpdate(UpdateType::Frame);
}

void SceneInitialiser::OnActivate() {
    Initialiser::OnActivate();
    if (cameraToDisableImmediately) cameraToDisableImmediately->SetEnabled(false);
    InitialiseBehaviours();
}

void SceneInitialiser::OnDeactivate() {
    Initialiser::OnDeactivate();
    // Without an asset scene, or when its load failed, the pointer is null and no unload is
    // announced.
    if (assetSceneObject) Require(GetNotificationManager()).Trigger(NotificationAssetSceneUnloaded(*assetSceneObject));
}

void SceneInitialiser::InitialiseBehaviours() {
    // The list is a copy taken before the first `Setup`, so roots that a behaviour adds meanwhile
    // are not visited.
    for (SceneObject* root : initialiserScene->RootSceneObjectList()) {
        for (auto* behaviour : root->GetComponentsInChildren<EngineWrapper::BaseNotificationBehaviour>(true)) {
            behaviour->Setup(*this);
        }
    }
}

// With an asset scene, landing runs the scene hooks and the handle's end runs `completionAction`,
// then `OnAssetLoadingComplete`. Without one, an empty group stands in for the handle, and neither
// `OnAssetSceneLoaded` nor `OnAssetLoadingComplete` is called.
void SceneInitialiser::LoadAssets(std::function<void()> completionAction) {
    // A failure of the asset scene still ends the phase, but it is logged, so that it is seen.
    auto logFailure = [](std::shared_ptr<IError> error) {
        // An error of another type, or a null one, gives a null cast and is passed over without a
        // log line.
        if (auto* logged = dynamic_cast<LogError*>(error.get())) {
            Log::Write(LogType::Error, logged->logCategory, logged->message);
        }
    };
    std::shared_ptr<IAssetHandle> parentHandle;
    if (assetSceneName.empty()) {
        auto operation = std::make_shared<DefaultAsynchronousOperation>();
        parentHandle = assetManager->CreateAssetLoadGroup(operation, nullptr, [this, completionAction] {
            completionAction();
            GetAsynchronousExecutors().DeferExecution([this] { OnSceneInitialisationComplete(); });
        });
    } else {
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<IScene*>>();
        operation->failedAction.Add(logFailure);
        // The handle is filled in below, before the scene can land.
        auto handle = std::make_shared<std::weak_ptr<IAssetHandle>>();
        // The handle is captured weakly, so this callback does not itself keep the parent handle
        // alive.
        operation->completionAction.Add([this, handle](IScene* scene) {
            // Set before the hooks run, so that `AssetScene()` already answers inside them.
            assetSceneObject = scene;
            OnAssetSceneLoaded(*scene, handle->lock());
            Require(GetNotificationManager()).Trigger(NotificationAssetSceneLoaded(*scene));
            GetAsynchronousExecutors().DeferExecution([this] { OnSceneInitialisationComplete(); });
        });
        parentHandle = assetManager->LoadAssetScene(assetSceneName, operation, nullptr, [this, completionAction] {
            // The scene manager's phase ends first, so it is idle again when the managers hear
            // that loading is complete.
            completionAction();
            OnAssetLoadingComplete(assetSceneObject);
        });
        *handle = parentHandle;
    }
    OnLoadSceneAssets(parentHandle);
    Require(GetNotificationManager()).Trigger(NotificationLoadSceneAssets(parentHandle));
}

void SceneInitialiser::OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) {
    for (BaseManager* manager : AcquiredManagers()) manager->OnLoadSceneAssets(parentHandle);
}

void SceneInitialiser::OnAssetSceneLoaded(IScene& scene, std::shared_ptr<IAssetHandle> parentHandle) {
    // Activated before the managers are told, so what they create in the engine's active scene
    // lands in this one.
    if (makeAssetSceneActive) sceneManager->SetActiveScene(scene);
    for (BaseManager* manager : AcquiredManagers()) manager->OnAssetSceneLoaded(scene, parentHandle);
}

void SceneInitialiser::OnAssetLoadingComplete(IScene* scene) {
    for (BaseManager* manager : AcquiredManagers()) manager->OnAssetLoadingComplete(scene);
}

}  // namespace Kelvane::Hierarchy
