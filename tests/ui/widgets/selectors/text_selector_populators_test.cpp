/*
 * Covers the populators that write the current state's text node into a text component, and put
 * the authored text back when the state has no node. A test lists states with their nodes, sets
 * one on the selector, steps and reads the component. Formatting is left to the node, while the
 * authored text serves as the fallback or as the key to translate. Registering a clone of the
 * selector redirects both the state and the nodes.
 */
#include "ui/widgets/selectors/text_selector_populators.h"

#include "support/engine_test.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

/// Translates "locked" only.
class Dictionary final : public Localisation::ILocalisationConverter {
public:
    std::string Language() const override { return "English"; }
    std::string LanguageCode() const override { return "en"; }
    // An unknown key gives a question mark, so a lookup with the wrong key shows up in the text.
    std::string ConvertLocalisationText(std::string_view key) override { return key == "locked" ? "Locked" : "?"; }
};

class TextSelectorTest : public ::Testing::EngineTest {
protected:
    TextSelectorTest() { RegisterUiWidgetTypes(); }

    // Serves both populator types used here, whose entries share these field names. The node type
    // is deduced from the pointer, so an entry without a node needs a typed null; a bare nullptr
    // would not compile.
    template <class Populator, class TNode>
    static void AddState(Populator& populator, std::string state, TNode* textData) {
        auto& entry = populator.stateList.emplace_back();
        entry.state = std::move(state);
        entry.textData = textData;
    }

    std::shared_ptr<UiDataStorageNodeSelectorGeneric> selector = MakeAsset<UiDataStorageNodeSelectorGeneric>();
    SceneObject& object = Build("name: Price");
};

TEST_F(TextSelectorTest, TheStatesTextNodeFormatsItsTextAndTheAuthoredTextComesBackWithoutOne) {
    auto& text = object.AddComponent<Text>();
    // To a formatter the braces would be a placeholder. Finding them intact at the end shows that
    // the authored text skips formatting.
    text.SetText("authored {x}");
    text.SetColour(Colour(0, 0, 1));
    auto cost = MakeAsset<UiDataStorageNodeNumberText>();
    cost->prefix.SetConstant("$");
    cost->SetNumber(250);
    auto free = MakeAsset<UiDataStorageNodeRawText>();
    free->text.SetValue("FREE");
    free->colour.SetValue(Colour(0, 1, 0));
    auto& populator = object.AddComponent<UiSelectorPopulatorRawText>();
    populator.node = selector.get();
    populator.text = &text;
    AddState(populator, "Cost", cost.get());
    AddState(populator, "Free", free.get());
    AddState(populator, "Blank", static_cast<UiDataStorageNodeRawText*>(nullptr));
    selector->SetCurrentStateString("Cost");
    Step();
    EXPECT_EQ(text.GetText(), "$250") << "a number node gives its own formatted number";
    EXPECT_EQ(text.GetColour(), Colour(0, 0, 1));

    selector->SetCurrentStateString("Free");
    Step();
    EXPECT_EQ(text.GetText(), "FREE");
    EXPECT_EQ(text.GetColour(), Colour(0, 1, 0));
    // The joined names match no entry, and Blank's node is null. Free has just turned the text
    // green, so the first pass has to restore the colour as well as the text.
    for (const char* state : {"Cost|Free", "Blank"}) {
        selector->SetCurrentStateString(state);
        Step();
        EXPECT_EQ(text.GetText(), "authored {x}") << state << ": as authored, unformatted";
        EXPECT_EQ(text.GetColour(), Colour(0, 0, 1));
    }
}

TEST_F(TextSelectorTest, ALocalisedStateWithoutTextTranslatesTheAuthoredKey) {
    // Declared before the label that is given a pointer to it, and so destroyed after it.
    Dictionary dictionary;
    auto& text = object.AddComponent<DistanceFieldText>();
    text.SetText("locked");
    auto label = MakeAsset<UiDataStorageNodeText>();
    label->text.Initialise(&dictionary);
    // The node has no key of its own, so the authored "locked" is looked up and the suffix is
    // added to the result. Added before the lookup, it would make an unknown key.
    label->suffix.SetConstant("!");
    auto& populator = object.AddComponent<UiSelectorPopulatorMeshText>();
    populator.node = selector.get();
    populator.text = &text;
    AddState(populator, "Locked", label.get());
    selector->SetCurrentStateString("Locked");
    Step();
    EXPECT_EQ(text.GetText(), "Locked!");
}

TEST_F(TextSelectorTest, ACloneOfTheSelectorShowsTheLastReferencedCloneOfEachStatesNode) {
    auto& text = object.AddComponent<Text>();
    auto asset = MakeAsset<UiDataStorageAsset>();
    auto original = MakeAsset<UiDataStorageNodeRawText>();
    original->text.SetValue("template");
    auto early = Clone(*original);
    early->text.SetValue("early");
    auto late = Clone(*original);
    late->text.SetValue("clone");
    auto clonedSelector = MakeAsset<UiDataStorageNodeSelectorGeneric>();
    // Both are clones of the same original; the later one in the list wins.
    clonedSelector->referenceList = {early.get(), late.get()};
    clonedSelector->SetCurrentStateString("A");
    auto& populator = object.AddComponent<UiSelectorPopulatorRawText>();
    populator.node = selector.get();
    populator.text = &text;
    AddState(populator, "A", original.get());
    // The state is set on the clone and not on the selector in node, so the text follows the
    // registered one. Entry A still names the original, which the populator exchanges for late.
    populator.Register(clonedSelector.get());
    Step();
    EXPECT_EQ(text.GetText(), "clone");
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
