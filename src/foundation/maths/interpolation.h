#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/debug/debug_helper.h"
#include "foundation/helpers/collection_helpers.h"
#include "foundation/time/monotonic_time.h"

namespace Kelvane {

/// Where a moment lies between a start and an end: 0 at the start, 1 at the end, not clamped.
class INormalisedTime {
public:
    virtual ~INormalisedTime() = default;
    virtual float NormalisedValue() const = 0;
};

struct ConstantNormalisedTime final : INormalisedTime {
    explicit ConstantNormalisedTime(float value) : normalisedValue(value) {}
    float NormalisedValue() const override { return normalisedValue; }
    float normalisedValue;
};

/// A moment on the framework clock, as interpolation time.
class MonotonicInterpolationTime {
public:
    explicit MonotonicInterpolationTime(MonotonicTime time = MonotonicTime()) : monotonicTime(time) {}

    MonotonicTime Time() const { return monotonicTime; }
    Duration TimeSince(const MonotonicInterpolationTime& start) const { return monotonicTime - start.monotonicTime; }
    MonotonicInterpolationTime Add(Duration span) const { return MonotonicInterpolationTime(monotonicTime + span); }
    /// Called on the start: 1 throughout when start and end are equal.
    std::unique_ptr<INormalisedTime> CreateNormalisedTime(const MonotonicInterpolationTime& end,
                                                          const MonotonicInterpolationTime& current) const;
    std::string ToString() const { return monotonicTime.ToString(); }

    friend auto operator<=>(const MonotonicInterpolationTime&, const MonotonicInterpolationTime&) = default;

private:
    MonotonicTime monotonicTime;
};

class NormalisedMonotonicTime final : public INormalisedTime {
public:
    /// Throws `ArgumentError` unless the start is before the end.
    NormalisedMonotonicTime(MonotonicInterpolationTime start, MonotonicInterpolationTime current,
                            MonotonicInterpolationTime end);
    float NormalisedValue() const override;
    std::string ToString() const;

private:
    MonotonicInterpolationTime startTime, currentTime, endTime;
};

template <class TTime>
float NormalisedBetween(const TTime& start, const TTime& end, const TTime& current) {
    return start.CreateNormalisedTime(end, current)->NormalisedValue();
}

/// Position and velocity.
using PositionVelocity = Tuple<Vector3, Vector3>;

template <class TTime, class TData>
class IInterpolator {
public:
    virtual ~IInterpolator() = default;
    virtual void Reset(const TTime& time, const TData& data) = 0;
    virtual void AddDataPoint(const TTime& time, const TData& data) = 0;
    virtual TData Interpolate(const TTime& time) const = 0;
};

struct BaseInterpolatorSwitches : IDebugLogType {
    static inline bool renderDebugLines = false;
    static inline const DebugHelper::LineAttributes resultDebugLineAttributes{Colour(1, 0, 1, 1), 10};
};

/// The value at any moment from the latest samples: between the two newest, or from the only one. It keeps at most
/// three samples, sorted by time.
template <class TTime, class TData>
class BaseInterpolator : public IInterpolator<TTime, TData>, public BaseInterpolatorSwitches {
public:
    static constexpr std::size_t maxDataPoints = 3;

    struct TimeDataPair {
        TTime time;
        TData data;
    };

    BaseInterpolator(const TTime& time, const TData& data) { Reset(time, data); }

    void Reset(const TTime& time, const TData& data) override {
        dataToInterpolate.clear();
        dataToInterpolate.push_back(std::make_unique<TimeDataPair>(TimeDataPair{time, data}));
    }

    /// In time order; one of an equal time goes in front. The oldest beyond three is dropped.
    void AddDataPoint(const TTime& time, const TData& data) override {
        std::size_t lo = 0, hi = dataToInterpolate.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (dataToInterpolate[mid]->time < time) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        dataToInterpolate.insert(dataToInterpolate.begin() + static_cast<std::ptrdiff_t>(lo),
                                 std::make_unique<TimeDataPair>(TimeDataPair{time, data}));
        while (dataToInterpolate.size() > maxDataPoints) RemoveFirst();
    }

    void RemoveFirst() {
        if (!dataToInterpolate.empty()) dataToInterpolate.erase(dataToInterpolate.begin());
    }

    TData Interpolate(const TTime& time) const override {
        const std::size_t count = dataToInterpolate.size();
        if (count == 0) throw OutOfRangeError("Unexpected numer of data-points for interpolation.");
        if (count == 1) return ExtrapolateFromSinglePoint(*dataToInterpolate[0], time);
        return InterpolatePair(*dataToInterpolate[count - 2], *dataToInterpolate[count - 1], time);
    }

    std::size_t Count() const { return dataToInterpolate.size(); }

protected:
    virtual TData ExtrapolateFromSinglePoint(const TimeDataPair& single, const TTime&) const { return single.data; }
    virtual TData InterpolatePair(const TimeDataPair& from, const TimeDataPair& to, const TTime& time) const = 0;
    static float Parameter(const TimeDataPair& from, const TimeDataPair& to, const TTime& time) {
        return NormalisedBetween(from.time, to.time, time);
    }

private:
    std::vector<std::unique_ptr<TimeDataPair>> dataToInterpolate;
};

template <class TTime = MonotonicInterpolationTime>
class Vector3LinearInterpolator final : public BaseInterpolator<TTime, Vector3> {
public:
    using Base = BaseInterpolator<TTime, Vector3>;
    using Base::Base;

protected:
    Vector3 InterpolatePair(const typename Base::TimeDataPair& from, const typename Base::TimeDataPair& to,
                            const TTime& time) const override {
        const Vector3 result = LerpUnclamped(from.data, to.data, Base::Parameter(from, to, time));
        if (Base::renderDebugLines) DebugHelper::DrawCrosshair(result, 0.05f, Base::resultDebugLineAttributes);
        return result;
    }
};

template <class TTime = MonotonicInterpolationTime>
class NormalLinearInterpolator final : public BaseInterpolator<TTime, Normal> {
public:
    using Base = BaseInterpolator<TTime, Normal>;
    using Base::Base;

protected:
    Normal InterpolatePair(const typename Base::TimeDataPair& from, const typename Base::TimeDataPair& to,
                           const TTime& time) const override {
        return Normal::SlerpUnclamped(from.data, to.data, Base::Parameter(from, to, time));
    }
};

template <class TTime = MonotonicInterpolationTime>
class QuaternionLinearInterpolator final : public BaseInterpolator<TTime, Quaternion> {
public:
    using Base = BaseInterpolator<TTime, Quaternion>;
    using Base::Base;

protected:
    Quaternion InterpolatePair(const typename Base::TimeDataPair& from, const typename Base::TimeDataPair& to,
                               const TTime& time) const override {
        return glm::slerp(from.data, to.data, Base::Parameter(from, to, time));
    }
};

template <class TTime = MonotonicInterpolationTime>
class Vector3VelocityLinearInterpolator : public BaseInterpolator<TTime, PositionVelocity> {
public:
    using Base = BaseInterpolator<TTime, PositionVelocity>;
    using Base::Base;

protected:
    PositionVelocity InterpolatePair(const typename Base::TimeDataPair& from, const typename Base::TimeDataPair& to,
                                     const TTime& time) const override {
        const float t = Base::Parameter(from, to, time);
        PositionVelocity result(LerpUnclamped(from.data.item1, to.data.item1, t),
                                LerpUnclamped(from.data.item2, to.data.item2, t));
        if (Base::renderDebugLines) DebugHelper::DrawCrosshair(result.item1, 0.05f, Base::resultDebugLineAttributes);
        return result;
    }
};

template <class TTime = MonotonicInterpolationTime>
class Vector3CubicHermiteInterpolator final : public BaseInterpolator<TTime, PositionVelocity> {
public:
    using Base = BaseInterpolator<TTime, PositionVelocity>;
    using Base::Base;

protected:
    PositionVelocity InterpolatePair(const typename Base::TimeDataPair& from, const typename Base::TimeDataPair& to,
                                     const TTime& time) const override {
        const float t = Base::Parameter(from, to, time), t2 = t * t, t3 = t2 * t;
        const Vector3 p0 = from.data.item1, v0 = from.data.item2, p1 = to.data.item1, v1 = to.data.item2;
        return PositionVelocity(
            p0 * (2 * t3 - 3 * t2 + 1) + v0 * (t3 - 2 * t2 + t) + p1 * (3 * t2 - 2 * t3) + v1 * (t3 - t2),
            p0 * (6 * t2 - 6 * t) + v0 * (3 * t2 - 4 * t + 1) + p1 * (6 * t - 6 * t2) + v1 * (3 * t2 - 2 * t));
    }
};

/// Velocity-linear, and a single sample carried on by its velocity.
class Vector3VelocityLinearMonotonicTimeInterpolator final
    : public Vector3VelocityLinearInterpolator<MonotonicInterpolationTime> {
public:
    using Vector3VelocityLinearInterpolator::Vector3VelocityLinearInterpolator;

protected:
    PositionVelocity ExtrapolateFromSinglePoint(const TimeDataPair& single,
                                                const MonotonicInterpolationTime& time) const override {
        const auto elapsed = static_cast<float>(ToSeconds(time.TimeSince(single.time)));
        return PositionVelocity(single.data.item1 + single.data.item2 * elapsed, single.data.item2);
    }
};

template <class TTime, class TData>
class IInterpolatorErrorCorrection {
public:
    virtual ~IInterpolatorErrorCorrection() = default;
    virtual bool IsEnabled() const = 0;
    virtual void Reset(const TTime& startTime, const TData& interpolated, const TData& corrected) = 0;
    virtual TData Apply(const TTime& time, const TData& data) = 0;
};

struct BaseInterpolatorErrorCorrectionSwitches : IDebugLogType {
    static inline bool renderDebugLines = false;
    static inline const DebugHelper::LineAttributes initialErrorDebugLineAttributes{Colour(1, 0, 0, 1), 10};
    static inline const DebugHelper::LineAttributes currentErrorDebugLineAttributes{Colour(0, 0, 1, 1), 10};
};

/// Blends a jump in the sampled history away over a fixed time, instead of snapping.
template <class TData>
class MonotonicErrorCorrection : public IInterpolatorErrorCorrection<MonotonicInterpolationTime, TData>,
                                 public BaseInterpolatorErrorCorrectionSwitches {
public:
    explicit MonotonicErrorCorrection(Duration errorCorrectionDuration)
        : errorCorrectionDuration(errorCorrectionDuration) {}

    bool IsEnabled() const override { return isEnabled; }
    /// Ends the correction once its time is up, and then passes the data unchanged.
    TData Apply(const MonotonicInterpolationTime& time, const TData& data) override {
        const float t = NormalisedBetween(startTime, endTime, time);
        if (t >= 1) {
            isEnabled = false;
            return data;
        }
        return Correct(data, 1 - t);
    }

protected:
    void Begin(const MonotonicInterpolationTime& start) {
        startTime = start;
        endTime = start.Add(errorCorrectionDuration);
        isEnabled = true;
    }
    virtual TData Correct(const TData& data, float remaining) const = 0;

private:
    MonotonicInterpolationTime startTime, endTime;
    Duration errorCorrectionDuration;
    bool isEnabled = false;
};

class Vector3InterpolatorErrorCorrection final : public MonotonicErrorCorrection<Vector3> {
public:
    using MonotonicErrorCorrection::MonotonicErrorCorrection;
    void Reset(const MonotonicInterpolationTime& start, const Vector3& interpolated,
               const Vector3& corrected) override {
        Begin(start);
        difference = interpolated - corrected;
    }

protected:
    Vector3 Correct(const Vector3& data, float remaining) const override { return data + difference * remaining; }

private:
    Vector3 difference{};
};

class Vector3VelocityInterpolatorErrorCorrection final : public MonotonicErrorCorrection<PositionVelocity> {
public:
    using MonotonicErrorCorrection::MonotonicErrorCorrection;
    void Reset(const MonotonicInterpolationTime& start, const PositionVelocity& interpolated,
               const PositionVelocity& corrected) override;

protected:
    PositionVelocity Correct(const PositionVelocity& data, float remaining) const override;

private:
    Vector3 valueDifference{}, velocityDifference{};
};

/// Samples in, smoothed values out, with an optional error correction that blends corrections of the history in.
template <class TTime, class TData>
class Interpolation {
public:
    template <class TInterpolator>
    static std::shared_ptr<Interpolation> Create(
        const TTime& time, const TData& data,
        std::shared_ptr<IInterpolatorErrorCorrection<TTime, TData>> errorCorrection = nullptr) {
        return std::make_shared<Interpolation>(std::make_unique<TInterpolator>(time, data), std::move(errorCorrection),
                                               time, data);
    }

    Interpolation(std::unique_ptr<IInterpolator<TTime, TData>> interpolator,
                  std::shared_ptr<IInterpolatorErrorCorrection<TTime, TData>> errorCorrection, const TTime& time,
                  const TData& data)
        : interpolator(std::move(interpolator)),
          errorCorrection(std::move(errorCorrection)),
          lastCalculatedTime(time),
          lastCalculatedData(data) {
        Reset(time, data);
    }

    const TData& CurrentData() const { return lastCalculatedData; }
    void Reset(const TTime& time, const TData& data) {
        lastCalculatedTime = time;
        lastCalculatedData = data;
        interpolator->Reset(time, data);
    }
    void AddDataPoint(const TTime& time, const TData& data) { interpolator->AddDataPoint(time, data); }
    /// The value shown last blends from `time` on into what the samples now say.
    void ResetErrorCorrection(const TTime& time) {
        if (!errorCorrection) return;
        errorCorrection->Reset(time, lastCalculatedData, interpolator->Interpolate(lastCalculatedTime));
    }
    TData CalculateInterpolatedData(const TTime& time) {
        TData data = interpolator->Interpolate(time);
        if (errorCorrection && errorCorrection->IsEnabled()) data = errorCorrection->Apply(time, data);
        lastCalculatedTime = time;
        lastCalculatedData = data;
        onUpdate(time, data);
        return data;
    }

    CallbackSlot<const TTime&, const TData&> onUpdate;

private:
    std::unique_ptr<IInterpolator<TTime, TData>> interpolator;
    std::shared_ptr<IInterpolatorErrorCorrection<TTime, TData>> errorCorrection;
    TTime lastCalculatedTime;
    TData lastCalculatedData;
};

}  // namespace Kelvane
