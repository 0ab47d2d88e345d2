/*
 * Tests layout components that multiply their authored numbers by one scale: the width or height
 * of a reference rectangle divided by a target length. The canvas puts a scaled element, a plain
 * one and a scaled text in a column, and two cells in a grid, so results can be read from the
 * rectangles as well as from the components. The authored numbers are kept and scaled on the way
 * out, so a later change of the reference starts from them and not from scaled values.
 */
#include "ui/widgets/text/scaled_layout.h"

#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class ScaledLayoutTest : public ::Testing::CanvasTest {
protected:
    // Has to stand before canvas: members are initialised in order of declaration, and the canvas
    // text names widget types that are registered here. The comma expression merely gives the call
    // a place among the initialisers.
    bool registered = (RegisterUiWidgetTypes(), true);

    /// A reference 1334 high: with a target of 667 the scale is 2.
    SceneObject& canvas = BuildCanvas(R"(
  - name: Reference
    components: { RectTransform: { sizeDelta: [750, 1334] } }
  - name: Column
    components:
      RectTransform: { sizeDelta: [400, 600] }
      ScaledVerticalLayoutGroup: { referenceTransform: Reference, mode: Height, targetSize: 667, unscaledSpacing: 10, childControlHeight: true }
    children:
      - { name: A, components: { RectTransform: {}, ScaledLayoutElement: { referenceTransform: Reference, mode: Height, targetSize: 667, preferredHeight: 50, preferredWidth: 150 } } }
      - { name: B, components: { RectTransform: {}, LayoutElement: { preferredHeight: 50 } } }
      - name: Label
        components: { RectTransform: {}, ScaledText: { text: Hi, referenceTransform: Reference, mode: Height, targetSize: 667, targetFontSize: 31 } }
  - name: Grid
    components:
      RectTransform: { sizeDelta: [800, 800] }
      ScaledGridLayoutGroup: { referenceTransform: Reference, mode: Height, targetSize: 667, unscaledSpacing: [5, 5] }
    children: [{ name: C, components: { RectTransform: {} } }, { name: D, components: { RectTransform: {} } }]
)");

    // The path must lead to an object that carries a T, as both results are dereferenced directly.
    template <class T>
    T& Get(const char* path) {
        return *canvas.Find(path)->GetComponent<T>();
    }
    Rect RectOf(const char* path) { return Get<RectTransform>(path).LocalRect(); }
};

TEST_F(ScaledLayoutTest, EveryComponentScalesItsLayoutNumbersByTheReference) {
    auto& element = Get<ScaledLayoutElement>("Column/A");
    EXPECT_FLOAT_EQ(element.Scale(), 2);
    EXPECT_FLOAT_EQ(element.PreferredWidth(), 300);
    // The unset value is -1, which the scale turns into -2. Being negative, it still counts as
    // unset.
    EXPECT_FLOAT_EQ(element.MinHeight(), -2) << "unset stays unset";
    EXPECT_FLOAT_EQ(RectOf("Column/A").height, 100);
    // B starts below A and the scaled spacing.
    const float gap =
        Get<RectTransform>("Column/A").AnchoredPosition().y - Get<RectTransform>("Column/B").AnchoredPosition().y;
    // Half of A's scaled 100, the spacing of 10 scaled to 20, and half of B's 50, which its plain
    // element leaves unscaled, make 95.
    EXPECT_FLOAT_EQ(gap, 100 / 2.f + 20 + 50 / 2.f);
    EXPECT_EQ(RectOf("Grid/C").Size(), Vector2(200, 200));
    // A cell of 100 becomes 200 and the spacing of 5 becomes 10, so D lies 210 to the right of C.
    EXPECT_FLOAT_EQ(
        Get<RectTransform>("Grid/D").AnchoredPosition().x - Get<RectTransform>("Grid/C").AnchoredPosition().x, 210);
    EXPECT_EQ(Get<ScaledText>("Column/Label").FontSize(), 62);
    EXPECT_EQ(Get<ScaledGridLayoutGroup>("Grid").unscaledCellSize, Vector2(100)) << "the authored numbers stay";
}

TEST_F(ScaledLayoutTest, TheScaleIsOneWithoutAReferenceOrTargetAndFollowsTheReference) {
    auto& element = Get<ScaledLayoutElement>("Column/A");
    // The fields are changed directly and the scale is read without a step between, so it is
    // worked out on request.
    element.mode = LayoutScale::Mode::Unscaled;
    EXPECT_EQ(element.Scale(), 1);
    element.mode = LayoutScale::Mode::Width;
    EXPECT_FLOAT_EQ(element.Scale(), 750.f / 667);
    element.targetSize = 0;
    EXPECT_EQ(element.Scale(), 1) << "no target length is no scale, not a division by zero";
    element.referenceTransform = nullptr;
    // The target is put back so that the missing reference alone accounts for the scale of 1.
    element.targetSize = 667;
    EXPECT_EQ(element.Scale(), 1);

    element.SetPreferredHeight(70);
    EXPECT_EQ(element.PreferredHeight(), 70);
    EXPECT_EQ(element.PreferredWidth(), 150) << "only its own field";

    auto& text = Get<ScaledText>("Column/Label");
    // The height gives 1320.66 / 667 = 1.98, and 31 x 1.98 = 61.38 becomes 61. The label does not
    // lie under Reference, so it is marked for rebuild here and has its new size after the step.
    Get<RectTransform>("Reference").SetSizeDelta({750, 1320.66f});
    LayoutRebuilder::MarkForRebuild(text.GetRectTransform());
    Step();
    EXPECT_EQ(text.FontSize(), 61) << "61.4 is cut, not rounded";
}

TEST_F(ScaledLayoutTest, AScaledMeshTextTakesItsAuthoredSizesAsTargets) {
    // The fixture's canvas has a Reference as well, 750 wide. The 40 below shows that the one in
    // this canvas is used: 100 / 50 = 2 and 20 x 2 = 40, where 750 / 50 would give 300.
    SceneObject& more = BuildCanvas(R"(
  - name: Reference
    components: { RectTransform: { sizeDelta: [100, 200] } }
  - name: Fixed
    components: { RectTransform: {}, ScaledMeshText: { text: Hi, fontSize: 20, referenceTransform: Reference, mode: Width, targetSize: 50 } }
  - name: Fitting
    components: { RectTransform: {}, ScaledMeshText: { text: Hi, autoSize: true, minimumSize: 8, maximumSize: 30, referenceTransform: Reference, mode: Width, targetSize: 50 } }
)");
    auto& fixed = *more.Find("Fixed")->GetComponent<ScaledMeshText>();
    auto& fitting = *more.Find("Fitting")->GetComponent<ScaledMeshText>();
    // The targets are already filled from the authored sizes before a mesh is asked for.
    EXPECT_EQ(fixed.targetFontSize, 20);
    EXPECT_EQ(fitting.targetFontMinimumSize, 8);
    EXPECT_EQ(fitting.targetFontMaximumSize, 30);
    fixed.Mesh();
    EXPECT_EQ(fixed.FontSize(), 40);
    // If the scaled 40 were stored as the target, the next mesh would scale it again, to 80.
    EXPECT_EQ(fixed.targetFontSize, 20) << "the target is never overwritten";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
