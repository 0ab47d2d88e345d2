#pragma once

#include <vector>

#include "foundation/maths/angle.h"

namespace Kelvane {

struct SplineHelper {
    struct Hermite {
        /// The Hermite value; the tangents are used as given, and t is not clamped.
        static Vector3 CalculateValue(Vector3 p0, Vector3 m0, Vector3 p1, Vector3 m1, float t);
        /// The tangent blended from `m0` to `m1`, t clamped; not the value's derivative.
        static Vector3 CalculateGradient(Vector3 p0, Vector3 m0, Vector3 p1, Vector3 m1, float t);
    };
};

/// A cubic Hermite path through nodes at normalised times. It needs at least two nodes, the first at 0 or before
/// every time asked for; a time outside [0, 1] extends the first or last span.
class HermiteSpline3 {
public:
    struct Node {
        Vector3 value;
        Vector3 gradient;
        float normalisedTime = 0;
    };

    /// The length sums the straight distances between the nodes in the order given; then they are sorted by time.
    explicit HermiteSpline3(std::vector<Node> nodes);

    float Length() const { return length; }
    const std::vector<Node>& Nodes() const { return nodesSortedByTime; }
    auto begin() const { return nodesSortedByTime.begin(); }
    auto end() const { return nodesSortedByTime.end(); }

    /// A node of exactly that time, else the first later one, else the last.
    std::int32_t FindNodeIndex(float normalisedTime) const;
    /// Throws `OutOfRangeError` with fewer than two nodes, or for a time before a first node that lies above 0.
    void FindNodesForNormalisedTime(float t, const Node*& node1, const Node*& node2) const;
    static float CalculateRenormalisedTime(float t, const Node& node1, const Node& node2) {
        return (t - node1.normalisedTime) / (node2.normalisedTime - node1.normalisedTime);
    }
    Vector3 CalculateValue(float t) const;
    Vector3 CalculateGradient(float t) const;
    void CalculateValueAndGradient(float t, Vector3& value, Vector3& gradient) const;
    /// The same between two given nodes, `t` renormalised into their span.
    static Vector3 CalculateValue(float t, const Node& node1, const Node& node2);
    static Vector3 CalculateGradient(float t, const Node& node1, const Node& node2);
    static void CalculateValueAndGradient(float t, const Node& node1, const Node& node2, Vector3& value,
                                          Vector3& gradient);

private:
    std::vector<Node> nodesSortedByTime;
    float length = 0;
};

/// Motion under constant acceleration.
struct NewtonianMotion {
    /// Only without acceleration; otherwise throws `NotImplementedError`.
    static float CalculateTime(float initialVelocity, float distance, float acceleration);
    static float CalculateInitialVelocity(float distance, float acceleration, float time) {
        return distance / time - 0.5f * acceleration * time;
    }
    static Vector3 CalculateInitialVelocity(Vector3 distance, Vector3 acceleration, float time) {
        return distance / time - 0.5f * acceleration * time;
    }
    /// In explicit steps of 0.1 s, the last one the remainder; a time of 0 does not move.
    static Vector3 CalculateFinalPosition(Vector3 initialPosition, Vector3 initialVelocity, Vector3 acceleration,
                                          float time);
    /// One diagnostic line, in the default style, from the initial position to the final one.
    static void DebugRender(Vector3 initialPosition, Vector3 initialVelocity, Vector3 acceleration, float time);
};

}  // namespace Kelvane
