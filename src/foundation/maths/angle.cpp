/*
 * Measures angles between directions, turns and projects directions, draws random points and
 * combines rectangles. New directions go through the normalising constructor of `Normal`, so sums
 * and differences of unit vectors come back at unit length, and dot products are clamped before
 * `acos`. Rectangles are split into edges, worked on as edges and rebuilt by `Corners`. Apart from
 * the constants, the only state touched is the caller's random generator.
 */
#include "foundation/maths/angle.h"

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/application.h"

namespace Kelvane {

namespace {
constexpr float halfPi = 1.5707964f, onePi = 3.1415927f, threeHalvesPi = 4.712389f, twoPi = 6.2831855f;

float Smaller(float a, float b) {
    return a < b ? a : b;
}
float Larger(float a, float b) {
    return a > b ? a : b;
}
}  // namespace

// Constant arguments to a constexpr constructor, so these are set before any start-up code runs.
const Angle Angle::zero(0), Angle::degrees0(0), Angle::degrees90(halfPi), Angle::degrees180(onePi),
    Angle::degrees270(threeHalvesPi), Angle::degrees360(twoPi), Angle::radians0(0), Angle::radiansPiOver2(halfPi),
    Angle::radiansPi(onePi), Angle::radians3PiOver2(threeHalvesPi), Angle::radians2Pi(twoPi);

// `unit` must not be zero. With a unit of 90 degrees, 45 degrees gives 0.5 and 270 gives 3, or 1
// when clamped.
float Angle::Normalise(Angle unit, bool clamp) const {
    const float ratio = radians / unit.radians;
    return clamp ? Engine::Clamp(ratio, -1.f, 1.f) : ratio;
}

Angle Angle::Lerp(Angle from, Angle to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

// A zero `Normal` has a dot product of 0 with any other, which comes out as 90 degrees.
Angle Angle::CalculateAngleBetween(const Normal& a, const Normal& b) {
    // Rounding can put the dot product of equal directions just above 1.
    return Acos(Engine::Clamp(Normal::Dot(a, b), -1.f, 1.f));
}

Angle Angle::CalculateAngleBetween(Vector3 a, Vector2 b) {
    return CalculateAngleBetween(Normal(a), Normal(Vector3(b, 0)));
}

std::string Angle::ToString() const {
    return FormatNumber(ToDegrees(), "N1", App().Service<SystemLocale>().CurrentCulture()) + "\u00B0";
}

const Normal Normal::up = Normal::FromNormalisedVector(Axis::up),
             Normal::down = Normal::FromNormalisedVector(-Axis::up),
             Normal::left = Normal::FromNormalisedVector(-Axis::right),
             Normal::right = Normal::FromNormalisedVector(Axis::right),
             Normal::forward = Normal::FromNormalisedVector(Axis::forward),
             Normal::back = Normal::FromNormalisedVector(-Axis::forward);

Normal Normal::FromNormalisedVector(Vector3 vector) {
    const float magnitudeSquared = glm::dot(vector, vector);
    if (magnitudeSquared < 0.999f || magnitudeSquared > 1.001f) {
        throw OutOfRangeError("vector is non-normalised. magnitudeSquared=" + FormatNumber(magnitudeSquared) +
                              " (Parameter 'magnitudeSquared')");
    }
    // Normalising again removes the error let through: a length of 1.0004 has a square of about
    // 1.0008 and passes, while 1.001 has about 1.002 and is refused.
    return Normal(vector);
}

float Normal::Dot(const Normal& a, const Normal& b) {
    return glm::dot(a.components, b.components);
}

// Turns `a` by `t` times the angle to `b`, going past `b` when `t` exceeds 1. From (1, 0, 0) to
// (0, 1, 0) at 0.5, theta is pi/4 and the result about (0.707, 0.707, 0).
Normal Normal::SlerpUnclamped(const Normal& a, const Normal& b, float t) {
    const float cosine = Engine::Clamp(Dot(a, b), -1.f, 1.f);
    const float theta = std::acos(cosine) * t;
    // The part of `b` at right angles to `a`. It vanishes for equal and for opposite directions
    // alike, so the sign of the cosine tells them apart.
    Vector3 towards = Normalised(b.components - a.components * cosine);
    // Opposite directions span no plane to turn in, so any direction at right angles to the start serves.
    if (towards == Vector3() && cosine < 0) {
        towards = Normalised(glm::cross(a.components, Axis::up));
        // The first cross product is zero when the start lies along the up axis; the right axis
        // then cannot be parallel to it.
        if (towards == Vector3()) towards = Normalised(glm::cross(a.components, Axis::right));
    }
    return Normal(a.components * std::cos(theta) + towards * std::sin(theta));
}

// Removes the part along the plane's normal and normalises the rest: (0.6, 0.8, 0) on a plane
// facing (0, 1, 0) gives (1, 0, 0).
Normal Normal::ProjectOnPlane(const Normal& direction, const Normal& planeNormal) {
    return Normal(direction.components - planeNormal.components * Dot(direction, planeNormal));
}

std::string Normal::ToString() const {
    return FormatText("({0:F1}, {1:F1}, {2:F1})", {components.x, components.y, components.z});
}

bool operator==(const Normal& a, const Normal& b) {
    const Vector3 difference = a.components - b.components;
    return glm::dot(difference, difference) < 1e-10f;
}

const EulerAngles EulerAngles::zero;

EulerAngles::EulerAngles(float x, float y, float z, bool degrees)
    : x(degrees ? Angle::FromDegrees(x) : Angle(x)),
      y(degrees ? Angle::FromDegrees(y) : Angle(y)),
      z(degrees ? Angle::FromDegrees(z) : Angle(z)) {}

Vector3 RandomExtensions::Range(Random& random, Vector3 extent) {
    return Range(random, -extent, extent);
}

Vector3 RandomExtensions::Range(Random& random, Vector3 a, Vector3 b) {
    // Each draw advances the generator, so reordering these lines changes the points produced.
    const float x = random.Range(a.x, b.x);
    const float y = random.Range(a.y, b.y);
    const float z = random.Range(a.z, b.z);
    return {x, y, z};
}

Vector3 RandomExtensions::Range(Random& random, float a, float b) {
    return Range(random, Vector3(a), Vector3(b));
}

Rect RectExtensions::Union(Rect r, Rect o) {
    return Corners(Smaller(Left(r), Left(o)), Smaller(Bottom(r), Bottom(o)), Larger(Right(r), Right(o)),
                   Larger(Top(r), Top(o)));
}

bool RectExtensions::Intersect(Rect r, Rect o, Rect& intersection) {
    // Separate rectangles give a negative size here, which the test below detects; ones that
    // merely touch give a zero size and count as intersecting.
    intersection = Corners(Larger(Left(r), Left(o)), Larger(Bottom(r), Bottom(o)), Smaller(Right(r), Right(o)),
                           Smaller(Top(r), Top(o)));
    return Bottom(intersection) <= Top(intersection) && Left(intersection) <= Right(intersection);
}

Rect RectExtensions::AddPoint(Rect r, Vector2 p) {
    return Corners(Smaller(Left(r), p.x), Smaller(Bottom(r), p.y), Larger(Right(r), p.x), Larger(Top(r), p.y));
}

Rect RectExtensions::Offset(Rect r, Vector2 d) {
    return Corners(Left(r) + d.x, Bottom(r) + d.y, Right(r) + d.x, Top(r) + d.y);
}

Rect RectHelper::Lerp(Rect s, Rect d, float alpha) {
    using E = RectExtensions;
    return E::Corners(Engine::Lerp(E::Left(s), E::Left(d), alpha), Engine::Lerp(E::Bottom(s), E::Bottom(d), alpha),
                      Engine::Lerp(E::Right(s), E::Right(d), alpha), Engine::Lerp(E::Top(s), E::Top(d), alpha));
}

}  // namespace Kelvane
