/*
 * Fixes the conventions of the maths helpers: the order and handedness of turns, how scalars
 * round, wrap and clamp, and what comes back when the input has no direction. Rotations are mostly
 * checked by turning an axis and comparing vectors, which avoids depending on how the quaternion
 * is written. Exact comparison is kept for results that must be returned untouched, such as the
 * identity, a zero vector or a target that has been reached.
 */
#include "engine/core/maths.h"

#include <gtest/gtest.h>

#include <climits>

namespace Engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Euler, TurnsAboutZThenXThenY) {
    // Left-handed: a quarter turn about y takes forward to the right, about x takes it down.
    ExpectNear(Euler({0, 90, 0}) * Axis::forward, Axis::right);
    ExpectNear(Euler({90, 0, 0}) * Axis::forward, -Axis::up);
    ExpectNear(Euler({0, 0, 90}) * Axis::right, Axis::up);
    // The order shows when two angles act on the same vector.
    ExpectNear(Euler({90, 90, 0}) * Axis::forward, -Axis::up);
    // The turn about z comes first and takes right to up, which the turn about y leaves alone.
    // With y first, right would end up pointing backwards.
    ExpectNear(Euler({0, 90, 90}) * Axis::right, Axis::up);
}

// Each parameter is a set of angles in degrees, as x, y and z.
class EulerRoundTrip : public testing::TestWithParam<Vector3> {};

TEST_P(EulerRoundTrip, GivesBackTheAngles) {
    const Vector3 angles = ToEuler(Euler(GetParam()));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(angles[axis], 0);
        EXPECT_LT(angles[axis], 360);
        // The angles come back in [0, 360), so -30 returns as 330; the difference has to be taken
        // round the circle to be 0.
        EXPECT_NEAR(DeltaAngle(angles[axis], GetParam()[axis]), 0, 1e-3f) << axis;
    }
}

// The angles (180 - x, y + 180, z + 180) describe the same rotation as (x, y, z). All values here
// keep x within 90 degrees of level, and the test relies on ToEuler choosing that set; a value
// beyond it would come back as the other one.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         testing::Values(Vector3(0), Vector3(10, 20, 30), Vector3(350, 45, 0), Vector3(0, 0, 90),
                                         Vector3(80, 270, 180), Vector3(300, 10, 359.5f), Vector3(-30, -60, -90),
                                         Vector3(45, 180, 0)));

TEST(Euler, LooksStraightUpOrDownWithoutLosingTheRotation) {
    // With x at 90 or 270, y and z turn about the same line, so the original angles cannot be
    // recovered: (90, 30, 20) is the same rotation as (90, 10, 0). Comparing where two axes end up
    // still fixes the whole rotation.
    for (const Vector3& angles : {Vector3(90, 30, 20), Vector3(270, 10, 50)}) {
        const Quaternion rotation = Euler(angles);
        const Quaternion back = Euler(ToEuler(rotation));
        ExpectNear(back * Axis::forward, rotation * Axis::forward, 1e-3f);
        ExpectNear(back * Axis::up, rotation * Axis::up, 1e-3f);
    }
}

TEST(LookRotation, PointsForwardAndKeepsUpright) {
    ExpectNear(LookRotation(Axis::right) * Axis::forward, Axis::right);
    const Quaternion diagonal = LookRotation({1, 0, 1});
    ExpectNear(diagonal * Axis::forward, Normalised(Vector3(1, 0, 1)));
    ExpectNear(diagonal * Axis::up, Axis::up);
    EXPECT_EQ(LookRotation(Axis::forward), Quaternion());
}

TEST(LookRotation, ToleratesAZeroDirectionAndOneAlongUp) {
    EXPECT_EQ(LookRotation(Vector3(0)), Quaternion());
    // A direction this short counts as zero and gives the identity.
    EXPECT_EQ(LookRotation(Vector3(1e-7f, 0, 0)), Quaternion());
    // Looking along up leaves the roll open, so only the forward direction and the unit length are
    // checked.
    for (const Vector3& direction : {Axis::up, -Axis::up}) {
        const Quaternion rotation = LookRotation(direction * 3.f);
        ExpectNear(rotation * Axis::forward, direction);
        EXPECT_NEAR(glm::length(rotation), 1, 1e-5f);
    }
}

TEST(FromToRotation, TurnsOneDirectionOntoAnother) {
    ExpectNear(FromToRotation(Axis::forward, Axis::right) * Axis::forward, Axis::right);
    // Opposite directions have a zero cross product and so give no axis to turn about. Two
    // different axes are tried because a single fixed substitute would fail for directions lying
    // along it.
    ExpectNear(FromToRotation(Axis::forward, -Axis::forward) * Axis::forward, -Axis::forward);
    ExpectNear(FromToRotation(Axis::right, -Axis::right) * Axis::right, -Axis::right);
    EXPECT_EQ(FromToRotation(Vector3(0), Axis::up), Quaternion());
}

TEST(Quaternion, MeasuresAndLimitsTurns) {
    const Quaternion quarter = Euler({0, 90, 0});
    EXPECT_NEAR(AngleBetween(Quaternion(), quarter), 90, 1e-3f);
    EXPECT_NEAR(AngleBetween(Quaternion(), RotateTowards(Quaternion(), quarter, 30)), 30, 1e-3f);
    // Only 90 degrees remain, so a limit of 120 must stop at the target and return exactly that.
    EXPECT_EQ(RotateTowards(Quaternion(), quarter, 120), quarter);
    EXPECT_NEAR(AngleBetween(Quaternion(), Slerp(Quaternion(), quarter, 0.5f)), 45, 1e-3f);
    // The fraction is clamped to 1, so 2 does not turn past the target.
    EXPECT_NEAR(AngleBetween(Quaternion(), Slerp(Quaternion(), quarter, 2)), 90, 1e-3f);
    EXPECT_EQ(AngleAxis(45, Vector3(0)), Quaternion());
    ExpectNear(AngleAxis(90, {0, 5, 0}) * Axis::forward, Axis::right);
}

TEST(Vector, NormalisesOnlyWhatHasADirection) {
    ExpectNear(Normalised(Vector3(3, 4, 0)), {0.6f, 0.8f, 0});
    // Vectors this short become zero instead of being scaled up to an arbitrary unit direction.
    EXPECT_EQ(Normalised(Vector3(1e-5f, 0, 0)), Vector3(0));
    EXPECT_EQ(Normalised(Vector2(0, -1e-6f)), Vector2(0));
    EXPECT_EQ(Normalised(Vector2(0, -2)), Vector2(0, -1));
    EXPECT_NEAR(AngleBetween(Axis::forward, Axis::right), 90, 1e-4f);
    EXPECT_EQ(AngleBetween(Vector3(0), Axis::right), 0);
    ExpectNear(MoveTowards(Vector3(0), {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(MoveTowards(Vector3(0), {1, 0, 0}, 3), {1, 0, 0});
}

TEST(Compose, ScalesThenRotatesThenMoves) {
    const Matrix4 matrix = Compose({1, 2, 3}, Euler({0, 90, 0}), Vector3(2));
    // Forward (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by (1, 2, 3) to (3,
    // 2, 3). Any other order gives another point.
    ExpectNear(TransformPoint(matrix, Axis::forward), {3, 2, 3});
}

TEST(Rounding, GoesToEvenAndSaturates) {
    // Halves go to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(RoundToInt(-2.5), -2);
    EXPECT_EQ(RoundToInt(2.6), 3);
    // A plain cast of a double outside the range of int is undefined in C++, hence the fixed
    // answers for huge values and NaN.
    EXPECT_EQ(RoundToInt(1e20), INT_MAX);
    EXPECT_EQ(RoundToInt(-1e20), INT_MIN);
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
    EXPECT_EQ(FloorToInt(-2.1), -3);
    EXPECT_EQ(CeilToInt(2.1), 3);
    EXPECT_EQ(ToFloat(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToFloat(0.1), 0.1f);
}

TEST(Scalar, WrapsAndMovesTowards) {
    // A remainder that kept the sign would be -1 here; Repeat stays within the length.
    EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Repeat(7, 3), 1);
    EXPECT_EQ(Repeat(5, 0), 0);
    // The value climbs to 3 and has come back 1 by the time the input is 4.
    EXPECT_FLOAT_EQ(PingPong(4, 3), 2);
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(MoveTowards(0.f, 10.f, 3.f), 3);
    EXPECT_FLOAT_EQ(MoveTowards(9.f, 10.f, 3.f), 10);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 2), 10);
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Approximately(1, 1.001f));
}

TEST(SmoothDamp, ArrivesWithoutOvershooting) {
    for (const float target : {10.f, -10.f}) {
        // The velocity is carried from one call to the next, so each target has to start again
        // from 0.
        float value = 0, velocity = 0;
        for (int frame = 0; frame < 120; ++frame) {
            value = SmoothDamp(value, target, velocity, 0.3f, 1.f / 60);
            // Comparing sizes without signs lets one check catch an overshoot towards either
            // target.
            EXPECT_LE(std::fabs(value), std::fabs(target));
        }
        EXPECT_NEAR(value, target, 0.01f);
    }
    float velocity = 0;
    // A frame of no length must not bring a division by zero into the value or the velocity.
    EXPECT_EQ(SmoothDamp(5, 5, velocity, 0.3f, 0), 5);
    EXPECT_EQ(velocity, 0);
}

}  // namespace
}  // namespace Engine
