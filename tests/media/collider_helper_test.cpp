/*
 * Checks the box geometry of ColliderHelper with colliders built in a scene. The fixture places
 * boxes by position, size, turn and centre. The tests then compare corners, overlap answers and
 * edge rays with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "media/geometry/collider_helper.h"
#include "media_test.h"

namespace Kelvane::Testing {
namespace {

using Geometry::ColliderHelper;

class ColliderHelperTest : public MediaTest {
protected:
    // Adds a new object to the scene on each call, so boxes from earlier calls stay beside it. The
    // turn is given in degrees and converted here, as the quaternion takes radians.
    BoxCollider& Box(Vector3 position, Vector3 size, Vector3 euler = Vector3(0), Vector3 centre = Vector3(0)) {
        SceneObject& object = Build("name: Box\ncomponents: { BoxCollider: {} }\n");
        object.SetPosition(position);
        object.SetRotation(Quaternion(glm::radians(euler)));
        auto& box = *object.GetComponent<BoxCollider>();
        box.SetSize(size);
        box.SetCentre(centre);
        return box;
    }
};

TEST_F(ColliderHelperTest, CornersFollowTheBoxAndItsTransform) {
    BoxCollider& box = Box(Vector3(0), Vector3(2), Vector3(0), Vector3(1, 0, 0));
    const auto corners = ColliderHelper::GetBoxColliderWorldCorners(box);
    // Half of size 2 is 1, so corner 0 is the centre (1, 0, 0) plus (1, 1, 1), and corner 6 is its
    // diagonal opposite.
    EXPECT_EQ(corners[0], Vector3(2, 1, 1));
    EXPECT_EQ(corners[6], Vector3(0, -1, -1));

    BoxCollider& scaled = Box(Vector3(10, 0, 0), Vector3(1));
    scaled.GetObject().SetLocalScale(Vector3(2));
    const auto relative = ColliderHelper::GetBoxColliderRelativeCorners(box, scaled.GetObject());
    // Relative corners undo the other object's position and scale: (2 - 10) / 2 = -4 and 1 / 2 =
    // 0.5.
    EXPECT_NEAR(relative[0].x, -4, 1e-5);
    EXPECT_NEAR(relative[0].y, 0.5, 1e-5);
}

TEST_F(ColliderHelperTest, OverlapsAreFoundWhateverTouchesWhat) {
    struct Case {
        const char* name;
        Vector3 firstSize, position, size, euler;
        bool overlaps;
    };
    const Case cases[] = {
        {"moved a quarter: corners inside", {1, 1, 1}, {0.25f, 0, 0}, {1, 1, 1}, {0, 0, 0}, true},
        {"apart", {1, 1, 1}, {3, 0, 0}, {1, 1, 1}, {0, 0, 0}, false},
        // Turned by 45 degrees next to a corner: the world boxes overlap, the shapes do not.
        {"bounds only", {1, 1, 1}, {1.3f, 1.3f, 0}, {1, 1, 1}, {0, 0, 45}, false},
        // Two bars crossing as a plus sign: no corner of either lies in the other.
        {"plus sign", {0.2f, 3, 0.2f}, {0, 0, 0}, {3, 0.2f, 0.2f}, {0, 0, 0}, true},
        {"turned plus sign", {0.2f, 3, 0.2f}, {0, 0.5f, 0}, {3, 0.2f, 0.2f}, {0, 30, 0}, true},
    };
    for (const Case& each : cases) {
        BoxCollider& first = Box(Vector3(0), each.firstSize);
        BoxCollider& second = Box(each.position, each.size, each.euler);
        EXPECT_EQ(ColliderHelper::BoxCollidersIntersect(first, second), each.overlaps) << each.name;
        // Asked again with the boxes swapped, since the answer must not depend on which comes
        // first.
        EXPECT_EQ(ColliderHelper::BoxCollidersIntersect(second, first), each.overlaps) << each.name;
    }
}

TEST_F(ColliderHelperTest, EveryEdgeOfTheBoxIsTested) {
    BoxCollider& unit = Box(Vector3(0), Vector3(1));
    const auto corners = ColliderHelper::GetBoxColliderWorldCorners(unit);
    EXPECT_EQ(ColliderHelper::EdgeRays(corners).size(), 12u);
    // A small box on the middle of each edge is met by that edge alone.
    for (const auto& edge : ColliderHelper::EdgeRays(corners)) {
        // The middle lies 0.5 from both ends of the edge, so no corner reaches into the small box
        // and the edge itself has to be found.
        const Bounds small{edge.ray.PointAt(edge.distance / 2), Vector3(0.1f)};
        EXPECT_TRUE(ColliderHelper::CornersMeetBox(corners, small))
            << small.centre.x << "," << small.centre.y << "," << small.centre.z;
    }
    // A box in the middle of the unit box touches none of its edges, so this check answers false
    // although it is enclosed.
    EXPECT_FALSE(ColliderHelper::CornersMeetBox(corners, Bounds{Vector3(0), Vector3(0.1f)}));
}

}  // namespace
}  // namespace Kelvane::Testing
