/*
 * Checks the selector nodes, which hold a state and offer it as text: one value of an enumeration,
 * an index, or a set of bits. Changing the state raises stateSetAction, which the fixture counts
 * for the nodes it makes, so the tests can tell a change that is announced from a silent one. The
 * animation selector works the other way round: it is told the name of a finished state and runs
 * the actions registered for completion.
 */
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {

// The values are separate powers of two, so each one stands for its own bit in a mask.
enum class Flags { A = 1, B = 2, C = 4 };
// The description gives the selectors their state names and has to stand in the same namespace as
// the enumeration.
BOOST_DESCRIBE_ENUM(Flags, A, B, C)
enum class Door { Shut, Open };
BOOST_DESCRIBE_ENUM(Door, Shut, Open)

namespace {

using testing::ElementsAre;
using ::Testing::Fails;
using Action = UiDataStorageNode::ActionState;

class FlagSelector final : public UiDataStorageNodeSelectorBitmaskEnumeration<Flags> {};
class DoorSelector final : public UiDataStorageNodeSelectorAnimationEnumeration<Door> {};

class SelectorNodesTest : public UiModelTest {
protected:
    // Makes a node outside of an asset and counts its state changes in sets; the connection is
    // kept in the fixture for the length of the test.
    template <class T>
    std::shared_ptr<T> Make() {
        auto node = MakeAsset<T>();
        connections += node->stateSetAction.Add([this] { ++sets; });
        return node;
    }

    int sets = 0;
    Connections connections;
};

TEST_F(SelectorNodesTest, AnEnumerationSelectorNamesItsStateAndRefusesTexts) {
    auto toggle = Make<UiDataStorageNodeSelectorToggle>();
    EXPECT_THAT(toggle->StateStringList(), ElementsAre("On", "Off"));
    EXPECT_EQ(toggle->CurrentStateString(), "On");
    toggle->SetCurrentBooleanState(true);
    toggle->SetCurrentBooleanState(false);
    EXPECT_EQ(sets, 2) << "raised also when the state stays";
    EXPECT_EQ(toggle->CurrentStateString(), "Off");
    EXPECT_THAT([&] { toggle->SetCurrentStateString("On"); }, Fails<InvalidOperationError>("'CurrentState'"));
    // Names are matched with their case, so "on" is not "On".
    EXPECT_THAT([] { UiDataStorageNodeSelectorToggle::GetState("on"); }, Fails<ArgumentError>());

    auto index = Make<UiDataStorageNodeSelectorIndex>();
    EXPECT_EQ(index->CurrentStateString(), "0");
    // The list of names stops at 32 entries, yet a larger index is accepted and written as its
    // number.
    index->index.SetValue(40);
    EXPECT_EQ(index->CurrentStateString(), "40");
    EXPECT_EQ(index->StateStringList().size(), 32u);
    EXPECT_EQ(UiDataStorageNodeSelectorQuadrant::GetQuadrant(true, false), Quadrant::BottomRight);
}

TEST_F(SelectorNodesTest, ABitmaskSelectorNamesItsSetBitsAndKeepsItsTextTrue) {
    auto flags = Make<FlagSelector>();
    flags->AddState(Flags::A);
    // SetState and UnsetState accept a bit that is already as asked, whereas AddState and
    // RemoveState raise an error for it.
    flags->SetState(Flags::C);
    EXPECT_EQ(flags->CurrentStateString(), "A|C");
    flags->SetState(Flags::A);
    EXPECT_EQ(sets, 2) << "nothing new";
    EXPECT_THAT([&] { flags->AddState(Flags::A); }, Fails<InvalidOperationError>("already in the list: A"));
    flags->UnsetState(Flags::B);
    EXPECT_THAT([&] { flags->RemoveState(Flags::B); }, Fails<InvalidOperationError>("not already in the list: B"));
    flags->RemoveState(Flags::A);
    EXPECT_EQ(flags->CurrentStateString(), "C");

    // Bit 8 has no name in Flags, so it is written as a number after the named bits.
    flags->SetIntegerBitmask(2 | 8);
    EXPECT_EQ(flags->CurrentStateString(), "B|8") << "the text follows a mask written whole";
    EXPECT_EQ(sets, 3) << "which raises nothing";
    flags->ClearState();
    // Clearing an empty mask is announced as well, which takes the count from 3 to 5 over two
    // calls.
    flags->ClearState();
    EXPECT_EQ(sets, 5);
    EXPECT_EQ(flags->CurrentStateString(), "");
}

TEST_F(SelectorNodesTest, CompletionActionsRunUntilTheyStopAndMayEndTheSelector) {
    auto door = Make<DoorSelector>();
    std::vector<std::string> ran;
    // Actions run in the order they were added, and one that returns Stop is dropped after that
    // run, so "once" appears for the first completion alone.
    door->AddStateCompleteAction([&](Door) {
        ran.push_back("once");
        return Action::Stop;
    });
    door->AddStateCompleteAction([&](Door state) {
        ran.push_back(std::string(EnumName(state)));
        return Action::Continue;
    });
    door->OnStateComplete("Open");
    door->OnStateComplete("Shut");
    EXPECT_THAT(ran, ElementsAre("once", "Open", "Shut"));

    ran.clear();
    // This action shuts the selector down while its actions are being run; it still finishes, and
    // the list is empty for the next completion.
    door->AddStateCompleteAction([&](Door) {
        door->OnShutdown();
        ran.push_back("closing");
        return Action::Stop;
    });
    door->OnStateComplete("Open");
    EXPECT_THAT(ran, ElementsAre("Open", "closing"));
    door->OnStateComplete("Open");
    EXPECT_THAT(ran, ElementsAre("Open", "closing")) << "the actions ended with it";
    // The name is checked even though no action is left to run.
    EXPECT_THAT([&] { door->OnStateComplete("Ajar"); }, Fails<ArgumentError>("Ajar"));
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
