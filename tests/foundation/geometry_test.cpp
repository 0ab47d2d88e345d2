/*
 * Checks numeric and geometric helpers against results worked out by hand: debug shapes, Hermite
 * splines, stepped motion, fixed-point numbers, interpolators and the sampling of a clip into a
 * spline, together with AES round trips. The drawing tests put a recorder in place of the
 * application's line drawer and then inspect the lines it kept, clearing them between shapes.
 * Interpolator tests feed timed samples in and read values at chosen seconds, so the order and
 * times of the samples decide each result.
 */
#include <gmock/gmock.h>

#include "foundation/cryptography/aes_helper.h"
#include "foundation/debug/debug_helper.h"
#include "foundation/maths/animation_helper.h"
#include "foundation/maths/fixed_point.h"
#include "foundation/maths/interpolation.h"
#include "foundation/maths/splines.h"
#include "support/engine_test.h"

namespace Kelvane {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;
using ::Testing::Fails;

/// Keeps the lines drawn.
struct RecordedLines final : IDebugLines {
    // Only the end points are kept; colour and the last two arguments are dropped, so the tests
    // say nothing about them.
    void DrawLine(Vector3 start, Vector3 end, Colour, float, bool) override { lines.emplace_back(start, end); }
    std::vector<std::pair<Vector3, Vector3>> lines;
};

class DebugDrawing : public ::Testing::EngineTest {
protected:
    std::shared_ptr<RecordedLines> lines = std::make_shared<RecordedLines>();
    // Members are initialised in the order they are declared, so the recorder above must stay
    // first: it is handed to the application here. The cast relies on Provide returning that same
    // object.
    RecordedLines& recorded = static_cast<RecordedLines&>(app->Provide<IDebugLines>(lines));
};

TEST_F(DebugDrawing, FansStripsAndSpheres) {
    const std::vector<Vector3> one = {Vector3()}, three = {Vector3(), Vector3(1, 0, 0), Vector3(1, 1, 0)};
    DebugHelper::DrawLineFan(one);
    DebugHelper::DrawLineStrip(one);
    EXPECT_TRUE(recorded.lines.empty());
    // A strip joins neighbours, so three points give two lines, and a single point has no
    // neighbour to join.
    DebugHelper::DrawLineStrip(three);
    EXPECT_EQ(recorded.lines.size(), 2u);
    recorded.lines.clear();
    DebugHelper::DrawSphere(Vector3(), 1, 4);
    ASSERT_EQ(recorded.lines.size(), 12u) << "three squares";
    EXPECT_NEAR(glm::length(recorded.lines[3].second - recorded.lines[0].first), 0, 1e-5) << "each closes";
}

TEST_F(DebugDrawing, ArrowsKeepTheirBarbsWhateverTheirDirection) {
    // Both signs of forward, and up, are included because a sideways vector built by a cross
    // product shrinks to zero when the direction is parallel to the axis it is crossed with.
    for (const Vector3& direction : {Axis::forward, -Axis::forward, Axis::up, Vector3(1, 0, 0)}) {
        recorded.lines.clear();
        DebugHelper::DrawArrow(Vector3(), direction * 4.f);
        ASSERT_EQ(recorded.lines.size(), 5u);
        for (std::size_t barb = 1; barb < 5; ++barb) {
            const Vector3 offset = recorded.lines[barb].second - direction * 3.f;
            EXPECT_NEAR(glm::length(offset), 0.4f, 1e-4)
                << "barb " << barb << " of " << direction.x << direction.y << direction.z;
        }
    }
}

TEST_F(DebugDrawing, MotionDrawsOneLineToWhereItEnds) {
    NewtonianMotion::DebugRender(Vector3(1, 0, 0), Vector3(0, 2, 0), Vector3(0), 0.5f);
    ASSERT_EQ(recorded.lines.size(), 1u);
    EXPECT_EQ(recorded.lines[0].first, Vector3(1, 0, 0));
    // Without acceleration the end is start plus velocity times time: (1,0,0) + (0,2,0) * 0.5 =
    // (1,1,0).
    EXPECT_NEAR(glm::length(recorded.lines[0].second - Vector3(1, 1, 0)), 0, 1e-5);
}

TEST(Aes, RoundTripsAndRefusesEmptyInput) {
    const std::vector<std::uint8_t> key(32, 7), vector(16, 3);
    using Cryptography::AesHelper;
    for (const std::string& text : std::vector<std::string>{"a", std::string(16, 'x'), "caf\u00E9 and more"}) {
        const auto encrypted = AesHelper::EncryptStringToBytes(text, key, vector);
        // Padding is added even when the text fills its blocks: 1 byte becomes 16, and 16 bytes
        // become 32.
        EXPECT_EQ(encrypted.size(), (text.size() / 16 + 1) * 16);
        EXPECT_EQ(AesHelper::DecryptStringFromBytes(encrypted, key, vector), text);
        EXPECT_EQ(AesHelper::DecryptStringFromBase64(AesHelper::EncryptStringToBase64(text, key, vector), key, vector),
                  text);
    }
    EXPECT_THAT([&] { AesHelper::EncryptStringToBytes("", key, vector); }, Fails<ArgumentNullError>("plainText"));
    // An empty key is reported as a missing argument, while a key of a wrong length, such as the
    // 10 bytes below, fails as a cryptographic error. AES takes keys of 16, 24 or 32 bytes.
    EXPECT_THAT([&] { AesHelper::EncryptStringToBytes("x", {}, vector); }, Fails<ArgumentNullError>("'key'"));
    const std::vector<std::uint8_t> shortKey(10, 1);
    EXPECT_THROW(AesHelper::EncryptStringToBytes("x", shortKey, vector), Cryptography::CryptographicError);
    // Key, vector and text are constants, so the encrypted bytes are the same on each run and the
    // failure with the other key does not vary.
    const auto encrypted = AesHelper::EncryptStringToBytes("secret", key, vector);
    const std::vector<std::uint8_t> otherKey(32, 8);
    EXPECT_THROW(AesHelper::DecryptStringFromBytes(encrypted, otherKey, vector), Cryptography::CryptographicError);
}

TEST(Splines, HermiteSpansAndExtrapolation) {
    const HermiteSpline3 spline({{Vector3(0), Vector3(0), 0}, {Vector3(10, 0, 0), Vector3(0), 1}});
    EXPECT_EQ(spline.CalculateValue(0.5f), Vector3(5, 0, 0));
    EXPECT_EQ(spline.CalculateValue(0), Vector3(0));
    EXPECT_EQ(spline.CalculateValue(1), Vector3(10, 0, 0));
    // The gradient is blended from the gradients given at the nodes, here both zero. It is not the
    // slope of the curve, which at 0.3 would be 6 * 0.3 * 0.7 * 10 = 12.6.
    EXPECT_EQ(spline.CalculateGradient(0.3f), Vector3(0));
    EXPECT_EQ(spline.Length(), 10);
    EXPECT_NE(spline.CalculateValue(1.5f), Vector3(10, 0, 0)) << "extrapolated past the end";
    // One node leaves no pair to interpolate between.
    EXPECT_THROW(HermiteSpline3({{Vector3(0), Vector3(0), 0}}).CalculateValue(0.5f), OutOfRangeError);
}

TEST(Splines, GivenNodesSpanTheTimeInsteadOfTheFoundPair) {
    const HermiteSpline3::Node a{Vector3(0), Vector3(1, 0, 0), 0}, b{Vector3(10, 0, 0), Vector3(3, 0, 0), 0.5f},
        c{Vector3(20, 0, 0), Vector3(5, 0, 0), 1};
    const HermiteSpline3 spline({a, b, c});
    EXPECT_EQ(spline.CalculateValue(0.5f), Vector3(10, 0, 0)) << "the found pair ends at the time asked";
    // With a and c as the ends, the Hermite weights at one half are 0.5 for the values and 0.125
    // and -0.125 for the gradients: 0.5 * 20 + 0.125 * 1 - 0.125 * 5 = 9.5.
    EXPECT_EQ(HermiteSpline3::CalculateValue(0.5f, a, c), Vector3(9.5f, 0, 0));
    // The time 0.75 lies halfway between b and c, so the gradient is (3 + 5) / 2 = 4.
    EXPECT_EQ(spline.CalculateGradient(0.75f), Vector3(4, 0, 0));
    // Measured on a and b, 0.75 is one and a half spans. Gradients stop at the end node, unlike
    // values, which run on past it.
    EXPECT_EQ(HermiteSpline3::CalculateGradient(0.75f, a, b), Vector3(3, 0, 0)) << "past the pair, clamped";
    Vector3 value, gradient;
    HermiteSpline3::CalculateValueAndGradient(0.5f, a, c, value, gradient);
    EXPECT_EQ(value, Vector3(9.5f, 0, 0));
    EXPECT_EQ(gradient, Vector3(3, 0, 0));
}

TEST(Splines, MotionUnderConstantAcceleration) {
    // Solves distance = u * t + a * t * t / 2 for u: (10 - 4) / 2 = 3.
    EXPECT_EQ(NewtonianMotion::CalculateInitialVelocity(10.f, 2.f, 2.f), 3);
    EXPECT_EQ(NewtonianMotion::CalculateFinalPosition(Vector3(1), Vector3(5, 0, 0), Vector3(0), 0), Vector3(1))
        << "no time, no movement";
    const Vector3 moved =
        NewtonianMotion::CalculateFinalPosition(Vector3(0), Vector3(1, 0, 0), Vector3(10, 0, 0), 0.25f);
    // Motion advances in steps of 0.1, each using the velocity from before its own acceleration.
    // The sum is 0.45, whereas the exact formula would give 0.5625, so a change of step size
    // changes results.
    EXPECT_NEAR(moved.x, 0.1f * 1 + 0.1f * 2 + 0.05f * 3, 1e-5) << "two full steps, then the remainder";
    EXPECT_EQ(NewtonianMotion::CalculateTime(2, 10, 0), 5);
    EXPECT_THROW(NewtonianMotion::CalculateTime(2, 10, 1), NotImplementedError);
}

TEST(FixedPoint, StoresTruncatedScaledIntegers) {
    EXPECT_EQ(FixedPoint16<8>(1.5f).RawValue(), 384);
    EXPECT_EQ(FixedPoint16<8>(1.5f).ToFloat(), 1.5f);
    // Scaling gives -1.9 * 256 = -486.4, cut towards zero to -486; rounding down would give -487.
    // Reading it back yields -486 / 256 = -1.8984375.
    EXPECT_EQ(FixedPoint16<8>(-1.9f).RawValue(), -486);
    EXPECT_EQ(FixedPoint16<8>(-1.9f).ToFloat(), -1.8984375f);
    EXPECT_EQ(FixedPoint32<0>(7.9).RawValue(), 7);
    EXPECT_EQ(FixedPoint16<8>(32767 / 256.f).ToString(), "127.996");
    // 1000 * 256 does not fit in 16 bits, so the largest raw value is stored instead of a wrapped
    // one.
    EXPECT_EQ(FixedPoint16<8>(1000.f).RawValue(), 32767) << "saturates";
}

class Interpolators : public ::Testing::EngineTest {
protected:
    MonotonicInterpolationTime At(double seconds) const {
        return MonotonicInterpolationTime(MonotonicTime(SpanFromSeconds(seconds)));
    }
};

TEST_F(Interpolators, LinearBetweenTheTwoNewestSamples) {
    Vector3LinearInterpolator<> linear(At(0), Vector3(0));
    linear.AddDataPoint(At(1), Vector3(10, 0, 0));
    EXPECT_EQ(linear.Interpolate(At(0.5)).x, 5);
    // Times outside the pair are extrapolated along the same line on both sides, not clamped.
    EXPECT_EQ(linear.Interpolate(At(1.5)).x, 15);
    EXPECT_EQ(linear.Interpolate(At(-0.5)).x, -5);
    linear.AddDataPoint(At(2), Vector3(20, 0, 0));
    linear.AddDataPoint(At(3), Vector3(40, 0, 0));
    // Four samples were given but three are kept; the oldest one is dropped.
    EXPECT_EQ(linear.Count(), 3u);
    EXPECT_EQ(linear.Interpolate(At(2.5)).x, 30);
    // A late sample is put in its place by time. The newest pair becomes 100 at 2.5 and 40 at 3,
    // whose middle is 70.
    linear.AddDataPoint(At(2.5), Vector3(100, 0, 0));
    EXPECT_EQ(linear.Interpolate(At(2.75)).x, 70) << "the sample between the newest two joins the pair";

    Vector3LinearInterpolator<> same(At(1), Vector3(1, 0, 0));
    same.AddDataPoint(At(1), Vector3(2, 0, 0));
    EXPECT_EQ(same.Interpolate(At(5)).x, 1) << "(new, old) at one time: t is 1, the old sample's data";
    // Removing both samples leaves none to read, which is an error rather than a default value.
    same.RemoveFirst();
    same.RemoveFirst();
    EXPECT_THAT([&] { same.Interpolate(At(1)); }, Fails<OutOfRangeError>("Unexpected numer of data-points"));
}

TEST_F(Interpolators, VelocitiesAndHermite) {
    Vector3VelocityLinearMonotonicTimeInterpolator reckoning(At(0), PositionVelocity(Vector3(0), Vector3(2, 0, 0)));
    // Position moves on with the sampled velocity, 0 + 2 * 3 = 6, and the velocity itself stays 2.
    const PositionVelocity later = reckoning.Interpolate(At(3));
    EXPECT_EQ(later.item1.x, 6);
    EXPECT_EQ(later.item2.x, 2);

    Vector3CubicHermiteInterpolator<> hermite(At(0), PositionVelocity(Vector3(1), Vector3(2)));
    hermite.AddDataPoint(At(1), PositionVelocity(Vector3(3), Vector3(4)));
    EXPECT_EQ(hermite.Interpolate(At(0)).item1, Vector3(1));
    EXPECT_EQ(hermite.Interpolate(At(0)).item2, Vector3(2));
    EXPECT_EQ(hermite.Interpolate(At(1)).item1, Vector3(3));
    EXPECT_EQ(hermite.Interpolate(At(1)).item2, Vector3(4));
}

TEST_F(Interpolators, ErrorCorrectionBlendsAJumpAway) {
    auto correction = std::make_shared<Vector3InterpolatorErrorCorrection>(milliseconds(1000));
    auto interpolation = Interpolation<MonotonicInterpolationTime, Vector3>::Create<Vector3LinearInterpolator<>>(
        At(0), Vector3(4, 0, 0), correction);
    std::vector<float> seen;
    interpolation->onUpdate.Add(
        [&](const MonotonicInterpolationTime&, const Vector3& value) { seen.push_back(value.x); });
    interpolation->CalculateInterpolatedData(At(0));
    // The history is corrected: the value should have been 0 all along.
    interpolation->AddDataPoint(At(0.5), Vector3(0));
    // Two samples of 0 now form the newest pair, so the uncorrected result is 0 and the initial 4
    // no longer takes part.
    interpolation->AddDataPoint(At(10), Vector3(0));
    // Starts the blend from the last value given out. The jump of 4 fades over 1000 ms: a quarter
    // in, 4 * 0.75 = 3 remains; at second 2 nothing remains and the correction switches itself
    // off.
    interpolation->ResetErrorCorrection(At(1));
    EXPECT_TRUE(correction->IsEnabled());
    EXPECT_EQ(interpolation->CalculateInterpolatedData(At(1.25)).x, 3);
    EXPECT_EQ(interpolation->CalculateInterpolatedData(At(2)).x, 0);
    EXPECT_FALSE(correction->IsEnabled());
    // One notification for each calculation, carrying the corrected value; adding samples and
    // resetting notify nobody.
    EXPECT_THAT(seen, ElementsAre(4, 3, 0));
}

}  // namespace
}  // namespace Kelvane

namespace Kelvane {
namespace {

using Recording = ::Testing::EngineTest;

TEST_F(Recording, AClipBecomesASplineOfItsPath) {
    auto clip = MakeAsset<AnimationClip>();
    clip->SetName("slide");
    // x runs from 0 to 8 over two seconds, so four equal spans give five nodes, 2 apart.
    clip->AddCurve({"", "position.x", Curve::Linear(0, 0, 2, 8)});
    auto& object = SceneObject::Create("Slider");
    auto& player = object.AddComponent<ClipPlayer>();
    player.AddClip(clip, "slide");

    const HermiteSpline3 spline = AnimationHelper::ConvertAnimationToHermiteSpline(player, "slide", 4);
    std::vector<float> times, xs;
    for (const auto& node : spline) {
        times.push_back(node.normalisedTime);
        xs.push_back(node.value.x);
    }
    EXPECT_THAT(times, testing::ElementsAre(0, 0.25f, 0.5f, 0.75f, testing::FloatNear(1, 1e-6)));
    EXPECT_THAT(xs, testing::ElementsAre(0, 2, 4, 6, 8));
    EXPECT_EQ(spline.Length(), 8);

    // The time is in seconds: 0.5 of 2 seconds is a quarter of the way, hence x = 2. A normalised
    // 0.5 would give 4.
    AnimationHelper::SampleAnimationTime(player, "slide", 0.5f, true);
    EXPECT_EQ(object.Position().x, 2);
    EXPECT_FALSE(player.IsPlaying("slide"));
    EXPECT_THROW(AnimationHelper::SampleAnimationNormalizedTime(player, "missing", 0, true), KeyNotFoundError);
}

}  // namespace
}  // namespace Kelvane
