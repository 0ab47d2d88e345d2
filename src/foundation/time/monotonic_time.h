#pragma once

#include <compare>
#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/async/async_operation.h"

namespace Kelvane {

/// Seconds as a duration, rounded to the nearest whole millisecond, halves away from zero. Throws `ArgumentError`
/// for a value that is not a number.
Duration SpanFromSeconds(double seconds);
/// "[-][d.]hh:mm:ss[.fffffff]": days only when there are some, the fraction only when it is not zero.
std::string FormatTimeSpan(Duration span);

struct TimeSpanExtensions {
    /// `duration` over `maxDuration`, in single precision; throws `DivideByZeroError` for a zero maximum.
    static float CalculateParametric(Duration duration, Duration maxDuration);
};

/// Division by zero.
struct DivideByZeroError : Error {
    using Error::Error;
};

/// Seconds since 1970-01-01 00:00 UTC.
class UnixTime {
public:
    static constexpr DateTime UnixStartTime = DateTime();

    explicit UnixTime(double seconds = 0) : secondsSinceStartTime(seconds) {}
    static UnixTime FromSeconds(double seconds) { return UnixTime(seconds); }
    /// The date's ticks as they are, whatever zone it is in.
    static UnixTime FromDateTime(DateTime dateTime) { return UnixTime(ToSeconds(dateTime - UnixStartTime)); }

    DateTime GetDateTime() const { return UnixStartTime + SpanFromSeconds(secondsSinceStartTime); }
    double TotalSeconds() const { return secondsSinceStartTime; }

private:
    double secondsSinceStartTime;
};

/// The device's time since it started, sleep included, in seconds; the wall clock does not move it.
struct SteadyTime {
    static double GetSteadyTimeNow();
    static double Now() { return GetSteadyTimeNow(); }
    static UnixTime UnixNow() { return UnixTime(GetSteadyTimeNow()); }
    static double FromUnixTime(UnixTime time) { return time.TotalSeconds(); }
    static UnixTime ToUnixTime(double steadyTime) { return UnixTime(steadyTime); }
};

/// A moment on the framework clock: the time since the device started, to the millisecond when read.
class MonotonicTime {
public:
    struct Manipulator {
        static std::int64_t GetTicks(MonotonicTime time) { return time.timespan.count(); }
        static MonotonicTime FromTicks(std::int64_t ticks) { return MonotonicTime(Duration(ticks)); }
    };

    constexpr MonotonicTime() = default;
    constexpr explicit MonotonicTime(Duration timespan) : timespan(timespan) {}

    static MonotonicTime Now();
    static MonotonicTime FromUnix(UnixTime time) { return MonotonicTime(SpanFromSeconds(time.TotalSeconds())); }
    static Duration TimeUntilNow(MonotonicTime since) { return Now() - since; }

    MonotonicTime Add(Duration duration) const { return MonotonicTime(timespan + duration); }
    MonotonicTime Subtract(Duration duration) const { return MonotonicTime(timespan - duration); }
    Duration TimeSince(MonotonicTime since) const { return timespan - since.timespan; }
    Duration Span() const { return timespan; }
    UnixTime ToUnix() const { return UnixTime(ToSeconds(timespan)); }
    std::string ToString() const { return FormatTimeSpan(timespan); }

    friend Duration operator-(MonotonicTime a, MonotonicTime b) { return a.timespan - b.timespan; }
    friend MonotonicTime operator+(MonotonicTime a, Duration b) { return a.Add(b); }
    friend auto operator<=>(MonotonicTime a, MonotonicTime b) = default;

private:
    Duration timespan{};
};

class IMonotonicTimeSynchronisation {
public:
    virtual ~IMonotonicTimeSynchronisation() = default;
    virtual MonotonicTime SynchronisedMonotonicNow() const = 0;
};

/// Maps the framework clock onto another time source by a fixed difference.
class MonotonicTimeSynchronisation {
public:
    void ResynchroniseMonotonicNow(MonotonicTime syncTime) {
        synchronisedTimeDifference = syncTime - MonotonicTime::Now();
    }
    MonotonicTime Now() const { return MonotonicTime::Now() + synchronisedTimeDifference; }
    Duration SynchronisedTimeDifference() const { return synchronisedTimeDifference; }
    void SetSynchronisedTimeDifference(Duration value) { synchronisedTimeDifference = value; }

private:
    Duration synchronisedTimeDifference{};
};

/// Learns the difference between the device clock and a remote time source from round trips, keeping the sample
/// with the shortest round trip, allowing for drift as it ages. Acquisitions may complete on any thread.
class TrustedTime final : public IMonotonicTimeSynchronisation, public IDebugLogType {
public:
    static constexpr double MaximumDriftRate = 1.0 / 14400;
    static constexpr double MaximumAcquistionDuration = 30.0;

    class IAcquisition {
    public:
        virtual ~IAcquisition() = default;
        /// The remote time, in seconds on the scale `TryGetRealTime` answers in.
        virtual void Complete(double endTime) = 0;
    };

    std::shared_ptr<IAcquisition> StartAcquisition();
    void EndAcquisition(double startSteadyTime, double acquiredRemoteTime);
    /// The remote time now; false before a sample has been accepted.
    bool TryGetRealTime(double& realTime) const;
    MonotonicTime SynchronisedMonotonicNow() const override;
    double SteadyDifference() const { return steadyDifference; }

private:
    mutable std::mutex lock;
    double minimumAcquisitionOffset = std::numeric_limits<double>::infinity();
    double minimumAcquisitionOffsetSteadyTime = 0;
    MonotonicTimeSynchronisation monotonicTimeSynchronisation;
    double steadyDifference = 0;
};

struct TimeHelper {
    static constexpr float maximumDeltaTime = 0.06666667f;
    /// The frame's unscaled length, at most a fifteenth of a second.
    static float CappedUnscaledDeltaTime();
    /// The number of the device's local date: the seconds of its local wall clock since 1970-01-01 00:00, cut to 32
    /// bits, over 86400. It changes at local midnight, and moves with the application's clock.
    static std::int32_t LocalDay();
};

}  // namespace Kelvane
