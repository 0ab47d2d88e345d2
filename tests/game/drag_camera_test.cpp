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
    DragCameraTest() { RegisterGameTypes(); }

    /// The free camera over a ground box, its controller written as given, and what else the test needs.
    void Make(std::string_view controller, std::string_view extra = {}) {
        Build(fmt::format(R"(
objects:
  - {{ name: Main Camera, tag: MainCamera, rotation: [40, 45, 0], components: {{ Camera: {{ orthographicSize: 10 }}, CameraBrain: {{}} }} }}
  - {{ name: Target, position: [0, 0, 0] }}
  - name: Free Camera
    rotation: [40, 45, 0]
    components:
      VirtualCamera: {{ follow: Target, offset: [-20, 24, -20], lens: {{ orthographicSize: 10 }} }}
      FollowZoom: {{ width: 10, minimumWidth: 5, maximumWidth: 20, damping: 0.1 }}
      DragCameraController: {}
  - {{ name: Ground, components: {{ BoxCollider: {{ centre: [0, -0.5, 0], size: [100, 1, 100] }} }} }}
{})",
                          controller, extra));
        Step();
        drag = FindComponent<DragCameraController>();
        ASSERT_NE(drag, nullptr);
    }

    /// One finger: down at `from`, then moved by `step` a frame for `frames` frames.
    void Drag(Vector2 from, Vector2 step, int frames) {
        Touches({{0, from, {0, 0}, TouchPhase::Began}});
        for (int frame = 1; frame <= frames; ++frame) {
            Touches({{0, from + step * static_cast<float>(frame), step, TouchPhase::Moved}});
        }
    }

    void Touches(std::vector<Touch> touches) {
        App().Service<Input>().SetTouches(std::move(touches));
        Step();
    }

    DragCameraController* drag = nullptr;
};

TEST_F(DragCameraTest, ADragMovesTheTargetGlidesOnAndStopsEvenWhenTheLiftIsLost) {
    Make("{ useRaycasting: false }");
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
    Make("{ useRaycasting: false }");
    auto* zoom = drag->GetComponent<FollowZoom>();
    Touches({{0, {200, 300}, {}, TouchPhase::Began}, {1, {300, 300}, {}, TouchPhase::Began}});
    for (int frame = 1; frame <= 30; ++frame) {
        const float half = 50.f + 10 * frame;
        Touches(
            {{0, {250 - half, 300}, {-10, 0}, TouchPhase::Moved}, {1, {250 + half, 300}, {10, 0}, TouchPhase::Moved}});
    }
    EXPECT_FLOAT_EQ(zoom->Width(), zoom->MinimumWidth());
}

// The first view shows the same width of ground on every portrait window, taller phones included, and a wide window
// zooms in, within its bound, rather than shrinking the academy into a strip.
TEST_F(DragCameraTest, TheFirstViewKeepsItsGroundWidthOnTallWindowsAndZoomsInOnWideOnes) {
    App().Service<Input>().SetScreen({1080, 2400}, 160);
    Make("{}");
    const auto* camera = drag->GetComponent<VirtualCamera>();
    EXPECT_FLOAT_EQ(camera->Lens().orthographicSize, 12.5f) << "framed from the first frame";
    const struct {
        Vector2 screen;
        float size;
    } windows[] = {
        {{540, 960}, 10}, {{1280, 720}, 6}, {{760, 960}, 10 * 0.5625f / (760.f / 960)}, {{1080, 2400}, 12.5f}};
    for (const auto& window : windows) {
        App().Service<Input>().SetScreen(window.screen, 160);
        Step(120);
        EXPECT_NEAR(camera->Lens().orthographicSize, window.size, 1e-3f) << window.screen.x << "x" << window.screen.y;
    }
    EXPECT_FLOAT_EQ(drag->GetComponent<FollowZoom>()->Width(), 10) << "the zoom itself is the same throughout";
}

// In ray-cast mode the ground point under the finger stays under it; a jump of the touch point of the longest step or
// more is ignored.
TEST_F(DragCameraTest, ADraggedGroundPointStaysUnderTheFingerAndAJumpIsIgnored) {
    Make("{ useRaycasting: true, maxDistance: 5 }");
    const Vector2 from(200, 400), step(-20, 10);
    const Vector3 grabbed = Require(drag->GetRaycastPosition(from));
    Drag(from, step, 6);
    Touches({{0, from + step * 6.f, {0, 0}, TouchPhase::Stationary}});
    EXPECT_LT(glm::distance(Require(drag->GetRaycastPosition(from + step * 6.f)), grabbed), 0.05f);

    SceneObject& target = *drag->MainFollow();
    const Vector3 before = target.Position();
    const Vector3 velocity = drag->ReleaseVelocity();
    Touches({{0, from + Vector2(400, 0), {400, 0}, TouchPhase::Moved}});
    EXPECT_EQ(target.Position(), before);
    EXPECT_EQ(drag->ReleaseVelocity(), velocity);
}

// A finger that comes down on the interface moves nothing, even once it leaves it; a second finger that comes down
// off the interface starts the drag, and then both count.
TEST_F(DragCameraTest, ADragThatBeginsOnTheInterfaceWaitsForAFingerOffIt) {
    Make("{ useRaycasting: true }", R"(
  - name: Interface
    components: { Canvas: {}, GraphicRaycaster: {} }
    children:
      - { name: Events, components: { EventSystem: {}, InputModule: {} } }
      - { name: Bar, components: { RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [200, 200] }, Image: {} } })");
    SceneObject& target = *drag->MainFollow();
    Drag({100, 100}, {20, 20}, 8);
    EXPECT_FALSE(drag->Active());
    EXPECT_EQ(target.Position(), Vector3(0));
    Touches({{0, {260, 260}, {0, 0}, TouchPhase::Stationary}, {1, {300, 500}, {0, 0}, TouchPhase::Began}});
    EXPECT_TRUE(drag->Active());
    Touches({{0, {280, 260}, {20, 0}, TouchPhase::Moved}, {1, {320, 500}, {20, 0}, TouchPhase::Moved}});
    EXPECT_EQ(drag->ActiveTouches(), 2);
    EXPECT_GT(glm::length(target.Position()), 0.1f);
}

// The follow target is held within the limit box along the box's own axes, turned and scaled as the box is.
TEST_F(DragCameraTest, TheLimitBoxHoldsTheFollowTargetAlongItsOwnAxes) {
    Make("{ useRaycasting: false, limitCollider: Limit:BoxCollider }",
         "  - { name: Limit, rotation: [0, 45, 0], scale: [2, 1, 1], components: { BoxCollider: { size: [2, 1, 2] } } "
         "}");
    SceneObject& target = *drag->MainFollow();
    Drag({270, 480}, {-40, 0}, 30);
    const SceneObject& limit = Require(App().GetScenes().FindObject("Limit"));
    const Vector3 offset = target.Position();
    EXPECT_NEAR(std::abs(glm::dot(offset, limit.Right())), 2, 1e-3f);
    EXPECT_LE(std::abs(glm::dot(offset, limit.Forward())), 1 + 1e-3f);
}

}  // namespace
}  // namespace Testing
