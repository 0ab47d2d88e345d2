/*
 * Drives canvas scenes with made-up touches: one frame carries one touch, and longer gestures are
 * built from such frames.
 */
#include "support/canvas_test.h"

#include "engine/canvas/rect_transform.h"

namespace Testing {

using namespace Engine;

CanvasTest::CanvasTest() : input(App().Service<Input>()) {
    input.SetScreen({540, 960}, 160);
}

SceneObject& CanvasTest::BuildCanvas(const std::string& children, float scale) {
    Build("name: Events\ncomponents: { EventSystem: {}, InputModule: {} }\n");
    // Doubled braces come out as single ones. The children's YAML is inserted unchanged after its
    // key, so it must bring its own indentation.
    SceneObject& canvas =
        Build(fmt::format("name: Canvas\ncomponents:\n  Canvas: {{ scaleFactor: {} }}\n"
                          "  GraphicRaycaster: {{}}\nchildren:\n{}",
                          scale, children));
    Step();
    return canvas;
}

void CanvasTest::Finger(Vector2 position, TouchPhase phase, int finger) {
    Touch touch;
    touch.fingerId = finger;
    touch.position = position;
    touch.phase = phase;
    input.SetTouches({touch});
    Step();
    // Cleared after the frame, so a later plain step sees no touch.
    input.SetTouches({});
}

void CanvasTest::Tap(Vector2 position) {
    Finger(position, TouchPhase::Began);
    Finger(position, TouchPhase::Ended);
}

// The default six steps take eight frames: one down, six moves and one up. The last move already
// reaches `to`.
void CanvasTest::Drag(Vector2 from, Vector2 to, int steps) {
    Finger(from, TouchPhase::Began);
    for (int i = 1; i <= steps; ++i) {
        Finger(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)), TouchPhase::Moved);
    }
    Finger(to, TouchPhase::Ended);
}

Vector2 CanvasTest::CentreOf(SceneObject& object) {
    return object.GetComponent<RectTransform>()->ScreenRect().Centre();
}

}  // namespace Testing
