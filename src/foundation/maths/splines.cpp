#include "foundation/maths/splines.h"

#include "foundation/debug/debug_helper.h"

namespace Kelvane {

Vector3 SplineHelper::Hermite::CalculateValue(Vector3 p0, Vector3 m0, Vector3 p1, Vector3 m1, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (3 * t2 - 2 * t3) + m1 * (t3 - t2);
}

Vector3 SplineHelper::Hermite::CalculateGradient(Vector3, Vector3 m0, Vector3, Vector3 m1, float t) {
    return Engine::Lerp(m0, m1, t);
}

HermiteSpline3::HermiteSpline3(std::vector<Node> nodes) : nodesSortedByTime(std::move(nodes)) {
    for (std::size_t index = 1; index < nodesSortedByTime.size(); ++index) {
        length += glm::length(nodesSortedByTime[index].value - nodesSortedByTime[index - 1].value);
    }
    std::stable_sort(nodesSortedByTime.begin(), nodesSortedByTime.end(),
                     [](const Node& a, const Node& b) { return a.normalisedTime < b.normalisedTime; });
}

std::int32_t HermiteSpline3::FindNodeIndex(float normalisedTime) const {
    std::int32_t lo = 0, hi = static_cast<std::int32_t>(nodesSortedByTime.size()) - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const float present = nodesSortedByTime[static_cast<std::size_t>(mid)].normalisedTime;
        if (present < normalisedTime) {
            lo = mid + 1;
        } else if (present > normalisedTime) {
            hi = mid - 1;
        } else {
            return mid;
        }
    }
    return std::min(lo, static_cast<std::int32_t>(nodesSortedByTime.size()) - 1);
}

void HermiteSpline3::FindNodesForNormalisedTime(float t, const Node*& node1, const Node*& node2) const {
    const std::size_t count = nodesSortedByTime.size();
    if (count < 2) throw OutOfRangeError("Index was outside the bounds of the array.");
    std::size_t second;
    if (t <= 0) {
        second = 1;
    } else if (t >= 1) {
        second = count - 1;
    } else {
        second = static_cast<std::size_t>(FindNodeIndex(t));
        if (second == 0) throw OutOfRangeError("Index was outside the bounds of the array.");
    }
    node1 = &nodesSortedByTime[second - 1];
    node2 = &nodesSortedByTime[second];
}

Vector3 HermiteSpline3::CalculateValue(float t) const {
    Vector3 value, gradient;
    CalculateValueAndGradient(t, value, gradient);
    return value;
}

Vector3 HermiteSpline3::CalculateGradient(float t) const {
    Vector3 value, gradient;
    CalculateValueAndGradient(t, value, gradient);
    return gradient;
}

void HermiteSpline3::CalculateValueAndGradient(float t, Vector3& value, Vector3& gradient) const {
    const Node *node1 = nullptr, *node2 = nullptr;
    FindNodesForNormalisedTime(t, node1, node2);
    CalculateValueAndGradient(t, *node1, *node2, value, gradient);
}

Vector3 HermiteSpline3::CalculateValue(float t, const Node& node1, const Node& node2) {
    return SplineHelper::Hermite::CalculateValue(node1.value, node1.gradient, node2.value, node2.gradient,
                                                 CalculateRenormalisedTime(t, node1, node2));
}

Vector3 HermiteSpline3::CalculateGradient(float t, const Node& node1, const Node& node2) {
    return SplineHelper::Hermite::CalculateGradient(node1.value, node1.gradient, node2.value, node2.gradient,
                                                    CalculateRenormalisedTime(t, node1, node2));
}

void HermiteSpline3::CalculateValueAndGradient(float t, const Node& node1, const Node& node2, Vector3& value,
                                               Vector3& gradient) {
    const float local = CalculateRenormalisedTime(t, node1, node2);
    value = SplineHelper::Hermite::CalculateValue(node1.value, node1.gradient, node2.value, node2.gradient, local);
    gradient =
        SplineHelper::Hermite::CalculateGradient(node1.value, node1.gradient, node2.value, node2.gradient, local);
}

float NewtonianMotion::CalculateTime(float initialVelocity, float distance, float acceleration) {
    if (acceleration != 0) throw NotImplementedError("The time under acceleration is not implemented.");
    return distance / initialVelocity;
}

Vector3 NewtonianMotion::CalculateFinalPosition(Vector3 position, Vector3 velocity, Vector3 acceleration, float time) {
    constexpr float step = 0.1f;
    float remaining = time;
    while (remaining > step) {
        position += velocity * step;
        velocity += acceleration * step;
        remaining -= step;
    }
    // The closing step covers what is left, so that no time means no movement.
    return position + velocity * std::max(remaining, 0.f);
}

void NewtonianMotion::DebugRender(Vector3 initialPosition, Vector3 initialVelocity, Vector3 acceleration, float time) {
    DebugHelper::DrawLine(initialPosition,
                          CalculateFinalPosition(initialPosition, initialVelocity, acceleration, time));
}

}  // namespace Kelvane
