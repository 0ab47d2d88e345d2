/*
 * Turns a list of points into a smooth curve that can be followed by distance. Measure samples the
 * segments into a running table of chord lengths, Locate searches that table to turn a distance
 * into a segment and parameter, and Evaluate turns those into a world position. The setters only
 * mark the table stale; the next Length or Locate rebuilds it.
 */
#include "engine/navigation/spline_path.h"

namespace Engine {

void SplinePath::Describe(TypeBuilder<SplinePath>& type) {
    type.Base<Component>().Field("points", &SplinePath::points).Field("loop", &SplinePath::loop);
}

void SplinePath::SetPoints(std::vector<Vector3> value) {
    points = std::move(value);
    measured = false;
}

void SplinePath::SetLoops(bool value) {
    loop = value;
    measured = false;
}

int SplinePath::SegmentCount() const {
    const int count = static_cast<int>(points.size());
    if (count < 2) return 0;
    // A loop has one more segment, from the last point back to the first: 4 points give 4, or 3
    // when open.
    return loop ? count : count - 1;
}

Vector3 SplinePath::Evaluate(int segment, float t) const {
    // A Catmull-Rom curve, which passes through every point; the ends of an open path repeat their end points.
    const int count = static_cast<int>(points.size());
    const auto at = [&](int index) {
        // Adding count before the second remainder keeps a negative index in range: with 4 points,
        // -1 becomes 3.
        if (loop) return points[((index % count) + count) % count];
        return points[Clamp(index, 0, count - 1)];
    };
    const Vector3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    const float t2 = t * t, t3 = t2 * t;
    const Vector3 local = 0.5f * ((2.f * p1) + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                                  (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
    return GetObject().TransformPoint(local);
}

void SplinePath::Measure() const {
    const std::uint32_t version = GetObject().PoseVersion();
    // Evaluate gives world positions, so the table depends on the object's pose as well as on the
    // points.
    if (measured && version == measuredVersion) return;
    measured = true;
    measuredVersion = version;
    lengths.assign(1, 0);
    const int segments = SegmentCount();
    Vector3 last = segments ? Evaluate(0, 0) : Vector3(0);
    for (int segment = 0; segment < segments; ++segment) {
        for (int sample = 1; sample <= samplesPerSegment; ++sample) {
            const Vector3 here = Evaluate(segment, static_cast<float>(sample) / samplesPerSegment);
            lengths.push_back(lengths.back() + glm::distance(last, here));
            last = here;
        }
    }
}

float SplinePath::Length() const {
    Measure();
    return lengths.back();
}

// Needs at least one segment, or the table has no chord to pick; both callers rule that out first.
std::pair<int, float> SplinePath::Locate(float distance) const {
    Measure();
    const float length = lengths.back();
    distance = loop && length > 0 ? Repeat(distance, length) : Clamp(distance, 0, length);
    const auto above = std::upper_bound(lengths.begin(), lengths.end(), distance);
    // The chord starts at the last sample not beyond the distance. At the very end there is no
    // next sample, so the clamp steps back: two segments give 33 lengths, the full length finds
    // 32, becomes 31, and yields segment 1 with parameter 1.
    const int sample =
        std::clamp(static_cast<int>(above - lengths.begin()) - 1, 0, static_cast<int>(lengths.size()) - 2);
    const float span = lengths[sample + 1] - lengths[sample];
    const float within = span > 0 ? (distance - lengths[sample]) / span : 0;
    const float parameter = (static_cast<float>(sample % samplesPerSegment) + within) / samplesPerSegment;
    return {sample / samplesPerSegment, parameter};
}

Vector3 SplinePath::PositionAt(float distance) const {
    if (points.empty()) return GetObject().Position();
    if (points.size() == 1) return GetObject().TransformPoint(points.front());
    const auto [segment, parameter] = Locate(distance);
    return Evaluate(segment, parameter);
}

Vector3 SplinePath::DirectionAt(float distance) const {
    if (SegmentCount() == 0) return GetObject().Forward();
    const auto [segment, parameter] = Locate(distance);
    const float step = 1e-3f;
    // At either end of a segment the difference becomes one-sided, as the parameter must stay
    // within 0 to 1.
    const float from = std::max(parameter - step, 0.f), to = std::min(parameter + step, 1.f);
    const Vector3 direction = Normalised(Evaluate(segment, to) - Evaluate(segment, from));
    return direction == Vector3(0) ? GetObject().Forward() : direction;
}

Quaternion SplinePath::RotationAt(float distance) const {
    return LookRotation(DirectionAt(distance), Axis::up);
}

}  // namespace Engine
