#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "engine/core/date_time.h"

namespace Engine {

/// A reminder that the device shows at a set local time while the game is not running.
struct LocalNotification {
    LocalNotification(DateTime fireDate, std::int32_t id, std::string title, std::string message)
        : fireDate(fireDate), id(id), title(std::move(title)), message(std::move(message)) {}
    /// Fires that long after the application's local time now.
    LocalNotification(Duration fromNow, std::int32_t id, std::string title, std::string message);

    DateTime fireDate;  ///< Local time.
    std::int32_t id;
    std::string title, message;
};

/// The device's service for local notifications. Main thread only.
class LocalNotificationService {
public:
    enum class EnabledState : std::int32_t { Unknown, Enabled, Disabled };
    BOOST_DESCRIBE_NESTED_ENUM(EnabledState, Unknown, Enabled, Disabled)

    virtual ~LocalNotificationService() = default;
    /// Calls `onComplete` once, on the main thread, when it knows whether the player allows notifications.
    virtual void Initialise(std::function<void()> onComplete) = 0;
    virtual void Shutdown() = 0;
    virtual void CancelAll() = 0;
    virtual void Cancel(std::int32_t id) = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual EnabledState NotificationsEnabled() const = 0;
};

/// The notification services that the program has, made when the game registers for notifications. The desktop has
/// none, so there the game schedules nothing. Reach it as `App().Service<LocalNotificationServices>()`.
class LocalNotificationServices {
public:
    using Factory = std::function<std::unique_ptr<LocalNotificationService>()>;

    void Add(Factory factory) { factories.push_back(std::move(factory)); }
    const std::vector<Factory>& Factories() const { return factories; }

private:
    std::vector<Factory> factories;
};

/// Keeps what it is asked, for tests; it completes its initialisation only when told to.
class RecordingLocalNotificationService final : public LocalNotificationService {
public:
    void Initialise(std::function<void()> onComplete) override { complete = std::move(onComplete); }
    void Shutdown() override { calls.push_back("shutdown"); }
    void CancelAll() override { calls.push_back("cancel all"); }
    void Cancel(std::int32_t id) override { calls.push_back("cancel " + std::to_string(id)); }
    void Schedule(const LocalNotification& notification) override { calls.push_back("schedule " + notification.title); }
    EnabledState NotificationsEnabled() const override { return state; }

    /// Runs the pending completion once.
    void Complete() { std::exchange(complete, nullptr)(); }

    EnabledState state = EnabledState::Unknown;
    std::function<void()> complete;
    std::vector<std::string> calls;
};

}  // namespace Engine
