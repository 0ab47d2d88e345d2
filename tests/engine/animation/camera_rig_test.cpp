/*
 * Steps the engine frame by frame and checks how virtual cameras drive the brain and how a zoom
 * drives a lens. Priorities, targets and lenses change between calls to Step, and results are read
 * after one. The zoom test needs no brain, since the zoom writes into the lens of the virtual
 * camera on its own object.
 */
#include <gtest/gtest.h>

#include "engine/animation/camera_rig.h"
#include "engine/render/camera.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

class CameraRigTest : public Testing::EngineTest {
protected:
    VirtualCamera& AddCamera(std::string name, int priority, SceneObject* follow) {
        SceneObject& object = SceneObject::Create(std::move(name));
        // The tilt makes the rotation differ from the identity, so a pose that was never copied
        // would fail the comparison.
        object.SetRotation(Euler({45, 0, 0}));
        VirtualCamera& camera = object.AddComponent<VirtualCamera>();
        camera.SetPriority(priority);
        camera.SetFollow(follow);
        return camera;
    }
};

TEST_F(CameraRigTest, TheBrainTakesThePoseAndLensOfTheLiveCamera) {
    CameraBrain& brain = SceneObject::Create("Main Camera").AddComponent<CameraBrain>();
    Camera& camera = brain.GetObject().AddComponent<Camera>();
    SceneObject& target = SceneObject::Create("Follow");
    VirtualCamera& free = AddCamera("Free", 10, &target);
    free.Lens().orthographicSize = 7;
    Step();
    EXPECT_EQ(brain.ActiveCamera(), &free);
    EXPECT_EQ(brain.GetObject().Position(), Vector3(0, 10, -10));
    EXPECT_EQ(brain.GetObject().Rotation(), free.GetObject().Rotation());
    EXPECT_EQ(brain.Lens().orthographicSize, 7);
    EXPECT_EQ(camera.orthographicSize, 7);
    EXPECT_EQ(camera.projection, Camera::Projection::Orthographic);

    target.SetPosition({5, 0, 5});
    // The camera keeps its distance from the target: (5, 0, 5) plus (0, 10, -10) is (5, 10, -5).
    Step();
    EXPECT_EQ(brain.GetObject().Position(), Vector3(5, 10, -5));

    // A camera of higher priority takes over, and hands back when it is switched off; among equals the last wins.
    VirtualCamera& cutscene = AddCamera("Cutscene", 20, nullptr);
    cutscene.GetObject().SetPosition({0, 3, 0});
    Step();
    EXPECT_EQ(brain.ActiveCamera(), &cutscene);
    EXPECT_EQ(brain.GetObject().Position(), Vector3(0, 3, 0));
    cutscene.SetEnabled(false);
    VirtualCamera& other = AddCamera("Other", 10, &target);
    Step();
    EXPECT_EQ(brain.ActiveCamera(), &other);
    // Switching off the whole object takes the camera out of the running just as disabling the
    // component does.
    other.GetObject().SetActive(false);
    Step();
    EXPECT_EQ(brain.ActiveCamera(), &free);
}

TEST_F(CameraRigTest, FollowZoomFramesItsWidthWithinLimitsAndLeavesOrthographicLensesAlone) {
    SceneObject& target = SceneObject::Create("Follow");
    VirtualCamera& camera = AddCamera("Camera", 10, &target);
    camera.SetOffset({0, 0, -10});
    camera.Lens().orthographic = false;
    FollowZoom& zoom = camera.GetObject().AddComponent<FollowZoom>();
    // Without damping one step reaches the final angle. Half of 15 over 10 is 0.75, about 73.7
    // degrees in full.
    zoom.SetDamping(0);
    Step();
    // 15 across at a distance of 10.
    EXPECT_NEAR(camera.Lens().fieldOfView, 2 * std::atan(0.75f) * radiansToDegrees, 1e-3f);
    zoom.SetWidth(1000);
    Step();
    EXPECT_NEAR(camera.Lens().fieldOfView, 2 * std::atan(5.f) * radiansToDegrees, 1e-3f) << "at most 100 across";

    zoom.SetDamping(1);
    zoom.SetWidth(15);
    // One quarter-second frame must land between both angles with a degree to spare, so neither a
    // jump nor a standstill passes.
    Step(1, 0.25);
    const float eased = camera.Lens().fieldOfView;
    EXPECT_GT(eased, 2 * std::atan(0.75f) * radiansToDegrees + 1);
    EXPECT_LT(eased, 2 * std::atan(5.f) * radiansToDegrees - 1);

    camera.Lens().orthographic = true;
    camera.Lens().orthographicSize = 4;
    zoom.SetWidth(50);
    Step(10);
    EXPECT_EQ(camera.Lens().orthographicSize, 4);
}

}  // namespace
