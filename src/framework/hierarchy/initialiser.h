#pragma once

#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "framework/base_manager.h"

namespace Kelvane {
class DebugLoggingConfigurationManager;
namespace Execution {
class ExecutionManager;
}
namespace NotificationManagement {
class NotificationManager;
}
}  // namespace Kelvane

namespace Kelvane {

namespace Detail {
[[noreturn]] void ThrowWrongManager(const BaseManager& manager, const std::type_info& wanted);
}

/// How components and data objects reach the managers of their scene.
class IInitialiser {
public:
    virtual ~IInitialiser() = default;
    /// The manager acquired under that type, or null.
    virtual BaseManager* FindManager(std::type_index type) const = 0;

    /// Throws `KeyNotFoundError` when no `M` was acquired.
    template <class M>
    M& GetManager() const {
        BaseManager* found = FindManager(typeid(M));
        if (!found) throw KeyNotFoundError("The given key '" + NameOf(typeid(M)) + "' was not present.");
        auto* typed = dynamic_cast<M*>(found);
        if (!typed) Detail::ThrowWrongManager(*found, typeid(M));
        return *typed;
    }
    template <class M>
    M* TryGetManager() const {
        return dynamic_cast<M*>(FindManager(typeid(M)));
    }
};

}  // namespace Kelvane

namespace Kelvane::Hierarchy {

class Initialiser;

/// Owns the managers, each on its own child object, and hands them from scene to scene. It lives under the root.
class ManagerRoot final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<ManagerRoot>& type) { type.Base<EngineBehaviour>(); }

    bool InInitialise() const { return inInitialise; }

    template <class M>
    M& AcquireManager(Initialiser& acquirer) {
        BaseManager& manager = AcquireManager(
            acquirer, typeid(M), [](SceneObject& object) -> BaseManager& { return object.AddComponent<M>(); });
        return static_cast<M&>(manager);
    }
    /// An `M` acquired under the type `Key`, so that whoever looks for a `Key` finds it. Throws `InvalidCastError`
    /// when a `Key` of another class was acquired already.
    template <class Key, std::derived_from<Key> M>
    M& AcquireManagerAs(Initialiser& acquirer) {
        BaseManager& manager = AcquireManager(
            acquirer, typeid(Key), [](SceneObject& object) -> BaseManager& { return object.AddComponent<M>(); });
        auto* typed = dynamic_cast<M*>(&manager);
        if (!typed) throw InvalidCastError("Specified cast is not valid.");
        return *typed;
    }
    /// The manager acquired under that type by the current scene, or null.
    BaseManager* FindManager(std::type_index type) const;
    /// The acquired managers that are an `I`, in acquisition order; kept until the next acquisition begins.
    template <class I>
    std::vector<I*> GetManagerImplementerList() {
        std::vector<I*> typed;
        for (BaseManager* manager :
             ImplementerList(typeid(I), [](BaseManager& any) { return dynamic_cast<I*>(&any) != nullptr; })) {
            typed.push_back(dynamic_cast<I*>(manager));
        }
        return typed;
    }
    /// In acquisition order.
    std::vector<BaseManager*> MappedManagers() const;

    void BeginManagerAcquisition();
    void EndManagerAcquisition();

    /// The first initialiser on the scene's roots, or null.
    static Initialiser* GetInitialiser(Scene& scene);

    /// For an engine scene load that went round the scene manager, once one is acquired: a frame later, when the
    /// scene has no initialiser of its own, every manager is shut down and destroyed, and so is this root's object.
    /// Nothing subscribes it.
    void OnSceneLoaded(Scene& scene);

private:
    Routine ShutdownUnlessInitialised(Ref<Scene> scene);

    BaseManager& AcquireManager(Initialiser& acquirer, const std::type_info& type,
                                FunctionRef<BaseManager&(SceneObject&)> create);
    const std::vector<BaseManager*>& ImplementerList(std::type_index type, FunctionRef<bool(BaseManager&)> matches);
    BaseManager::Activation& ActivationOf(BaseManager& manager);

    std::optional<OrderedMap<std::type_index, Ref<BaseManager>>> transferedManagerMap;
    OrderedMap<std::type_index, Ref<BaseManager>> managerMap;
    OrderedMap<BaseManager*, std::unique_ptr<BaseManager::Activation>> activationMap;
    HashMap<std::type_index, std::vector<BaseManager*>> implementerManagerMap;
    std::unordered_set<BaseManager*> newManagers;
    bool inInitialise = false;
};

/// One at the root of each scene: when the scene starts it acquires the managers the scene needs. Its first frame
/// runs before those of the other components of its scene. Derived initialisers call the base `OnInitialise` first,
/// then acquire their own managers.
class Initialiser : public EngineBehaviour, public virtual INotificationListener, public IInitialiser {
public:
    static void Describe(TypeBuilder<Initialiser>& type) { type.Base<EngineBehaviour>(); }

    void OnWake() override;
    void OnDestroyed() override;
    void OnFirstFrame() override;
    int FirstFrameOrder() const override { return std::numeric_limits<int>::min(); }

    BaseManager* FindManager(std::type_index type) const override;

    /// Only inside an acquisition: throws `InvalidOperationError` otherwise.
    template <class M>
    M& AcquireManager() {
        return Root().AcquireManager<M>(*this);
    }
    template <class Key, std::derived_from<Key> M>
    M& AcquireManagerAs() {
        return Root().AcquireManagerAs<Key, M>(*this);
    }
    template <class I>
    std::vector<I*> GetManagerImplementerList() {
        return Root().GetManagerImplementerList<I>();
    }
    std::vector<BaseManager*> AcquiredManagers() const { return Root().MappedManagers(); }
    bool InInitialise() const { return Root().InInitialise(); }

    DebugLoggingConfigurationManager* GetDebugLoggingConfigurationManager() const {
        return debugLoggingConfigurationManager.Get();
    }
    Execution::ExecutionManager* GetExecutionManager() const { return executionManager.Get(); }
    NotificationManagement::NotificationManager* GetNotificationManager() const { return notificationManager.Get(); }

    /// Acquires the logging configuration, the execution queue and the bus, in that order.
    virtual void OnInitialise();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    /// Base: removes the initialiser's own registrations from the bus.
    virtual void OnShutdown();

    /// The initialiser of another loaded scene, which is being replaced, or null.
    Initialiser* FindTransferInitialiser() const;
    void SetupManagers();

private:
    ManagerRoot& Root() const { return *managerRoot; }

    Ref<ManagerRoot> managerRoot;
    Ref<DebugLoggingConfigurationManager> debugLoggingConfigurationManager;
    Ref<Execution::ExecutionManager> executionManager;
    Ref<NotificationManagement::NotificationManager> notificationManager;
};

}  // namespace Kelvane::Hierarchy

namespace Kelvane {
using Hierarchy::Initialiser;
}
