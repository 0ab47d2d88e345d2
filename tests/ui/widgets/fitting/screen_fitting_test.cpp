/*
 * Covers the components that fit things to the screen: a canvas scaler that weighs the physical
 * size, a camera viewport that follows an element, a progress bar that resizes its rectangle, and
 * a mesh text with an override material. The scaler is mostly asked directly for a result, while
 * the fitter and the bar work once a frame, so their fields are set first and their rectangles
 * read after a step.
 */
#include "ui/widgets/fitting/screen_fitting.h"

#include <cmath>

#include "engine/canvas/canvas.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

// Supplies fixed defaults, so that the expected scales can be worked out by hand. Describe names
// the base type, and the fixture registers this type because the content creates it by name.
class PhoneScaler final : public BrimoraCanvasScaler {
public:
    static void Describe(TypeBuilder<PhoneScaler>& type) { type.Base<BrimoraCanvasScaler>(); }
    ScaleValues DefaultScaleValues() const override { return {4, 0.8f, 10, 1.5f, 6}; }
    Vector2 DefaultReferenceResolution() const override { return {750, 1334}; }
};

class ScreenFittingTest : public ::Testing::CanvasTest {
protected:
    ScreenFittingTest() {
        RegisterUiWidgetTypes();
        Register<PhoneScaler>();
    }

    // Both arguments are pasted into the content as flow mappings, so they bring their own braces.
    // The track measures 400 by 100, which gives the lengths in the tests, and the step lets the
    // bar size itself before it is returned.
    ProgressBarScaler& Bar(const std::string& rect, const std::string& fields) {
        SceneObject& canvas = BuildCanvas(fmt::format(R"(
  - name: Track
    components: {{ RectTransform: {{ sizeDelta: [400, 100] }} }}
    children:
      - name: Bar
        components: {{ RectTransform: {}, ProgressBarScaler: {} }}
)",
                                                      rect, fields));
        Step();
        return *canvas.Find("Track/Bar")->GetComponent<ProgressBarScaler>();
    }

    static Vector2 Size(ProgressBarScaler& bar) { return bar.GetComponent<RectTransform>()->Size(); }
};

TEST_F(ScreenFittingTest, ThePhysicalScalerFitsTheReferenceThenWeighsTheDiagonal) {
    SceneObject& object = Build("name: Scaler\ncomponents: { Canvas: {}, PhoneScaler: {} }");
    PhoneScaler& scaler = *object.GetComponent<PhoneScaler>();
    EXPECT_EQ(scaler.scaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize) << "woken with its defaults";
    EXPECT_EQ(scaler.referenceResolution, Vector2(750, 1334));

    struct Case {
        float inches, expected;
    };
    // Flat keys: 0.8 at 4 inches and below, 1 at the reference of 6, 1.5 at 10 and beyond.
    for (const Case& c : {Case{6, 1.44f}, Case{4, 1.152f}, Case{2, 1.152f}, Case{10, 2.16f}, Case{30, 2.16f}}) {
        EXPECT_NEAR(scaler.ScaleForPhysicalSize({1080, 1920}, c.inches), c.expected, 1e-4f) << c.inches;
    }
    // A single key holds for every size, so 5.5 inches gives 1.44 * 1.2 = 1.728.
    scaler.scaleScreenSizeCurve.keys = {{0, 1.2f}};
    EXPECT_NEAR(scaler.ScaleForPhysicalSize({1080, 1920}, 5.5f), 1.728f, 1e-4f);
    // At 1500 by 1334 the width ratio is 2 and the height ratio 1. Expand takes the smaller, 1 *
    // 1.2, and Shrink below takes the larger, 2 * 1.2.
    scaler.matchMode = CanvasScaler::MatchMode::Expand;
    EXPECT_NEAR(scaler.ScaleForPhysicalSize({1500, 1334}, 5.5f), 1.2f, 1e-4f);
    scaler.matchMode = CanvasScaler::MatchMode::Shrink;
    EXPECT_NEAR(scaler.ScaleForPhysicalSize({1500, 1334}, 5.5f), 2.4f, 1e-4f);
}

TEST_F(ScreenFittingTest, TheViewportFitterPutsTheCameraOnTheElementsScreenRectangle) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Right
    components: { RectTransform: { anchorMin: [0.5, 0], anchorMax: [1, 1], sizeDelta: [0, 0] } }
)");
    SceneObject& eye = Build("name: Eye\ncomponents: { Camera: {} }");
    auto& fitter = canvas.AddComponent<CameraViewportFitter>();
    // The element covers the right half of the canvas at full height, so the viewport, given in
    // fractions of the screen, must start at 0.5 and be 0.5 wide.
    fitter.rectTransform = canvas.Find("Right")->GetComponent<RectTransform>();
    fitter.canvas = canvas.GetComponent<Canvas>();
    fitter.targetCamera = eye.GetComponent<Camera>();
    Step();
    const Rect& viewport = eye.GetComponent<Camera>()->viewport;
    EXPECT_FLOAT_EQ(viewport.x, 0.5f);
    EXPECT_FLOAT_EQ(viewport.width, 0.5f);
    EXPECT_FLOAT_EQ(viewport.y, 0);
    EXPECT_FLOAT_EQ(viewport.height, 1);

    auto& unset = canvas.AddComponent<CameraViewportFitter>();
    Step();
    EXPECT_FALSE(unset.Enabled()) << "without its references it stops";
}

TEST_F(ScreenFittingTest, AProgressBarGrowsFromItsEdgeByTheClampedProgress) {
    ProgressBarScaler& bar = Bar("{ anchorMin: [0, 0], anchorMax: [0, 1], sizeDelta: [50, 0] }", "{ progress: 0.25 }");
    EXPECT_FLOAT_EQ(Size(bar).x, 100);
    // Progress above 1 counts as 1, which fills the track's 400 and no more.
    bar.progress = 1.5f;
    Step();
    EXPECT_FLOAT_EQ(Size(bar).x, 400);
    // With no progress at all, the minimum still holds the bar at 0.5 * 400 = 200.
    bar.minimumScale = 0.5f;
    bar.progress = 0;
    Step();
    EXPECT_FLOAT_EQ(Size(bar).x, 200);
}

TEST_F(ScreenFittingTest, AProgressBarKeepsItsInsetsFromTheRightEdges) {
    // 10 from the bottom and 20 from the top of a 100 high track.
    ProgressBarScaler& bar = Bar("{ anchorMin: [0, 0.1], anchorMax: [1, 0.8], sizeDelta: [0, 0] }", "{}");
    EXPECT_FLOAT_EQ(bar.Bottom(), 10);
    EXPECT_FLOAT_EQ(bar.Top(), 20);

    // Half of the track's 100 is 50; the 70 left between the insets is not the measure. The centre
    // then lies 20 + 25 below the top edge.
    bar.progress = 0.5f;
    bar.edge = RectTransform::Edge::Top;
    Step();
    const Rect rect = bar.GetComponent<RectTransform>()->LocalRect();
    EXPECT_FLOAT_EQ(rect.height, 50);
    EXPECT_FLOAT_EQ(bar.GetComponent<RectTransform>()->AnchoredPosition().y, -20 - 25) << "20 below the top";

    // A number outside the supported edges is reported, once for the one step. TakeErrors returns
    // how many such messages were logged.
    bar.edge = static_cast<RectTransform::Edge>(7);
    Step();
    EXPECT_EQ(::Testing::TakeErrors("Unsupported edge mode"), 1);
}

TEST_F(ScreenFittingTest, AFlatBarStillGetsAFiniteLengthAlongItsHeight) {
    ProgressBarScaler& bar =
        Bar("{ anchorMin: [0, 0], anchorMax: [0, 0], sizeDelta: [0, 0] }", "{ edge: Bottom, progress: 0.5 }");
    EXPECT_TRUE(bar.Enabled()) << "it starts again from a width of 1";
    const Vector2 size = Size(bar);
    EXPECT_FLOAT_EQ(size.y, 50);
    EXPECT_TRUE(std::isfinite(bar.GetComponent<RectTransform>()->AnchoredPosition().y));
}

TEST_F(ScreenFittingTest, TheMeshTextRendersWithItsOverrideMaterialWhileItHasOne) {
    SceneObject& canvas =
        BuildCanvas("  - { name: Label, components: { RectTransform: {}, KelvaneMeshText: { text: Hi } } }");
    auto& text = *canvas.Find("Label")->GetComponent<KelvaneMeshText>();
    // Read before the override is set, as GetMaterial gives the override from then on and the
    // text's own material is reached through OriginalMaterial.
    const UiMaterial* own = text.GetMaterial();
    auto grey = MakeAsset<UiMaterial>();
    text.SetOverrideMaterial(grey);
    EXPECT_EQ(text.GetMaterial(), grey.get());
    EXPECT_EQ(text.OriginalMaterial(), own);
    text.SetOverrideMaterial(nullptr);
    EXPECT_EQ(text.GetMaterial(), own);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
