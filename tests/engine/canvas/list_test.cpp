/*
 * Runs a recycling list and canvases drawn in the world or through a camera over whole frames, and
 * checks what ends up on the screen. The fixture builds a scene from text, sets a row count and
 * steps once, so rows exist before a test looks at them. Rows report to one shared journal, which
 * a test empties between actions to see what a single call caused. The canvas tests hand the
 * camera over in code, step, and compare drawn vertices or screen rectangles with what the camera
 * projects.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/recycling_list.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/text.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "support/canvas_test.h"

namespace ListProbe {

using namespace Engine;

/// Writes what its row is told into a journal.
class RowProbe final : public Component, public IListRow {
public:
    // The list makes its rows from the template, so a test holds no pointer to the probes; one
    // static journal gathers the entries of them all. It outlives a single test and is therefore
    // emptied by the fixture.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    void OnRowShown(int index) override { Journal().push_back("shown " + std::to_string(index)); }
    void OnRowCleared() override { Journal().push_back("cleared"); }
};

}  // namespace ListProbe

namespace {

using namespace Engine;
using ListProbe::RowProbe;

class ListTest : public Testing::CanvasTest {
protected:
    // The probe type is registered before a scene text names it, and entries left by an earlier
    // test in the same process are dropped.
    ListTest() {
        Register<RowProbe>();
        RowProbe::Journal().clear();
    }

    // Rows take 50 pixels plus 10 of spacing, a pitch of 60 in a view 300 high. Inertia is off, so
    // a position is not blurred by coasting. The step after setting the count lets the list make
    // its rows before the reference is returned.
    RecyclingList& MakeList(int count) {
        SceneObject& canvas = BuildCanvas(R"(
  - name: List
    components:
      RectTransform: { sizeDelta: [400, 300] }
      Image: {}
      ScrollView: { content: Viewport/Content, viewport: Viewport, horizontal: false, inertia: false }
      RecyclingList: { rowTemplate: Viewport/Content/Row, rowHeight: 50, spacing: 10 }
    children:
      - name: Viewport
        components: { RectTransform: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }, RectMask: {} }
        children:
          - name: Content
            components: { RectTransform: {} }
            children:
              - name: Row
                components: { RectTransform: {}, Image: {}, RowProbe: {}, ListRowText: { text: Label, format: "Row {}" } }
                children: [{ name: Label, components: { RectTransform: {}, Text: {} } }]
)");
        RecyclingList& list = *canvas.Find("List")->GetComponent<RecyclingList>();
        list.SetTotalCount(count);
        Step();
        return list;
    }

    // A row that is not there gives "none", so the comparison fails with a readable text instead
    // of following a null pointer.
    static std::string LabelOf(SceneObject* row) {
        return row ? row->Find("Label")->GetComponent<Text>()->GetText() : "none";
    }
};

TEST_F(ListTest, MakesOnlyTheRowsInViewAndMovesThemAsTheListScrolls) {
    RecyclingList& list = MakeList(1000);
    SceneObject& content = *list.scrollView->Content()->GetObject().Parent()->Find("Content");
    // 300 pixels of 60-pixel rows: five, and the template kept inactive.
    EXPECT_EQ(list.FirstVisible(), 0);
    EXPECT_EQ(list.EndVisible(), 5);
    EXPECT_EQ(content.ChildCount(), 6);
    // Indices count from zero and labels from one: index 4 reads "Row 5".
    EXPECT_EQ(LabelOf(list.RowAt(4)), "Row 5");
    // No spacing follows the last row, hence 1000 pitches of 60 less 10, which is 59990.
    EXPECT_EQ(list.scrollView->Content()->Size().y, 1000 * 60 - 10);

    list.ScrollToRow(500);
    Step();
    EXPECT_EQ(list.FirstVisible(), 500);
    EXPECT_EQ(LabelOf(list.RowAt(500)), "Row 501");
    // An index outside the visible range has no row object, even though it was on show before the
    // jump.
    EXPECT_EQ(list.RowAt(3), nullptr);
    // The five rows and the template make six; the bound leaves room for one row more.
    EXPECT_LE(content.ChildCount(), 7) << "rows are reused, not made anew";
    // The row shown first sits at the top of the view.
    const Rect view = list.scrollView->ViewRect().ScreenRect();
    // Screen y grows upwards, so the upper edge is the maximum.
    EXPECT_NEAR(list.RowAt(500)->GetComponent<RectTransform>()->ScreenRect().Max().y, view.Max().y, 0.5f);

    // Scrolling at a speed gets there over frames; the end of the list stops it.
    list.ScrollToRow(999, 60000);
    Step();
    EXPECT_TRUE(list.IsScrolling());
    Step(60);
    EXPECT_FALSE(list.IsScrolling());
    EXPECT_EQ(list.EndVisible(), 1000);
    EXPECT_EQ(LabelOf(list.RowAt(999)), "Row 1000");
}

TEST_F(ListTest, TellsRowsTheirIndexAndWhenTheListIsCleared) {
    // Three rows need 3 * 60 - 10 = 170 of the 300 pixels, so all of them are in view and each
    // reports.
    RecyclingList& list = MakeList(3);
    EXPECT_THAT(RowProbe::Journal(), testing::ElementsAre("shown 0", "shown 1", "shown 2"));
    RowProbe::Journal().clear();
    // A refresh tells the rows already on show their index again, and does so within the call: no
    // step comes before the check.
    list.RefreshVisible();
    EXPECT_THAT(RowProbe::Journal(), testing::ElementsAre("shown 0", "shown 1", "shown 2"));
    RowProbe::Journal().clear();
    list.Clear();
    Step();
    // The entry carries no index, so this counts the rows told and says nothing about their order.
    EXPECT_THAT(RowProbe::Journal(), testing::ElementsAre("cleared", "cleared", "cleared"));
    EXPECT_EQ(list.TotalCount(), 0);
    EXPECT_EQ(list.RowAt(0), nullptr);
    // The call is wrapped in a lambda so that the matcher can run it and catch the error.
    EXPECT_THAT([&] { list.SetTotalCount(-1); }, Testing::Fails<OutOfRangeError>());
}

TEST_F(ListTest, AWorldCanvasDrawsItsTextWhereTheCameraSeesIt) {
    SceneObject& eye = SceneObject::Create("Eye");
    Camera& camera = eye.AddComponent<Camera>();
    // The camera stands ten units in front of the plane z = 0 that holds the sign, which is 300 *
    // 0.01 = 3 units wide.
    eye.SetPosition({0, 0, -10});
    SceneObject& sign = Build(R"(
name: Sign
position: [2, 1, 0]
scale: 0.01
components:
  Canvas: { renderMode: World }
  RectTransform: { sizeDelta: [300, 100] }
children:
  - { name: Label, components: { RectTransform: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }, DistanceFieldText: { text: "Dojo", fontSize: 60, alignment: MiddleCentre, outlineWidth: 0.1 } } }
)");
    sign.GetComponent<Canvas>()->SetWorldCamera(&camera);
    Step();
    const UiDrawList& list = App().Service<Renderer>().Ui();
    // An assertion that stops the test, since the next lines read the first batch.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].shading, UiShading::DistanceField);
    EXPECT_FLOAT_EQ(list.batches[0].outlineWidth, 0.1f);
    // Both components start far beyond any screen position, reversed, so the first vertex replaces
    // them.
    Vector2 min(1e9f), max(-1e9f);
    for (const UiVertex& vertex : list.vertices) {
        min = glm::min(min, vertex.position);
        max = glm::max(max, vertex.position);
    }
    const Vector2 centre(camera.WorldToScreenPoint({2, 1, 0}));
    // The bounds are those of the glyph quads and not of the rectangle, so their middle is only
    // near the projected centre.
    EXPECT_NEAR((min.x + max.x) / 2, centre.x, 3);
    EXPECT_NEAR((min.y + max.y) / 2, centre.y, 6);
    // Three metres wide at ten metres: far smaller than the 300 units it has, far larger than none.
    EXPECT_GT(max.x - min.x, 20);
    EXPECT_LT(max.x - min.x, 400);
}

TEST_F(ListTest, AWorldCanvasFollowsItsCameraAndIsFittedOnceItHasAScalerOrLosesItsCamera) {
    SceneObject& eye = SceneObject::Create("Eye");
    Camera& camera = eye.AddComponent<Camera>();
    eye.SetPosition({0, 0, -10});
    // Builds the same sign each time and moves it afterwards, so one text serves both places. The
    // returned canvas belongs to the scene.
    const auto sign = [&](Vector3 at) -> Canvas& {
        SceneObject& object = Build(R"(
name: Sign
scale: 0.01
components:
  Canvas: { renderMode: World }
  RectTransform: { sizeDelta: [100, 100] }
children:
  - { name: Panel, components: { RectTransform: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }, Image: {} } }
)");
        object.SetPosition(at);
        auto& canvas = *object.GetComponent<Canvas>();
        canvas.SetWorldCamera(&camera);
        return canvas;
    };
    Canvas& plain = sign({2, 0, 0});
    Step();
    // The unchanged panel is placed again where the camera sees it once the camera moves.
    eye.SetPosition({1, 0, -10});
    Step();
    // Only one sign exists so far, so the bounds over the whole draw list are those of its panel.
    // The second sign must not be built before this.
    Vector2 min(1e9f), max(-1e9f);
    for (const UiVertex& vertex : App().Service<Renderer>().Ui().vertices) {
        min = glm::min(min, vertex.position);
        max = glm::max(max, vertex.position);
    }
    const Vector2 seen(camera.WorldToScreenPoint({2, 0, 0}));
    EXPECT_NEAR(glm::distance((min + max) / 2.f, seen), 0, 0.01f);

    Canvas& scaled = sign({-2, 0, 0});
    // The canvas goes through a frame without a scaler first, so the one added below meets a
    // canvas already in use.
    Step();
    // A scaler made on a world canvas scales it; one without stays where it was put.
    auto& scaler = scaled.GetObject().AddComponent<CanvasScaler>();
    scaler.scaleFactor = 2;
    Step();
    EXPECT_FLOAT_EQ(scaled.ScaleFactor(), 2);
    EXPECT_FLOAT_EQ(plain.ScaleFactor(), 1);
    EXPECT_EQ(plain.GetObject().Position(), Vector3(2, 0, 0));

    // Without its camera a world canvas is laid over the screen.
    Destroy(eye);
    Step(2);
    const Vector2 screen = App().Service<Input>().ScreenSize();
    EXPECT_EQ(plain.GetObject().LocalPosition(), Vector3(screen / 2.f, 0));
    EXPECT_EQ(plain.GetObject().LocalScale(), Vector3(1));
    // The scale of 0.01 from the scene text is replaced by the scaler's factor; the plain canvas
    // gets 1 in the same way.
    EXPECT_EQ(scaled.GetObject().LocalScale(), Vector3(2));
}

}  // namespace

namespace {

using namespace Engine;

class CameraCanvasTest : public Testing::CanvasTest {};

TEST_F(CameraCanvasTest, ACameraCanvasFillsTheViewAndTakesPointersThroughTheCamera) {
    SceneObject& eye = SceneObject::Create("Eye");
    Camera& camera = eye.AddComponent<Camera>();
    eye.SetPosition({3, 2, -10});
    // A turned camera makes the canvas plane slanted in the world, so mistakes in projecting would
    // show in the box below.
    eye.SetRotation(Euler({20, 30, 0}));
    Build("name: Events\ncomponents: { EventSystem: {}, InputModule: {} }\n");
    SceneObject& canvas = Build(R"(
name: Canvas
components:
  Canvas: { renderMode: Camera, planeDistance: 12 }
  GraphicRaycaster: {}
children:
  - { name: Box, components: { RectTransform: { anchoredPosition: [100, 50], sizeDelta: [80, 40] }, Image: {}, Button: {} } }
)");
    canvas.GetComponent<Canvas>()->SetWorldCamera(&camera);
    Step();
    // One canvas unit is one pixel, whatever the camera: the box is where an overlay would put it.
    const Rect box = canvas.Find("Box")->GetComponent<RectTransform>()->ScreenRect();
    // The screen's centre is (270, 480). Adding the anchored position and taking off half the size
    // puts the box at (330, 510), reaching to (410, 550).
    EXPECT_NEAR(box.x, 270 + 100 - 40, 0.05f);
    EXPECT_NEAR(box.y, 480 + 50 - 20, 0.05f);
    EXPECT_NEAR(box.width, 80, 0.05f);
    EXPECT_NEAR(box.height, 40, 0.05f);
    EXPECT_NEAR(glm::length(canvas.Position() - eye.Position()), 12, 0.01f) << "the canvas's centre is straight ahead";

    int clicks = 0;
    Connection connection = canvas.Find("Box")->GetComponent<Button>()->Clicked.Add([&] { ++clicks; });
    Tap(box.Centre());
    // The centre is at x 370, so this tap lands at 420, ten pixels past the right edge, and must
    // not count.
    Tap(box.Centre() + Vector2(50, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CameraCanvasTest, AnElementSaysWhenItsParentAndCanvasChangeAndASyntheticPressClicks) {
    SceneObject& canvas = BuildCanvas(R"(
  - { name: Target, components: { RectTransform: { sizeDelta: [100, 100] }, Image: {}, Button: {} } }
)");
    SceneObject& loose = Build("name: Loose\ncomponents: { RectTransform: {} }\n");
    auto& rect = *loose.GetComponent<RectTransform>();
    int parents = 0, canvases = 0;
    Connection a = rect.ParentChanged.Add([&] { ++parents; });
    Connection b = rect.CanvasChanged.Add([&] { ++canvases; });
    loose.SetParent(&canvas);
    // The target lies in the same canvas, so this second move changes the parent but not the
    // canvas.
    loose.SetParent(canvas.Find("Target"));
    EXPECT_EQ(parents, 2);
    EXPECT_EQ(canvases, 1);

    int clicks = 0;
    Connection c = canvas.Find("Target")->GetComponent<Button>()->Clicked.Add([&] { ++clicks; });
    InputModule& module = *EventSystem::Current()->CurrentInputModule();
    // The point is the screen's centre, where the target sits by default. The press and the
    // release act within the calls, with no step between them.
    module.SimulatePointerDown({270, 480});
    EXPECT_TRUE(canvas.Find("Target")->GetComponent<Button>()->IsPressed());
    module.SimulatePointerUp({270, 480});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
