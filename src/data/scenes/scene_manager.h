#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/enumeration.h"
#include "engine/scene/scenes.h"
#include "framework/managed/managed_object.h"
#include "framework/manager.h"

namespace Kelvane {

/// Owns the scenes that the framework loads after the first: additive loads, one at a time in a queue, each wrapped
/// in a managed `Scene` that is both the caller's handle and the scene's `IScene`; empty scenes; unloading; the
/// engine's active scene. It also runs each scene's asset phase, which the scene's `SceneInitialiser` sets up.
///
/// A loaded scene belongs to the present scene unless it is persisted: the manager unloads it, without destroying its
/// objects first, at its next activation after a deactivation.
class SceneManager final : public Manager, public IManagedSceneLoads {
public:
    static void Describe(TypeBuilder<SceneManager>& type) { type.Base<Manager>(); }

    static constexpr std::string_view LogCategory = "Kelvane.SceneManager";

    enum class State { Idle, LoadingScene, WaitingForActivation, Activated, PreparingLoad, LoadingAssets };
    BOOST_DESCRIBE_NESTED_ENUM(State, Idle, LoadingScene, WaitingForActivation, Activated, PreparingLoad, LoadingAssets)

    class ISceneLoadHandle : public IHandle {};
    class Scene;

    /// Receives the loaded scene, or null when it could not be loaded.
    using SceneCallback = std::function<void(IScene*)>;
    /// The prepare step of the asset phase: it calls its argument once, with true to go on or false to skip the load.
    using PrepareAction = std::function<void(std::function<void(bool)>)>;
    /// The load step: it calls its argument once, when the scene's loads have all finished.
    using LoadAction = std::function<void(std::function<void()>)>;

    void OnWake() override;
    void OnFirstFrame() override;
    void OnActivate(bool firstActivation) override;
    void OnShutdown() override;

    /// Queues an additive load; loads run one at a time, each issued to the engine before the call that starts it
    /// returns. A name already waiting in the queue throws `DuplicateKeyError`, and nothing is queued.
    std::shared_ptr<ISceneLoadHandle> LoadSceneAdditive(std::string sceneName, SceneCallback completionAction = {},
                                                        std::function<void()> cancelAction = {});
    /// Replaces the present scene, then runs the new one's asset phase once its managers are activated.
    std::shared_ptr<ISceneLoadHandle> LoadScene(std::string sceneName);
    /// A new empty scene holding the given roots, loaded at once.
    std::shared_ptr<IScene> CreateScene(std::string name, bool persistent,
                                        std::span<SceneObject* const> transferObjectList = {});
    /// Throws `InvalidCastError` for a scene that is not one of this manager's.
    void SetActiveScene(IScene& scene);
    /// For the engine's scene-loaded event, which nothing subscribes it to: a scene that the manager did not load
    /// becomes the present one, and its asset phase starts once its initialiser has given the load step.
    void OnSceneLoaded(Engine::Scene& scene);
    /// Whether the manager ever started a load of that name.
    bool IsManagedSceneLoad(std::string_view sceneName) const override { return loadingSceneMap.Contains(sceneName); }
    bool Busy() const { return currentState != State::Idle; }
    State CurrentState() const { return currentState; }

    // The asset phase.

    /// Both only inside the initialiser's `OnInitialise`, into an empty slot; `InvalidOperationError` otherwise.
    void SetPrepareLoadAssetsAction(PrepareAction action);
    void SetLoadAssetsAction(LoadAction action);
    /// Starts the asset phase for the named scene.
    void EnterLoadingAssets(std::string loadedSceneName);

private:
    friend class Scene;
    struct AdditiveSceneLoader;

    static Routine BeginLoad(std::shared_ptr<AdditiveSceneLoader> loader);
    static Routine WaitForSceneLoad(Ref<SceneManager> manager, std::shared_ptr<Scene> handle,
                                    std::shared_ptr<SceneLoad> load, Ref<Engine::Scene> previous);
    static Routine WaitForLoadAssets(Ref<SceneManager> manager, Ref<Engine::Scene> scene);
    void Start(std::shared_ptr<AdditiveSceneLoader> loader);
    void LoadNextScene();
    void ProcessUnloadSceneList();
    std::shared_ptr<Scene> MakeScene(std::string name);
    void AfterPrepare(std::string loadedSceneName, bool success);
    void EndPhase(const std::string& loadedSceneName, bool loaded);

    State currentState = State::Idle;
    Ref<Engine::Scene> currentScene;
    PrepareAction prepareLoadAssets;
    LoadAction loadAssets;
    std::vector<std::shared_ptr<Scene>> unloadSceneList;
    std::optional<std::string> previousSceneName;
    OrderedSet<std::string> loadingSceneMap;
    OrderedMap<std::string, std::shared_ptr<AdditiveSceneLoader>> additiveSceneLoadersBySceneName;
    std::shared_ptr<AdditiveSceneLoader> currentAdditiveSceneLoader;
};

/// One scene that the manager loaded or made: the caller's load handle, and the scene's `IScene` once it is in.
class SceneManager::Scene final : public ManagedObject<SceneManager>,
                                  public IScene,
                                  public ISceneLoadHandle,
                                  public std::enable_shared_from_this<Scene> {
public:
    enum class State { Loading, Loaded, Unloaded, Cancelled, Failed };
    BOOST_DESCRIBE_NESTED_ENUM(State, Loading, Loaded, Unloaded, Cancelled, Failed)

    explicit Scene(std::string requestedName) : requestedName(std::move(requestedName)) {}

    void OnShutdown() override;

    /// The engine scene's, or the requested one until it is in.
    std::string Name() const override;
    std::vector<SceneObject*> RootSceneObjectList() const override;
    void TransferRootSceneObjects(std::span<SceneObject* const> roots) override;
    using IScene::CreateSceneObject;
    SceneObject& CreateSceneObject(std::string name) override;
    /// Only when loaded: unloads it and hands the handle back to the manager. Otherwise nothing.
    void Unload(bool destroySceneObjects) override;
    void Persist() override;
    void SetActive(bool active) override;
    /// Only while loading: runs the cancel action once and answers true.
    bool Cancel() override;

    State GetState() const { return state; }
    Engine::Scene* EngineScene() const { return engineScene.Get(); }
    /// "[Scene: name=Menu, state=Loaded]".
    std::string ToString() const;

private:
    friend class SceneManager;

    Engine::Scene& Loaded() const;
    /// Unloads the engine scene, when loaded, without handing the handle back.
    void UnloadScene(bool destroySceneObjects);

    std::string requestedName;
    std::vector<Ref<SceneObject>> disabledRootSceneObject;
    bool isActive = true;
    Ref<Engine::Scene> engineScene;
    State state = State::Loading;
    std::function<void()> cancelAction;
};

namespace SceneManagement {

/// A load of the scene manager landed: posted after each additive or single-scene load that did.
class SceneLoadedNotification final : public INotification {
public:
    explicit SceneLoadedNotification(IScene& scene) : scene(scene) {}
    IScene& scene;
};

}  // namespace SceneManagement

}  // namespace Kelvane
