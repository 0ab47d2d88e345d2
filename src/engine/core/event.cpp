#include "engine/core/event.h"

#include <algorithm>

namespace Engine {

struct EventBase::List {
    std::vector<std::shared_ptr<Detail::Subscription>> items;
    int raising = 0;
    bool dirty = false;

    /// Drops ended subscriptions, which only happens while no raise walks the list.
    void Compact() {
        if (raising || !dirty) return;
        std::erase_if(items, [](const auto& item) { return !item->connected; });
        dirty = false;
    }
};

void Detail::Subscription::End() {
    if (!connected) return;
    connected = false;
    // A handler that ends its own subscription is still running: it lets go once it returns.
    if (running == 0) Release();
}

Connection::Connection(std::weak_ptr<Detail::Subscription> subscription) : subscription(std::move(subscription)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Disconnect();
        subscription = std::move(other.subscription);
    }
    return *this;
}

Connection::~Connection() {
    Disconnect();
}

bool Connection::Connected() const {
    const auto locked = subscription.lock();
    return locked && locked->connected;
}

void Connection::Disconnect() {
    if (const auto locked = subscription.lock()) locked->End();
    subscription.reset();
}

void Connection::Detach() {
    subscription.reset();
}

void Connections::operator+=(Connection connection) {
    connections.push_back(std::move(connection));
}

void Connections::Clear() {
    // Ended last first, so that a handler never outlives one added after it.
    while (!connections.empty()) connections.pop_back();
}

EventBase::EventBase() : subscriptions(std::make_shared<List>()) {}

EventBase::EventBase(EventBase&& other) noexcept : subscriptions(std::exchange(other.subscriptions, nullptr)) {
    other.subscriptions = std::make_shared<List>();
}

EventBase& EventBase::operator=(EventBase&& other) noexcept {
    if (this != &other) {
        Clear();
        std::swap(subscriptions, other.subscriptions);
    }
    return *this;
}

EventBase::~EventBase() {
    if (subscriptions) Clear();
}

bool EventBase::Empty() const {
    return std::none_of(subscriptions->items.begin(), subscriptions->items.end(),
                        [](const auto& item) { return item->connected; });
}

void EventBase::Clear() {
    for (const auto& item : subscriptions->items) item->End();
    subscriptions->dirty = true;
    subscriptions->Compact();
}

Connection EventBase::Subscribe(std::unique_ptr<Detail::Subscription> subscription) {
    // Ended subscriptions are swept here too, so that a list that is never raised does not grow.
    subscriptions->dirty = true;
    subscriptions->Compact();
    std::shared_ptr<Detail::Subscription> shared = std::move(subscription);
    subscriptions->items.push_back(shared);
    return Connection(shared);
}

void EventBase::Visit(FunctionRef<void(Detail::Subscription&)> call) const {
    // The list lives on while this raise walks it, even if a handler destroys the event.
    const std::shared_ptr<List> list = subscriptions;
    ++list->raising;
    const ScopeExit leave([&] {
        --list->raising;
        list->Compact();
    });
    const std::size_t count = list->items.size();
    for (std::size_t index = 0; index < count; ++index) {
        Detail::Subscription& slot = *list->items[index];
        if (!slot.connected) {
            list->dirty = true;
            continue;
        }
        ++slot.running;
        const ScopeExit done([&] {
            if (--slot.running == 0 && !slot.connected) {
                slot.Release();
                list->dirty = true;
            }
        });
        call(slot);
    }
}

}  // namespace Engine
