/*
 * Drives a reward bubble through its whole flight: shown by a selector, flown in from beyond a
 * screen corner, paused at a point, sent out and put to sleep. The tests feed touches and selector
 * states, step frames, and read back the start corner, the point list and the active flag. A new
 * state shows in the bubble only after a step, so each change is followed by one before it is
 * checked.
 */
#include "idle/main_menu/random_reward_bubble.h"

#include "engine/platform/input.h"
#include "engine/scene/application.h"
#include "idle/idle_test.h"
#include "ui/widgets/register_types.h"

namespace Template::Testing {
namespace {

using namespace Kelvane::Ui;

/// A full-screen area of 1080 by 1920 pixels with the bubble in it, and a selector that shows it while "On".
class BubbleTest : public IdleTest {
protected:
    // The widget types are registered before the scene is built, because the text names them as
    // components. The screen size is set first too, as the expected corners and margins below are
    // worked out from 1080 by 1920.
    BubbleTest() {
        Kelvane::RegisterUiWidgetTypes();
        App().Service<Input>().SetScreen({1080, 1920}, 160);
        AddFile("tests/bubble_nodes.yaml", R"(!UiDataStorageAsset
rows:
  bubble: !IdleRandomRewardAdvert {}
  attention: !SelectorToggle { state: Off }
)");
        root = &Build(R"(
name: Canvas
components: { Canvas: {} }
children:
  - name: Area
    components:
      RectTransform: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }
      UiSelectorPopulatorRandomAdvert: { selectorData: tests/bubble_nodes#attention, onState: On, randomAdvert: Bubble }
    children:
      - name: Bubble
        active: false
        components:
          RectTransform: { anchorMin: [0.5, 0.5], anchorMax: [0.5, 0.5], sizeDelta: [100, 100] }
          UiIdleRandomRewardAdvertPopulator: { randomRewardAdvertData: tests/bubble_nodes#bubble }
)");
        Step();
    }

    // Looks the bubble up by path on each call, and finds it while it is still inactive.
    UiIdleRandomRewardAdvertPopulator& Bubble() {
        return Require(Require(root->Find("Area/Bubble")).GetComponent<UiIdleRandomRewardAdvertPopulator>());
    }
    /// A finger down and up at a point, in two frames.
    void Touch(Vector2 position) {
        // Each phase gets a frame of its own, so that the press is seen before the release. The
        // list is emptied afterwards, or the ended touch would be presented again in later frames.
        for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            App().Service<Input>().SetTouches({{0, position, {}, phase}});
            Step();
        }
        App().Service<Input>().SetTouches({});
    }
    // Changes only the selector's node; the bubble follows during the next step.
    void SetAttention(bool on) {
        auto* selector = root->Find("Area")->GetComponent<UiSelectorPopulatorRandomAdvert>();
        static_cast<UiDataStorageNodeSelectorToggle*>(selector->Node())->SetCurrentBooleanState(on);
    }

    SceneObject* root = nullptr;
};

TEST_F(BubbleTest, FliesInFromTheCornerFarthestFromTheTouchThroughPointsKeptFromTheEdges) {
    // The selector starts off: hiding a bubble that never woke leaves it asleep.
    EXPECT_FALSE(Bubble().GetObject().ActiveSelf());
    Touch({20, 30});
    SetAttention(true);
    Step();
    UiIdleRandomRewardAdvertPopulator& bubble = Bubble();
    ASSERT_TRUE(bubble.GetObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(bubble.Scale(), 1080);
    // The touch at (20, 30) is nearest to the corner (0, 0), so the flight starts at the opposite
    // one. The start lies 108 further out on the line from the screen's centre, a tenth of the
    // scale of 1080: about (1080 + 53, 1920 + 94), or (1133, 2014).
    const Vector2 corner = Vector2(1080, 1920) + glm::normalize(Vector2(540, 960)) * 108.0f;
    const Vector2 start = bubble.StartCorner();
    EXPECT_NEAR(start.x, corner.x, 0.5f);
    EXPECT_NEAR(start.y, corner.y, 0.5f);

    const auto& points = bubble.PointList();
    ASSERT_EQ(points.size(), 5u);
    Vector2 previous = start;
    // The margin of 108 leaves 108 to 972 across and 108 to 1812 up. Each leg, the one from the
    // start corner included, must be longer than 540, half the screen's width.
    for (Vector2 point : points) {
        EXPECT_GE(point.x, 108 - 0.01f);
        EXPECT_LE(point.x, 972 + 0.01f);
        EXPECT_GE(point.y, 108 - 0.01f);
        EXPECT_LE(point.y, 1812 + 0.01f);
        EXPECT_GT(glm::length(point - previous), 540);
        previous = point;
    }
    // It reaches its first point and pauses there.
    EXPECT_TRUE(StepUntil([&] { return bubble.WaitTimer() > 0; }, 20));
    EXPECT_GE(bubble.WaitTimer(), 2.0f);
}

// The corner follows the last touch anywhere on the screen, also the touches made while no bubble flew.
TEST_F(BubbleTest, EntersFromTheCornerFarthestFromTheLastTouchMadeWhileItSlept) {
    // Each pair is a touch and the corner expected for it. From (30, 1880) the farthest corner is
    // (1080, 0), which is 1050 away across and 1880 away in height.
    const std::pair<Vector2, Vector2> cases[] = {
        {{1060, 1900}, {0, 0}},
        {{30, 1880}, {1080, 0}},
    };
    for (const auto& [touch, corner] : cases) {
        Touch(touch);
        SetAttention(true);
        Step();
        const Vector2 expected = corner + glm::normalize(corner - Vector2(540, 960)) * 108.0f;
        EXPECT_NEAR(Bubble().StartCorner().x, expected.x, 0.5f) << touch.x;
        EXPECT_NEAR(Bubble().StartCorner().y, expected.y, 0.5f) << touch.x;
        SetAttention(false);
        // The bubble has to be asleep before the next pass, whose touch is meant to come while
        // none is flying.
        ASSERT_TRUE(StepUntil([&] { return !Bubble().GetObject().ActiveSelf(); }, 20));
    }
}

TEST_F(BubbleTest, LeavesBeyondACornerAndSleepsUnlessShownAgainOnItsWay) {
    SetAttention(true);
    Step();
    UiIdleRandomRewardAdvertPopulator& bubble = Bubble();
    SetAttention(false);
    Step();
    EXPECT_TRUE(bubble.Leaving());
    // Leaving replaces the five points of a flight with a single one, the way out.
    ASSERT_EQ(bubble.PointList().size(), 1u);
    // Shown again on its way out: a new flight, without ever sleeping.
    SetAttention(true);
    Step();
    EXPECT_FALSE(bubble.Leaving());
    EXPECT_TRUE(bubble.GetObject().ActiveSelf());
    EXPECT_EQ(bubble.PointList().size(), 5u);

    SetAttention(false);
    EXPECT_TRUE(StepUntil([&] { return !bubble.GetObject().ActiveSelf(); }, 20));
}

}  // namespace
}  // namespace Template::Testing
