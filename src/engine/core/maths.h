#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// Left-handed: +x right, +y up, +z forward. Angles are in degrees unless a name says otherwise.

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  ///< The identity by default.
using Matrix4 = glm::mat4;     ///< The identity by default.

namespace Axis {
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 forward{0, 0, 1};
}  // namespace Axis

inline constexpr float pi = std::numbers::pi_v<float>;
inline constexpr float degreesToRadians = pi / 180;
inline constexpr float radiansToDegrees = 180 / pi;

/// Unlike `std::clamp`, defined when the limits cross: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> minimum, std::type_identity_t<T> maximum) {
    return value < minimum ? minimum : value > maximum ? maximum : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// +1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1.f : -1.f;
}

/// Truncates towards zero, saturating at the integer's limits; NaN gives 0.
template <class Integer = int>
constexpr Integer Truncate(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) return 0;
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

/// Halves go to the even neighbour.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
/// Narrows, giving an infinity for what a float cannot hold.
float ToFloat(double value);

bool Approximately(float a, float b);
/// Wraps into [0, length].
float Repeat(float value, float length);
float PingPong(float value, float length);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maximumStep);
/// The shortest signed turn from one angle to another.
float DeltaAngle(float from, float to);
/// A critically damped spring that arrives in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

/// Zero for a vector too short to have a direction.
Vector2 Normalised(Vector2 vector);
Vector3 Normalised(Vector3 vector);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maximumStep);
float AngleBetween(Vector3 from, Vector3 to);

/// Turns about z, then x, then y.
Quaternion Euler(Vector3 degrees);
/// The inverse of `Euler`, each angle in [0, 360).
Vector3 ToEuler(Quaternion rotation);
Quaternion AngleAxis(float degrees, Vector3 axis);
/// The identity for a zero direction.
Quaternion LookRotation(Vector3 forward, Vector3 up = Axis::up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maximumDegrees);
float AngleBetween(Quaternion from, Quaternion to);

/// Scales, then rotates, then translates.
Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);

inline Vector3 TransformPoint(const Matrix4& matrix, Vector3 point) {
    return Vector3(matrix[0] * point.x + matrix[1] * point.y + matrix[2] * point.z + matrix[3]);
}

}  // namespace Engine
