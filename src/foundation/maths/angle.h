/*
 * Gives angles, unit directions, rotations and rectangles their own small value types and helpers.
 * `Angle` keeps radians and converts to degrees only on request; `Normal` keeps a normalised
 * vector and measures its angles through `Angle`; `EulerAngles` groups three `Angle` values and
 * becomes a quaternion by way of degrees. Angles are plain numbers here: no operation wraps them
 * into one turn. The helpers at the end hold no state and work on values passed in.
 */
#pragma once

#include <cmath>
#include <string>

#include "foundation/reflection/serialisation_attributes.h"

namespace Kelvane {

// `Angle` takes `Normal` by reference before it is defined, while the inline `AngleBetween` of
// `Normal` returns an `Angle` by value, so `Angle` has to come first.
class Normal;

/// An angle, held in radians.
class Angle {
public:
    // The serialised number is in radians, though `ToString` shows degrees. Being a member lets
    // this reach the private field.
    static void Describe(TypeBuilder<Angle>& type) {
        type.Field("radians", &Angle::radians, SerialiseIncludeAttribute());
    }

    // `degrees360` holds a full turn and is not equal to `degrees0`.
    static const Angle zero, degrees0, degrees90, degrees180, degrees270, degrees360;
    static const Angle radians0, radiansPiOver2, radiansPi, radians3PiOver2, radians2Pi;

    constexpr Angle() = default;
    // Explicit, so that a bare number, which might be in degrees, does not turn into an angle
    // unnoticed.
    constexpr explicit Angle(float radians) : radians(radians) {}
    static constexpr Angle FromRadians(float radians) { return Angle(radians); }
    // The factor is pi / 180: 90 degrees becomes about 1.5708 radians.
    static constexpr Angle FromDegrees(float degrees) { return Angle(degrees * 0.017453292f); }

    constexpr float ToRadians() const { return radians; }
    constexpr float ToDegrees() const { return radians * 57.29578f; }
    Angle Abs() const { return Angle(std::abs(radians)); }
    /// Below `min` gives `min`, else above `max` gives `max`.
    Angle Clamp(Angle min, Angle max) const {
        // Compares numbers, not positions on the circle: 350 degrees clamped to 0 to 90 gives 90,
        // although 0 is nearer by turning.
        return radians < min.radians ? min : radians > max.radians ? max : *this;
    }
    float Normalise(Angle unit, bool clamp) const;
    float Cos() const { return std::cos(radians); }
    float Sin() const { return std::sin(radians); }
    float Tan() const { return std::tan(radians); }
    // The value must lie in -1 to 1, as for `Asin`; outside it the result is NaN. The angle is
    // between 0 and pi.
    static Angle Acos(float value) { return Angle(std::acos(value)); }
    static Angle Asin(float value) { return Angle(std::asin(value)); }
    static Angle Atan(float value) { return Angle(std::atan(value)); }
    // `y` comes first, as in `atan2`, and the signs of both choose the quadrant: (1, -1) gives 135
    // degrees, where `Atan` of their ratio, -1, gives -45.
    static Angle Atan(float y, float x) { return Angle(std::atan2(y, x)); }
    static Angle Lerp(Angle from, Angle to, float t);
    // Does not take the short way round: halfway from 350 to 10 degrees is 180, not 0.
    static Angle LerpUnclamped(Angle from, Angle to, float t) {
        return Angle(from.radians + (to.radians - from.radians) * t);
    }
    /// Between two directions; equal directions give 0, never a NaN.
    static Angle CalculateAngleBetween(const Normal& a, const Normal& b);
    static Angle CalculateAngleBetween(Vector3 a, Vector2 b);

    /// Degrees with one decimal, grouped, in the device's culture, and a degree sign.
    std::string ToString() const;

    friend constexpr auto operator<=>(Angle a, Angle b) { return a.radians <=> b.radians; }
    // Exact comparison, so angles reached by different sums may differ in the last bit. It is
    // written out because a `<=>` that is not defaulted brings no `==` with it.
    friend constexpr bool operator==(Angle a, Angle b) { return a.radians == b.radians; }
    friend constexpr Angle operator*(Angle a, float b) { return Angle(a.radians * b); }
    friend constexpr Angle operator/(Angle a, float b) { return Angle(a.radians / b); }
    // Dividing by an angle gives a plain ratio, 180 degrees over 90 being 2, while dividing by a
    // number gives an angle.
    friend constexpr float operator/(Angle a, Angle b) { return a.radians / b.radians; }
    friend constexpr Angle operator+(Angle a, Angle b) { return Angle(a.radians + b.radians); }
    friend constexpr Angle operator-(Angle a, Angle b) { return Angle(a.radians - b.radians); }
    friend constexpr Angle operator-(Angle a) { return Angle(-a.radians); }

private:
    float radians = 0;
};

/// A unit direction; every way of making one normalises it. Built from a vector too short to have a direction, it
/// is zero.
class Normal {
public:
    static const Normal up, down, left, right, forward, back;

    // Leaves the zero vector, which is not a direction.
    Normal() = default;
    explicit Normal(Vector3 vector) : components(Normalised(vector)) {}
    /// Throws `OutOfRangeError` unless the vector is already of unit length, within a thousandth of its square.
    static Normal FromNormalisedVector(Vector3 vector);
    static Normal FromNormalisedVector(float x, float y, float z) { return FromNormalisedVector(Vector3(x, y, z)); }
    static Normal FromNonNormalisedVector(Vector3 vector) { return Normal(vector); }
    static Normal FromNonNormalisedVector(float x, float y, float z) { return Normal(Vector3(x, y, z)); }
    // Two equal points give a zero `Normal`.
    static Normal FromVectorBetween(Vector3 from, Vector3 to) { return Normal(to - from); }

    float x() const { return components.x; }
    float y() const { return components.y; }
    float z() const { return components.z; }
    Vector3 ToVector3() const { return components; }
    // Implicit, since reading a direction as a vector loses nothing; the way back is explicit
    // because it changes the length.
    operator Vector3() const { return components; }

    static float Dot(const Normal& a, const Normal& b);
    // The raw product of unit vectors is only as long as the sine of their angle, hence the
    // normalising. Parallel directions give zero.
    static Normal Cross(const Normal& a, const Normal& b) { return Normal(glm::cross(a.components, b.components)); }
    static Normal Slerp(const Normal& a, const Normal& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
    static Normal SlerpUnclamped(const Normal& a, const Normal& b, float t);
    static Normal ProjectOnPlane(const Normal& direction, const Normal& planeNormal);
    static Angle AngleBetween(const Normal& from, const Normal& to) { return Angle::CalculateAngleBetween(from, to); }

    std::string ToString() const;

    /// Approximate: the difference's squared length is below 1e-10.
    friend bool operator==(const Normal& a, const Normal& b);
    // A scaled direction is no longer of unit length, so the result is a vector.
    friend Vector3 operator*(const Normal& a, float b) { return a.components * b; }
    // Normalised again, so rounding in repeated rotations does not build up in the length.
    friend Normal operator*(Quaternion rotation, const Normal& a) { return Normal(rotation * a.components); }

private:
    Vector3 components{};
};

/// Rotations about x, y and z.
class EulerAngles {
public:
    static const EulerAngles zero;

    EulerAngles() = default;
    EulerAngles(Angle x, Angle y, Angle z) : x(x), y(y), z(z) {}
    EulerAngles(float x, float y, float z, bool degrees);
    static EulerAngles FromAngles(Angle x, Angle y, Angle z) { return {x, y, z}; }
    static EulerAngles FromRadians(Vector3 radians) { return {radians.x, radians.y, radians.z, false}; }
    static EulerAngles FromDegrees(Vector3 degrees) { return {degrees.x, degrees.y, degrees.z, true}; }

    Vector3 ToRadians() const { return {x.ToRadians(), y.ToRadians(), z.ToRadians()}; }
    Vector3 ToDegrees() const { return {x.ToDegrees(), y.ToDegrees(), z.ToDegrees()}; }
    // `Euler` is given degrees here, so the stored radians are converted first.
    Quaternion ToQuaternion() const { return Euler(ToDegrees()); }
    std::string ToString() const { return "{" + x.ToString() + ", " + y.ToString() + ", " + z.ToString() + "}"; }

    // This and the operators below work on each component separately; adding two sets of angles is
    // not in general the same as applying one rotation after the other.
    friend EulerAngles operator*(const EulerAngles& a, float b) { return {a.x * b, a.y * b, a.z * b}; }
    friend EulerAngles operator/(const EulerAngles& a, float b) { return {a.x / b, a.y / b, a.z / b}; }
    friend EulerAngles operator+(const EulerAngles& a, const EulerAngles& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend EulerAngles operator-(const EulerAngles& a, const EulerAngles& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }

    Angle x, y, z;
};

struct QuaternionExtensions {
    static Normal GetForward(Quaternion rotation) { return rotation * Normal::forward; }
    static Normal GetRight(Quaternion rotation) { return rotation * Normal::right; }
};

/// Random points, each component one draw in x, y, z order.
struct RandomExtensions {
    static Vector3 Range(Random& random, Vector3 extent);
    static Vector3 Range(Random& random, Vector3 a, Vector3 b);
    static Vector3 Range(Random& random, float a, float b);
    // The offset runs from minus to plus the extents: a centre of 5 with an extent of 2 gives 3 to
    // 7 on that axis.
    static Vector3 InsideBounds(Random& random, const Bounds& box) { return box.centre + Range(random, box.Extents()); }
};

struct RectExtensions {
    /// The same rectangle: a negative size stays as it is.
    static Rect NonInverted(Rect rectangle) {
        return Corners(Left(rectangle), Bottom(rectangle), Right(rectangle), Top(rectangle));
    }
    static Rect Union(Rect rectangle, Rect other);
    /// Always writes the intersection; true when it is not inverted.
    static bool Intersect(Rect rectangle, Rect other, Rect& intersection);
    static Rect AddPoint(Rect rectangle, Vector2 point);
    static Rect Offset(Rect rectangle, Vector2 offset);

    // Turns edges back into a corner and a size: (1, 2, 4, 6) gives width 3 and height 4. Edges in
    // the wrong order are kept as a negative size, which `Intersect` relies on.
    static Rect Corners(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    static float Left(Rect r) { return r.x; }
    static float Right(Rect r) { return r.x + r.width; }
    static float Bottom(Rect r) { return r.y; }
    static float Top(Rect r) { return r.y + r.height; }
};

struct RectHelper {
    /// Corners interpolated, the fraction clamped.
    static Rect Lerp(Rect source, Rect destination, float alpha);
};

}  // namespace Kelvane
