/*
 * Checks how canvas group populators decide whether a tap landed inside their group, and how they
 * apply a node's values to the CanvasGroup. The decision walks up from the tapped object, and a
 * group on the way can stop it. Most tests share one small tree, with Buy and Label below Inner
 * and Side next to it.
 */
#include "ui/widgets/base/canvas_group_populators.h"

#include <string>
#include <vector>

#include "support/engine_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class CanvasGroupPopulatorTest : public ::Testing::EngineTest {
protected:
    CanvasGroupPopulatorTest() { RegisterUiWidgetTypes(); }

    // Wires the populator by hand with a plain pointer to the node, so the caller has to keep data
    // alive.
    UiCanvasGroupPopulator& Group(SceneObject& object, const std::shared_ptr<UiDataStorageNodeCanvasGroup>& data) {
        auto& group = object.AddComponent<CanvasGroup>();
        auto& populator = object.AddComponent<UiCanvasGroupPopulator>();
        populator.node = data.get();
        populator.canvasGroup = &group;
        return populator;
    }

    // Returns the listener's answer and checks that it came exactly once, within the call. Without
    // an answer it returns false.
    static bool Ask(UiCanvasGroupPopulator& populator, SceneObject& tapped, SceneObject* pressable = nullptr) {
        std::vector<bool> answers;
        populator.ValidTapOnElementListener({&tapped, pressable}, [&](bool inside) { answers.push_back(inside); });
        EXPECT_EQ(answers.size(), 1u);
        return !answers.empty() && answers.front();
    }

    // Members are initialised in the order they are declared, so the tree has to be built before
    // the references below look into it.
    SceneObject* root = &Build(R"(
name: Outer
children:
  - name: Inner
    children: [{ name: Buy, children: [{ name: Label }] }]
  - name: Side
)");
    SceneObject& inner = Require(root->Find("Inner"));
    SceneObject& buy = Require(root->Find("Inner/Buy"));
    SceneObject& label = Require(root->Find("Inner/Buy/Label"));
    SceneObject& side = Require(root->Find("Side"));
    std::shared_ptr<UiDataStorageNodeCanvasGroup> outerData = MakeAsset<UiDataStorageNodeCanvasGroup>();
    std::shared_ptr<UiDataStorageNodeCanvasGroup> innerData = MakeAsset<UiDataStorageNodeCanvasGroup>();
};

TEST_F(CanvasGroupPopulatorTest, AGroupThatForbidsTraversingHidesItsDescendantsFromEveryGroup) {
    UiCanvasGroupPopulator& outer = Group(*root, outerData);
    UiCanvasGroupPopulator& nested = Group(inner, innerData);
    EXPECT_TRUE(Ask(outer, buy));
    EXPECT_TRUE(Ask(outer, *root));

    // From Buy the walk now ends at Inner, before it can reach Outer, so both groups say no. A tap
    // on Inner itself does not pass through the barrier and still counts for both.
    nested.allowTouchTraverse = false;
    EXPECT_FALSE(Ask(outer, buy));
    EXPECT_FALSE(Ask(nested, buy)) << "its own flag stops the walk at its own object";
    EXPECT_TRUE(Ask(nested, inner)) << "its own object always counts";
    EXPECT_TRUE(Ask(outer, inner));
    EXPECT_FALSE(Ask(nested, side));
    // Side alone lies inside Outer, but the pressable Buy takes its place, and Buy is hidden
    // behind Inner.
    EXPECT_FALSE(Ask(outer, side, &buy)) << "the pressable control is what was tapped";
}

TEST_F(CanvasGroupPopulatorTest, TheGroupShowsItsNodeAndKeepsItsOwnFlagsUntilThen) {
    UiCanvasGroupPopulator& outer = Group(*root, outerData);
    CanvasGroup& group = *outer.canvasGroup.Get();
    group.SetAlpha(0.5f);
    Step();
    EXPECT_EQ(group.Alpha(), 0.5f);
    // Zero is an assigned value like any other and must reach the group. Nothing is assigned for
    // blocking raycasts, so that flag stays as the group had it.
    outerData->alpha.SetValue(0);
    outerData->interactable.SetValue(false);
    Step();
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(group.Interactable());
    EXPECT_TRUE(group.BlocksRaycasts());
}

TEST_F(CanvasGroupPopulatorTest, ACombinedGroupSaysWhetherATapLandedInAnyOfItsGroups) {
    auto data = MakeAsset<UiDataStorageNodeCombinedCanvasGroup>();
    std::vector<std::string> heard;
    Connections connections;
    connections += data->onCanvasGroupCombinedClicked.Add([&] { heard.push_back("inside"); });
    connections += data->onOutsideCanvasGroupClicked.Add([&] { heard.push_back("outside"); });
    auto& populator = root->AddComponent<UiCanvasGroupCombinedPopulator>();
    populator.node = data.get();
    populator.combinedCanvasGroup = {&side.AddComponent<CanvasGroup>(), &inner.AddComponent<CanvasGroup>()};
    // Set-up happens in a frame, so the node and the groups have to be in place before this step.
    Step();
    ASSERT_TRUE(populator.WasSetup());
    // Label lies below Inner, one of the two groups, so the tap is inside. The root is above both,
    // so it is outside. One event is raised for each tap, however many groups there are.
    populator.ValidTapOnElementListener({&label, nullptr});
    populator.ValidTapOnElementListener({root, nullptr});
    EXPECT_EQ(heard, (std::vector<std::string>{"inside", "outside"}));
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
