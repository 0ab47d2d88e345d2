/*
 * Turns the window between landscape and portrait and checks that LandscapeLayout swaps the values
 * of the RectTransform and the CanvasScaler on its own object. The values are read after each
 * turn, over two full rounds.
 */
#include "ui/widgets/fitting/landscape_layout.h"

#include "engine/canvas/rect_transform.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class LandscapeLayoutTest : public ::Testing::CanvasTest {
protected:
    LandscapeLayoutTest() { RegisterUiWidgetTypes(); }

    void Turn(Vector2 size) {
        input.SetScreen(size, 160);
        Step();
    }
};

// The portrait layout is the authored one; in landscape the values given replace theirs and the others stay, and
// turning back and forth never drifts from either.
TEST_F(LandscapeLayoutTest, ALandscapeWindowTakesTheGivenValuesAndPortraitTheAuthoredOnes) {
    // The screen is set before the panel is built, so the landscape values must be in place
    // without a turn.
    input.SetScreen({1280, 720}, 160);
    SceneObject& panel = Build(R"(
name: Panel
components:
  RectTransform: { anchorMin: [0.5, 1], anchorMax: [0.5, 1], pivot: [0.5, 1], anchoredPosition: [0, -186], sizeDelta: [710, 200] }
  CanvasScaler: { referenceResolution: [750, 1334] }
  LandscapeLayout: { pivot: [1, 1], anchoredPosition: [-10, -186], referenceResolution: [1600, 960] }
)");
    const auto& rect = Require(panel.GetComponent<RectTransform>());
    const auto& scaler = Require(panel.GetComponent<CanvasScaler>());
    EXPECT_EQ(rect.Pivot(), Vector2(1, 1)) << "laid out for landscape from the start";
    // The second round starts from values the component wrote itself. If it took those for the
    // authored ones, portrait would come back with a pivot of (1, 1) instead of (0.5, 1).
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(rect.AnchoredPosition(), Vector2(-10, -186));
        EXPECT_EQ(rect.SizeDelta(), Vector2(710, 200)) << "not given, so kept";
        EXPECT_EQ(scaler.referenceResolution, Vector2(1600, 960));
        Turn({540, 960});
        EXPECT_EQ(rect.Pivot(), Vector2(0.5f, 1));
        EXPECT_EQ(rect.AnchoredPosition(), Vector2(0, -186));
        EXPECT_EQ(scaler.referenceResolution, Vector2(750, 1334));
        Turn({1280, 720});
    }
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
