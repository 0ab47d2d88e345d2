/*
 * Delivers each notification synchronously to the triggers registered for its exact class. Two
 * indexes must agree: one leads from notification type to a TriggerMap, the other from listener to
 * the types it listens for, so that StopListener can clear a listener without searching every map.
 * ListenFor, StopListenerFor and StopListener update both. Each TriggerMap in turn holds its
 * triggers twice, by listener for lookup and by priority for delivery, and is dropped once its
 * last listener leaves.
 */
#include "framework/notifications/notification_manager.h"

namespace Kelvane::NotificationManagement {

void Detail::ThrowWrongNotification(const INotification& notification, const std::type_info& expected) {
    throw InvalidCastError("Unable to cast object of type '" + NameOf(typeid(notification)) + "' to type '" +
                           NameOf(expected) + "'.");
}

void NotificationManager::TriggerMap::Add(INotificationListener* listener,
                                          std::shared_ptr<INotificationTrigger> trigger) {
    // The dictionary goes first because it throws for a listener already present, which leaves the
    // sorted list untouched.
    triggersByListener.Add(listener, trigger);
    sortedTriggers.Insert(std::move(trigger), &CalculateTriggerInsertionIndex);
}

void NotificationManager::TriggerMap::Remove(INotificationListener* listener) {
    // A copy, since the dictionary entry is about to go and the same pointer is still needed to
    // find the trigger in the sorted list.
    const auto trigger = triggersByListener.At(listener);
    triggersByListener.Remove(listener);
    sortedTriggers.Remove(trigger);
}

void NotificationManager::TriggerMap::Trigger(INotification& notification) {
    auto walk = sortedTriggers.Enumerate();
    for (const auto& trigger : walk) trigger->Invoke(notification);
    walk.End();
}

INotificationListener* NotificationManager::TriggerMap::GetListener(const INotificationTrigger& trigger) {
    auto keys = triggersByListener.Keys();
    for (INotificationListener* listener : keys) {
        if (triggersByListener.At(listener).get() == &trigger) return listener;
    }
    throw OutOfRangeError("Cannot find the specified trigger. (Parameter 'trigger')");
}

void NotificationManager::TriggerMap::ValidateListener(INotificationListener* listener, bool expectListener) const {
    const bool present = triggersByListener.ContainsKey(listener);
    if (present == expectListener) return;
    const auto text = [](bool value) { return value ? "True" : "False"; };
    throw InvalidOperationError("Listener mismatch in " + Helper::TypeHelper::GetDebugString(*this) +
                                " (expectedListener=" + text(expectListener) + ", listenerPresent=" + text(present) +
                                ", listener=" + Helper::TypeHelper::GetDebugString(*listener) + ")");
}

std::int32_t NotificationManager::TriggerMap::CalculateTriggerInsertionIndex(
    const std::vector<std::shared_ptr<INotificationTrigger>>& list,
    const std::shared_ptr<INotificationTrigger>& trigger) {
    // Written out rather than `lower_bound`, which would place equal priorities elsewhere.
    const std::int32_t priority = trigger->Priority();
    // Binary search over descending priorities that stops at the first equal one it meets. With
    // 10, 5, 5, 1, a new 5 probes index 1, matches and goes there, ahead of both existing fives. A
    // new 7 probes index 1 (5, lower), then index 0 (10, higher), and ends with lo = 1, between 10
    // and 5. An empty list gives 0.
    std::int32_t lo = 0, hi = static_cast<std::int32_t>(list.size()) - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const std::int32_t present = list[static_cast<std::size_t>(mid)]->Priority();
        if (present == priority) return mid;
        if (present > priority) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

void NotificationManager::OnWake() {
    BaseManager::OnWake();
}

void NotificationManager::ThrowIfNull(const INotificationListener* listener) {
    if (!listener) throw ArgumentNullError("Specified notificationListener cannot be null");
}

void NotificationManager::ListenFor(std::type_index type, INotificationListener* listener,
                                    std::shared_ptr<INotificationTrigger> trigger) {
    ThrowIfNull(listener);
    if (!trigger) throw ArgumentNullError("Value cannot be null. (Parameter 'trigger')");
    std::shared_ptr<TriggerMap> map;
    if (const auto* found = triggerMapsByNotificationType.TryGetValue(type)) {
        map = *found;
    } else {
        map = std::make_shared<TriggerMap>(type);
        triggerMapsByNotificationType.Add(type, map);
    }
    try {
        map->Add(listener, std::move(trigger));
    } catch (...) {
        // A listener already registered makes Add throw, but its map then still has that listener
        // and stays; only a map left empty, such as one just created, is withdrawn.
        if (map->NumListeners() == 0) triggerMapsByNotificationType.Remove(type);
        throw;
    }
    ListenerMap* types = listenerMapByListener.TryGetValue(listener);
    if (!types) {
        listenerMapByListener.Add(listener, {});
        types = listenerMapByListener.TryGetValue(listener);
    }
    // No duplicate can arise here: Add has thrown already if the listener had this type.
    types->push_back(type);
}

bool NotificationManager::IsListeningFor(std::type_index type, INotificationListener* listener) {
    const ListenerMap* types = listenerMapByListener.TryGetValue(listener);
    return types && std::find(types->begin(), types->end(), type) != types->end();
}

void NotificationManager::RemoveListenerFromMap(std::type_index type, INotificationListener* listener) {
    const auto* found = triggerMapsByNotificationType.TryGetValue(type);
    if (!found) return;
    // Shares ownership, so the map outlives its own entry if that is removed below.
    const auto map = *found;
    map->Remove(listener);
    if (map->NumListeners() == 0) triggerMapsByNotificationType.Remove(type);
}

void NotificationManager::StopListenerFor(std::type_index type, INotificationListener* listener) {
    ThrowIfNull(listener);
    if (!IsListeningFor(type, listener)) return;
    RemoveListenerFromMap(type, listener);
    // Needs no null check: IsListeningFor found this entry, and RemoveListenerFromMap touches only
    // the other index.
    ListenerMap& types = *listenerMapByListener.TryGetValue(listener);
    types.erase(std::find(types.begin(), types.end(), type));
    if (types.empty()) listenerMapByListener.Remove(listener);
}

void NotificationManager::StopListener(INotificationListener* listener) {
    ThrowIfNull(listener);
    const ListenerMap* found = listenerMapByListener.TryGetValue(listener);
    if (!found) return;
    // Copied because the entry holding the list is removed before the loop runs through it.
    const ListenerMap types = *found;
    listenerMapByListener.Remove(listener);
    for (const std::type_index type : types) RemoveListenerFromMap(type, listener);
}

void NotificationManager::TriggerNotification(INotification& notification) {
    // Applied to the reference, typeid yields the object's own class, so triggers registered for a
    // base class are not found.
    const auto* found = triggerMapsByNotificationType.TryGetValue(typeid(notification));
    if (!found) return;
    // Held, so that a delivery carries on over a map removed under it.
    const std::shared_ptr<TriggerMap> map = *found;
    map->Trigger(notification);
}

void NotificationManager::ValidateMaps(std::type_index type, INotificationListener* listener, bool expectListenerMap) {
    if (IsListeningFor(type, listener) != expectListenerMap) throw InvalidOperationError("Map validation failed");
}

void NotificationManager::ValidateListenerRemoval(INotificationListener* listener) {
    if (listenerMapByListener.ContainsKey(listener)) {
        throw InvalidOperationError("Listener " + Helper::TypeHelper::GetDebugString(*listener) +
                                    " is still present in listener-map");
    }
}

}  // namespace Kelvane::NotificationManagement
