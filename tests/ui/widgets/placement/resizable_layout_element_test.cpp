/*
 * Follows a layout element as it folds and unfolds at the word of its node. Each test builds an
 * element whose populator reads the node's expanded value, steps frames, and reads the expansion,
 * which runs from 1 when open to 0 when folded and scales the reported sizes. The node announces a
 * completed change through ElementHasResized, and the fixture records those announcements. Ten
 * frames are about half of a full fold.
 */
#include "ui/widgets/placement/resizable_layout_element.h"

#include <vector>

#include "engine/canvas/rect_transform.h"
#include "support/engine_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class ResizableLayoutElementTest : public ::Testing::EngineTest {
protected:
    ResizableLayoutElementTest() {
        RegisterUiWidgetTypes();
        // The node already exists here, because member initialisers run before the constructor
        // body.
        connection = node->ElementHasResized.Add([this](bool open) { heard.push_back(open); });
    }

    ResizableLayoutElement& MakeElement() {
        SceneObject& object = Build("name: Promotion\nchildren: [{ name: Video }]");
        auto& element = object.AddComponent<ResizableLayoutElement>();
        // A negative size means unset, so the height stays at -1 instead of being multiplied by
        // the expansion.
        element.SetPreferredSize({100, -1});
        element.SetFlexibleSize({1, -1});
        auto& populator = object.AddComponent<UiResizableLayoutElementPopulator>();
        populator.node = node.get();
        populator.layoutElement = &element;
        return element;
    }

    std::shared_ptr<UiDataStorageNodeResizableLayoutElement> node =
        MakeAsset<UiDataStorageNodeResizableLayoutElement>();
    std::vector<bool> heard;
    // Declared last and so destroyed first, while the vector its callback writes to is still
    // alive.
    Connection connection;
};

TEST_F(ResizableLayoutElementTest, ANewElementWhoseNodeSaysFoldedFoldsInAThirdOfASecondOfUiTime) {
    Time().SetTimeScale(0);
    ResizableLayoutElement& element = MakeElement();
    Step(10);
    EXPECT_NEAR(element.Expansion(), 0.5f, 0.02f) << "UI time runs whatever the game's time scale";
    EXPECT_NEAR(element.PreferredWidth(), 50, 2);
    EXPECT_EQ(element.PreferredHeight(), -1) << "unset stays unset";
    // This makes 21 frames in all, one more than the 20 that a third of a second needs at this
    // step length.
    Step(11);
    EXPECT_EQ(element.Expansion(), 0);
    EXPECT_EQ(element.FlexibleWidth(), 0) << "no flexible room while folded";
    EXPECT_FALSE(element.GetObject().Children()[0]->ActiveSelf()) << "its children hide";
    EXPECT_EQ(heard, std::vector{false});
}

TEST_F(ResizableLayoutElementTest, ItsSizesAreScaledAsAScaledLayoutElementsAre) {
    ResizableLayoutElement& element = MakeElement();
    auto& reference = Build("name: Reference").AddComponent<RectTransform>();
    reference.SetSizeDelta({200, 100});
    element.referenceTransform = &reference;
    element.mode = LayoutScale::Mode::Width;
    // The scale is the reference width over the target, 200 / 100 = 2, so the preferred width is
    // 100 * 2 * 0.5 = 100. The flexible size of 1 is only halved.
    element.targetSize = 100;
    Step(10);
    EXPECT_NEAR(element.PreferredWidth(), 100, 4) << "100 at scale 2, half folded";
    EXPECT_NEAR(element.FlexibleWidth(), 0.5f, 0.02f) << "flexible room is not scaled";
}

TEST_F(ResizableLayoutElementTest, AnUnfoldGrowsFromNothingEvenHalfWayThroughAFold) {
    node->expanded.SetValue(true);
    ResizableLayoutElement& element = MakeElement();
    Step(30);
    EXPECT_EQ(element.Expansion(), 1) << "already open: nothing moves";
    EXPECT_TRUE(heard.empty());

    node->expanded.SetValue(false);
    // Stops the fold about half way. The unfold then restarts from 0, so one frame later the
    // expansion is near 0.05 and not above 0.5. The interrupted fold is never announced, which is
    // why a single true is heard.
    Step(10);
    node->expanded.SetValue(true);
    Step();
    EXPECT_LT(element.Expansion(), 0.1f);
    EXPECT_TRUE(element.GetObject().Children()[0]->ActiveSelf()) << "shown from the start";
    Step(20);
    EXPECT_EQ(element.Expansion(), 1);
    EXPECT_EQ(heard, std::vector{true});
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
