/*
 * Evaluates a keyed curve and builds two-key ones. Evaluate clamps outside the keys and otherwise
 * blends the two neighbours; its search needs the keys in rising time. Tangents are stored per
 * key, so keys edited after MakeLinear need another call to stay straight.
 */
#include "engine/core/curve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float Slope(const Curve::Key& from, const Curve::Key& to) {
    const float span = to.time - from.time;
    // Keys that share a time give 0 instead of a division by zero.
    return span > 0 ? (to.value - from.value) / span : 0;
}

}  // namespace

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    Curve curve{{{startTime, startValue}, {endTime, endValue}}};
    curve.MakeLinear();
    return curve;
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    // The tangents stay zero, so the curve is flat at both ends: from 0 to 10, a quarter of the
    // way gives 1.5625.
    return {{{startTime, startValue}, {endTime, endValue}}};
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Negated so that a NaN time also ends here and never reaches the search.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float at, const Key& key) { return at < key.time; });
    // The tests above leave a time strictly inside, so both neighbours exist and the span is
    // positive.
    const Key& from = *(after - 1);
    const Key& to = *after;
    const float span = to.time - from.time;
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;

    // Cubic Hermite between the two keys, with the slopes scaled to the span.
    const float t = (time - from.time) / span, t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * from.value + (t3 - 2 * t2 + t) * span * from.outTangent +
           (-2 * t3 + 3 * t2) * to.value + (t3 - t2) * span * to.inTangent;
}

void Curve::MakeLinear() {
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const float before = index > 0 ? Slope(keys[index - 1], keys[index]) : std::nanf("");
        const float after = index + 1 < keys.size() ? Slope(keys[index], keys[index + 1]) : std::nanf("");
        // An end key takes the slope of its one segment on both sides.
        keys[index].inTangent = std::isnan(before) ? (std::isnan(after) ? 0 : after) : before;
        keys[index].outTangent = std::isnan(after) ? keys[index].inTangent : after;
    }
}

}  // namespace Engine
