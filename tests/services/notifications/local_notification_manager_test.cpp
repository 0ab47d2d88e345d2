/*
 * Runs the local notification manager against recording services and checks both what reaches the
 * service and what the manager posts to listeners. A test picks `state`, lists factories with
 * ListServices, and calls Start, which builds the manager and then subscribes `recorder`. The
 * manager looks for a service at start-up and again on RegisterForNotifications. Each announcement
 * becomes a short string in `posted`, so order and content are compared as one vector.
 */
#include "services/notifications/local_notification_manager.h"

#include "engine/scene/clock.h"
#include "services/services_test.h"

namespace Kelvane::Testing {
namespace {

using namespace LocalNotifications;
using State = NotificationsEnabledState;

struct Recorder : virtual INotificationListener {};

class LocalNotificationManagerTest : public ServicesTest {
protected:
    /// Lists `count` recording services, the last of which is `service`.
    void ListServices(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The factory gives the object away and keeps a plain pointer, so `service` owns
            // nothing and stays null until a factory has run. With two listed, the later run
            // overwrites the pointer of the earlier one.
            App().Service<Engine::LocalNotificationServices>().Add([this] {
                auto made = std::make_unique<Engine::RecordingLocalNotificationService>();
                service = made.get();
                // Read when the factory runs, so a test must set `state` before the manager
                // searches for its service.
                service->state = state;
                return made;
            });
        }
    }

    LocalNotificationManager& Start() {
        LocalNotificationManager& manager = StartWith<LocalNotificationManager>();
        // Subscribed after StartWith has stepped its frame, so anything posted during that frame
        // would not be in `posted`.
        manager.Listen<NotificationLocalNotificationsEnabledStatusChanged>(
            &recorder, std::function([this](NotificationLocalNotificationsEnabledStatusChanged& changed) {
                // Enabled reads "Enabled first" when announced on first registration and plain
                // "Enabled" afterwards.
                posted.push_back(std::string(EnumName(changed.NewStatus)) +
                                 (changed.IsRegisteringForServiceForFirstTime ? " first" : ""));
            }));
        manager.Listen<NotificationLocalNotificationScheduled>(
            &recorder, std::function([this](NotificationLocalNotificationScheduled& scheduled) {
                posted.push_back("scheduled " + scheduled.title);
            }));
        return manager;
    }

    Recorder recorder;
    std::vector<std::string> posted;
    Engine::RecordingLocalNotificationService* service = nullptr;
    State state = State::Unknown;
};

TEST_F(LocalNotificationManagerTest, WithoutAServiceEveryRequestIsIgnoredAndALaterRegistrationSearchesAgain) {
    LocalNotificationManager& manager = Start();
    EXPECT_NE(manager.TimingManager(), nullptr);
    // A request made without a service is not queued: the same notification is scheduled again
    // below, and `posted` ends with one entry, not two.
    manager.ScheduleNotification(LocalNotification(std::chrono::minutes(5), 1, "Come back", "Now"));
    manager.CancelAllNotifications();
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(manager.HasFullyInitialised());

    ListServices();
    manager.RegisterForNotifications();
    ASSERT_TRUE(manager.HasFullyInitialised());
    Engine::RecordingLocalNotificationService* first = service;
    // Registering again must keep the service already found. A new search would run the factory
    // again and give a different object.
    manager.RegisterForNotifications();
    EXPECT_EQ(manager.Service(), first);
    manager.ScheduleNotification(LocalNotification(std::chrono::minutes(5), 1, "Come back", "Now"));
    manager.CancelNotification(1);
    manager.CancelAllNotifications();
    EXPECT_EQ(first->calls, (std::vector<std::string>{"schedule Come back", "cancel 1", "cancel all"}));
    EXPECT_EQ(posted, std::vector<std::string>{"scheduled Come back"});
}

TEST_F(LocalNotificationManagerTest, ThePermissionIsAnnouncedOncePerDeviceThenOnlyWhenItChanges) {
    ListServices();
    Start();
    // Called after Start, so the listener is in place when the outcome arrives.
    service->Complete();
    EXPECT_EQ(posted, std::vector<std::string>{"Unknown first"});
    EXPECT_FALSE(Store().HasPendingChanges());

    // Each entry is one restart, compared with the state recorded by the run before it: Unknown
    // after Unknown is silent, Enabled after Unknown posts "Enabled" without "first", and Enabled
    // again is silent. The order of the entries therefore matters.
    struct Case {
        State state;
        std::vector<std::string> expected;
    } const runs[] = {{State::Unknown, {}}, {State::Enabled, {"Enabled"}}, {State::Enabled, {}}};
    for (const auto& [runState, expected] : runs) {
        Restart();
        Provide();
        state = runState;
        ListServices();
        // The fixture outlives the restart, so entries of the previous run have to be dropped by
        // hand.
        posted.clear();
        LocalNotificationManager& manager = Start();
        service->Complete();
        EXPECT_EQ(posted, expected) << EnumName(runState);
        EXPECT_EQ(manager.LastRecordedNotificationsEnabledState(), runState);
    }
}

TEST_F(LocalNotificationManagerTest, TwoServicesAreAnErrorAndNeitherIsUsed) {
    LocalNotificationManager& manager = Start();
    // Listed after Start so that the error comes out of the explicit registration, not out of the
    // start-up frame, which searches too.
    ListServices(2);
    EXPECT_THAT([&] { manager.RegisterForNotifications(); },
                ::Testing::Fails<InvalidOperationError>("More than one implementation of ILocalNotificationServices"));
    EXPECT_FALSE(manager.HasFullyInitialised());
    manager.ScheduleNotification(LocalNotification(std::chrono::minutes(5), 1, "Come back", "Now"));
    // The failed search still leaves a service behind, so a non-null Service() does not mean it
    // may be used; HasFullyInitialised tells that. The request above must not have reached it.
    ASSERT_NE(manager.Service(), nullptr);
    EXPECT_TRUE(static_cast<Engine::RecordingLocalNotificationService*>(manager.Service())->calls.empty());
}

TEST_F(LocalNotificationManagerTest, ANotificationMadeFromASpanFiresThatLongAfterLocalNow) {
    const LocalNotification inAnHour(std::chrono::minutes(60), 7, "t", "m");
    // The comparison is exact, so it holds because the clock gives the same local time for both
    // reads, with no frame stepped between them.
    EXPECT_EQ(inAnHour.fireDate, App().Clock().LocalNow() + std::chrono::hours(1));
}

}  // namespace
}  // namespace Kelvane::Testing
