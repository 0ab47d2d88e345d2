#include "foundation/maths/interpolation.h"

namespace Kelvane {

std::unique_ptr<INormalisedTime> MonotonicInterpolationTime::CreateNormalisedTime(
    const MonotonicInterpolationTime& end, const MonotonicInterpolationTime& current) const {
    if (*this == end) return std::make_unique<ConstantNormalisedTime>(1.f);
    return std::make_unique<NormalisedMonotonicTime>(*this, current, end);
}

NormalisedMonotonicTime::NormalisedMonotonicTime(MonotonicInterpolationTime start, MonotonicInterpolationTime current,
                                                 MonotonicInterpolationTime end)
    : startTime(start), currentTime(current), endTime(end) {
    if (!(start < end)) {
        throw ArgumentError("Start and end-time are identical - cannot create a normalised time from this.");
    }
}

float NormalisedMonotonicTime::NormalisedValue() const {
    return TimeSpanExtensions::CalculateParametric(currentTime.TimeSince(startTime), endTime.TimeSince(startTime));
}

std::string NormalisedMonotonicTime::ToString() const {
    return "{startTime=" + startTime.ToString() + ", currentTime=" + currentTime.ToString() +
           ", endTime=" + endTime.ToString() + ", normalisedValue=" + FormatNumber(NormalisedValue()) + "}";
}

void Vector3VelocityInterpolatorErrorCorrection::Reset(const MonotonicInterpolationTime& start,
                                                       const PositionVelocity& interpolated,
                                                       const PositionVelocity& corrected) {
    Begin(start);
    valueDifference = interpolated.item1 - corrected.item1;
    velocityDifference = interpolated.item2 - corrected.item2;
    if (renderDebugLines) DebugHelper::DrawArrow(interpolated.item1, corrected.item1, initialErrorDebugLineAttributes);
}

PositionVelocity Vector3VelocityInterpolatorErrorCorrection::Correct(const PositionVelocity& data,
                                                                     float remaining) const {
    PositionVelocity corrected(data.item1 + valueDifference * remaining, data.item2 + velocityDifference * remaining);
    if (renderDebugLines) DebugHelper::DrawArrow(corrected.item1, data.item1, currentErrorDebugLineAttributes);
    return corrected;
}

}  // namespace Kelvane
