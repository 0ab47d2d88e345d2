#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine_behaviour.h"
#include "framework/managed/i_managed.h"
#include "framework/notifications/notification.h"
#include "framework/scene_asset_interfaces.h"

namespace Kelvane {

namespace Hierarchy {
class Initialiser;
class ManagerRoot;
}  // namespace Hierarchy

namespace NotificationManagement {
class NotificationManager;
}

/// One service of the application: a component on its own object under the manager root. Scenes acquire managers by
/// type through their initialiser; the manager lives while scenes keep acquiring it. Hooks, in the order of a scene
/// start: `OnDeactivate` (previous scene's managers), `OnInitialise` (once, when created), `OnRegister`, `OnActivate`,
/// and `OnShutdown` for a manager that the new scene does not acquire, which is then disabled and destroyed.
///
/// It owns managed objects: scene-scoped ones are disposed when the next scene's acquisition begins, persistent ones
/// when it shuts down.
class BaseManager : public EngineBehaviour, public virtual INotificationListener {
public:
    static void Describe(TypeBuilder<BaseManager>& type) { type.Base<EngineBehaviour>(); }

    /// The record of an acquisition touching the manager.
    class Activation {
    public:
        /// Throws `InvalidOperationError` when the manager already carries one.
        explicit Activation(BaseManager& manager);
        void InitialiseInitialiser(Hierarchy::Initialiser& initialiser, bool initial);
        void RegisterInitialiser() { Manager().OnRegister(); }
        void ActivateInitialiser(bool firstActivation) { Manager().OnActivate(firstActivation); }
        void DeactivateInitialiser() { Manager().OnDeactivate(); }
        void ShutdownInitialiser();
        void Complete();

    private:
        BaseManager& Manager() const { return Require(manager.Get()); }
        Ref<BaseManager> manager;
    };

    /// A receiver of errors that a manager can recover from.
    class IErrorHandler {
    public:
        virtual ~IErrorHandler() = default;
        virtual void OnError(BaseManager& manager, std::string_view message, std::function<void()> recovery) = 0;
        virtual void OnError(BaseManager& manager, std::string_view message, std::string_view detail,
                             std::function<void()> retry, std::function<void()> giveUp) = 0;
    };

    void OnWake() override;
    void OnQuitting() override;
    void OnPausing(bool paused) override;

    virtual void OnInitialise() {}
    virtual void OnRegister() {}
    virtual void OnActivate(bool /*firstActivation*/) {}
    /// Base: disposes the scene-scoped managed objects.
    virtual void OnDeactivate();
    /// Base: disposes the persistent managed objects, then cancels the manager's executors.
    virtual void OnShutdown();
    virtual void OnLoadSceneAssets(std::shared_ptr<IAssetHandle> /*parentHandle*/) {}
    virtual void OnAssetSceneLoaded(IScene& /*scene*/, std::shared_ptr<IAssetHandle> /*parentHandle*/) {}
    /// The scene is none when the asset scene could not be loaded.
    virtual void OnAssetLoadingComplete(IScene* /*scene*/) {}
    virtual void OnPause(bool /*paused*/) {}

    /// The initialiser of the scene that last acquired it; null once shut down or when that one is gone.
    Hierarchy::Initialiser* GetInitialiser() const;
    /// Throws `InvalidOperationError` once it has been shut down.
    void ValidateManager() const;
    bool IsShutDown() const { return shutDown; }

    /// The class's short name in lower case, and "ManagerAssets/" before it.
    std::string AssetFilename() const;
    std::string AssetPath() const { return "ManagerAssets/" + AssetFilename(); }
    /// The resource at `AssetPath`, or null.
    template <class M>
    std::shared_ptr<M> LoadAsset() const {
        return std::dynamic_pointer_cast<M>(LoadAssetAt(AssetPath()));
    }

    static double RealEpochSeconds();
    static std::int32_t EpochSeconds();

    // Managed objects.

    /// Makes an `M` with the constructor that takes the arguments, and registers it.
    template <class T, class M, class... Args>
    std::shared_ptr<M> CreateManagedObject(Args&&... arguments) {
        auto object = std::make_shared<M>(std::forward<Args>(arguments)...);
        RegisterManagedObject<T>(object);
        return object;
    }
    /// Binds the object to this manager as a `T`, scene-scoped. A null object is ignored; one that is bound already
    /// throws and is not kept.
    template <class T, class M>
    void RegisterManagedObject(const std::shared_ptr<M>& object) {
        if (object) RegisterManaged<T>(*object, object, nullptr);
    }
    template <class T, class M>
    void RegisterManagedDataAsset(const std::shared_ptr<M>& object) {
        RegisterManagedObject<T>(object);
    }
    template <class T, class M>
    void RegisterManagedBehaviour(M* behaviour) {
        if (behaviour) RegisterManaged<T>(*behaviour, nullptr, behaviour);
    }

    /// Moves a scene-scoped object to the persistent set; one that is persistent already is left alone, and one that
    /// this manager does not own throws and changes nothing.
    void PersistManagedObject(IManaged& object);
    /// Disposes the object and forgets it; one that this manager does not own throws and is left alone.
    void ReleaseManagedObject(IManaged& object);

    /// Scene-scoped ones first.
    template <class T>
    std::vector<T*> GetManagedObjects() const {
        std::vector<T*> found;
        ForEachManaged([&](IManaged& object) {
            if (auto* typed = dynamic_cast<T*>(&object)) found.push_back(typed);
        });
        return found;
    }
    void ForEachManaged(const std::function<void(IManaged&)>& action) const;
    std::int32_t ManagedCount() const;

    /// The bus of the initialiser, or of the last one seen when that one is gone; throws when there has been none.
    NotificationManagement::NotificationManager& ReachableBus();
    NotificationManagement::NotificationManager* TryReachableBus();

private:
    friend class Hierarchy::ManagerRoot;

    struct Entry {
        std::shared_ptr<void> keepAlive;
        Ref<Object> life;  ///< For components, which the engine destroys.
        bool tracksLife = false;
        bool Alive() const { return !tracksLife || life; }
    };
    using ManagedSet = OrderedMap<IManaged*, Entry>;

    template <class T, class M>
    void RegisterManaged(M& object, std::shared_ptr<void> keepAlive, Object* life) {
        auto& typed = static_cast<IManagedOf<T>&>(object);
        T* manager = dynamic_cast<T*>(this);
        if (!manager) throw InvalidCastError("Specified cast is not valid.");
        IManaged* key = &typed;
        Enter(key, {std::move(keepAlive), life, life != nullptr});
        try {
            typed.OnInitialise(*manager);
        } catch (...) {
            Forget(key);
            throw;
        }
    }
    void Enter(IManaged* object, Entry entry);
    void Forget(IManaged* object);
    static void DisposeAll(ManagedSet& set);
    std::shared_ptr<DataAsset> LoadAssetAt(const std::string& path) const;

    Activation* activation = nullptr;  ///< Owned by the manager root while an acquisition runs.
    Ref<Hierarchy::Initialiser> initialiser;
    Ref<NotificationManagement::NotificationManager> lastBus;
    ManagedSet managedObjectMap, persistentManagedObjectMap;
    bool previousePauseState = false;
    bool shutDown = false;
};

}  // namespace Kelvane
