/*
 * Checks when timers expire, in what order, and how cancelling or pausing affects them. Each timer
 * made by the Start helper writes its name when it fires, and Step moves time on by a number of
 * frames of a given length in seconds, so long frames show how several expiries are handled at
 * once.
 */
#include <gmock/gmock.h>

#include "framework/timing/timing_manager.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;

class Timing : public FrameworkTest {
protected:
    // The callback acquires the manager while the scene starts, so that GetManager can find it
    // afterwards.
    TimingManager& manager = StartScene("scene", [](Initialiser& acquirer) {
                                 acquirer.AcquireManager<TimingManager>();
                             }).GetManager<TimingManager>();
    std::vector<std::string> fired;

    template <class T, class... Args>
    std::shared_ptr<T> Start(const std::string& name, Args&&... arguments) {
        auto timer = manager.StartTimer(std::make_shared<T>(std::forward<Args>(arguments)...));
        timer->GetCallbacks().onExpiry.Add([this, name](T&) { fired.push_back(name); });
        return timer;
    }
};

TEST_F(Timing, OneShotTimersFireInOrderOnce) {
    Start<OneShotTimer>("3", std::chrono::seconds(3));
    Start<OneShotTimer>("1", std::chrono::seconds(1));
    Start<OneShotTimer>("2", std::chrono::seconds(2));
    Start<OneShotTimer>("2 again", std::chrono::seconds(2));
    Step(1, 1.5);
    EXPECT_THAT(fired, ElementsAre("1"));
    Step(1, 1.0);
    // Time is now 2.5 seconds. Of two timers due at the same moment, the one started later fires
    // first.
    EXPECT_THAT(fired, ElementsAre("1", "2 again", "2"));
    Step(5, 1.0);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(manager.Count(), 0);
}

// A frame of 350 ms covers expiries at 100, 200 and 300 ms, so three calls come in one frame. The
// next is due at 400 ms, 50 ms away.
TEST_F(Timing, ARepeatingTimerFiresOncePerElapsedPeriod) {
    auto timer = Start<InfiniteRepeatTimer>("tick", milliseconds(100));
    Step(1, 0.35);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(timer->ExpiryTime() - MonotonicTime::Now(), milliseconds(50));
}

TEST_F(Timing, CancellingIsSafeAtAnyPoint) {
    auto early = Start<OneShotTimer>("early", milliseconds(500));
    early->Cancel();
    early->Cancel();

    std::shared_ptr<InfiniteRepeatTimer> repeating;
    repeating = Start<InfiniteRepeatTimer>("repeating", milliseconds(100));
    // Runs after the handler that writes the name. Without the cancel, the 350 ms frame would fire
    // this timer three times.
    repeating->GetCallbacks().onExpiry.Add([&](InfiniteRepeatTimer& self) { self.Cancel(); });
    auto done = Start<OneShotTimer>("done", milliseconds(100));
    Step(1, 0.35);
    EXPECT_THAT(fired, testing::UnorderedElementsAre("repeating", "done"))
        << "cancelled in its handler: it does not restart";
    // Cancelling a timer that has already expired changes nothing.
    done->Cancel();
    Step(5, 0.2);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(Timing, TimersWhoseExpiryMovedAreStillFound) {
    auto paused = manager.StartTimer(std::make_shared<UpdateDependentTimer>(milliseconds(100)));
    paused->PauseTimer(true);
    Start<OneShotTimer>("behind", milliseconds(200));
    Step(1, 0.3);
    EXPECT_THAT(fired, ElementsAre("behind")) << "the paused timer in front does not hold it back";
}

}  // namespace
}  // namespace Kelvane::Testing
