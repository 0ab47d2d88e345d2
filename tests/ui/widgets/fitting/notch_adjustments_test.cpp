/*
 * Checks the corrections that UI elements receive for a screen with a notch, chosen by
 * orientation. A controller on the root holds the forced type, and the adjusting components on the
 * root and its children pick an entry from their own lists. Turning the window makes them choose
 * again, and the tests watch that each choice starts from the authored value, or returns to it
 * when no entry fits.
 */
#include "ui/widgets/fitting/notch_adjustments.h"

#include "engine/canvas/rect_transform.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class NotchAdjustmentsTest : public ::Testing::CanvasTest {
protected:
    NotchAdjustmentsTest() { RegisterUiWidgetTypes(); }

    // Doubled braces come out of fmt::format as single ones; the lone pair takes the forced type.
    // Bar has two landscape entries on purpose, to show which one wins, and Badge has one entry
    // that names no orientation.
    SceneObject& Screen(const char* forced) {
        SceneObject& root = Build(fmt::format(R"(
name: Screen
components: {{ UiAdjustSceneController: {{ forceAdjustType: {} }}, RectTransform: {{}}, CanvasScaler: {{ matchWidthOrHeight: 0.5 }}, UiAdjustCanvasScalerWidthHeightMatch: {{ adjustInfos: [{{ screenOrientation: Landscape, adjustDelta: 1 }}] }} }}
children:
  - name: Bar
    components:
      RectTransform: {{ sizeDelta: [50, 100] }}
      UiAdjustRectHeight:
        adjustInfos:
          - {{ screenOrientation: Portrait, adjustDelta: -20 }}
          - {{ screenOrientation: Landscape, adjustDelta: -40 }}
          - {{ screenOrientation: Landscape, adjustDelta: -70 }}
  - name: Badge
    components:
      RectTransform: {{ sizeDelta: [50, 100] }}
      UiAdjustUiAnchor: {{ adjustInfos: [{{ adjustDelta: {{ left: 5, top: -10 }} }}] }}
)",
                                              forced));
        Step();
        return root;
    }

    static Vector2 SizeDelta(SceneObject& root) { return root.Find("Bar")->GetComponent<RectTransform>()->SizeDelta(); }
    void Turn(Vector2 size) {
        input.SetScreen(size, 160);
        Step();
    }
};

TEST_F(NotchAdjustmentsTest, CorrectionsFollowTheOrientationFromTheAuthoredValues) {
    SceneObject& root = Screen("iPhoneX");
    // This is the rectangle of Badge, while SizeDelta(root) reads the one of Bar.
    RectTransform& bar = *root.Find("Badge")->GetComponent<RectTransform>();
    // The window starts in portrait, so Bar gets 100 - 20 = 80. Badge is 50 wide around its
    // centre, which puts its authored left edge at -25 and the corrected one at -20.
    EXPECT_EQ(SizeDelta(root).y, 80);
    EXPECT_EQ(bar.OffsetMin().x, -25 + 5);
    Turn({960, 540});
    EXPECT_EQ(SizeDelta(root).y, 60) << "the first entry for landscape, from the authored 100";
    EXPECT_EQ(bar.OffsetMin().x, -25) << "no entry for landscape: back to the authored value";
    EXPECT_EQ(root.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);
    // Going to portrait and back applies both corrections again. Were they added to the current
    // height, 60 would shrink to 40 and then to 0.
    Turn({540, 960});
    Turn({960, 540});
    EXPECT_EQ(SizeDelta(root).y, 60) << "never adds up";
    EXPECT_EQ(root.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1) << "the match is replaced, not added to";
    Turn({540, 960});
    EXPECT_EQ(SizeDelta(root).y, 80);
    EXPECT_EQ(root.GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.5f);
}

TEST_F(NotchAdjustmentsTest, WithoutAForcedTypeAScreenWithoutANotchIsLeftAlone) {
    // The lists are the same as in the test above, so the unchanged 100 comes from the type alone
    // and not from a lack of entries.
    SceneObject& root = Screen("None");
    EXPECT_EQ(SizeDelta(root).y, 100);
    Turn({960, 540});
    EXPECT_EQ(SizeDelta(root).y, 100);
    EXPECT_EQ(root.GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.5f);
}

TEST_F(NotchAdjustmentsTest, AnAnimationCorrectionPlaysItsClipFromTheAnimateNodesProgress) {
    SceneObject& root = Build(R"(
name: Screen
components: { UiAdjustSceneController: { forceAdjustType: iPhoneX } }
children:
  - name: Banner
    components:
      RectTransform: {}
      ClipPlayer: { clip: animation/animation_button_lightclick, playAutomatically: false }
      UiAnimatePopulatorScale: { curve: [[0, 1], [1, 1]] }
      UiAdjustAnimation: { adjustInfos: [{ screenOrientation: Portrait, adjustDelta: animation/animation_bounce_alert }] }
)");
    SceneObject& banner = *root.Find("Banner");
    auto node = MakeAsset<UiDataStorageNodeAnimate>();
    node->SetAnimationTimeValues(1);
    node->SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    // The node stands at half of its length of 1 before the banner is given it, so a clip started
    // from its beginning would be told apart by its time.
    node->Advance(0.5f);
    banner.GetComponent<UiAnimatePopulatorScale>()->node = node.get();
    ClipPlayer& player = *banner.GetComponent<ClipPlayer>();
    // Kept before the first step, because that step already swaps the clip for portrait.
    const std::shared_ptr<AnimationClip> authored = player.Clip();
    Step();
    ASSERT_NE(player.Clip(), authored);
    EXPECT_EQ(player.Clip()->Name(), "animation_bounce_alert");
    ClipState* state = player.State(player.Clip()->Name());
    ASSERT_NE(state, nullptr);
    // The tolerance leaves room for the part of the clip that plays within the step.
    EXPECT_NEAR(state->NormalisedTime(), 0.5f, 0.05f) << "it starts where the node stands, half way, and plays on";

    Turn({960, 540});
    EXPECT_EQ(player.Clip(), authored) << "no entry for landscape: the authored clip again";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
