/*
 * Checks the exchange of position, rotation and rectangle between a canvas element and its data
 * node. During the first frame an unassigned value is filled in from the element, while one
 * assigned earlier is applied to it. Afterwards a position travels both ways: writing the node
 * moves the element at once, and a layout change reaches the node on the next step. The rectangle
 * goes one way, from element to node, at set-up and on enabling.
 */
#include "ui/widgets/placement/position_populators.h"

#include "engine/canvas/rect_transform.h"
#include "support/canvas_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class PositionPopulatorsTest : public ::Testing::CanvasTest {
protected:
    // Declared before the canvas because members are initialised in declaration order, so the
    // types are registered before the YAML is built.
    bool registered = (RegisterUiWidgetTypes(), true);
    SceneObject& canvas = BuildCanvas(R"(
  - name: Marker
    components: { RectTransform: { sizeDelta: [40, 40], anchoredPosition: [100, 0] } }
)");
    SceneObject& marker = *canvas.Find("Marker");
};

TEST_F(PositionPopulatorsTest, APositionIsSeededFromTheElementAndThenMovesIt) {
    auto data = MakeAsset<UiDataStorageNodeScreenPosition>();
    int changes = 0;
    Connection connection = data->screenPosition.onChanged.Add([&](const Vector3&, const Vector3&) { ++changes; });
    auto& populator = marker.AddComponent<UiScreenPositionPopulator>();
    populator.node = data.get();
    Step();
    ASSERT_TRUE(data->screenPosition.Assigned());
    EXPECT_EQ(data->screenPosition.Value(), marker.Position()) << "seeded with where the element is";
    // The anchored offset of 100 is measured from the canvas centre at x = 270. The later offset
    // of -100 gives 170 in the same way.
    EXPECT_EQ(data->screenPosition.Value().x, 370);

    data->screenPosition.SetValue({50, 60, 0});
    EXPECT_EQ(marker.Position(), Vector3(50, 60, 0));
    // Compared with a running count, since the seeding and the first write may already have raised
    // it.
    const int before = changes;
    data->screenPosition.SetValue({50, 60, 0});
    EXPECT_EQ(changes, before) << "the same position again is no change";

    // A layout that moves and resizes the element tells the node.
    marker.GetComponent<RectTransform>()->SetAnchoredPosition({-100, 0});
    marker.GetComponent<RectTransform>()->SetSizeDelta({60, 40});
    Step();
    EXPECT_EQ(data->screenPosition.Value().x, 170);
    EXPECT_EQ(marker.Position().x, 170);
}

TEST_F(PositionPopulatorsTest, APositionAssignedBeforeSetUpIsWhereTheElementJumpsAndTiltIsDropped) {
    auto data = MakeAsset<UiDataStorageNodeScreenPositionAndRotation>();
    // The position is assigned and the rotation is not, so one populator shows both directions:
    // the element jumps to the position, while the node takes its 45 degrees from the element.
    data->screenPosition.SetValue({10, 20, 0});
    marker.SetRotation(Euler({30, 0, 45}));
    auto& populator = marker.AddComponent<UiScreenPositionAndRotationPopulator>();
    populator.node = data.get();
    Step();
    EXPECT_EQ(marker.Position(), Vector3(10, 20, 0));
    EXPECT_NEAR(data->rotation.Value(), 45, 1e-3f);
    const Vector3 angles = ToEuler(marker.Rotation());
    EXPECT_NEAR(angles.x, 0, 1e-3f) << "x and y give way to the node's turn about z";
    EXPECT_NEAR(angles.z, 45, 1e-3f);
}

TEST_F(PositionPopulatorsTest, ARectangleIsReportedAtStartAndOnlyAgainWhenReEnabled) {
    auto data = MakeAsset<UiDataStorageNodeScreenRectangle>();
    auto& populator = marker.AddComponent<UiScreenRectanglePopulator>();
    populator.node = data.get();
    populator.canvas = canvas.GetComponent<Canvas>();
    Step();
    EXPECT_EQ(data->screenRectangle.Value().width, 40);
    marker.GetComponent<RectTransform>()->SetSizeDelta({80, 40});
    Step();
    EXPECT_EQ(data->screenRectangle.Value().width, 40);
    // Switching off and on reports the new width of 80 immediately, with no step in between.
    populator.SetEnabled(false);
    populator.SetEnabled(true);
    EXPECT_EQ(data->screenRectangle.Value().width, 80);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
