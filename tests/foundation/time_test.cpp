#include <gmock/gmock.h>

#include "foundation/time/monotonic_time.h"
#include "foundation/time/timers.h"
#include "support/engine_test.h"

namespace Kelvane {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using ::Testing::Fails;

using Time = ::Testing::EngineTest;

TEST(TimeValues, SecondsRoundToWholeMilliseconds) {
    EXPECT_EQ(SpanFromSeconds(1.0004), milliseconds(1000));
    EXPECT_EQ(SpanFromSeconds(1.0006), milliseconds(1001));
    EXPECT_EQ(SpanFromSeconds(-1.0006), milliseconds(-1001));
    EXPECT_THROW(SpanFromSeconds(std::nan("")), ArgumentError);
    EXPECT_EQ(MonotonicTime::FromUnix(UnixTime(1.0006)).Span(), milliseconds(1001));
}

TEST(TimeValues, SpanText) {
    const std::vector<std::pair<Duration, std::string>> cases = {
        {seconds(90), "00:01:30"},
        {std::chrono::hours(24) + milliseconds(2500), "1.00:00:02.5000000"},
        {-seconds(5), "-00:00:05"},
        {Duration(1), "00:00:00.0000001"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(FormatTimeSpan(span), text);
}

TEST(TimeValues, UnixTimeAndRatios) {
    const DateTime secondDay = UnixTime::UnixStartTime + std::chrono::hours(24);
    EXPECT_EQ(UnixTime::FromDateTime(secondDay).TotalSeconds(), 86400);
    EXPECT_EQ(UnixTime(86400).GetDateTime(), secondDay);
    EXPECT_EQ(TimeSpanExtensions::CalculateParametric(seconds(3), seconds(6)), 0.5f);
    EXPECT_THAT([] { TimeSpanExtensions::CalculateParametric(seconds(3), Duration()); },
                Fails<DivideByZeroError>("maxDurationInSeconds is zero"));
}

TEST_F(Time, TheClockFollowsUptimeNotTheWallClock) {
    const MonotonicTime before = MonotonicTime::Now();
    clock->SetUtcNow(clock->UtcNow() + std::chrono::hours(5));
    EXPECT_EQ(MonotonicTime::Now(), before);
    clock->Advance(1.5);
    EXPECT_EQ(MonotonicTime::Now() - before, milliseconds(1500));

    Step(2, 0.01);
    EXPECT_NEAR(TimeHelper::CappedUnscaledDeltaTime(), 0.01f, 1e-6);
    Step(1, 0.5);
    EXPECT_EQ(TimeHelper::CappedUnscaledDeltaTime(), TimeHelper::maximumDeltaTime);
}

TEST_F(Time, TrustedTimeKeepsAcceptingAsItsBestSampleAges) {
    TrustedTime trusted;
    double real = -1;
    EXPECT_FALSE(trusted.TryGetRealTime(real));
    EXPECT_EQ(real, 0);

    auto first = trusted.StartAcquisition();
    clock->Advance(0.2);
    first->Complete(5000);
    ASSERT_TRUE(trusted.TryGetRealTime(real));
    EXPECT_NEAR(real, 5000.1, 1e-6) << "half the round trip is added";

    // A slower round trip hours later is accepted, since the best sample may have drifted by then.
    clock->Advance(3 * 3600);
    auto later = trusted.StartAcquisition();
    clock->Advance(0.3);
    later->Complete(9000);
    trusted.TryGetRealTime(real);
    EXPECT_NEAR(real, 9000.15, 1e-6);

    auto tooSlow = trusted.StartAcquisition();
    clock->Advance(31);
    tooSlow->Complete(1);
    trusted.TryGetRealTime(real);
    EXPECT_NEAR(real, 9000.15 + 31, 1e-6) << "a round trip over 30 s is ignored";
}

class Timers : public ::Testing::EngineTest {
protected:
    template <class T>
    std::shared_ptr<T> Started(std::shared_ptr<T> timer) {
        BaseTimer::Manipulator::StartTimer(*timer);
        return timer;
    }
    static TimerState Expire(BaseTimer& timer) { return BaseTimer::Manipulator::HandleTimerExpiry(timer); }
};

TEST_F(Timers, FiniteRepeatsExpireOnceMoreThanTheirCountThenComplete) {
    std::vector<std::string> calls;
    auto callbacks = std::make_shared<FiniteRepeatTimerCallbacks>();
    callbacks->onExpiry.Add([&](FiniteRepeatTimer&) { calls.push_back("expiry"); });
    callbacks->onComplete.Add([&](FiniteRepeatTimer&) { calls.push_back("complete"); });
    auto timer = Started(std::make_shared<FiniteRepeatTimer>(seconds(1), 2, callbacks));
    const MonotonicTime start = timer->ExpiryTime().Subtract(seconds(1));
    EXPECT_EQ(Expire(*timer), TimerState::Restarting);
    EXPECT_EQ(timer->ExpiryTime(), start + seconds(2));
    EXPECT_EQ(Expire(*timer), TimerState::Restarting);
    EXPECT_EQ(Expire(*timer), TimerState::Finished);
    EXPECT_EQ(timer->ExpiryTime(), start + seconds(3));
    EXPECT_THAT(calls, testing::ElementsAre("expiry", "expiry", "expiry", "complete"));
}

TEST_F(Timers, RepeatingTimersNeedAPositivePeriod) {
    EXPECT_THROW(InfiniteRepeatTimer{Duration()}, OutOfRangeError);
    EXPECT_THROW(FiniteRepeatTimer(-seconds(1), 3), OutOfRangeError);
    auto oneShot = std::make_shared<OneShotTimer>(Duration());
    int cancelled = 0;
    oneShot->GetCallbacks().onCancel.Add([&](OneShotTimer&) { ++cancelled; });
    EXPECT_TRUE(oneShot->Cancel());
    EXPECT_TRUE(oneShot->Cancel());
    EXPECT_EQ(cancelled, 2);
}

TEST_F(Timers, NormalizedTime) {
    auto timer = Started(std::make_shared<OneShotTimer>(seconds(2)));
    EXPECT_EQ(timer->NormalizedTime(), 0);
    clock->Advance(1);
    EXPECT_FLOAT_EQ(timer->NormalizedTime(), 0.5f);
    clock->Advance(2);
    EXPECT_FLOAT_EQ(timer->NormalizedTime(), 1.5f);
}

TEST_F(Timers, AGameTimeTimerStandsStillWhilePaused) {
    auto timer = Started(std::make_shared<UpdateDependentTimer>(seconds(5)));
    Step(60, 0.05);  // 3 s of game time.
    timer->PauseTimer(true);
    const Duration remaining = timer->TimeRemaining();
    Step(60, 0.05);
    timer->PauseTimer(true);
    EXPECT_EQ(timer->TimeRemaining(), remaining);
    timer->PauseTimer(false);
    EXPECT_EQ(timer->TimeRemaining(), remaining) << "the paused game time does not count";
    EXPECT_EQ(timer->ExpiryTime() - MonotonicTime::Now(), remaining);
    Step(20, 0.05);
    EXPECT_EQ(timer->TimeRemaining(), remaining - std::chrono::seconds(1));
}

}  // namespace
}  // namespace Kelvane
