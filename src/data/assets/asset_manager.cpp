/*
 * Picks a loader for each request, registers it with the manager, ties it to its parent and
 * returns it as the handle. Callbacks are stored on the loader before its work starts, and the
 * result comes back through OnComplete, OnFail, OnException or Cancel, which all pass through
 * Report. Report lets the first result in, runs the matching callback and then calls Finalise,
 * which gives back one reference. A loader's reference count covers its own work plus its attached
 * children, so finalising climbs from the leaves to the root.
 */
#include "data/assets/asset_manager.h"

#include "data/assets/asset_bundle_manager.h"
#include "framework/hierarchy/initialiser.h"

namespace Kelvane::AssetManagement {

void AssetManager::OnInitialise() {
    Manager::OnInitialise();
    // Resolved once and required here, because GetSceneManager dereferences it without a test.
    // Scene loads and GetSceneManager therefore depend on this having run.
    sceneManager = &Require(GetInitialiser()).GetManager<SceneManager>();
}

void AssetManager::OnActivate(bool firstActivation) {
    Manager::OnActivate(firstActivation);
    const Initialiser* initialiser = GetInitialiser();
    // Unlike the scene manager this one is optional, and it is looked up again on each activation.
    // When it is absent the pointer is null and new requests go to the engine's resources.
    assetBundleManager = initialiser ? initialiser->TryGetManager<AssetBundleManager>() : nullptr;
}

SceneManager& AssetManager::GetSceneManager() const {
    return *sceneManager;
}

bool AssetManager::IsAssetBundleAsset(const std::string& assetName) const {
    const AssetBundleManager* bundles = assetBundleManager.Get();
    return bundles && bundles->Ready() && bundles->ContainsAsset(assetName);
}

std::shared_ptr<AssetManager::AssetLoader> AssetManager::MakeLoader(const std::string& assetName) {
    // The source is chosen once, when the request is made. A name asked for before the bundle
    // manager is ready gets a resource loader and keeps it, even if the bundles become ready
    // during the load.
    if (IsAssetBundleAsset(assetName)) return std::make_shared<BundleAssetLoader>(*assetBundleManager);
    return std::make_shared<ResourceAssetLoader>();
}

void AssetManager::CheckName(const std::string& name) {
    if (name.empty()) {
        throw InvalidOperationError(
            "Cannot pass a null or empty file name to Load/Clone. Use CreateAssetLoadGroup if a handle is required");
    }
}

std::shared_ptr<AssetManager::AssetLoader> AssetManager::CheckParent(
    const std::shared_ptr<IHandle>& parentHandle) const {
    // No parent is a valid request, so null comes back as null, and Adopt then skips the
    // attaching.
    if (!parentHandle) return nullptr;
    auto parent = std::dynamic_pointer_cast<AssetLoader>(parentHandle);
    if (!parent) throw InvalidCastError("Specified cast is not valid.");
    // A finalised loader is no longer bound to its manager.
    if (parent->referenceCount == 0) throw InvalidOperationError("Parent has already finalised");
    // Tested after the reference count, since a finalised parent has lost its manager and would
    // otherwise be refused here with a cast error that hides the real reason.
    if (parent->GetManager() != this) throw InvalidCastError("Specified cast is not valid.");
    return parent;
}

void AssetManager::Adopt(const std::shared_ptr<AssetLoader>& loader, const std::shared_ptr<AssetLoader>& parent,
                         bool persistDeactivate) {
    // Registering comes first, so the loader belongs to this manager before it is marked
    // persistent. Attaching comes last and raises the parent's count, which the loader's own
    // Finalise later gives back.
    RegisterManagedObject<AssetManager>(loader);
    if (persistDeactivate) PersistManagedObject(*loader);
    if (parent) loader->SetParent(parent);
}

std::shared_ptr<AssetManager::IHandle> AssetManager::LoadAsset(std::string assetName, const TypeInfo& type,
                                                               std::function<void(Object*)> completion,
                                                               std::shared_ptr<IAsynchronousOperationFailure> failure,
                                                               std::shared_ptr<IHandle> parentHandle,
                                                               std::function<void()> finaliseAction,
                                                               bool persistDeactivate) {
    // Everything that can refuse the request does so before a loader is registered.
    CheckName(assetName);
    std::shared_ptr<AssetLoader> parent = CheckParent(parentHandle);
    std::shared_ptr<AssetLoader> loader = MakeLoader(assetName);
    Adopt(loader, parent, persistDeactivate);
    // Kept for the failure message, which may be built long after this call has returned.
    loader->asset = assetName;
    if (failure) {
        // Each callback shares ownership of the caller's failure object, so it lives until the
        // loader has dropped the callbacks.
        loader->cancelledAction = [failure] { failure->OnCancel(); };
        loader->exceptionAction = [failure](std::exception_ptr exception) { failure->OnException(exception); };
        loader->failedAction = [failure](std::shared_ptr<IError> error) { failure->OnFailed(std::move(error)); };
    }
    loader->finaliseAction = std::move(finaliseAction);
    loader->completionAction = std::move(completion);
    try {
        // The callbacks above must be in place by now, because a load may report its result before
        // this call returns.
        loader->Load(assetName, type);
    } catch (...) {
        // The loader is already registered and may hold a reference on its parent. Without this
        // the parent would wait for a child that never ends. The caller learns of the refusal from
        // the exception alone.
        loader->Abandon();
        throw;
    }
    return loader;
}

std::shared_ptr<AssetManager::IHandle> AssetManager::LoadAssetScene(
    std::string sceneName, std::shared_ptr<IAsynchronousOperationOf<IScene*>> operation,
    std::shared_ptr<IHandle> parentHandle, std::function<void()> finaliseAction, bool persistDeactivate) {
    CheckName(sceneName);
    std::shared_ptr<AssetLoader> parent = CheckParent(parentHandle);
    std::shared_ptr<AssetLoader> loader = MakeLoader(sceneName);
    Adopt(loader, parent, persistDeactivate);
    loader->asset = sceneName;
    if (operation) {
        loader->cancelledAction = [operation] { operation->OnCancel(); };
        loader->exceptionAction = [operation](std::exception_ptr exception) { operation->OnException(exception); };
        loader->failedAction = [operation](std::shared_ptr<IError> error) { operation->OnFailed(std::move(error)); };
        // OnComplete prefers this action to completionAction, which stays empty for scene loads.
        loader->sceneCompletionAction = [operation](IScene* scene) { operation->OnComplete(scene); };
    }
    loader->finaliseAction = std::move(finaliseAction);
    try {
        // A name that a ready bundle holds has a bundle loader here, which throws for scenes, so
        // such a request ends in the catch below.
        loader->LoadScene(sceneName);
    } catch (...) {
        loader->Abandon();
        throw;
    }
    return loader;
}

std::shared_ptr<AssetManager::IHandle> AssetManager::CreateAssetLoadGroup(
    std::shared_ptr<IAsynchronousOperation> operation, std::shared_ptr<IHandle> parentHandle,
    std::function<void()> finaliseAction, bool persistDeactivate) {
    std::shared_ptr<AssetLoader> parent = CheckParent(parentHandle);
    auto loader = std::make_shared<GroupAssetLoader>();
    if (operation) {
        // The group has no object to hand over, so the argument is ignored. Only complete and
        // cancel are wired, as the group's own routine reports nothing else.
        loader->completionAction = [operation](Object*) { operation->OnComplete(); };
        loader->cancelledAction = [operation] { operation->OnCancel(); };
    }
    loader->finaliseAction = std::move(finaliseAction);
    Adopt(loader, parent, persistDeactivate);
    return loader;
}

// AssetLoader --------------------------------------------------------------------------------------------------------

void AssetManager::AssetLoader::SetParent(std::shared_ptr<AssetLoader> value) {
    // A loader is counted by one parent at most. A second one would overwrite the link, and the
    // first parent would never get its reference back.
    if (parent) throw InvalidOperationError("Parent has already been set");
    if (value->referenceCount == 0) throw InvalidOperationError("Parent has already finalised");
    // The count starts at 1 for the parent's own work. With two children it is 3; its own result
    // brings it to 2, and the children bring it to 1 and then 0, in whatever order the three end.
    ++value->referenceCount;
    parent = std::move(value);
}

template <class Callback>
bool AssetManager::AssetLoader::Report(Callback&& callback) {
    // The answer tells the caller whether its result was the one accepted. Cancel passes it on, so
    // cancelling a finished load answers false and runs no callback.
    if (finished) return false;
    // Kept alive to the end, though finalising hands it back to the manager.
    const std::shared_ptr<AssetLoader> self = shared_from_this();
    // Finished before the callback runs, so that a cancel from inside it is refused and reports nothing twice.
    finished = true;
    // Finalised after the callback, where children may still attach, even when the callback throws.
    const ScopeExit finalise([&] {
        // This can run while an exception from the callback is already unwinding. A second one
        // leaving here would end the program, so a throw from Finalise or the finalise action
        // stops at the catch.
        try {
            Finalise();
        } catch (...) {
            App().ReportException(nullptr);
        }
    });
    callback();
    return true;
}

void AssetManager::AssetLoader::OnComplete(Object* loaded, IScene* scene) {
    Report([&] {
        // The action is moved out of its member before it is called, so its captures go as soon as
        // the call ends. A load made without an operation may have neither action, or one that
        // does nothing, and still finalises.
        if (sceneCompletionAction) {
            std::exchange(sceneCompletionAction, nullptr)(scene);
        } else if (completionAction) {
            std::exchange(completionAction, nullptr)(loaded);
        }
    });
}

void AssetManager::AssetLoader::OnFail(std::shared_ptr<IError> error) {
    Report([&] {
        // A handler takes over the error entirely. The error is logged only when there is no
        // handler, and a null error then passes without a log entry.
        if (failedAction) {
            std::exchange(failedAction, nullptr)(std::move(error));
        } else if (error) {
            error->Log();
        }
    });
}

void AssetManager::AssetLoader::OnException(std::exception_ptr exception) {
    Report([&] {
        // With no handler set the exception goes no further, but the loader still finalises, so
        // its parent is not held up.
        if (exceptionAction) std::exchange(exceptionAction, nullptr)(std::move(exception));
    });
}

bool AssetManager::AssetLoader::Cancel() {
    return Report([&] {
        if (cancelledAction) std::exchange(cancelledAction, nullptr)();
    });
}

void AssetManager::AssetLoader::Abandon() {
    // A load that reported before it threw has finalised already.
    if (finished) return;
    // Set first, so a later Cancel or shutdown finds the loader finished and reports nothing.
    finished = true;
    completionAction = nullptr;
    sceneCompletionAction = nullptr;
    cancelledAction = nullptr;
    failedAction = nullptr;
    exceptionAction = nullptr;
    // Cleared as well, so a refused request does not run the caller's finalise action. Finalise
    // below still tells the parent.
    finaliseAction = nullptr;
    Finalise();
}

void AssetManager::AssetLoader::Finalise() {
    // Every reference is given back once: one by the loader's own result and one by each child.
    // One call too many is caught here before the count can go below zero.
    if (referenceCount == 0) throw InvalidOperationError("Reference count error");
    if (--referenceCount > 0) return;
    // Clearing the callbacks and leaving the parent may drop the last outside reference to this
    // loader, and its members are still used below.
    const std::shared_ptr<AssetLoader> self = shared_from_this();
    // Moved out, so that what they capture (often this handle) is let go.
    completionAction = nullptr;
    sceneCompletionAction = nullptr;
    cancelledAction = nullptr;
    failedAction = nullptr;
    exceptionAction = nullptr;
    // Runs before the parent is told, so a child's finalise action comes before its parent's. The
    // exchange empties the member first, so the action cannot run twice.
    if (std::function<void()> action = std::exchange(finaliseAction, nullptr)) action();
    // The link is cut before the parent gives back its reference. If that was the parent's last,
    // the same steps run there and so on up to the root.
    if (std::shared_ptr<AssetLoader> owner = std::move(parent)) owner->Finalise();
    // During shutdown the flag is already set, which stops the loader from handing itself back to
    // a manager that is disposing it.
    if (released) return;
    released = true;
    AssetManager* manager = GetManager();
    if (!manager) return;
    // While the manager disposes its loaders, those not yet disposed are no longer in its sets: they get their
    // dispose in turn, which now finds them released.
    bool owned = false;
    manager->ForEachManaged([&](IManaged& any) { owned = owned || &any == static_cast<IManaged*>(this); });
    if (owned) manager->ReleaseManagedObject(*this);
}

void AssetManager::AssetLoader::OnShutdown() {
    const std::shared_ptr<AssetLoader> self = shared_from_this();
    // The flag goes up before Cancel, because Cancel leads to Finalise, which reads it. Cancel is
    // virtual, so the derived loader stops its own work too. If the result is already in and only
    // children are pending, Cancel does nothing.
    if (!released) {
        released = true;
        Cancel();
    }
    ManagedObject<AssetManager>::OnShutdown();
}

// ResourceAssetLoader ------------------------------------------------------------------------------------------------

bool AssetManager::ResourceAssetLoader::Cancel() {
    if (IsFinished()) return false;
    // The engine's request is not stopped. The flag makes the waiting routine drop whatever it
    // delivers.
    cancelled = true;
    Helper::HandleHelper::Cancel(sceneLoadHandle);
    return AssetLoader::Cancel();
}

void AssetManager::ResourceAssetLoader::Load(const std::string& assetName, const TypeInfo& type) {
    if (assetName.empty()) throw ArgumentError("Loading an empty asset is not supported");
    std::shared_ptr<ResourceRequest> request = App().GetResources().LoadAsync(assetName, type);
    auto self = std::static_pointer_cast<ResourceAssetLoader>(shared_from_this());
    // The routine owns a reference to the loader, so the load goes on even if the caller lets go
    // of the handle.
    GetManager()->StartRoutine(WaitForResourceLoad(std::move(self), std::move(request)));
}

Routine AssetManager::ResourceAssetLoader::WaitForResourceLoad(std::shared_ptr<ResourceAssetLoader> loader,
                                                               std::shared_ptr<ResourceRequest> request) {
    // A null request skips the wait and ends as a failed load below.
    if (request) co_await std::static_pointer_cast<AsyncOperation>(request);
    // Read after the wait, since a cancel can arrive while the routine is suspended. The cancel
    // has already reported and finalised.
    if (loader->cancelled) co_return;
    Object* loaded = request ? request->asset.Get() : nullptr;
    if (!loaded) {
        loader->OnFail(
            std::make_shared<LogError>(std::string(LogCategory), "Failed to load asset: '" + loader->Asset() + "'."));
        co_return;
    }
    loader->OnComplete(loaded);
}

void AssetManager::ResourceAssetLoader::LoadScene(const std::string& sceneName) {
    // The callback does not keep the loader alive; if the loader is gone when the scene arrives,
    // the result is dropped. The name is captured by value, because the message may be needed
    // after this method has returned.
    std::weak_ptr<AssetLoader> weak = shared_from_this();
    sceneLoadHandle = GetManager()->GetSceneManager().LoadSceneAdditive(sceneName, [weak, sceneName](IScene* scene) {
        const std::shared_ptr<AssetLoader> loader = weak.lock();
        if (!loader) return;
        if (scene) {
            loader->OnComplete(nullptr, scene);
        } else {
            loader->OnFail(
                std::make_shared<LogError>(std::string(LogCategory), "Failed to load scene: '" + sceneName + "'."));
        }
    });
}

// BundleAssetLoader --------------------------------------------------------------------------------------------------

/// Hands what the asset-bundle manager reports to the loader, while the manager still has the loader.
class AssetManager::BundleAssetLoader::Operation final : public IAsynchronousOperationFailure {
public:
    explicit Operation(std::weak_ptr<BundleAssetLoader> loader) : Loader(std::move(loader)) {}

    void OnFailed(std::shared_ptr<IError> error) override {
        if (const auto loader = Loader.lock()) loader->OnFail(std::move(error));
    }
    void OnException(std::exception_ptr exception) override {
        if (const auto loader = Loader.lock()) loader->OnException(std::move(exception));
    }
    void OnCancel() override {
        // A cancel from the bundle side takes the same path as one from the caller, so the loader
        // reports it and its parent is told.
        if (const auto loader = Loader.lock()) loader->Cancel();
    }

    const std::weak_ptr<BundleAssetLoader> Loader;
};

AssetManager::BundleAssetLoader::BundleAssetLoader(AssetBundleManager& manager) : assetBundleManager(&manager) {}

bool AssetManager::BundleAssetLoader::Cancel() {
    // The base marks the loader finished before the request is cancelled. When the request's
    // cancel calls back through Operation, this test answers false and the recursion ends.
    if (!AssetLoader::Cancel()) return false;
    // The request's own cancel comes back here, and finds the loader finished.
    if (handle) handle->Cancel();
    return true;
}

void AssetManager::BundleAssetLoader::Load(const std::string& assetName, const TypeInfo& type) {
    if (handle) throw InvalidOperationError("Cannot load two assets with the same AssetLoader");
    const std::weak_ptr<BundleAssetLoader> weak = std::static_pointer_cast<BundleAssetLoader>(shared_from_this());
    // Returned text means the object was refused, and the loader is not told here; nullopt means
    // it was accepted. The type is held by address, so it must outlive the load.
    auto deliver = [weak, wanted = &type](Object* loaded) -> std::optional<std::string> {
        if (!loaded || !loaded->GetType().IsA(*wanted)) return "Cannot convert the asset to " + wanted->name;
        if (const auto loader = weak.lock()) loader->OnComplete(loaded);
        return std::nullopt;
    };
    // The handle is set only once LoadAsset returns. A callback that cancels before then finds it
    // empty, which is why Cancel tests it.
    handle =
        Require(assetBundleManager).LoadAsset(assetName, type, std::move(deliver), std::make_shared<Operation>(weak));
}

void AssetManager::BundleAssetLoader::LoadScene(const std::string&) {
    if (handle) throw InvalidOperationError("Cannot load two assets with the same AssetLoader");
    throw NotImplementedError("Asset bundle loading is not yet implemented");
}

// GroupAssetLoader ---------------------------------------------------------------------------------------------------

void AssetManager::GroupAssetLoader::OnInitialise(AssetManager& manager) {
    AssetLoader::OnInitialise(manager);
    // Started here because nothing calls Load on a group. The routine keeps the group alive until
    // the frame has passed.
    manager.StartRoutine(WaitForComplete(std::static_pointer_cast<GroupAssetLoader>(shared_from_this())));
}

Routine AssetManager::GroupAssetLoader::WaitForComplete(std::shared_ptr<GroupAssetLoader> loader) {
    // The wait leaves time to attach children. With three attached the count is 4, and the group's
    // own completion leaves 3, so it finalises with the last child. If none attached, it finalises
    // right after completing and refuses later children.
    co_await NextFrame{};
    // This reports that the frame has passed, not that the children are in. The finalise action is
    // the one that waits for them.
    if (!loader->cancelled) loader->OnComplete(nullptr);
}

bool AssetManager::GroupAssetLoader::Cancel() {
    if (IsFinished()) return false;
    cancelled = true;
    return AssetLoader::Cancel();
}

void AssetManager::GroupAssetLoader::Load(const std::string&, const TypeInfo&) {
    throw InvalidOperationError("Group asset loaders cannot load assets themselves");
}

void AssetManager::GroupAssetLoader::LoadScene(const std::string&) {
    throw InvalidOperationError("Group asset loaders cannot load assets themselves");
}

}  // namespace Kelvane::AssetManagement
