#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "foundation/reflection/type_helper.h"

namespace Kelvane::NotificationManagement {

/// Every notification object. The bus delivers by its exact class.
class INotification {
public:
    virtual ~INotification() = default;
};

/// Whatever registers on the bus, and the key of its registrations. Inherit it virtually, so that a listener has one
/// address however many interfaces bring it in.
class INotificationListener {
public:
    virtual ~INotificationListener() = default;
};

/// One listener's reaction to one notification type, called in order of priority, highest first.
class INotificationTrigger {
public:
    virtual ~INotificationTrigger() = default;
    virtual std::int32_t Priority() const = 0;
    virtual void Invoke(INotification& notification) = 0;
};

/// A trigger for notifications of type `T`.
template <class T>
class INotificationTriggerOf : public INotificationTrigger {};

template <class T>
class BaseNotificationTrigger : public INotificationTriggerOf<T> {
public:
    explicit BaseNotificationTrigger(std::int32_t priority = 0) : priority(priority) {}
    std::int32_t Priority() const override { return priority; }

private:
    std::int32_t priority;
};

namespace Detail {
[[noreturn]] void ThrowWrongNotification(const INotification& notification, const std::type_info& expected);

template <class T>
T& CastNotification(INotification& notification) {
    auto* typed = dynamic_cast<T*>(&notification);
    if (!typed) ThrowWrongNotification(notification, typeid(T));
    return *typed;
}
}  // namespace Detail

/// Calls an action with the notification.
template <class T>
class NotificationTriggerAction : public BaseNotificationTrigger<T> {
public:
    explicit NotificationTriggerAction(std::function<void(T&)> action, std::int32_t priority = 0)
        : BaseNotificationTrigger<T>(priority), action(std::move(action)) {}
    void Invoke(INotification& notification) override { action(Detail::CastNotification<T>(notification)); }

private:
    std::function<void(T&)> action;
};

/// Calls the action only when the predicate, given the notification as a `TP`, agrees.
template <class TA, class TP>
class NotificationTriggerPredicate : public NotificationTriggerAction<TA> {
public:
    NotificationTriggerPredicate(std::function<void(TA&)> action, std::function<bool(TP&)> predicate,
                                 std::int32_t priority = 0)
        : NotificationTriggerAction<TA>(std::move(action), priority), predicate(std::move(predicate)) {}
    void Invoke(INotification& notification) override {
        if (predicate(Detail::CastNotification<TP>(notification))) NotificationTriggerAction<TA>::Invoke(notification);
    }

private:
    std::function<bool(TP&)> predicate;
};

/// Posts notifications.
class INotifier {
public:
    virtual ~INotifier() = default;
    /// Delivers at once, on this thread, to the listeners of the notification's exact class.
    virtual void TriggerNotification(INotification& notification) = 0;
    void Trigger(INotification& notification) { TriggerNotification(notification); }
    void Trigger(INotification&& notification) { TriggerNotification(notification); }
};

/// The bus's operations. Each class that offers them implements the four type-erased ones (or forwards them, see
/// `ForwardingListenAndNotify`); the typed forms are written once here. A listener is not null, and listens at most
/// once to each notification type.
class IListenAndNotify : public virtual INotificationListener, public INotifier {
public:
    virtual void ListenFor(std::type_index type, INotificationListener* listener,
                           std::shared_ptr<INotificationTrigger> trigger) = 0;
    virtual bool IsListeningFor(std::type_index type, INotificationListener* listener) = 0;
    virtual void StopListenerFor(std::type_index type, INotificationListener* listener) = 0;
    /// Every registration of the listener.
    virtual void StopListener(INotificationListener* listener) = 0;

    template <class T>
    void Listen(INotificationListener* listener, std::shared_ptr<INotificationTriggerOf<T>> trigger) {
        ListenFor(typeid(T), listener, std::move(trigger));
    }
    template <class T>
    void Listen(INotificationListener* listener, std::function<void(T&)> action) {
        ListenFor(typeid(T), listener, std::make_shared<NotificationTriggerAction<T>>(std::move(action)));
    }
    template <class T>
    void Listen(INotificationListener* listener, std::function<void(T&)> action, std::function<bool(T&)> predicate) {
        ListenFor(typeid(T), listener,
                  std::make_shared<NotificationTriggerPredicate<T, T>>(std::move(action), std::move(predicate)));
    }
    /// Registered under `TA`; the predicate sees the notification as a `TP`.
    template <class TA, class TP>
    void Listen(INotificationListener* listener, std::function<void(TA&)> action, std::function<bool(TP&)> predicate) {
        ListenFor(typeid(TA), listener,
                  std::make_shared<NotificationTriggerPredicate<TA, TP>>(std::move(action), std::move(predicate)));
    }
    template <class T>
    bool IsListening(INotificationListener* listener) {
        return IsListeningFor(typeid(T), listener);
    }
    template <class T>
    void StopListener(INotificationListener* listener) {
        StopListenerFor(typeid(T), listener);
    }
};

/// The bus operations of a class that passes them on to a bus it reaches; `NotificationBus` throws when there is none.
class ForwardingListenAndNotify : public IListenAndNotify {
public:
    void ListenFor(std::type_index type, INotificationListener* listener,
                   std::shared_ptr<INotificationTrigger> trigger) override {
        NotificationBus().ListenFor(type, listener, std::move(trigger));
    }
    bool IsListeningFor(std::type_index type, INotificationListener* listener) override {
        return NotificationBus().IsListeningFor(type, listener);
    }
    void StopListenerFor(std::type_index type, INotificationListener* listener) override {
        NotificationBus().StopListenerFor(type, listener);
    }
    void StopListener(INotificationListener* listener) override { NotificationBus().StopListener(listener); }
    void TriggerNotification(INotification& notification) override {
        NotificationBus().TriggerNotification(notification);
    }

    using IListenAndNotify::StopListener;

protected:
    virtual IListenAndNotify& NotificationBus() = 0;
};

/// The usual base of notifications; its text is "[" + the class's short name + "]".
class BaseNotification : public INotification {
public:
    std::string ToString() const { return Helper::TypeHelper::GetDebugString(*this); }
};

}  // namespace Kelvane::NotificationManagement

namespace Kelvane {
using NotificationManagement::BaseNotification;
using NotificationManagement::IListenAndNotify;
using NotificationManagement::INotification;
using NotificationManagement::INotificationListener;
}  // namespace Kelvane
