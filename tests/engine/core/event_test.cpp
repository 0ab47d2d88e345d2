/*
 * Checks the life of event handlers, which are tied to the Connection that Add returns. The cases
 * change the set of handlers while a raise is running: one ends itself, one ends another, one adds
 * a handler and one destroys the event.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"

namespace {

using namespace Engine;

TEST(Event, HandlersRunInOrderAndEndWithTheirConnection) {
    Event<int> raised;
    std::vector<int> calls;
    Connection first = raised.Add([&](int value) { calls.push_back(value); });
    Connection second = raised.Add([&](int value) { calls.push_back(value * 10); });
    raised(1);
    first.Disconnect();
    raised(2);
    {
        // Leaving the block destroys the connection and so ends its handler, which is why -1 is
        // never recorded.
        Connection scoped = raised.Add([&](int) { calls.push_back(-1); });
    }
    raised(3);
    EXPECT_EQ(calls, (std::vector{1, 10, 20, 30}));
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(second.Connected());
}

TEST(Event, ARaiseWalksASnapshot) {
    Event<> raised;
    std::vector<std::string> calls;
    // Declared before the first handler because its lambda captures both by reference.
    Connection late, second;
    Connection first = raised.Add([&] {
        calls.push_back("first");
        second.Disconnect();
        late = raised.Add([&] { calls.push_back("late"); });
    });
    second = raised.Add([&] { calls.push_back("second"); });
    // `second` is ended before its turn and is skipped; `late` joins during the raise and has to
    // wait for the next one.
    raised();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Left connected, it would run again and add another `late` handler.
    first.Disconnect();
    raised();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(Event, AHandlerMayEndItselfOrDestroyTheEvent) {
    auto raised = std::make_unique<Event<>>();
    auto kept = std::make_shared<int>(0);
    Connection self;
    // The handler holds its own copy of `kept`, so the use count shows when the handler is
    // destroyed.
    self = raised->Add([&, kept] {
        ++*kept;
        self.Disconnect();
        // What it captured lives until it returns.
        ++*kept;
    });
    (*raised)();
    EXPECT_EQ(*kept, 2);
    // Back to one owner: the raise has let go of the handler that ended itself.
    EXPECT_EQ(kept.use_count(), 1);

    int after = 0;
    Connection destroyer = raised->Add([&] { raised.reset(); });
    Connection next = raised->Add([&] { ++after; });
    (*raised)();
    // Destroying the event ends the raise: what it would still have called is gone with it.
    EXPECT_EQ(raised, nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(next.Connected());
}

TEST(Event, AConnectionMayOutliveItsEventAndAnExceptionEndsTheRaise) {
    Connection outlives;
    int calls = 0;
    {
        Event<> raised;
        outlives = raised.Add([&] { throw std::runtime_error("no"); });
        Connection after = raised.Add([&] { ++calls; });
        // The exception reaches the caller, and the handler added later is not called.
        EXPECT_THROW(raised(), std::runtime_error);
        EXPECT_EQ(calls, 0);
        after.Detach();
    }
    EXPECT_FALSE(outlives.Connected());
    // Has to return quietly although the event it belonged to no longer exists.
    outlives.Disconnect();
}

}  // namespace
