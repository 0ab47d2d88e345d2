#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/scenes/scene_manager.h"
#include "engine/scene/resources.h"
#include "framework/logging/debug_logging.h"
#include "framework/managed/managed_object.h"
#include "framework/manager.h"

namespace Kelvane::AssetManagement {

class AssetBundleManager;

/// Loads engine resources and additive asset scenes through loaders that are also the callers' handles. Handles form
/// a tree: a load may name a parent, and a parent finalises only after its own work and that of every handle attached
/// to it, so that the root of a scene's tree finalises when all of the scene's assets are in. A load that fails or is
/// cancelled still finalises. Each load reports exactly one of complete, failed, exception or cancel.
///
/// An asset that the scene's asset-bundle manager knows, once it is ready, comes out of a bundle instead of the
/// engine's resources. Loads are cancelled when the manager deactivates, unless they were made persistent. Main thread
/// only.
class AssetManager final : public Manager {
public:
    static void Describe(TypeBuilder<AssetManager>& type) { type.Base<Manager>(); }

    static constexpr std::string_view LogCategory = "Kelvane.AssetManagement.AssetManager";

    using IHandle = IAssetHandle;
    class AssetLoader;
    class ResourceAssetLoader;
    class GroupAssetLoader;
    class BundleAssetLoader;

    void OnInitialise() override;
    void OnActivate(bool firstActivation) override;

    /// The loaded resource: `shared_ptr` for a data asset, `Ref` for a template or its component.
    template <class T>
    std::shared_ptr<IHandle> LoadAsset(std::string assetName,
                                       std::shared_ptr<IAsynchronousOperationOf<ResourceOf<T>>> operation,
                                       std::shared_ptr<IHandle> parentHandle = nullptr,
                                       std::function<void()> finaliseAction = {}, bool persistDeactivate = false) {
        // Made first: the operation is moved in the same call.
        auto completion = [operation](Object* loaded) {
            if (operation) operation->OnComplete(AsResource<T>(loaded));
        };
        return LoadAsset(std::move(assetName), TypeOf<T>(), std::move(completion), std::move(operation),
                         std::move(parentHandle), std::move(finaliseAction), persistDeactivate);
    }
    /// The same, with a new copy of the loaded resource: a clone of a data asset, an instance of a template.
    template <class T>
    std::shared_ptr<IHandle> CloneAsset(std::string assetName,
                                        std::shared_ptr<IAsynchronousOperationOf<ResourceOf<T>>> operation,
                                        std::shared_ptr<IHandle> parentHandle = nullptr,
                                        std::function<void()> finaliseAction = {}, bool persistDeactivate = false) {
        auto completion = [operation](Object* loaded) {
            if (operation) operation->OnComplete(Copy<T>(loaded));
        };
        return LoadAsset(std::move(assetName), TypeOf<T>(), std::move(completion), std::move(operation),
                         std::move(parentHandle), std::move(finaliseAction), persistDeactivate);
    }
    /// An asset scene, loaded through the scene manager's queue.
    std::shared_ptr<IHandle> LoadAssetScene(std::string sceneName,
                                            std::shared_ptr<IAsynchronousOperationOf<IScene*>> operation,
                                            std::shared_ptr<IHandle> parentHandle = nullptr,
                                            std::function<void()> finaliseAction = {}, bool persistDeactivate = false);
    /// A handle of no work of its own, which completes one frame later; others attach to it.
    std::shared_ptr<IHandle> CreateAssetLoadGroup(std::shared_ptr<IAsynchronousOperation> operation,
                                                  std::shared_ptr<IHandle> parentHandle = nullptr,
                                                  std::function<void()> finaliseAction = {},
                                                  bool persistDeactivate = false);

    SceneManager& GetSceneManager() const;
    /// Whether the asset comes from a bundle: there is an asset-bundle manager, it is ready and it knows the name.
    bool IsAssetBundleAsset(const std::string& assetName) const;

private:
    friend class AssetLoader;
    friend class ResourceAssetLoader;

    template <class T>
    static ResourceOf<T> Copy(Object* loaded) {
        T* original = dynamic_cast<T*>(loaded);
        if (!original) return {};
        if constexpr (std::derived_from<T, DataAsset>) {
            return Clone(*original);
        } else {
            return &Instantiate(*original);
        }
    }

    std::shared_ptr<IHandle> LoadAsset(std::string assetName, const TypeInfo& type,
                                       std::function<void(Object*)> completion,
                                       std::shared_ptr<IAsynchronousOperationFailure> failure,
                                       std::shared_ptr<IHandle> parentHandle, std::function<void()> finaliseAction,
                                       bool persistDeactivate);
    /// The parent as a loader of this manager, refused before any loader is made.
    std::shared_ptr<AssetLoader> CheckParent(const std::shared_ptr<IHandle>& parentHandle) const;
    static void CheckName(const std::string& name);
    /// A bundle loader for an asset a bundle holds, else a resource loader.
    std::shared_ptr<AssetLoader> MakeLoader(const std::string& assetName);
    void Adopt(const std::shared_ptr<AssetLoader>& loader, const std::shared_ptr<AssetLoader>& parent,
               bool persistDeactivate);

    Ref<SceneManager> sceneManager;
    Ref<AssetBundleManager> assetBundleManager;
};

/// One load, and the caller's handle to it. It keeps its parent alive; what runs its callbacks keeps it alive.
class AssetManager::AssetLoader : public ManagedObject<AssetManager>,
                                  public IAssetHandle,
                                  public std::enable_shared_from_this<AssetLoader> {
public:
    /// Cancels a load still running, so that its parent is told, unless the manager has it back already.
    void OnShutdown() override;

    bool Finalised() const override { return referenceCount == 0; }
    /// Only before the result: reports the cancel and answers true.
    bool Cancel() override;

    virtual void LoadScene(const std::string& sceneName) = 0;
    virtual void Load(const std::string& assetName, const TypeInfo& type) = 0;

    /// Each of these four reports only the first result.
    void OnComplete(Object* asset, IScene* scene = nullptr);
    void OnFail(std::shared_ptr<IError> error);
    void OnException(std::exception_ptr exception);

    int ReferenceCount() const { return referenceCount; }
    const std::string& Asset() const { return asset; }

protected:
    /// Runs once the result is known; a failing callback still finalises the loader.
    template <class Callback>
    bool Report(Callback&& callback);
    /// For a load refused once registered: reports nothing, gives back its references and hands itself back.
    void Abandon();

    bool IsFinished() const { return finished; }

private:
    friend class AssetManager;

    /// Gives back one reference; at none, runs the finalise action, tells the parent and hands itself back.
    void Finalise();
    void SetParent(std::shared_ptr<AssetLoader> value);

    std::function<void(Object*)> completionAction;
    std::function<void(IScene*)> sceneCompletionAction;
    std::shared_ptr<AssetLoader> parent;
    bool released = false, finished = false;
    std::string asset;
    int referenceCount = 1;
    std::function<void()> cancelledAction;
    std::function<void(std::shared_ptr<IError>)> failedAction;
    std::function<void(std::exception_ptr)> exceptionAction;
    std::function<void()> finaliseAction;
};

/// Loads from the engine's resources, or an asset scene through the scene manager.
class AssetManager::ResourceAssetLoader final : public AssetLoader {
public:
    bool Cancel() override;
    void LoadScene(const std::string& sceneName) override;
    void Load(const std::string& assetName, const TypeInfo& type) override;

private:
    static Routine WaitForResourceLoad(std::shared_ptr<ResourceAssetLoader> loader,
                                       std::shared_ptr<ResourceRequest> request);

    bool cancelled = false;
    std::shared_ptr<SceneManager::ISceneLoadHandle> sceneLoadHandle;
};

/// Loads an asset out of a bundle through the asset-bundle manager; asset scenes do not come from bundles.
class AssetManager::BundleAssetLoader final : public AssetLoader {
public:
    explicit BundleAssetLoader(AssetBundleManager& manager);

    /// Also drops the request, when the loader's own cancel took effect.
    bool Cancel() override;
    /// Throws `NotImplementedError`, or `InvalidOperationError` once a load was asked for.
    void LoadScene(const std::string& sceneName) override;
    /// Throws `InvalidOperationError` the second time.
    void Load(const std::string& assetName, const TypeInfo& type) override;

private:
    class Operation;

    Ref<AssetBundleManager> assetBundleManager;
    std::shared_ptr<IHandle> handle;
};

/// Loads nothing itself: it completes one frame after it is made.
class AssetManager::GroupAssetLoader final : public AssetLoader {
public:
    void OnInitialise(AssetManager& manager) override;
    bool Cancel() override;
    void LoadScene(const std::string& sceneName) override;
    void Load(const std::string& assetName, const TypeInfo& type) override;

private:
    static Routine WaitForComplete(std::shared_ptr<GroupAssetLoader> loader);

    bool cancelled = false;
};

}  // namespace Kelvane::AssetManagement

namespace Kelvane {
using AssetManagement::AssetManager;
}
