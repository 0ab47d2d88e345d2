/*
 * Connects components and data objects to the notification bus found through the initialiser given
 * to Setup. The bus is kept as a reference, and NotificationBus() throws while it is unset,
 * whereas removing registrations without a bus does nothing. Components also pass through
 * BehaviourSetupHandler, which refuses a second Setup until Shutdown and is checked on the first
 * frame; data objects have no such count.
 */
#include "framework/notifications/notification_behaviour.h"

#include "foundation/helpers/transform_helper.h"
#include "framework/notifications/notification_manager.h"

namespace Kelvane::EngineWrapper {

void BehaviourSetupHandler::RegisterSetup(const std::type_info& setUp) {
    if (setupCount != 0) {
        throw InvalidOperationError("Cannot call Setup() more than once for " + FullNameOf(setUp) + ".");
    }
    type = &setUp;
    setupCount = 1;
}

void BehaviourSetupHandler::UnregisterSetup() {
    if (setupCount != 1) throw InvalidOperationError("Cannot call Shutdown() while not initialised");
    type = nullptr;
    setupCount = 0;
}

void BehaviourSetupHandler::Validate(const std::type_info& component, std::string_view objectName) const {
    // A component shut down before its first frame has a count of 0 again and fails here as well.
    if (!enableValidation || setupCount != 0) return;
    throw InvalidOperationError("Setup() hasn't been called for " + FullNameOf(component) + " with name " +
                                std::string(objectName) + ".");
}

void BaseNotificationBehaviour::Setup(IInitialiser& value) {
    // Comes before the fields are written, so a refused second Setup leaves the first initialiser
    // and bus in place.
    setupHandler.RegisterSetup(typeid(*this));
    initialiser = &value;
    notificationManager = &value.GetManager<NotificationManagement::NotificationManager>();
}

void BaseNotificationBehaviour::Shutdown() {
    // Stops listening first: a registration left behind could not be removed once the bus is forgotten.
    StopListener(this);
    initialiser = nullptr;
    notificationManager = nullptr;
    setupHandler.UnregisterSetup();
}

void BaseNotificationBehaviour::OnFirstFrame() {
    setupHandler.Validate(typeid(*this), TransformHelper::GetPathOfNames(GetObject()));
}

void BaseNotificationBehaviour::OnDestroyed() {
    // The bus keys its registrations by raw listener pointer, so outside application exit they
    // must go before the component does.
    if (!IsQuittingApplication()) StopListener(this);
    EngineBehaviour::OnDestroyed();
}

void BaseNotificationBehaviour::StopListener(INotificationListener* listener) {
    if (auto* bus = notificationManager.Get()) bus->StopListener(listener);
}

IListenAndNotify& BaseNotificationBehaviour::NotificationBus() {
    if (auto* bus = notificationManager.Get()) return *bus;
    throw InvalidOperationError(NameOf(typeid(*this)) + " has no notification bus: Setup() has not been called.");
}

void BaseNotificationObject::Setup(IInitialiser& value) {
    initialiser = &value;
    notificationManager = &value.GetManager<NotificationManagement::NotificationManager>();
}

void BaseNotificationObject::StopListeningIfSetUp() {
    if (auto* bus = notificationManager.Get()) bus->StopListener(this);
}

void BaseNotificationObject::Reset() {
    EngineDataAsset::Reset();
    StopListeningIfSetUp();
}

void BaseNotificationObject::Dispose() {
    // Registrations go before the base class disposes; a repeat after Reset does nothing, as the
    // bus ignores listeners it does not hold.
    StopListeningIfSetUp();
    EngineDataAsset::Dispose();
}

IListenAndNotify& BaseNotificationObject::NotificationBus() {
    if (auto* bus = notificationManager.Get()) return *bus;
    throw InvalidOperationError(NameOf(typeid(*this)) + " has no notification bus: Setup() has not been called.");
}

}  // namespace Kelvane::EngineWrapper
