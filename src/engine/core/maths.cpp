/*
 * Scalar, vector and rotation helpers that keep no state of their own; the velocity SmoothDamp
 * builds on lives with the caller. Angles are in degrees and become radians only around the
 * trigonometric calls. AngleAxis, LookRotation and FromToRotation normalise their input first,
 * then compare it with exact zero, so input without a direction gives the identity. Euler and
 * ToEuler share one turn order and must change together.
 */
#include "engine/core/maths.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

/// Shorter than this, a vector has no direction.
constexpr float shortestLength = 1e-5f;

float WrapDegrees(double degrees) {
    auto wrapped = static_cast<float>(std::fmod(degrees, 360.0));
    // The remainder keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (wrapped < 0) wrapped += 360;
    // Rounding to a float can land on 360 itself; -0 becomes 0.
    return wrapped >= 360 || wrapped == 0 ? 0.f : wrapped;
}

}  // namespace

// The rounding follows the current floating-point mode, by default to even: 2.5 gives 2, 3.5 gives
// 4.
int RoundToInt(double value) {
    return Truncate<int>(std::nearbyint(value));
}

int FloorToInt(double value) {
    return Truncate<int>(std::floor(value));
}

int CeilToInt(double value) {
    return Truncate<int>(std::ceil(value));
}

// The range is tested first because casting a double beyond a float's range is undefined. NaN
// fails both tests and stays NaN.
float ToFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// The tolerance is a millionth of the larger magnitude, so 1000 matches 1000.0005 but 0 does not
// match 1e-6. The tiny floor lets 0 equal 0 under the strict comparison.
bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

float Repeat(float value, float length) {
    if (!(length > 0)) return 0;
    // Flooring makes negatives wrap upwards: -30 over 360 gives -30 + 360 = 330. The clamp catches
    // rounding past either end.
    return Clamp(value - std::floor(value / length) * length, 0.f, length);
}

float PingPong(float value, float length) {
    return length - std::fabs(Repeat(value, length * 2) - length);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3 - 2 * t);
    return to * t + from * (1 - t);
}

float MoveTowards(float current, float target, float maximumStep) {
    if (std::fabs(target - current) <= maximumStep) return target;
    return current + Sign(target - current) * maximumStep;
}

float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    // 350 to 10 gives 20, and 10 to 350 gives 340 - 360 = -20; a half turn comes out as +180.
    return delta > 180 ? delta - 360 : delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // A rational approximation of the exponential decay of a critically damped spring.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    // Needs the old velocity, so it comes before the update. From 0 at rest towards 10, with
    // smoothTime 0.5 and deltaTime 0.1: omega 4, decay 0.67, step -4, velocity 10.7, result 0.62.
    const float step = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * step) * decay;
    float result = target + (change + step) * decay;
    // It must not overshoot.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

Vector2 Normalised(Vector2 vector) {
    const float length = glm::length(vector);
    return length > shortestLength ? vector / length : Vector2(0);
}

Vector3 Normalised(Vector3 vector) {
    const float length = glm::length(vector);
    return length > shortestLength ? vector / length : Vector3(0);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maximumStep) {
    const Vector3 offset = target - current;
    const float distance = glm::length(offset);
    if (distance == 0 || (maximumStep >= 0 && distance <= maximumStep)) return target;
    return current + offset / distance * maximumStep;
}

float AngleBetween(Vector3 from, Vector3 to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(Clamp(glm::dot(from, to) / lengths, -1, 1)) * radiansToDegrees;
}

Quaternion Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, Axis::up) * AngleAxis(degrees.x, Axis::right) * AngleAxis(degrees.z, Axis::forward);
}

Vector3 ToEuler(Quaternion rotation) {
    // The matrix of y·x·z has -sin x in row 1, column 2; the rest follow from it.
    const glm::dquat q = glm::normalize(glm::dquat(rotation));
    const double m12 = 2 * (q.y * q.z - q.w * q.x);
    const double m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const double m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    // The arcsine stays within 90 degrees of level, so Euler(100, 0, 0) returns as (80, 180, 180),
    // the same rotation.
    const double x = std::asin(std::clamp(-m12, -1.0, 1.0));
    double y = 0, z = 0;
    if (std::fabs(m12) < 0.9999999) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, y and z turn about the same axis: all of it goes to y.
        const double m00 = 1 - 2 * (q.y * q.y + q.z * q.z), m20 = 2 * (q.x * q.z - q.w * q.y);
        // Euler(90, 30, 10) returns as about (90, 20, 0).
        y = std::atan2(-m20, m00);
    }
    constexpr double toDegrees = 180 / std::numbers::pi;
    return {WrapDegrees(x * toDegrees), WrapDegrees(y * toDegrees), WrapDegrees(z * toDegrees)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 direction = Normalised(axis);
    if (direction == Vector3(0)) return {};
    return glm::angleAxis(degrees * degreesToRadians, direction);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 ahead = Normalised(forward);
    if (ahead == Vector3(0)) return {};
    const Vector3 right = Normalised(glm::cross(up, ahead));
    // Looking along `up`, any roll would do: take the shortest turn from the forward axis.
    if (right == Vector3(0)) return FromToRotation(Axis::forward, ahead);
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(ahead, right), ahead)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalised(from), b = Normalised(to);
    if (a == Vector3(0) || b == Vector3(0)) return {};
    const float cosine = glm::dot(a, b);
    if (cosine >= 1 - 1e-6f) return {};
    if (cosine <= -1 + 1e-6f) {
        // Opposite: half a turn about any axis across them.
        Vector3 axis = Normalised(glm::cross(a, Axis::right));
        if (axis == Vector3(0)) axis = Normalised(glm::cross(a, Axis::up));
        return glm::angleAxis(pi, axis);
    }
    const Vector3 axis = glm::cross(a, b);
    // Normalising (1 + cos, sin · axis) halves the angle without trigonometry: at 90 degrees (1,
    // 1) becomes (0.707, 0.707). At 180 both parts vanish, hence the branch above.
    return glm::normalize(Quaternion(1 + cosine, axis.x, axis.y, axis.z));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maximumDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle == 0 || maximumDegrees >= angle) return to;
    return glm::normalize(glm::slerp(from, to, maximumDegrees / angle));
}

float AngleBetween(Quaternion from, Quaternion to) {
    // The dot is the cosine of half the angle, and its sign is dropped because q and -q are the
    // same rotation. The cut-off near 1 reads turns under about 0.16 degrees as 0, on which
    // RotateTowards goes straight to its target.
    const float cosine = std::min(std::fabs(glm::dot(glm::normalize(from), glm::normalize(to))), 1.f);
    return cosine > 1 - 1e-6f ? 0 : std::acos(cosine) * 2 * radiansToDegrees;
}

Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Both glm calls multiply on the right, so a point meets the scale first, along the object's
    // own axes.
    return glm::scale(glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation), scale);
}

}  // namespace Engine
