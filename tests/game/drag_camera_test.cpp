#include <gmock/gmock.h>

#include "engine/platform/input.h"
#include "engine/scene/scenes.h"
#include "game/register_types.h"
#include "game/world/drag_camera.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Game;

class DragCameraTest : public EngineTest {
protected:
    DragCameraTest() {
        RegisterGameTypes();
        Build(R"(
objects:
  - { name: Main Camera, tag: MainCamera, rotation: [40, 45, 0], components: { Camera: { orthographicSize: 10 }, CameraBrain: {} } }
  - { name: Target, position: [0, 0, 0] }
  - name: Free Camera
    rotation: [40, 45, 0]
    components:
      VirtualCamera: { follow: Target, offset: [-20, 24, -20], lens: { orthographicSize: 10 } }
      FollowZoom: { width: 10, minimumWidth: 5, maximumWidth: 20, damping: 0.1 }
      DragCameraController: { useRaycasting: false }
  - { name: Ground, components: { BoxCollider: { centre: [0, -0.5, 0], size: [100, 1, 100] } } }
)");
        Step();
        drag = FindComponent<DragCameraController>();
    }

    void Touches(std::vector<Touch> touches) {
        App().Service<Input>().SetTouches(std::move(touches));
        Step();
    }

    DragCameraController* drag = nullptr;
};

TEST_F(DragCameraTest, ADragMovesTheTargetGlidesOnAndStopsEvenWhenTheLiftIsLost) {
    ASSERT_NE(drag, nullptr);
    SceneObject& target = *drag->MainFollow();
    Touches({{0, {100, 100}, {0, 0}, TouchPhase::Began}});
    for (int frame = 0; frame < 5; ++frame) Touches({{0, {100.f + 30 * (frame + 1), 100}, {30, 0}, TouchPhase::Moved}});
    const Vector3 dragged = target.Position();
    EXPECT_GT(glm::length(dragged), 0.1f);
    EXPECT_GT(glm::length(drag->ReleaseVelocity()), 0.f);
    // The finger's end never arrives: the touches simply stop. Nothing is counted, and the glide dies away.
    Touches({});
    EXPECT_EQ(drag->ActiveTouches(), 0);
    EXPECT_FALSE(drag->Active());
    Step(120);
    const Vector3 settled = target.Position();
    Step(60);
    EXPECT_LT(glm::distance(target.Position(), settled), 1e-3f);
    EXPECT_TRUE(std::isfinite(settled.x) && std::isfinite(settled.z));
}

TEST_F(DragCameraTest, TwoFingersSpreadingZoomInWithinTheLimits) {
    ASSERT_NE(drag, nullptr);
    auto* zoom = drag->GetComponent<FollowZoom>();
    Touches({{0, {200, 300}, {}, TouchPhase::Began}, {1, {300, 300}, {}, TouchPhase::Began}});
    for (int frame = 1; frame <= 30; ++frame) {
        const float half = 50.f + 10 * frame;
        Touches(
            {{0, {250 - half, 300}, {-10, 0}, TouchPhase::Moved}, {1, {250 + half, 300}, {10, 0}, TouchPhase::Moved}});
    }
    EXPECT_FLOAT_EQ(zoom->Width(), zoom->MinimumWidth());
}

}  // namespace
}  // namespace Testing
