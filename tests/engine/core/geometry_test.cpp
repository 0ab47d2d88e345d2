/*
 * Checks boxes, rays, colours and curves on plain input and at the edges of their ranges. No test
 * shares state with another. Ray queries answer with an optional distance, so a miss is
 * std::nullopt and 0 stays free to mean a start inside the box. Curves are lists of keys, sampled
 * by time.
 */
#include "engine/core/geometry.h"

#include <gtest/gtest.h>

#include "engine/core/colour.h"
#include "engine/core/curve.h"

namespace Engine {
namespace {

TEST(Bounds, MeetsRays) {
    const Bounds box{Vector3(0), Vector3(2)};
    EXPECT_EQ(box.Hit({{0, 0, -5}, Axis::forward}), 4);
    // The result counts lengths of the direction, not units: the near face at z = -1 is 4 units
    // away, which is 2 steps of a direction 2 long.
    EXPECT_EQ(box.Hit({{0, 0, -5}, Axis::forward * 2.f}), 2);
    EXPECT_EQ(box.Hit({{0, 0.5f, 0}, Axis::right}), 0);
    EXPECT_EQ(box.Hit({{0, 0, -5}, -Axis::forward}), std::nullopt);
    EXPECT_EQ(box.Hit({{0, 3, -5}, Axis::forward}), std::nullopt);
    // The ray is within the box's x range only ahead of its origin and within its y range only
    // behind it, so the two stretches never overlap.
    EXPECT_EQ(box.Hit({{3, 3, 0}, Normalised(Vector3(-1, 1, 0))}), std::nullopt);
}

TEST(Bounds, GrowsAndTransforms) {
    Bounds box{Vector3(0), Vector3(2)};
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_FALSE(box.Contains({1.1f, 0, 0}));
    EXPECT_TRUE(box.Intersects({{2, 0, 0}, Vector3(2)}));
    EXPECT_FALSE(box.Intersects({{2.5f, 0, 0}, Vector3(0.5f)}));
    box.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(box, Bounds::FromCorners({-1, -1, -1}, {3, 1, 1}));
    box.Encapsulate(Bounds{{0, 5, 0}, Vector3(2)});
    EXPECT_EQ(box.Max(), Vector3(3, 6, 1));

    const Bounds turned = Bounds{Vector3(0), Vector3(2)}.Transformed(Compose({5, 0, 0}, Euler({0, 45, 0}), Vector3(1)));
    // The result stays aligned to the axes, so it has to span the diagonal of the turned 2 by 2
    // square.
    EXPECT_NEAR(turned.size.x, 2 * std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(turned.size.y, 2, 1e-5f);
    EXPECT_NEAR(turned.centre.x, 5, 1e-5f);
}

TEST(Ray, MeetsPlanesInFrontOfIt) {
    const Ray ray{{0, 10, 0}, -Axis::up};
    EXPECT_EQ(ray.HitPlane(Axis::up, Vector3(0)), 10);
    EXPECT_EQ(ray.HitPlane(Axis::up, {0, 20, 0}), std::nullopt);
    // This ray runs inside the plane itself, and being parallel still counts as a miss.
    EXPECT_EQ(ray.HitPlane(Axis::right, Vector3(0)), std::nullopt);
}

TEST(Colour, ParsesHexAndPacks) {
    EXPECT_EQ(Colour::Parse("#FF8000"), Colour(1, 128 / 255.f, 0, 1));
    EXPECT_EQ(Colour::Parse("#ff800080"), Colour(1, 128 / 255.f, 0, 128 / 255.f));
    // The last text has the right length, so it is the sign that must be refused as a digit.
    for (const char* text : {"FF8000", "#FF80", "#GG0000", "#FF800", "#FF8000+", "#-F8000"}) {
        EXPECT_EQ(Colour::Parse(text), std::nullopt) << text;
    }
    // Red is the lowest byte and alpha the highest; 0.5 * 255 = 127.5 goes to 128, which is 0x80.
    EXPECT_EQ(Colour(1, 0.5f, 0, 1).Packed(), 0xFF0080FFu);
    EXPECT_EQ(Colour(2, -1, 0, 0).Packed(), 0x000000FFu);
    EXPECT_EQ(Colour::Parse("#12345678")->Packed(), 0x78563412u);
}

TEST(Curve, HoldsItsEndsAndJoinsKeys) {
    EXPECT_EQ(Curve().Evaluate(3), 0);
    const Curve line = Curve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 5);
    EXPECT_EQ(line.Evaluate(-1), 0);
    EXPECT_EQ(line.Evaluate(5), 10);
    EXPECT_EQ(line.EndTime(), 2);

    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);

    Curve bent{{{0, 0, 0, 2}, {2, 0, 0, 0}}};
    // Tangents are slopes over time and so scale with the span of 2: halfway, 0.125 * 2 * 2 = 0.5.
    EXPECT_FLOAT_EQ(bent.Evaluate(1), 0.5f);

    Curve tent{{{0, 0}, {1, 2}, {3, 0}}};
    tent.MakeLinear();
    EXPECT_FLOAT_EQ(tent.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(tent.Evaluate(2), 1);
    EXPECT_FLOAT_EQ(tent.keys.front().inTangent, 2);
    EXPECT_FLOAT_EQ(tent.keys.back().outTangent, -1);
}

TEST(Curve, HoldsTheEarlierValueOverAnInfiniteTangent) {
    const float infinity = std::numeric_limits<float>::infinity();
    // An infinite tangent at either end of a span, of either sign, turns that span into a step.
    const Curve step{{{0, 1, 0, infinity}, {1, 5}, {2, 7, -infinity, 0}}};
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_EQ(step.Evaluate(1), 5);
    EXPECT_EQ(step.Evaluate(1.5f), 5);
    EXPECT_EQ(step.Evaluate(2), 7);
}

}  // namespace
}  // namespace Engine
