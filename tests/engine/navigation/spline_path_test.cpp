/*
 * Checks spline paths against results that can be worked out by hand: a straight line, a rounded
 * square that loops, and paths too short to have a length. Each test sets up its paths on scene
 * objects through the fixture, then asks for positions and directions by distance travelled.
 */
#include <gtest/gtest.h>

#include "engine/navigation/spline_path.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

class SplinePathTest : public Testing::EngineTest {
protected:
    // Points are in the object's own space; the object starts at the origin, so they equal world
    // positions until a test moves it.
    SplinePath& Path(std::vector<Vector3> points, bool loop) {
        SplinePath& path = SceneObject::Create("Path").AddComponent<SplinePath>();
        path.SetPoints(std::move(points));
        path.SetLoops(loop);
        return path;
    }
};

TEST_F(SplinePathTest, AStraightPathIsMeasuredInTheWorldAndHeldToItsEnds) {
    SplinePath& path = Path({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, false);
    EXPECT_NEAR(path.Length(), 10, 1e-3f);
    EXPECT_NEAR(glm::distance(path.PositionAt(2.5f), Vector3(0, 0, 2.5f)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(path.PositionAt(-3), Vector3(0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(path.PositionAt(14), Vector3(0, 0, 10)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(path.DirectionAt(10), Axis::forward), 0, 1e-3f);

    // Moving and scaling the object moves and stretches the path.
    path.GetObject().SetPosition({3, 0, 0});
    path.GetObject().SetLocalScale(Vector3(2));
    EXPECT_NEAR(path.Length(), 20, 1e-3f);
    // Distance counts in world units: 5 along the doubled path is local z 2.5, scaled back to 5,
    // and the move adds x = 3.
    EXPECT_NEAR(glm::distance(path.PositionAt(5), Vector3(3, 0, 5)), 0, 1e-3f);
    const Quaternion facing = path.RotationAt(5);
    EXPECT_NEAR(glm::distance(facing * Axis::forward, Axis::forward), 0, 1e-3f);
}

TEST_F(SplinePathTest, ALoopingPathPassesThroughItsPointsAndWrapsDistances) {
    // A square: the curve passes through the corners and swells a little between them.
    SplinePath& path = Path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    const float length = path.Length();
    EXPECT_GT(length, 40);
    EXPECT_LT(length, 44);
    EXPECT_NEAR(glm::distance(path.PositionAt(0), Vector3(0)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(path.PositionAt(length), Vector3(0)), 0, 1e-3f);
    // 2.25 rounds and -0.75 rounds both reduce to a quarter round.
    EXPECT_NEAR(glm::distance(path.PositionAt(length * 2.25f), path.PositionAt(length * 0.25f)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(path.PositionAt(-length * 0.75f), path.PositionAt(length * 0.25f)), 0, 1e-3f);
    // Half way round lies the opposite corner, and the path heads back along -x there.
    EXPECT_NEAR(glm::distance(path.PositionAt(length / 2), Vector3(10, 0, 10)), 0, 0.05f);
    EXPECT_LT(path.DirectionAt(length / 2).x, -0.5f);
    // Equal steps along it are equally long.
    for (float d = 0; d < length; d += 1) {
        // The straight gap is a little shorter than the arc where the path bends, hence the slack
        // of 0.02.
        EXPECT_NEAR(glm::distance(path.PositionAt(d), path.PositionAt(d + 0.5f)), 0.5f, 0.02f) << d;
    }
}

TEST_F(SplinePathTest, APathOfFewerThanTwoPointsStaysPut) {
    SplinePath& none = Path({}, false);
    none.GetObject().SetPosition({1, 2, 3});
    EXPECT_EQ(none.Length(), 0);
    // Without points, the object's own position is the answer at any distance.
    EXPECT_EQ(none.PositionAt(4), Vector3(1, 2, 3));
    SplinePath& one = Path({{5, 0, 0}}, true);
    EXPECT_EQ(one.Length(), 0);
    EXPECT_EQ(one.PositionAt(4), Vector3(5, 0, 0));
}

}  // namespace
