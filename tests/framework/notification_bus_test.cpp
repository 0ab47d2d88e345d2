/*
 * Registers listeners on a notification bus, posts to it, and checks who was called and in what
 * order. Handlers and triggers append a name to a shared vector, so comparing that vector proves
 * both which listeners were reached and their order. The fixture starts a scene for the bus and
 * owns most listeners, whose addresses are the registration keys. The trigger map is also tested
 * alone, without a scene.
 */
#include <gmock/gmock.h>

#include "allocation_counter.h"
#include "framework/notifications/notification_manager.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;

struct Ping : BaseNotification {
    int value = 0;
};
struct LoudPing final : Ping {};
struct Pong final : BaseNotification {};

struct Listener final : INotificationListener {
    explicit Listener(std::string name) : name(std::move(name)) {}
    std::string name;
};

/// A trigger of a chosen priority that writes its name.
class NamedTrigger final : public NotificationManagement::BaseNotificationTrigger<Ping> {
public:
    NamedTrigger(std::vector<std::string>& calls, std::string name, std::int32_t priority)
        : BaseNotificationTrigger(priority), calls(calls), name(std::move(name)) {}
    void Invoke(INotification&) override { calls.push_back(name); }

private:
    std::vector<std::string>& calls;
    std::string name;
};

class NotificationBus : public FrameworkTest {
protected:
    NotificationManager& bus = *StartScene("scene").GetNotificationManager();
    std::vector<std::string> calls;
    // Held by pointer so that a listener keeps its address when the vector grows; the bus was
    // given that address.
    std::vector<std::unique_ptr<Listener>> listeners;

    // Writes the name before running also, so a handler that throws is still recorded. Both are
    // captured by value because the handler runs after this call has returned.
    Listener& AddListener(const std::string& name, std::function<void(Ping&)> also = nullptr) {
        auto& listener = *listeners.emplace_back(std::make_unique<Listener>(name));
        bus.Listen<Ping>(&listener, [this, name, also](Ping& ping) {
            calls.push_back(name);
            if (also) also(ping);
        });
        return listener;
    }
};

// The order among equals is neither registration order nor its reverse: listeners added as A to F
// are called C, E, F, D, B, A.
TEST_F(NotificationBus, EqualPrioritiesGoInTheirFixedOrderAndHigherFirst) {
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) AddListener(name);
    bus.Trigger(Ping());
    EXPECT_THAT(calls, ElementsAre("C", "E", "F", "D", "B", "A"));

    calls.clear();
    // Filled before the first registration and not resized afterwards, since the bus receives
    // pointers to its elements.
    std::vector<Listener> keyed = {Listener("5"), Listener("1"), Listener("3"), Listener("max"), Listener("min")};
    const std::vector<std::int32_t> priorities = {5, 1, 3, std::numeric_limits<std::int32_t>::max(),
                                                  std::numeric_limits<std::int32_t>::min()};
    for (std::size_t index = 0; index < keyed.size(); ++index) {
        bus.StopListener<Ping>(listeners[index].get());
        bus.Listen<Ping>(&keyed[index], std::make_shared<NamedTrigger>(calls, keyed[index].name, priorities[index]));
    }
    // The loop above replaced the first five listeners; this removes the sixth, F, which would
    // otherwise appear in the result.
    for (std::size_t index = keyed.size(); index < listeners.size(); ++index) bus.StopListener(listeners[index].get());
    bus.Trigger(Ping());
    EXPECT_THAT(calls, ElementsAre("max", "5", "3", "1", "min")) << "extreme priorities compare without overflow";
}

// A LoudPing is a Ping by inheritance, yet the Ping listener is not called for it.
TEST_F(NotificationBus, DeliversByExactType) {
    AddListener("ping");
    Listener pong("pong");
    bus.Listen<Pong>(&pong, [&](Pong&) { calls.push_back("pong"); });
    bus.Trigger(LoudPing());
    bus.Trigger(BaseNotification());
    EXPECT_TRUE(calls.empty());
    bus.Trigger(Ping());
    bus.Trigger(Pong());
    EXPECT_THAT(calls, ElementsAre("ping", "pong"));
    EXPECT_TRUE(bus.IsListening<Pong>(&pong));
    EXPECT_FALSE(bus.IsListening<Ping>(&pong));
}

// Of two equal listeners the later one, other, goes first. Then self removes itself, so the nested
// Ping reaches only other, and late joins after the running delivery has fixed whom it calls. That
// gives other, self, other.
TEST_F(NotificationBus, ChangesDuringADelivery) {
    Listener* late = nullptr;
    auto& self = AddListener("self", [&](Ping& ping) {
        if (ping.value == 0) {
            bus.StopListener<Ping>(listeners[0].get());
            Ping nested;
            nested.value = 1;
            bus.Trigger(nested);
            if (!late) late = &AddListener("late");
        }
    });
    AddListener("other");
    bus.Trigger(Ping());
    EXPECT_THAT(calls, ElementsAre("other", "self", "other")) << "removed from the nested delivery; late not yet";
    EXPECT_FALSE(bus.IsListening<Ping>(&self));
    calls.clear();
    bus.Trigger(Ping());
    EXPECT_THAT(calls, ElementsAre("late", "other"));
}

// The exception leaves Trigger, and the removal and addition that follow must both show in the
// very next delivery.
TEST_F(NotificationBus, AThrowingListenerLeavesTheBusConsistent) {
    AddListener("thrower", [](Ping&) { throw std::runtime_error("listener failed"); });
    AddListener("second");
    EXPECT_THROW(bus.Trigger(Ping()), std::runtime_error);
    bus.StopListener(listeners[0].get());
    AddListener("third");
    calls.clear();
    bus.Trigger(Ping());
    EXPECT_THAT(calls, ElementsAre("third", "second"));
}

TEST_F(NotificationBus, Registrations) {
    auto& listener = AddListener("once");
    EXPECT_THAT([&] { bus.Listen<Ping>(&listener, [](Ping&) {}); },
                Fails<ArgumentError>("The key '[Listener]' already exists in this dictionary."));
    EXPECT_THAT([&] { bus.Listen<Ping>(nullptr, [](Ping&) {}); },
                Fails<ArgumentError>("Specified notificationListener cannot be null"));
    // Stopping a type the listener has not registered for, or a listener the bus does not know,
    // changes nothing and does not throw.
    bus.StopListener<Pong>(&listener);
    Listener stranger("stranger");
    bus.StopListener(&stranger);
    bus.Trigger(Ping());
    EXPECT_THAT(calls, ElementsAre("once"));

    int predicated = 0;
    Listener filtered("filtered");
    // The predicate decides per notification: value 0 is held back and value 1 passes, so two
    // posts count one call.
    bus.Listen<Ping>(
        &filtered, [&](Ping&) { ++predicated; }, [](Ping& ping) { return ping.value > 0; });
    bus.Trigger(Ping());
    Ping positive;
    positive.value = 1;
    bus.Trigger(positive);
    EXPECT_EQ(predicated, 1);
    bus.ValidateMaps(typeid(Ping), &filtered, true);
    bus.StopListener(&filtered);
    bus.ValidateListenerRemoval(&filtered);
}

TEST(NotificationTriggerMap, FindsAndChecksItsListeners) {
    NotificationManager::TriggerMap map(typeid(Ping));
    std::vector<std::string> calls;
    Listener first("first"), second("second");
    const auto trigger = std::make_shared<NamedTrigger>(calls, "first", 0);
    map.Add(&first, trigger);
    map.Add(&second, std::make_shared<NamedTrigger>(calls, "second", 0));
    EXPECT_EQ(map.GetListener(*trigger), &first);
    // The stranger shares priority 0 with both entries, so priority alone must not count as a
    // match.
    EXPECT_THAT([&] { map.GetListener(NamedTrigger(calls, "stranger", 0)); },
                Fails<OutOfRangeError>("Cannot find the specified trigger."));
    map.ValidateListener(&second, true);
    map.Remove(&second);
    map.ValidateListener(&second, false);
    EXPECT_THAT(
        [&] { map.ValidateListener(&second, true); },
        Fails<InvalidOperationError>(
            "Listener mismatch in [TriggerMap] (expectedListener=True, listenerPresent=False, listener=[Listener])"));
}

// The first post lets the bus do any one-time allocation before counting starts. The test's vector
// must not grow either: 3 listeners times 10 posts give 30 names, within the 100 reserved, and
// clear keeps the capacity.
TEST_F(NotificationBus, PostingAllocatesNothing) {
    for (const char* name : {"A", "B", "C"}) AddListener(name);
    Ping ping;
    bus.Trigger(ping);
    calls.reserve(100);
    calls.clear();
    AllocationCounter allocations;
    for (int post = 0; post < 10; ++post) bus.Trigger(ping);
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(calls.size(), 30u);
}

}  // namespace
}  // namespace Kelvane::Testing
