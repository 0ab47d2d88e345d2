/*
 * Scrolls views with simulated fingers and checks where the content comes to rest, then checks the
 * factors a canvas scaler works out. Touches go in frame by frame, and the result is read from the
 * content's anchored position. The scaler is tested on its own, without a canvas.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_view.h"
#include "support/canvas_test.h"

namespace {

using namespace Engine;

class ScrollViewTest : public Testing::CanvasTest {
protected:
    // The options are spliced into the ScrollView entry by the formatter, which is why the other
    // braces are doubled. Content of 1300 hangs from the top of a view of 300, so it can scroll by
    // 1000.
    ScrollView& MakeView(const std::string& options) {
        SceneObject& canvas = BuildCanvas(fmt::format(R"(
  - name: View
    components:
      RectTransform: {{ sizeDelta: [300, 300] }}
      Image: {{}}
      ScrollView: {{ content: Content, horizontal: false, {} }}
    children:
      - name: Content
        components: {{ RectTransform: {{ anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 1300] }}, Image: {{}} }}
)",
                                                      options));
        return *canvas.Find("View")->GetComponent<ScrollView>();
    }
    // Zero at the top of the content, growing to 1000 as the content moves up to show its end. A
    // negative value means it was pulled down past its start.
    float Offset(ScrollView& view) { return view.Content()->AnchoredPosition().y; }
};

TEST_F(ScrollViewTest, AFlickCoastsAndSlowsDownThenStops) {
    ScrollView& view = MakeView("inertia: true");
    std::vector<Vector2> positions;
    Connection connection = view.ValueChanged.Add([&](Vector2 value) { positions.push_back(value); });
    // The finger moves up the screen and carries the content with it, so the offset grows.
    Drag({270, 400}, {270, 600}, 4);
    // The frame of the release already coasts a little past the 200 pixels dragged.
    const float released = Offset(view);
    EXPECT_GT(released, 200);
    EXPECT_LT(released, 240);
    EXPECT_GT(view.Velocity().y, 1000);
    Step(10);
    const float coasted = Offset(view);
    EXPECT_GT(coasted, released + 100);
    Step(300);
    // Compared exactly: the speed must end at zero and not just become ever smaller.
    EXPECT_EQ(view.Velocity(), Vector2(0));
    EXPECT_FALSE(positions.empty());
    // 1.0 at the top, 0 at the bottom: a thousand pixels of content are hidden.
    EXPECT_NEAR(view.NormalisedPosition(1), 1 - Offset(view) / 1000, 1e-3f);
}

TEST_F(ScrollViewTest, PulledPastTheEndItGivesLessThanTheFingerAndSpringsBack) {
    ScrollView& view = MakeView("inertia: false, elasticity: 0.1");
    Finger({270, 600}, TouchPhase::Began);
    // The content is already at its top, so pulling down by 200 in all goes straight past the
    // limit.
    Finger({270, 450}, TouchPhase::Moved);
    Finger({270, 400}, TouchPhase::Moved);
    EXPECT_LT(Offset(view), 0);
    EXPECT_GT(Offset(view), -200) << "rubber: less than the 200 pixels pulled";
    Finger({270, 400}, TouchPhase::Ended);
    // With inertia off, the way back comes from the elasticity alone.
    Step(60);
    EXPECT_NEAR(Offset(view), 0, 0.01f);

    // Axis 1 is the vertical one and 0 its bottom end, so the offset becomes 1000 without waiting
    // for a frame. The step after it shows that resting on the limit does not count as being past
    // it.
    view.SetNormalisedPosition(1, 0);
    EXPECT_NEAR(Offset(view), 1000, 0.01f);
    Step();
    EXPECT_NEAR(view.NormalisedPosition(1), 0, 1e-4f);
}

TEST_F(ScrollViewTest, AClampedViewNeverLeavesItsLimits) {
    ScrollView& view = MakeView("inertia: true, movementType: Clamped");
    // Pulls down from the top with inertia on, so both the drag and the speed left after release
    // push against the limit.
    Drag({270, 600}, {270, 300}, 3);
    EXPECT_EQ(Offset(view), 0);
    Step(30);
    EXPECT_EQ(Offset(view), 0);
}

TEST_F(ScrollViewTest, TheScalerFitsTheReferenceToEveryScreen) {
    struct Case {
        CanvasScaler::MatchMode mode;
        float match;
        Vector2 screen;
        float scale;
    };
    CanvasScaler scaler;
    scaler.scaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {750, 1334};
    // Expand takes the smaller of the width and height ratios, Shrink the larger: for 1280x720
    // they are about 1.71 and 0.54. A match of 0 follows the width and 1 the height. At 0.5,
    // ratios of 2 and 0.5 give 1, their geometric mean; a plain average would give 1.25.
    const Case cases[] = {
        {CanvasScaler::MatchMode::Expand, 0, {540, 960}, 960.f / 1334},
        {CanvasScaler::MatchMode::Expand, 0, {1280, 720}, 720.f / 1334},
        {CanvasScaler::MatchMode::Shrink, 0, {1280, 720}, 1280.f / 750},
        {CanvasScaler::MatchMode::MatchWidthOrHeight, 0, {1500, 1334}, 2},
        {CanvasScaler::MatchMode::MatchWidthOrHeight, 1, {1500, 1334}, 1},
        {CanvasScaler::MatchMode::MatchWidthOrHeight, 0.5f, {1500, 667}, 1},
    };
    for (const Case& c : cases) {
        scaler.matchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.screen, 160), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    scaler.scaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
    EXPECT_FLOAT_EQ(scaler.ScaleFor({540, 960}, 320), 2);
}

}  // namespace

namespace {

using namespace Engine;

class PinchScrollTest : public Testing::CanvasTest {};

TEST_F(PinchScrollTest, TwoFingersClosingOverAListScrollItAndPressNothing) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: View
    components:
      RectTransform: { sizeDelta: [400, 400] }
      Image: {}
      ScrollView: { content: Content, horizontal: false, inertia: false, scrollSensitivity: 2 }
    children:
      - name: Content
        components: { RectTransform: { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 2000] } }
        children:
          - { name: Row, components: { RectTransform: { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 400] }, Image: {}, Button: {} } }
)");
    int clicks = 0;
    Connection connection = canvas.Find("View/Content/Row")->GetComponent<Button>()->Clicked.Add([&] { ++clicks; });
    // Puts two fingers at equal distances left and right of the screen's centre and runs one
    // frame, so each call is one step of the gesture.
    const auto fingers = [&](float spread, TouchPhase phase) {
        std::vector<Touch> touches(2);
        for (int i = 0; i < 2; ++i) {
            touches[i].fingerId = i + 1;
            touches[i].position = Vector2(270 + (i == 0 ? -spread : spread), 480);
            touches[i].phase = phase;
        }
        input.SetTouches(touches);
        Step();
    };
    fingers(100, TouchPhase::Began);
    // The distance between the fingers goes from 200 to 120, since each of them moves in by 40.
    for (float spread = 90; spread >= 60; spread -= 10) fingers(spread, TouchPhase::Moved);
    fingers(60, TouchPhase::Ended);
    input.SetTouches({});
    Step();
    // The fingers closed by 80 pixels, twice that with the sensitivity.
    EXPECT_NEAR(canvas.Find("View/Content")->GetComponent<RectTransform>()->AnchoredPosition().y, 160, 0.01f);
    // The row fills the whole view at the start, so both fingers came down on its button and a
    // click was possible.
    EXPECT_EQ(clicks, 0);
}

}  // namespace
