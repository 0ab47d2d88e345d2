/*
 * Drives followers and scroll selectors through real frames on a canvas built from YAML, then
 * compares where things end up on screen. The follower tests set a goal rectangle directly or
 * through a transform node, and measure how the centre closes in on it. The selector tests ask for
 * a named spot, either by calling the selector or through a populator that passes on a node's
 * state. Results are read after stepping, because easing, reports and retries happen during
 * frames.
 */
#include "ui/widgets/placement/rect_follower.h"
#include "ui/widgets/scroll/scroll_selector.h"
#include "ui/widgets/selectors/selector_populators.h"

#include "support/canvas_test.h"
#include "ui/model/input/rect_transform_extensions.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class FollowerSelectorTest : public ::Testing::CanvasTest {
protected:
    // The comma expression runs the registration while the fixture is being constructed, before a
    // test body builds YAML that names these widget types. The bool exists to give the call a
    // place to run.
    bool registered = (RegisterUiWidgetTypes(), true);
};

TEST_F(FollowerSelectorTest, AFollowerLeavesTheShareItsSmoothingSaysAndStopsWithItsNode) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: Glider
    components: { RectTransform: { sizeDelta: [40, 40] }, RectTransformFollower: { canvas: .., rectTransform: ., smoothing: 0.01 } }
)");
    SceneObject& glider = *canvas.Find("Glider");
    auto& follower = *glider.GetComponent<RectTransformFollower>();
    follower.rectangle = {0, 0, 100, 100};
    const Rect start = RectTransformExtensions::GetScreenRectangle(*glider.GetComponent<RectTransform>(), nullptr);
    // The goal's centre is (50, 50). The starting gap is kept so that the remaining distance can
    // be checked as a share of it: with smoothing 0.01, about 1% is left after these 60 frames,
    // wherever the element began.
    const float gap = glm::length(start.Centre() - Vector2(50, 50));
    Step(60);
    const Rect after = RectTransformExtensions::GetScreenRectangle(*glider.GetComponent<RectTransform>(), nullptr);
    EXPECT_NEAR(glm::length(after.Centre() - Vector2(50, 50)) / gap, 0.01f, 0.003f);
    // The size eases along with the centre: 40 grows towards 100 and has 1% of the 60 difference
    // left, about 0.6, which is inside the tolerance of 1.
    EXPECT_NEAR(after.width, 100, 1);

    auto transform = MakeAsset<UiDataStorageNodeTransform>();
    auto data = MakeAsset<UiDataStorageNodeRectTransformFollower>();
    data->followedTransform = transform.get();
    auto& populator = glider.AddComponent<UiRectTransformFollowerPopulator>();
    populator.node = data.get();
    populator.follower = &follower;
    // The follower was enabled up to here. With a populator attached, its enabled state comes from
    // whether the followed transform has an instance: it goes off with none, on with the
    // instance's rectangle as its goal, and off again once that instance is unregistered.
    Step();
    EXPECT_FALSE(follower.Enabled()) << "nothing reported to follow";
    transform->RegisterInstance("target", true, Vector3(0), {200, 300, 50, 50}, 0);
    Step();
    EXPECT_TRUE(follower.Enabled());
    EXPECT_EQ(follower.rectangle, (Rect{200, 300, 50, 50}));
    transform->UnregisterInstance("target");
    Step();
    EXPECT_FALSE(follower.Enabled());
}

TEST_F(FollowerSelectorTest, ADisplacedFollowerSwingsSidewaysOnTheWayAndSettlesOnItsTarget) {
    for (const float displacement : {0.0f, 0.5f}) {
        SceneObject& canvas = BuildCanvas(R"(
  - name: Glider
    components: { RectTransform: { sizeDelta: [40, 40] }, RectTransformFollower: { canvas: .., rectTransform: ., smoothing: 0.01 } }
)");
        RectTransform& rect = *canvas.Find("Glider")->GetComponent<RectTransform>();
        auto& follower = *canvas.Find("Glider")->GetComponent<RectTransformFollower>();
        follower.displacement = displacement;
        // The goal is given by its corner, so the offsets of 180 and -20 with a size of 40 put its
        // centre at start + (200, 0). Any vertical movement on the way therefore comes from the
        // displacement and not from the goal.
        const Vector2 start = RectTransformExtensions::GetScreenRectangle(rect, nullptr).Centre();
        // Straight to the right: the swing, if any, is upwards.
        follower.rectangle = {start.x + 180, start.y - 20, 40, 40};
        Step(5);
        const float rise = RectTransformExtensions::GetScreenRectangle(rect, nullptr).Centre().y - start.y;
        if (displacement == 0) {
            EXPECT_NEAR(rise, 0, 1e-3f) << "no swing: it moves straight";
        } else {
            EXPECT_GT(rise, 5) << "a sideways swing while the centres differ";
        }
        // Long enough for the swing to die out; both displacements must end on the same centre.
        Step(300);
        const Vector2 end = RectTransformExtensions::GetScreenRectangle(rect, nullptr).Centre();
        EXPECT_NEAR(end.x, start.x + 200, 0.1f) << displacement;
        EXPECT_NEAR(end.y, start.y, 0.1f) << displacement << ": settled where the centres meet";
    }
}

TEST_F(FollowerSelectorTest, ASelectorEasesToANamedSpotAndDropsAnUnknownOne) {
    SceneObject& canvas = BuildCanvas(R"(
  - name: View
    components:
      RectTransform: { sizeDelta: [300, 300] }
      Image: {}
      ScrollRect: { content: Content, horizontal: false, inertia: false }
      ScrollViewSelector: { scrollRect: ., content: Content, locatorList: [Content/Half, Content/Bottom] }
    children:
      - name: Content
        components: { RectTransform: { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 1300] } }
        children:
          - { name: Half, components: { RectTransform: { anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [0, -500] }, ScrollViewLocator: half } }
          - { name: Bottom, components: { RectTransform: { anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [0, -1000] }, ScrollViewLocator: bottom } }
)");
    // The content is 1300 high in a view of 300, which leaves 1000 to scroll. A locator 500 down
    // is at 1 - 500 / 1000 = 0.5, and one 1000 down is at 0, since position 1 is the top.
    auto& selector = *canvas.Find("View")->GetComponent<ScrollViewSelector>();
    ScrollRect& scroll = *selector.scrollRect;
    EXPECT_TRUE(selector.Ready()) << "the first frame pass made it ready";
    EXPECT_TRUE(selector.Select("half"));
    Step();
    EXPECT_NEAR(scroll.NormalisedPosition(1), 0.5f, 1e-3f) << "no smoothing jumps";
    EXPECT_TRUE(selector.finished);

    selector.smoothing = 0.01f;
    selector.Select("bottom");
    // Few enough frames to catch the move between 0.5 and 0, so that there is an easing in
    // progress to interrupt.
    Step(3);
    ASSERT_TRUE(selector.Easing());
    const float partWay = scroll.NormalisedPosition(1);
    EXPECT_LT(partWay, 0.5f);
    // The return value tells whether the view could take the request, not whether the id was
    // found. A caller that retries on false would thus not retry an unknown id for ever.
    EXPECT_TRUE(selector.Select("nowhere")) << "ready, so it answers true";
    EXPECT_FALSE(selector.Easing()) << "an unknown id leaves no target";
    Step(3);
    EXPECT_EQ(scroll.NormalisedPosition(1), partWay) << "the easing stopped";
}

TEST_F(FollowerSelectorTest, AScrollViewSelectorPopulatorScrollsToItsStateOnceTakenAndAgainWhenTheStateIsSetAgain) {
    // The populator comes first, so that its first refresh finds the view not yet ready.
    SceneObject& canvas = BuildCanvas("");
    SceneObject& view = Build(R"(
name: View
components:
  RectTransform: { sizeDelta: [300, 300] }
  UiSelectorPopulatorScrollView: { scrollViewSelector: . }
  Image: {}
  ScrollRect: { content: Content, horizontal: false, inertia: false }
  ScrollViewSelector: { scrollRect: ., content: Content, locatorList: [Content/Half] }
children:
  - name: Content
    components: { RectTransform: { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 1300] } }
    children:
      - { name: Half, components: { RectTransform: { anchorMin: [0, 1], anchorMax: [0, 1], pivot: [0, 1], anchoredPosition: [0, -500] }, ScrollViewLocator: half } }
)");
    // Keeping the local pose leaves the view's anchored placement as written, now relative to the
    // canvas.
    view.SetParent(&canvas, Keep::LocalPose);
    auto selector = MakeAsset<UiDataStorageNodeSelectorGeneric>();
    selector->SetCurrentStateString("half");
    view.GetComponent<UiSelectorPopulatorScrollView>()->node = selector.get();
    ScrollRect& scroll = *view.GetComponent<ScrollRect>();
    // One frame for the refused request and one for the retry that succeeds.
    Step(2);
    EXPECT_NEAR(scroll.NormalisedPosition(1), 0.5f, 1e-3f) << "asked again until the view took it";

    // The first argument is the axis, 1 for vertical, and the second the position, 1 for the top.
    // This moves the view away from the selected spot so that a repeated scroll would show.
    scroll.SetNormalisedPosition(1, 1);
    Step();
    EXPECT_EQ(scroll.NormalisedPosition(1), 1) << "the same state does not scroll again by itself";
    selector->StateSet();
    Step(2);
    EXPECT_NEAR(scroll.NormalisedPosition(1), 0.5f, 1e-3f) << "setting it again does";

    // This one gets a node but no selector to drive, and turns itself off instead of retrying each
    // frame.
    auto& lost = canvas.AddComponent<UiSelectorPopulatorScrollView>();
    lost.node = selector.get();
    Step();
    EXPECT_FALSE(lost.Enabled()) << "no view to scroll";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
