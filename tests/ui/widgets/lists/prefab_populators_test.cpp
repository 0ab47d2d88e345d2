/*
 * Checks the populators that put an instance of a template object on show, as chosen by a data
 * node. Naming a template creates an instance on the next frame, naming another replaces it, and
 * unsetting the value removes it. The instance's texts, animator parameters and particles then
 * follow further nodes. The last test covers a trimmer, which cuts parts out of an object and out
 * of the lists that refer to them.
 */
#include "ui/widgets/lists/prefab_populators.h"

#include "engine/animation/animator_controller.h"
#include "support/engine_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class PrefabPopulatorTest : public ::Testing::EngineTest {
protected:
    PrefabPopulatorTest() { RegisterUiWidgetTypes(); }

    // These objects are built by member initialisers, which run before the constructor's body
    // registers the widget types. Their descriptions therefore keep to engine components such as
    // Text; tests that need widget components in a description build it in their own body.
    SceneObject& element = Build("name: Slot");
    SceneObject& badge = Build(R"(
name: Badge
position: [4, 5, 0]
scale: 2
children:
  - { name: Label, components: { Text: { text: "loc_hello {who}" } } }
  - { name: Plain, components: { Text: { text: "hello {who}" } } }
  - { name: Hidden, active: false, children: [{ name: Inner, components: { Text: { text: "loc_{who}" } } }] }
)");
    SceneObject& star = Build("name: Star");
};

TEST_F(PrefabPopulatorTest, TheNamedTemplateIsShownUnderTheElementWithItsTextsFilledByTheNode) {
    auto data = MakeAsset<UiDataStorageNodePrefab>();
    auto who = MakeAsset<UiDataStorageNodeStringValue>();
    // The identifier is what the placeholder {who} is matched with.
    who->SetIdentifier("who");
    who->value = "Ann";
    // The list takes a plain pointer, so the shared pointer above has to stay alive as long as the
    // populator reads the node.
    data->substitutionList = {who.get()};
    auto& populator = element.AddComponent<UiPrefabPopulator>();
    populator.node = data.get();
    Step();
    EXPECT_EQ(populator.Instance(), nullptr) << "nothing named";

    data->prefab.SetValue(&badge);
    Step();
    SceneObject* instance = populator.Instance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->Parent(), &element);
    EXPECT_EQ(instance->LocalPosition(), Vector3(4, 5, 0)) << "placed as the template's root";
    EXPECT_EQ(instance->LocalScale(), Vector3(2));
    // The loc_ prefix marks a text as a key, and only such texts are filled in. "Plain" has the
    // same placeholder without the prefix and keeps it.
    EXPECT_EQ(Require(instance->Find("Label")).GetComponent<Text>()->GetText(), "loc_hello Ann");
    EXPECT_EQ(Require(instance->Find("Plain")).GetComponent<Text>()->GetText(), "hello {who}") << "not a key";
    EXPECT_EQ(Require(instance->Find("Hidden/Inner")).GetComponent<Text>()->GetText(), "loc_{who}")
        << "inactive when set up";
    // A plain field is written here, with no setter to announce the change, so the new name can
    // only appear because the populator reads the node again each frame.
    who->value = "Bo";
    Step();
    EXPECT_EQ(Require(instance->Find("Label")).GetComponent<Text>()->GetText(), "loc_hello Bo") << "every frame";

    data->prefab.SetValue(&badge);
    Step();
    // Comparing pointers shows that the instance was kept and not replaced by an equal one, which
    // would have lost its running state.
    EXPECT_EQ(populator.Instance(), instance) << "the same template again leaves it";
    data->prefab.SetValue(&star);
    Step();
    EXPECT_NE(populator.Instance(), instance);
    EXPECT_EQ(populator.Instance()->Name(), "Star");
    data->prefab.Unset();
    Step();
    EXPECT_EQ(populator.Instance(), nullptr);
    EXPECT_EQ(element.Children().size(), 0u) << "the old instances are gone";
}

TEST_F(PrefabPopulatorTest, AnimatorParametersFollowTheProgressAndIndexNodesOfTheirIds) {
    auto controller = MakeAsset<AnimatorController>();
    // A parameter is matched by a prefix and the id of an entry: "progress_fill" takes the entry
    // "fill" and "index_tab" the entry "tab". The bare "progress" has no id part.
    controller->parameters = {{"progress_fill"}, {"index_tab", AnimatorParameterType::Integer}, {"progress"}};
    controller->states.emplace_back().name = "Idle";
    auto& animator = star.AddComponent<Animator>();
    animator.SetController(controller);
    auto fill = MakeAsset<UiDataStorageNodeProgress>();
    fill->SetProgress(0.75f);
    auto tab = MakeAsset<UiDataStorageNodeSelectorIndex>();
    tab->index.SetValue(2);
    auto data = MakeAsset<UiDataStorageNodePrefab>();
    // The entry with the empty id is a trap: if the bare "progress" were read as having an empty
    // id, it would receive 0.75 instead of staying at 0.
    data->progressList = {{"fill", fill.get()}, {"", fill.get()}};
    data->indexList = {{"tab", tab.get()}};
    data->prefab.SetValue(&star);
    auto& populator = element.AddComponent<UiPrefabPopulator>();
    populator.node = data.get();
    Step();
    Animator& shown = *Require(populator.Instance()).GetComponent<Animator>();
    EXPECT_EQ(shown.GetFloat("progress_fill"), 0.75f);
    EXPECT_EQ(shown.GetInteger("index_tab"), 2);
    EXPECT_EQ(shown.GetFloat("progress"), 0) << "the word alone names nothing";
    // An empty id and no id are different answers. "progress_" matches with nothing after the
    // underscore, while "progressive" goes on without an underscore and does not match at all.
    EXPECT_EQ(UiPrefabContoller::GetParameterId("progress_", "progress"), "");
    EXPECT_EQ(UiPrefabContoller::GetParameterId("progressive", "progress"), std::nullopt);
}

TEST_F(PrefabPopulatorTest, AParticleTemplatePlaysWhileItsFlagIsRaisedAndStopsWhenItFalls) {
    auto& sparks = star.AddComponent<ParticleSystem>();
    // The template starts silent, so any playing seen on the instance comes from the flag.
    sparks.playing = false;
    auto data = MakeAsset<UiDataStorageNodeParticlePrefab>();
    data->prefab.SetValue(&star);
    SceneObject& outside = Build("name: Effects");
    auto& populator = element.AddComponent<UiParticlePrefabPopulator>();
    populator.node = data.get();
    // The instance is placed under this object instead of the element, so destroying the element's
    // children would not reach it.
    populator.reattachTransform = &outside;
    Step();
    ParticleSystem& shown = *Require(populator.Instance()).GetComponent<ParticleSystem>();
    EXPECT_EQ(populator.Instance()->Parent(), &outside);
    EXPECT_FALSE(shown.playing);

    data->active.SetValue(true);
    Step();
    EXPECT_TRUE(shown.playing);
    data->active.Unset();
    Step();
    EXPECT_FALSE(shown.playing) << "emission stops when the flag falls";
    EXPECT_FALSE(populator.IsActive());

    // The flag rises while the populator is enabled, but no frame runs before it is disabled and
    // the flag falls. Once enabled again it must go by the flag as it is now, not by the earlier
    // rise.
    data->active.SetValue(true);
    populator.SetEnabled(false);
    data->active.Unset();
    populator.SetEnabled(true);
    Step();
    EXPECT_FALSE(shown.playing) << "a trigger that fell while disabled never plays";

    // Held as a Ref because the instance is expected to be destroyed; the parent outside stays, so
    // the populator itself has to remove it.
    const Ref<SceneObject> instance = populator.Instance();
    Destroy(populator);
    Step();
    EXPECT_FALSE(instance) << "living outside the element, it goes with the populator";
}

TEST_F(PrefabPopulatorTest, ASelectorShowsTheTemplateOfItsStatesNode) {
    auto selector = MakeAsset<UiDataStorageNodeSelectorGeneric>();
    auto badgeNode = MakeAsset<UiDataStorageNodePrefab>();
    badgeNode->prefab.SetValue(&badge);
    auto& populator = element.AddComponent<UiSelectorPopulatorPrefab>();
    populator.node = selector.get();
    populator.stateList.emplace_back().state = "New";
    populator.stateList.back().prefabData = badgeNode.get();
    // This entry keeps its prefab node null, so choosing it has to clear what the previous state
    // showed.
    populator.stateList.emplace_back().state = "Empty";
    selector->SetCurrentStateString("New");
    Step();
    ASSERT_TRUE(populator.Instance());
    EXPECT_EQ(populator.Instance()->Name(), "Badge");
    selector->SetCurrentStateString("Empty");
    Step();
    EXPECT_EQ(populator.Instance(), nullptr) << "an entry without a node shows nothing";
}

TEST_F(PrefabPopulatorTest, ATrimmerRemovesItsPartsAndTheReferencesToThemWhenItWakes) {
    // "Deep" lies inside "Drop" and both are listed for removal, so the trimmer meets a part whose
    // parent is going as well. The cell and the selector refer to parts that stay and parts that
    // go.
    SceneObject& root = Build(R"(
name: Row
children:
  - { name: Keep, components: { UiRawTextPopulator: {} } }
  - { name: Drop, children: [{ name: Deep, components: { UiRawTextPopulator: {} } }] }
components:
  UiCellPopulator: { cellElementList: [Keep:UiRawTextPopulator, Drop/Deep:UiRawTextPopulator] }
  UiSelectorPopulatorEnable: { stateList: [{ state: A, enableList: [Keep, Drop, Drop/Deep] }] }
  PrefabTrimmer:
    destroyObjectList: [Drop, Drop/Deep]
    cellDereferenceList: [Row:UiCellPopulator]
    selectorDereferenceList: [Row:UiSelectorPopulatorEnable]
)");
    const Ref<SceneObject> drop = root.Find("Drop");
    // The lists are already trimmed when Build() returns, before any frame: the cell's list goes
    // from two entries to one and the selector's from three to one. The removal of the objects
    // themselves is checked after the Step() below.
    EXPECT_EQ(root.GetComponent<UiCellPopulator>()->cellElementList.size(), 1u) << "a part counted once";
    EXPECT_EQ(root.GetComponent<UiSelectorPopulatorEnable>()->stateList[0].enableList.size(), 1u);
    Step();
    EXPECT_FALSE(drop);
    EXPECT_TRUE(root.Find("Keep"));
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
