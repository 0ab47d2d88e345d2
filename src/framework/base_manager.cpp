/*
 * Runs a manager's life and keeps the objects it must dispose of. An activation attaches the
 * manager to an initialiser and detaches it at shutdown. Objects enter the scoped set, which is
 * emptied on deactivation, and may be moved to the persistent set, which lasts until shutdown. An
 * object belongs to one set at a time, and releasing it takes it out of that set and disposes of
 * it.
 */
#include "framework/base_manager.h"

#include "engine/core/text.h"
#include "engine/scene/resources.h"
#include "framework/hierarchy/initialiser.h"
#include "framework/notifications/notification_manager.h"

namespace Kelvane {

BaseManager::Activation::Activation(BaseManager& manager) : manager(&manager) {
    // The manager points at its activation until `Complete` clears it, so a second one cannot
    // start meanwhile.
    if (manager.activation) throw InvalidOperationError("Manager is already being activated");
    manager.activation = this;
}

void BaseManager::Activation::InitialiseInitialiser(Hierarchy::Initialiser& initialiser, bool initial) {
    BaseManager& target = Manager();
    target.initialiser = &initialiser;
    // Cleared before `OnInitialise`, so that the hook already passes `ValidateManager` and finds
    // its initialiser. This also makes a manager usable again after a shutdown.
    target.shutDown = false;
    if (initial) target.OnInitialise();
}

void BaseManager::Activation::ShutdownInitialiser() {
    BaseManager& target = Manager();
    // Runs while the initialiser is still attached and `shutDown` not yet set by this call, so
    // that the hook and the disposals in it can still use the manager.
    target.OnShutdown();
    target.SetEnabled(false);
    target.initialiser = nullptr;
    target.shutDown = true;
}

void BaseManager::Activation::Complete() {
    if (BaseManager* target = manager.Get()) {
        // Clears the slot only if it still holds this activation, so another one is left in place.
        // A manager that no longer exists is skipped.
        if (target->activation == this) target->activation = nullptr;
    }
    manager = nullptr;
}

void BaseManager::OnWake() {
    EngineBehaviour::OnWake();
}

void BaseManager::OnQuitting() {
    EngineBehaviour::OnQuitting();
    // Quitting counts as a pause, but `OnPause(true)` is not repeated for a manager that is
    // already paused.
    if (previousePauseState) return;
    previousePauseState = true;
    OnPause(true);
}

void BaseManager::OnPausing(bool paused) {
    // Passes on changes only, so `OnPause` does not get the same state twice running.
    if (paused == previousePauseState) return;
    previousePauseState = paused;
    OnPause(paused);
}

void BaseManager::OnDeactivate() {
    // Persistent objects stay registered here; they go in `OnShutdown`.
    DisposeAll(managedObjectMap);
}

void BaseManager::OnShutdown() {
    DisposeAll(persistentManagedObjectMap);
    DisposeExecutors();
}

Hierarchy::Initialiser* BaseManager::GetInitialiser() const {
    return initialiser.Get();
}

void BaseManager::ValidateManager() const {
    if (shutDown) throw InvalidOperationError("Manager has been shut down and cannot be used at this point in time");
}

std::string BaseManager::AssetFilename() const {
    // Uses the class of the actual object, so a derived manager gets its own name: `ShopManager`
    // gives "shopmanager".
    return ToLowerAscii(NameOf(typeid(*this)));
}

std::shared_ptr<DataAsset> BaseManager::LoadAssetAt(const std::string& path) const {
    return App().GetResources().Load<DataAsset>(path);
}

double BaseManager::RealEpochSeconds() {
    return ToSeconds(App().Clock().UtcNow().time_since_epoch());
}

std::int32_t BaseManager::EpochSeconds() {
    // Stored as 32 bits; a later time saturates rather than wrapping.
    const double seconds = std::trunc(RealEpochSeconds());
    return static_cast<std::int32_t>(std::clamp(seconds, -2147483648.0, 2147483647.0));
}

NotificationManagement::NotificationManager* BaseManager::TryReachableBus() {
    if (Hierarchy::Initialiser* current = initialiser.Get()) {
        if (auto* bus = current->GetNotificationManager()) {
            // Remembered so that a bus can still be found once the initialiser has been detached.
            lastBus = bus;
            return bus;
        }
    }
    return lastBus.Get();
}

NotificationManagement::NotificationManager& BaseManager::ReachableBus() {
    if (auto* bus = TryReachableBus()) return *bus;
    throw InvalidOperationError(NameOf(typeid(*this)) + " has no notification bus to reach.");
}

void BaseManager::Enter(IManaged* object, Entry entry) {
    // Only a live entry blocks registration. Both sets are checked before either is changed, so a
    // refused object leaves them as they were.
    if (const Entry* present = managedObjectMap.Find(object); present && present->Alive()) {
        throw InvalidOperationError("Object has already been registered with a manager");
    }
    if (const Entry* present = persistentManagedObjectMap.Find(object); present && present->Alive()) {
        throw InvalidOperationError("Object has already been registered with a manager");
    }
    // A destroyed component whose address came round again is forgotten.
    managedObjectMap.Remove(object);
    persistentManagedObjectMap.Remove(object);
    managedObjectMap.Add(object, std::move(entry));
}

void BaseManager::Forget(IManaged* object) {
    managedObjectMap.Remove(object);
}

void BaseManager::PersistManagedObject(IManaged& object) {
    const bool scoped = managedObjectMap.Contains(&object);
    const bool persistent = persistentManagedObjectMap.Contains(&object);
    if (scoped && persistent) throw InvalidOperationError("Managed object was both persistent and non-persistent");
    // Persisting an object twice is harmless.
    if (persistent) return;
    if (!scoped) {
        throw InvalidOperationError(
            "Managed object cannot be found. Ensure that it is created with CreateManaged*Object()?");
    }
    // Moved out before the removal, which destroys the stored entry; the object itself is neither
    // disposed nor replaced.
    Entry entry = std::move(*managedObjectMap.Find(&object));
    managedObjectMap.Remove(&object);
    persistentManagedObjectMap.Add(&object, std::move(entry));
}

void BaseManager::ReleaseManagedObject(IManaged& object) {
    const bool scoped = managedObjectMap.Contains(&object);
    const bool persistent = persistentManagedObjectMap.Contains(&object);
    if (!scoped && !persistent) {
        throw InvalidOperationError("Object is not owned by this manager. Ensure " + NameOf(typeid(*this)) +
                                    ".Create/RegisterManagedObject was called");
    }
    if (scoped && persistent) throw InvalidOperationError("Managed object was both persistent and non-persistent");
    ManagedSet& set = scoped ? managedObjectMap : persistentManagedObjectMap;
    // Kept alive until the dispose has returned.
    const Entry entry = std::move(*set.Find(&object));
    // Removed before the dispose, so that code it runs no longer finds the object registered.
    set.Remove(&object);
    // A dead entry is dropped without touching the object behind it.
    if (entry.Alive()) object.Dispose();
}

void BaseManager::DisposeAll(ManagedSet& set) {
    // Taken out first, so that what a dispose registers or releases meets a consistent set.
    ManagedSet disposing = std::exchange(set, {});
    for (auto& [object, entry] : disposing) {
        // Checked at each object's turn, as an earlier dispose may have ended it. Whatever a
        // dispose registers lands in the emptied set and waits for a later call.
        if (entry.Alive()) object->Dispose();
    }
}

void BaseManager::ForEachManaged(const std::function<void(IManaged&)>& action) const {
    // Walks the live sets in place, unlike `DisposeAll`, so the action must not register, persist
    // or release objects.
    for (const auto* set : {&managedObjectMap, &persistentManagedObjectMap}) {
        for (const auto& [object, entry] : *set) {
            if (entry.Alive()) action(*object);
        }
    }
}

std::int32_t BaseManager::ManagedCount() const {
    // Counts dead entries that have not been removed yet, so it can exceed the number of objects
    // `ForEachManaged` visits.
    return static_cast<std::int32_t>(managedObjectMap.size() + persistentManagedObjectMap.size());
}

}  // namespace Kelvane
