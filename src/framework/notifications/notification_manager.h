#pragma once

#include <memory>
#include <typeindex>
#include <unordered_set>

#include "foundation/collections/deferred_dictionary.h"
#include "foundation/collections/deferred_list.h"
#include "framework/base_manager.h"

namespace Kelvane::NotificationManagement {

/// The one synchronous notification bus. A notification reaches, on the spot and on the posting thread, every trigger
/// registered for its exact class, highest priority first; among equal priorities the order is fixed but not that of
/// registration. Listeners may register, remove and post during a delivery: a removal stops calls at once, an
/// addition waits for the next delivery. What a trigger throws ends the delivery and reaches the poster. Main thread
/// only; posting allocates nothing.
class NotificationManager final : public BaseManager, public IListenAndNotify {
public:
    static void Describe(TypeBuilder<NotificationManager>& type) { type.Base<BaseManager>(); }

    /// The triggers of one notification type.
    class TriggerMap {
    public:
        explicit TriggerMap(std::type_index type) : notificationType(type) {}

        /// Throws `ArgumentError` when the listener listens to this type already.
        void Add(INotificationListener* listener, std::shared_ptr<INotificationTrigger> trigger);
        /// Throws `KeyNotFoundError` when it does not.
        void Remove(INotificationListener* listener);
        std::int32_t NumListeners() const { return triggersByListener.Count(); }
        void Trigger(INotification& notification);
        std::type_index NotificationType() const { return notificationType; }

        /// Diagnostics. The listener registered with the trigger; throws `OutOfRangeError` when none is.
        INotificationListener* GetListener(const INotificationTrigger& trigger);
        /// Throws `InvalidOperationError` when the listener's presence is not what is expected.
        void ValidateListener(INotificationListener* listener, bool expectListener) const;

        /// Where a trigger goes among those sorted from high to low priority.
        static std::int32_t CalculateTriggerInsertionIndex(
            const std::vector<std::shared_ptr<INotificationTrigger>>& list,
            const std::shared_ptr<INotificationTrigger>& trigger);

    private:
        DeferredDictionary<INotificationListener*, std::shared_ptr<INotificationTrigger>> triggersByListener;
        DeferredList<std::shared_ptr<INotificationTrigger>> sortedTriggers;
        std::type_index notificationType;
    };

    void OnWake() override;

    void ListenFor(std::type_index type, INotificationListener* listener,
                   std::shared_ptr<INotificationTrigger> trigger) override;
    bool IsListeningFor(std::type_index type, INotificationListener* listener) override;
    void StopListenerFor(std::type_index type, INotificationListener* listener) override;
    void StopListener(INotificationListener* listener) override;
    void TriggerNotification(INotification& notification) override;
    using IListenAndNotify::StopListener;

    /// Consistency checks for tests and debugging.
    void ValidateMaps(std::type_index type, INotificationListener* listener, bool expectListenerMap);
    void ValidateListenerRemoval(INotificationListener* listener);

private:
    using ListenerMap = std::vector<std::type_index>;

    static void ThrowIfNull(const INotificationListener* listener);
    void RemoveListenerFromMap(std::type_index type, INotificationListener* listener);

    DeferredDictionary<std::type_index, std::shared_ptr<TriggerMap>> triggerMapsByNotificationType;
    DeferredDictionary<INotificationListener*, ListenerMap> listenerMapByListener;
};

}  // namespace Kelvane::NotificationManagement

namespace Kelvane {
using NotificationManagement::NotificationManager;
}
