#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/assets/asset_manager.h"
#include "data/scenes/scene_manager.h"
#include "engine/render/camera.h"
#include "framework/hierarchy/initialiser.h"
#include "framework/logging/status_logging.h"

namespace Kelvane::Hierarchy {

/// The initialiser of every scene: after the framework's own managers it acquires the scene manager, the asset
/// manager and the debug manager, and runs the scene's asset phase with the scene manager. The phase loads the
/// scene's asset scene (or makes an empty group when it has none) under one parent handle, which every manager gets
/// in `OnLoadSceneAssets` to hang its own loads under; it ends when that handle finalises.
///
/// A derived initialiser holds the phase back by overriding `PrepareLoadAssets`, and may override the other hooks.
class SceneInitialiser : public Initialiser {
public:
    static void Describe(TypeBuilder<SceneInitialiser>& type) {
        type.Base<Initialiser>()
            .Field("assetSceneName", &SceneInitialiser::assetSceneName)
            .Field("makeAssetSceneActive", &SceneInitialiser::makeAssetSceneActive)
            .Field("cameraToDisableImmediately", &SceneInitialiser::cameraToDisableImmediately);
    }

    SceneInitialiser();
    ~SceneInitialiser() override;

    void OnWake() override;
    void OnInitialise() override;
    void OnActivate() override;
    void OnDeactivate() override;
    UpdateState OnFrame() override { return UpdateState::Updating; }

    /// Sets up every notification behaviour of the initialiser's own scene, inactive ones included.
    virtual void InitialiseBehaviours();
    /// Calls `completionAction` once, now or in a later frame: true goes on with the load, false skips it.
    virtual void PrepareLoadAssets(std::function<void(bool)> completionAction) { completionAction(true); }
    /// The defaults pass each hook on to every acquired manager, in the order of acquisition.
    virtual void OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle);
    virtual void OnAssetSceneLoaded(IScene& scene, std::shared_ptr<IAssetHandle> parentHandle);
    /// The scene is none when the asset scene could not be loaded.
    virtual void OnAssetLoadingComplete(IScene* scene);
    /// On the first frame pass after the asset scene landed, or after a scene without one has loaded everything.
    virtual void OnSceneInitialisationComplete() {}

    /// The initialiser's own scene.
    IScene& GetScene();
    IScene* AssetScene() const { return assetSceneObject; }
    SceneManager& GetSceneManager() const { return *sceneManager; }
    AssetManager& GetAssetManager() const { return *assetManager; }
    DebugManager& GetDebugManager() const { return *debugManager; }

    void SetAssetSceneName(std::string name) { assetSceneName = std::move(name); }
    void SetMakeAssetSceneActive(bool value) { makeAssetSceneActive = value; }

private:
    class InitialiserScene;

    void LoadAssets(std::function<void()> completionAction);

    std::string assetSceneName;
    bool makeAssetSceneActive = true;
    Ref<Camera> cameraToDisableImmediately;
    IScene* assetSceneObject = nullptr;
    std::unique_ptr<InitialiserScene> initialiserScene;
    Ref<SceneManager> sceneManager;
    Ref<AssetManager> assetManager;
    Ref<DebugManager> debugManager;
};

}  // namespace Kelvane::Hierarchy

namespace Kelvane {
using Hierarchy::SceneInitialiser;
}
