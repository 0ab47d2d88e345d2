/*
 * Converts seconds to durations and text, reads the device's uptime as the framework clock, and
 * estimates a remote clock from timed round trips. An acquisition carries its start time in a
 * handle; completing it passes both times to `EndAcquisition`, which keeps or drops the sample and
 * stores the resulting difference. `TryGetRealTime` and `SynchronisedMonotonicNow` then add a
 * stored difference to the current uptime.
 */
#include "foundation/time/monotonic_time.h"

#include <cmath>

#include "engine/core/maths.h"
#include "engine/scene/application.h"

namespace Kelvane {

Duration SpanFromSeconds(double seconds) {
    if (std::isnan(seconds)) throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.");
    // The cast below cuts towards zero, so half a unit is added away from zero first: 0.0625 s is
    // 62.5 ms and becomes 63, and -0.0625 s becomes -63.
    const double milliseconds = seconds * 1000 + (seconds >= 0 ? 0.5 : -0.5);
    constexpr double limit = 9.2e14;  // Milliseconds that fit in 64 bits of ticks.
    // Must come before the cast, which is undefined for a value that does not fit; infinities are
    // refused here too.
    if (milliseconds > limit || milliseconds < -limit)
        throw OutOfRangeError("TimeSpan overflowed because the duration is too long.");
    return std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
}

std::string FormatTimeSpan(Duration span) {
    std::string text;
    std::int64_t ticks = span.count();
    if (ticks < 0) text += '-';
    // The magnitude as unsigned, which also holds the most negative span.
    std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    constexpr std::uint64_t perSecond = 10'000'000;
    // A tick is 100 ns. 937,845,000,000 ticks leave a fraction of 5,000,000 and 93,784 seconds,
    // which print as "1.02:03:04.5000000".
    const std::uint64_t fraction = magnitude % perSecond;
    std::uint64_t seconds = magnitude / perSecond;
    const std::uint64_t days = seconds / 86400;
    seconds %= 86400;
    if (days) text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (fraction) text += fmt::format(".{:07}", fraction);
    return text;
}

float TimeSpanExtensions::CalculateParametric(Duration duration, Duration maxDuration) {
    const auto maximum = static_cast<float>(ToSeconds(maxDuration));
    if (maximum == 0) throw DivideByZeroError("maxDurationInSeconds is zero");
    return static_cast<float>(ToSeconds(duration)) / maximum;
}

double SteadyTime::GetSteadyTimeNow() {
    return ToSeconds(App().Clock().Uptime());
}

MonotonicTime MonotonicTime::Now() {
    return MonotonicTime(SpanFromSeconds(SteadyTime::GetSteadyTimeNow()));
}

namespace {

class AcquisitionHandle final : public TrustedTime::IAcquisition {
public:
    AcquisitionHandle(TrustedTime& owner, double time) : owner(owner), time(time) {}
    void Complete(double endTime) override { owner.EndAcquisition(time, endTime); }

private:
    // Held by reference, so the owner must outlive every handle that may still be completed.
    TrustedTime& owner;
    double time;
};

}  // namespace

std::shared_ptr<TrustedTime::IAcquisition> TrustedTime::StartAcquisition() {
    return std::make_shared<AcquisitionHandle>(*this, SteadyTime::GetSteadyTimeNow());
}

void TrustedTime::EndAcquisition(double startSteadyTime, double acquiredRemoteTime) {
    const std::lock_guard guard(lock);
    const double now = SteadyTime::GetSteadyTimeNow();
    double lastAccepted = minimumAcquisitionOffsetSteadyTime;
    if (now - startSteadyTime <= MaximumAcquistionDuration) {
        // Takes the remote time as read halfway through the trip. Started at 100.0 and ended at
        // 100.4 with remote time 5000, the offset is 0.2 and the difference 4899.8, so the remote
        // time now is 5000.2.
        const double offset = (now - startSteadyTime) * 0.5;
        // The best sample so far may have drifted since it was taken: allow for that, growing with its age.
        const double threshold =
            minimumAcquisitionOffset + MaximumDriftRate * (now - minimumAcquisitionOffsetSteadyTime);
        // The first sample within the time limit passes, as the minimum starts at infinity. Later,
        // a best offset of 0.1 s that is 1440 s old gives a threshold of 0.2 s.
        if (offset < threshold) {
            steadyDifference = offset + acquiredRemoteTime - now;
            minimumAcquisitionOffset = offset;
            minimumAcquisitionOffsetSteadyTime = now;
            lastAccepted = now;
        }
    }
    // Zero until a sample has been accepted. After that, even a rejected sample refreshes the
    // synchronised difference from the stored one.
    if (lastAccepted > 0) {
        monotonicTimeSynchronisation.SetSynchronisedTimeDifference(
            MonotonicTime::FromUnix(UnixTime(now + steadyDifference)) - MonotonicTime::Now());
    }
}

bool TrustedTime::TryGetRealTime(double& realTime) const {
    realTime = 0;
    if (!(minimumAcquisitionOffsetSteadyTime > 0)) return false;
    realTime = SteadyTime::GetSteadyTimeNow() + steadyDifference;
    return true;
}

MonotonicTime TrustedTime::SynchronisedMonotonicNow() const {
    // Before a sample is accepted the difference is zero, and this is the plain framework clock.
    return MonotonicTime::Now() + monotonicTimeSynchronisation.SynchronisedTimeDifference();
}

float TimeHelper::CappedUnscaledDeltaTime() {
    return std::min(Time().UnscaledDeltaTime(), maximumDeltaTime);
}

std::int32_t TimeHelper::LocalDay() {
    // Whole seconds divided as integers: 172,799 is day 1 and 172,800 is day 2.
    return Truncate<std::int32_t>(ToSeconds(App().Clock().LocalNow().time_since_epoch())) / 86'400;
}

}  // namespace Kelvane
