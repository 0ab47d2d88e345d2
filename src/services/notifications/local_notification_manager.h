#pragma once

#include <memory>
#include <string>

#include "engine/platform/local_notifications.h"
#include "framework/manager.h"
#include "framework/notifications/notification.h"

namespace Kelvane::Timing {
class TimingManager;
}

namespace Kelvane::LocalNotifications {

using NotificationsEnabledState = Engine::LocalNotificationService::EnabledState;
using Engine::LocalNotification;

/// Posted when the player's permission for notifications is first known on this device, and whenever it changed.
struct NotificationLocalNotificationsEnabledStatusChanged final : NotificationManagement::BaseNotification {
    NotificationLocalNotificationsEnabledStatusChanged(NotificationsEnabledState newStatus, bool firstTime)
        : NewStatus(newStatus), IsRegisteringForServiceForFirstTime(firstTime) {}
    NotificationsEnabledState NewStatus;
    bool IsRegisteringForServiceForFirstTime;
};

/// Posted just before a notification is handed to the device.
struct NotificationLocalNotificationScheduled final : NotificationManagement::BaseNotification {
    explicit NotificationLocalNotificationScheduled(std::string title) : title(std::move(title)) {}
    std::string title;
};

/// For announcing a notification the player opened; nothing posts it yet.
struct NotificationLocalNotificationOpened final : NotificationManagement::BaseNotification {
    explicit NotificationLocalNotificationOpened(std::string title) : title(std::move(title)) {}
    std::string title;
};

/// The game's front for reminders that the device shows while the game is closed. It uses the one service that the
/// program lists in `LocalNotificationServices`; without one, and until that one has been set up, every request is
/// ignored. Whether the player allows notifications is announced once per device and then only when it changes.
class LocalNotificationManager final : public Manager {
public:
    static void Describe(TypeBuilder<LocalNotificationManager>& type) { type.Base<Manager>(); }

    static constexpr std::string_view HasInitialisedKey = "HasInitialisedSomeTimePrefsKey",
                                      LastStateKey = "LastRecordedNotificationsEnabledStatePrefsKey";

    void OnInitialise() override;
    void OnShutdown() override;

    /// Sets the service up; again only while none was found. Throws `InvalidOperationError` when the program lists
    /// more than one, keeping the first but passing nothing to it.
    void RegisterForNotifications();
    void ScheduleNotification(const LocalNotification& notification);
    void CancelNotification(std::int32_t id);
    void CancelAllNotifications();

    bool HasInitialisedInThePast() const;
    void SetHasInitialisedInThePast(bool value);
    NotificationsEnabledState LastRecordedNotificationsEnabledState() const;
    void SetLastRecordedNotificationsEnabledState(NotificationsEnabledState value);

    Timing::TimingManager* TimingManager() const { return timingManager.Get(); }
    Engine::LocalNotificationService* Service() const { return localNotificationServices.get(); }
    bool HasFullyInitialised() const { return hasFullyInitialised; }

private:
    void OnServiceInitialised();
    bool Ready() const { return localNotificationServices && hasFullyInitialised; }

    Ref<Timing::TimingManager> timingManager;
    std::shared_ptr<Engine::LocalNotificationService> localNotificationServices;
    bool hasFullyInitialised = false;
};

}  // namespace Kelvane::LocalNotifications
