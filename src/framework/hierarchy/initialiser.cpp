/*
 * Hands managers over between scenes, so that one both scenes ask for lives on while the rest are
 * shut down. The new scene's initialiser opens an acquisition on its first frame, which sets the
 * old map aside; its `OnInitialise` then claims managers by type, and closing the acquisition
 * activates the claimed ones and destroys the leftovers. `ManagerRoot` keeps the maps and the
 * activation records, while `Initialiser` sets the order of the steps.
 */
#include "framework/hierarchy/initialiser.h"

#include "engine/scene/scenes.h"
#include "framework/execution/execution_manager.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "framework/logging/debug_logging_configuration.h"
#include "framework/notifications/notification_manager.h"
#include "framework/scene_asset_interfaces.h"

namespace Kelvane {

void Detail::ThrowWrongManager(const BaseManager& manager, const std::type_info& wanted) {
    throw InvalidCastError("Unable to cast object of type '" + NameOf(typeid(manager)) + "' to type '" +
                           NameOf(wanted) + "'.");
}

}  // namespace Kelvane

namespace Kelvane::Hierarchy {

BaseManager* ManagerRoot::FindManager(std::type_index type) const {
    const Ref<BaseManager>* found = managerMap.Find(type);
    return found ? found->Get() : nullptr;
}

std::vector<BaseManager*> ManagerRoot::MappedManagers() const {
    std::vector<BaseManager*> managers;
    for (const auto& [type, manager] : managerMap) {
        if (manager) managers.push_back(manager.Get());
    }
    return managers;
}

// The first call for a type fixes its list until the next acquisition begins; asked during one, it
// holds only the managers acquired so far.
const std::vector<BaseManager*>& ManagerRoot::ImplementerList(std::type_index type,
                                                              FunctionRef<bool(BaseManager&)> matches) {
    if (const auto found = implementerManagerMap.find(type); found != implementerManagerMap.end()) return found->second;
    std::vector<BaseManager*> list;
    for (BaseManager* manager : MappedManagers()) {
        if (matches(*manager)) list.push_back(manager);
    }
    return implementerManagerMap.emplace(type, std::move(list)).first->second;
}

BaseManager::Activation& ManagerRoot::ActivationOf(BaseManager& manager) {
    auto activation = std::make_unique<BaseManager::Activation>(manager);
    return *activationMap.Add(&manager, std::move(activation));
}

void ManagerRoot::BeginManagerAcquisition() {
    inInitialise = true;
    // With the live map empty, `FindManager` finds only what the new scene has acquired so far.
    transferedManagerMap = std::exchange(managerMap, {});
    // The cached lists hold plain pointers, some of them perhaps to managers that this acquisition
    // will destroy.
    implementerManagerMap.clear();
    for (const auto& [type, manager] : *transferedManagerMap) {
        if (!manager) continue;
        ActivationOf(*manager).DeactivateInitialiser();
    }
}

BaseManager& ManagerRoot::AcquireManager(Initialiser& acquirer, const std::type_info& type,
                                         FunctionRef<BaseManager&(SceneObject&)> create) {
    if (!inInitialise) throw InvalidOperationError("AcquireManager may only be called from the OnInitialise method");
    // A repeated request in one acquisition gets the same manager, without a second round of
    // initialising.
    if (const Ref<BaseManager>* present = managerMap.Find(type); present && *present) return **present;

    BaseManager* manager = nullptr;
    bool initial = false;
    if (transferedManagerMap) {
        if (const Ref<BaseManager>* handed = transferedManagerMap->Find(type); handed && *handed) {
            manager = handed->Get();
            // What stays in the old map is destroyed at the end, so a claimed manager has to leave
            // it.
            transferedManagerMap->Remove(type);
        }
    }
    if (!manager) {
        SceneObject& object = SceneObject::Create(NameOf(type), &GetObject());
        manager = &create(object);
        ActivationOf(*manager);
        newManagers.insert(manager);
        initial = true;
    }
    BaseManager::Activation& activation = *activationMap.At(manager);
    activation.InitialiseInitialiser(acquirer, initial);
    // Mapped between the two steps: not yet found by its type while initialising, but found while
    // registering.
    managerMap.Set(type, manager);
    activation.RegisterInitialiser();
    return *manager;
}

// Say the last scene left a queue and a bus, and this one acquired the bus and a clock: bus and
// clock are activated, the clock alone as new, then the queue is shut down and destroyed.
void ManagerRoot::EndManagerAcquisition() {
    for (BaseManager* manager : MappedManagers()) {
        activationMap.At(manager)->ActivateInitialiser(newManagers.contains(manager));
    }
    std::vector<BaseManager*> dropped;
    if (transferedManagerMap) {
        for (const auto& [type, manager] : *transferedManagerMap) {
            if (manager) dropped.push_back(manager.Get());
        }
    }
    // All are shut down before the first is destroyed, so a shutdown can still reach the other
    // leftovers.
    for (BaseManager* manager : dropped) activationMap.At(manager)->ShutdownInitialiser();
    for (BaseManager* manager : dropped) Engine::Destroy(manager->GetObject());
    transferedManagerMap.reset();
    for (auto& [manager, activation] : activationMap) activation->Complete();
    activationMap.Clear();
    newManagers.clear();
    inInitialise = false;
}

Initialiser* ManagerRoot::GetInitialiser(Scene& scene) {
    for (SceneObject* root : scene.Roots()) {
        if (auto* found = root->GetComponent<Initialiser>()) return found;
    }
    return nullptr;
}

void ManagerRoot::OnSceneLoaded(Scene& scene) {
    IManagedSceneLoads* sceneManager = nullptr;
    for (BaseManager* manager : MappedManagers()) {
        if ((sceneManager = dynamic_cast<IManagedSceneLoads*>(manager))) break;
    }
    if (!sceneManager || sceneManager->IsManagedSceneLoad(scene.Name())) return;
    StartRoutine(ShutdownUnlessInitialised(Ref<Scene>(scene)));
}

// Takes the `Ref` by value, since the coroutine outlives the call and a plain reference could
// dangle after the wait.
Routine ManagerRoot::ShutdownUnlessInitialised(Ref<Scene> scene) {
    co_await NextFrame();
    // A scene unloaded in the meantime asks for nothing.
    if (!scene || GetInitialiser(*scene)) co_return;
    // Nothing is acquired between the two calls, so every manager counts as a leftover: shut down,
    // then destroyed.
    BeginManagerAcquisition();
    EndManagerAcquisition();
    Engine::Destroy(GetObject());
}

void Initialiser::OnWake() {
    managerRoot = &HierarchyHelper::GetChildOfKelvaneRoot<ManagerRoot>();
    EngineBehaviour::OnWake();
}

void Initialiser::OnDestroyed() {
    OnShutdown();
    EngineBehaviour::OnDestroyed();
}

void Initialiser::OnFirstFrame() {
    // A scene whose managers cannot be set up never gets going: the run ends with the reason rather than wait on it.
    try {
        SetupManagers();
    } catch (const OptionError& error) {
        App().Fail(error.what(), 2);
        return;
    } catch (const std::exception& error) {
        App().Fail(fmt::format("The scene {} cannot start: {}", GetObject().GetScene().Name(), error.what()));
        return;
    }
    OnActivate();
}

// Null rather than a failure before `OnWake` has found the root.
BaseManager* Initialiser::FindManager(std::type_index type) const {
    return managerRoot ? managerRoot->FindManager(type) : nullptr;
}

// These come first in the map when a derived class calls the base first, and
// `EndManagerAcquisition` activates in map order.
void Initialiser::OnInitialise() {
    debugLoggingConfigurationManager = &AcquireManager<DebugLoggingConfigurationManager>();
    executionManager = &AcquireManager<Execution::ExecutionManager>();
    notificationManager = &AcquireManager<NotificationManager>();
}

void Initialiser::OnShutdown() {
    // There is no bus yet when the initialiser is destroyed before its first frame.
    if (NotificationManager* bus = notificationManager.Get()) bus->StopListener(this);
}

Initialiser* Initialiser::FindTransferInitialiser() const {
    for (Scene* scene : App().GetScenes().All()) {
        if (scene == &GetObject().GetScene()) continue;
        if (Initialiser* found = ManagerRoot::GetInitialiser(*scene)) return found;
    }
    return nullptr;
}

void Initialiser::SetupManagers() {
    Root().BeginManagerAcquisition();
    // The previous initialiser is told before anything is acquired; its `OnShutdown` waits until
    // it is destroyed itself.
    if (Initialiser* previous = FindTransferInitialiser()) previous->OnDeactivate();
    OnInitialise();
    Root().EndManagerAcquisition();
}

}  // namespace Kelvane::Hierarchy
