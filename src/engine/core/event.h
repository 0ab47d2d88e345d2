#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/function_ref.h"

namespace Engine {

namespace Detail {

struct Subscription {
    virtual ~Subscription() = default;
    /// Lets go of whatever the handler captured.
    virtual void Release() = 0;
    void End();

    bool connected = true;
    int running = 0;
};

}  // namespace Detail

/// One subscription to an `Event`, ended when this is destroyed or assigned over. It may outlive the event.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<Detail::Subscription> subscription);
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept;
    ~Connection();

    bool Connected() const;
    void Disconnect();
    /// Leaves the handler subscribed for as long as the event lives: for handlers that cannot dangle.
    void Detach();

private:
    std::weak_ptr<Detail::Subscription> subscription;
};

/// Subscriptions that end together: `connections += button.Pressed.Add(...)`.
class Connections {
public:
    void operator+=(Connection connection);
    void Clear();

private:
    std::vector<Connection> connections;
};

/// What all events share, whatever their arguments.
class EventBase {
public:
    EventBase();
    EventBase(EventBase&&) noexcept;
    EventBase& operator=(EventBase&&) noexcept;
    ~EventBase();

    bool Empty() const;
    void Clear();

protected:
    Connection Subscribe(std::unique_ptr<Detail::Subscription> subscription);
    void Visit(FunctionRef<void(Detail::Subscription&)> call) const;

private:
    struct List;
    std::shared_ptr<List> subscriptions;
};

/// A multicast event, raised by calling it. Handlers run in the order added. One added during a raise waits for the
/// next, one removed during it is not called, and a handler may destroy the event. An exception ends the raise.
/// Raising allocates nothing. Main thread only.
template <class... Args>
class Event : public EventBase {
public:
    using Handler = std::function<void(Args...)>;

    Connection Add(Handler handler) { return Subscribe(std::make_unique<Slot>(std::move(handler))); }

    void operator()(Args... args) const {
        Visit([&](Detail::Subscription& slot) { static_cast<Slot&>(slot).handler(args...); });
    }

private:
    struct Slot final : Detail::Subscription {
        explicit Slot(Handler handler) : handler(std::move(handler)) {}
        void Release() override { handler = nullptr; }
        Handler handler;
    };
};

}  // namespace Engine
