/*
 * Connects the game to the device's notification service and remembers in the preferences the last
 * permission state it recorded. Initialising the manager takes the first listed factory, builds
 * the service and starts it. The service's callback then compares the current state with the
 * stored one, and posts a notification on the first run or on a difference. Scheduling and
 * cancelling reach the service only once set-up has run to its end.
 */
#include "services/notifications/local_notification_manager.h"

#include "data/preferences/preference_store_helper.h"
#include "engine/platform/preferences.h"
#include "framework/hierarchy/initialiser.h"
#include "framework/timing/timing_manager.h"

namespace Kelvane::LocalNotifications {

void LocalNotificationManager::OnInitialise() {
    Manager::OnInitialise();
    timingManager = &Require(GetInitialiser()).AcquireManager<Timing::TimingManager>();
    RegisterForNotifications();
}

void LocalNotificationManager::OnShutdown() {
    Manager::OnShutdown();
    // The pointer is null when no factory was listed, so there may be nothing to shut down.
    if (localNotificationServices) localNotificationServices->Shutdown();
}

void LocalNotificationManager::RegisterForNotifications() {
    if (hasFullyInitialised) return;
    const auto& factories = App().Service<Engine::LocalNotificationServices>().Factories();
    if (factories.empty()) return;
    localNotificationServices = factories.front()();
    // The service may outlive this manager's callbacks; a destroyed manager is not called.
    const Ref<LocalNotificationManager> self = this;
    localNotificationServices->Initialise([self] {
        if (LocalNotificationManager* manager = self.Get()) manager->OnServiceInitialised();
    });
    // Checked after the first service has been made and started, so a throw here leaves
    // `hasFullyInitialised` false and `Ready` keeps turning requests away.
    if (factories.size() > 1) {
        throw InvalidOperationError(
            "More than one implementation of ILocalNotificationServices found. Only one implementation of "
            "ILocalNotificationServices should be available per platform");
    }
    hasFullyInitialised = true;
}

void LocalNotificationManager::OnServiceInitialised() {
    const NotificationsEnabledState state = localNotificationServices->NotificationsEnabled();
    // On a first run no state is stored, and the default of 0 could not be told from a stored 0,
    // so a separate flag decides.
    if (!HasInitialisedInThePast()) {
        Trigger(NotificationLocalNotificationsEnabledStatusChanged(state, true));
        SetLastRecordedNotificationsEnabledState(localNotificationServices->NotificationsEnabled());
        SetHasInitialisedInThePast(true);
        return;
    }
    // If 1 was stored and the service reports 1 again, nothing is posted; if it reports another
    // value, that is posted with `false` and then stored for the next start.
    if (state == LastRecordedNotificationsEnabledState()) return;
    Trigger(
        NotificationLocalNotificationsEnabledStatusChanged(localNotificationServices->NotificationsEnabled(), false));
    SetLastRecordedNotificationsEnabledState(localNotificationServices->NotificationsEnabled());
}

void LocalNotificationManager::ScheduleNotification(const LocalNotification& notification) {
    if (!Ready()) return;
    Trigger(NotificationLocalNotificationScheduled(notification.title));
    localNotificationServices->Schedule(notification);
}

void LocalNotificationManager::CancelNotification(std::int32_t id) {
    if (Ready()) localNotificationServices->Cancel(id);
}

void LocalNotificationManager::CancelAllNotifications() {
    if (Ready()) localNotificationServices->CancelAll();
}

bool LocalNotificationManager::HasInitialisedInThePast() const {
    return Helper::PreferenceStoreHelper::GetBoolean(HasInitialisedKey, false);
}

void LocalNotificationManager::SetHasInitialisedInThePast(bool value) {
    Helper::PreferenceStoreHelper::SetBoolean(HasInitialisedKey, value);
    App().Service<Preferences>().Save();
}

NotificationsEnabledState LocalNotificationManager::LastRecordedNotificationsEnabledState() const {
    return static_cast<NotificationsEnabledState>(App().Service<Preferences>().GetInt(LastStateKey, 0));
}

void LocalNotificationManager::SetLastRecordedNotificationsEnabledState(NotificationsEnabledState value) {
    auto& preferences = App().Service<Preferences>();
    preferences.SetInt(LastStateKey, static_cast<int>(value));
    preferences.Save();
}

}  // namespace Kelvane::LocalNotifications
