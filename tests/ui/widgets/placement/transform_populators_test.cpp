/*
 * Checks the two-way link between placed objects and a shared transform node. Populators read
 * position, rotation and scale from the node, apply them to a canvas element or to a world object
 * seen through a camera, and report the result back as an instance under their id. The tests write
 * to the node, step or refresh, and read the instance or the object. Later tests cover one node
 * following another, the number of draw list builds, and refreshes that must see layout changes
 * made within the same frame.
 */
#include "ui/widgets/placement/transform_populators.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/layout.h"
#include "engine/platform/input.h"
#include "support/engine_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class TransformPopulatorTest : public ::Testing::EngineTest {
protected:
    TransformPopulatorTest() { RegisterUiWidgetTypes(); }

    // Each call builds a separate screen with its own marker, and all of them share the fixture's
    // node. Writing to that node therefore moves each marker made in the test, and their ids keep
    // the reports apart.
    UiTransformPopulator& Marker(const std::string& id = "marker") {
        SceneObject& object = Build(R"(
name: Screen
components: { Canvas: {}, RectTransform: { sizeDelta: [800, 600] } }
children:
  - name: Marker
    components:
      RectTransform: { anchorMin: [0, 0], anchorMax: [0, 0], anchoredPosition: [100, 100], sizeDelta: [20, 20] }
      Image: {}
)");
        // Added after the YAML is built, so the node and id are in place before the first step
        // sets the populator up.
        auto& populator = Require(object.Find("Marker")).AddComponent<UiTransformPopulator>();
        populator.node = node.get();
        populator.id = id;
        return populator;
    }

    std::shared_ptr<UiDataStorageNodeTransform> node = MakeAsset<UiDataStorageNodeTransform>();
};

TEST_F(TransformPopulatorTest, TheElementMovesByTheWeightFromWhereItWasAndIsReportedEveryRefresh) {
    node->screenPositionWeight = 0.5f;
    UiTransformPopulator& populator = Marker();
    Step();
    const UiDataStorageNodeTransform::Instance* reported = node->GetInstance("marker");
    ASSERT_TRUE(reported);
    // Copied by value, because the report is rewritten on later refreshes and the expectations
    // need the original place.
    const Vector3 start = reported->position;
    EXPECT_TRUE(reported->enabled);

    node->screenPosition.SetValue(start + Vector3(200, 0, 0));
    // Several frames are stepped to show that the weight is applied to the original place and not
    // to the current one. A weight of 0.5 over 200 gives +100 and stays there; measured from the
    // current place it would creep on to 150 and then 175.
    Step(3);
    EXPECT_NEAR(node->GetInstance("marker")->position.x, start.x + 100, 0.01f) << "half way, and it stays there";
    EXPECT_NEAR(populator.CurrentScreenPosition().x, start.x + 100, 0.01f);
    EXPECT_EQ(node->GetInstance("marker")->rectangle.width, 20);

    node->rotation.SetValue(90);
    Step();
    EXPECT_NEAR(populator.CurrentRotation(), 45, 0.01f);

    // Disabling keeps the instance and marks it off, whereas destroying the object removes it from
    // the node.
    populator.SetEnabled(false);
    EXPECT_FALSE(node->GetInstance("marker")->enabled) << "kept, marked off";
    Destroy(populator.GetObject());
    Step();
    EXPECT_EQ(node->InstanceCount(), 0);
}

TEST_F(TransformPopulatorTest, IgnoringMovementOnlyReportsAndAnEmptyIdReportsNothing) {
    UiTransformPopulator& still = Marker();
    still.ignoreMovement = true;
    Step();
    const Vector3 start = still.CurrentScreenPosition();
    node->screenPosition.SetValue(start + Vector3(50, 50, 0));
    Step();
    EXPECT_EQ(still.CurrentScreenPosition(), start);
    // The movement is ignored but the report is still made, so the instance exists.
    EXPECT_EQ(node->InstanceCount(), 1);
    Marker("");
    Step();
    EXPECT_EQ(node->InstanceCount(), 1);
}

TEST_F(TransformPopulatorTest, AnOffsetThatLooksLikeNothingScalesByTheMultiplierAlone) {
    node->scaleCamera = &Build("name: Camera").AddComponent<Camera>();
    node->scaleMultiplier = 2;
    UiTransformPopulator& populator = Marker();
    Step();
    // The depth scale stays at 1; the multiplier applies to x and y.
    EXPECT_EQ(populator.GetObject().LocalScale(), Vector3(2, 2, 1)) << "no distance, where one over it is infinite";
}

TEST_F(TransformPopulatorTest, AWorldObjectIsPlacedThroughItsCameraAndReportsNoRectangle) {
    Camera& camera = Build("name: Camera\nposition: [0, 0, -10]").AddComponent<Camera>();
    SceneObject& flag = Build("name: Flag");
    auto& populator = flag.AddComponent<Ui3dTransformPopulator>();
    populator.node = node.get();
    populator.id = "flag";
    populator.ui3dCamera = &camera;
    Step();
    const Vector3 start = node->GetInstance("flag")->position;
    EXPECT_EQ(node->GetInstance("flag")->rectangle.width, 0);
    // The weight is left at its default here, and the whole 40 is applied. The check projects the
    // flag's world position back through the camera, which proves that the object itself moved and
    // not just the reported number.
    node->screenPosition.SetValue(start + Vector3(40, 0, 0));
    Step();
    EXPECT_NEAR(camera.WorldToScreenPoint(flag.Position()).x, start.x + 40, 0.1f);

    auto& unseen = Build("name: Unseen").AddComponent<Ui3dTransformPopulator>();
    unseen.node = node.get();
    Step();
    EXPECT_FALSE(unseen.WasSetup()) << "no camera to see it through";
}

TEST_F(TransformPopulatorTest, AFollowingNodeTakesThePositionOfTheInstanceItFollows) {
    Marker();
    auto follower = MakeAsset<UiDataStorageNodeTransform>();
    // The offset is added to the position reported by the followed node, so the follower ends 10
    // above it.
    follower->FollowOtherElement(*node, UiDataStorageNodeTransform::FollowMode::Position, Vector3(0, 10, 0), "");
    Step();
    EXPECT_EQ(follower->screenPosition.Value(), node->FirstInstance()->position + Vector3(0, 10, 0));
    follower->UnfollowOtherElement();
    EXPECT_FALSE(follower->IsInFollowMode());
}

TEST_F(TransformPopulatorTest, MovingElementsAreLaidOutAtOnceButTheDrawListIsFilledOnceAFrame) {
    node->screenPositionWeight = 1;
    for (const char* id : {"a", "b", "c"}) Marker(id);
    Step();
    const Vector3 start = node->GetInstance("a")->position;
    // Taken after the first step, so that the builds needed to show the markers at first do not
    // count.
    const int builds = CanvasSystem::Of().Stats().drawListBuilds;
    for (int frame = 1; frame <= 3; ++frame) {
        node->screenPosition.SetValue(start + Vector3(10.0f * frame, 0, 0));
        Step();
        EXPECT_NEAR(node->GetInstance("c")->position.x, start.x + 10.0f * frame, 0.01f) << "placed this frame";
    }
    // Three markers moving in three frames make nine moves. Laying out at once must not fill the
    // draw list at each of them, so at most one build per frame is allowed.
    EXPECT_LE(CanvasSystem::Of().Stats().drawListBuilds - builds, 3) << "three markers, three frames";
}

TEST_F(TransformPopulatorTest, ARefreshLaterInTheFrameSeesWhatChangedTheLayoutOrTheScreenSinceTheLastOne) {
    SceneObject& screen = Build(R"(
name: Screen
components: { Canvas: {} }
children:
  - name: Row
    components:
      RectTransform: { anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], sizeDelta: [300, 40] }
      HorizontalLayoutGroup: { childAlignment: UpperLeft, childForceExpandWidth: false, childForceExpandHeight: false }
    children:
      - { name: Before, components: { RectTransform: {}, LayoutElement: { preferredWidth: 50, preferredHeight: 20 } } }
      - { name: Marker, components: { RectTransform: {}, LayoutElement: { preferredWidth: 20, preferredHeight: 20 } } }
)");
    auto& populator = Require(screen.Find("Row/Marker")).AddComponent<UiTransformPopulator>();
    populator.node = node.get();
    populator.id = "marker";
    populator.ignoreMovement = true;
    Step();
    // Refreshes by hand without stepping, so that whatever the marker reports was worked out
    // within the current frame.
    const auto reported = [&] {
        populator.Refresh();
        return Vector2(node->GetInstance("marker")->position);
    };
    const Vector2 start = reported();
    EXPECT_EQ(reported(), start) << "nothing changed";

    // The neighbour grows from 50 to 80, which pushes the marker 30 to the right.
    Require(screen.Find("Row/Before")->GetComponent<LayoutElement>()).SetPreferredSize({80, 20});
    EXPECT_NEAR(reported().x, start.x + 30, 0.01f) << "laid out again, in the same frame";

    App().Service<Input>().SetScreen({640, 960}, 160);
    // The 30 from the neighbour remains, and the row's right edge moves by a further 100 with the
    // wider screen.
    EXPECT_NEAR(reported().x, start.x + 130, 0.01f) << "the canvas fits the wider screen at once";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
