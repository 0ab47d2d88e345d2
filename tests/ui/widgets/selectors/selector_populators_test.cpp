/*
 * Checks how populators turn a selector's state string into what is shown: active objects, an
 * image's sprite and colour, or playing particles. The fixture supplies one selector and four
 * child objects; a test fills a state list, sets a state and steps so that the populator polls it.
 * The kinds differ in how they read names joined by a bar: the enable populator splits them, while
 * the image and particle ones match the string as a whole. The last test calls the per-frame work
 * directly, to show that polling unchanged values allocates nothing.
 */
#include "ui/widgets/selectors/selector_populators.h"

#include "allocations/allocations.h"
#include "support/engine_test.h"
#include "ui/widgets/images/animate_populators.h"
#include "ui/widgets/images/image_populators.h"
#include "ui/widgets/lists/list_populators.h"
#include "ui/widgets/lists/prefab_populators.h"
#include "ui/widgets/register_types.h"
#include "ui/widgets/selectors/text_selector_populators.h"
#include "ui/widgets/text/text_populators.h"

namespace Kelvane::Ui::Testing {
namespace {

using ::Testing::Fails;

class SelectorPopulatorTest : public ::Testing::EngineTest {
protected:
    SelectorPopulatorTest() { RegisterUiWidgetTypes(); }

    std::shared_ptr<UiDataStorageNodeSelectorGeneric> selector = MakeAsset<UiDataStorageNodeSelectorGeneric>();
    // Has to be declared before the four references, whose initialisers look the children up
    // through it.
    SceneObject* root = &Build("name: Tabs\nchildren: [{ name: A }, { name: B }, { name: C }, { name: Shared }]");
    SceneObject& a = Require(root->Find("A"));
    SceneObject& b = Require(root->Find("B"));
    SceneObject& c = Require(root->Find("C"));
    SceneObject& shared = Require(root->Find("Shared"));
};

TEST_F(SelectorPopulatorTest, AnEnableSelectorShowsEveryNamedStateAndKeepsSharedObjectsOn) {
    auto& populator = root->AddComponent<UiSelectorPopulatorEnable>();
    populator.node = selector.get();
    populator.stateList = {{"A", {&a, &shared}}, {"B", {&b}}, {"C", {&c, &shared}}, {"", {&c}}};
    Step();
    EXPECT_FALSE(a.ActiveSelf()) << "no state is the empty state, applied the first time";
    EXPECT_TRUE(c.ActiveSelf());

    // An object is active if at least one selected entry lists it. Shared is listed under A and C:
    // C is not selected and would hide it, but A is selected and keeps it on.
    selector->SetCurrentStateString("A|B");
    Step();
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(c.ActiveSelf());
    EXPECT_TRUE(shared.ActiveSelf()) << "listed by a selected entry as well";

    selector->SetCurrentStateString("C");
    Step();
    EXPECT_EQ(std::vector({a.ActiveSelf(), b.ActiveSelf(), c.ActiveSelf(), shared.ActiveSelf()}),
              std::vector({false, false, true, true}));
    // Switched off by hand, to show that a step with the same state does not write the object
    // again.
    c.SetActive(false);
    Step();
    EXPECT_FALSE(c.ActiveSelf()) << "only a change of state touches the objects";

    // Takes the object out of the entry's list: C held c and shared, so one is left.
    populator.Dereference({&c}, {});
    EXPECT_EQ(populator.stateList[2].enableList.size(), 1u);
}

TEST_F(SelectorPopulatorTest, AnImageSelectorShowsTheFirstEntryOfItsStateOrTheImagesOwnLook) {
    auto& image = root->AddComponent<Image>();
    auto own = MakeAsset<Sprite>();
    // The look the image has before the populator first applies a state counts as its own, and is
    // what unset values fall back to.
    image.SetSprite(own);
    image.SetColour(Colour(0, 0, 1));
    auto gold = MakeAsset<UiDataStorageNodeImage>();
    auto goldSprite = MakeAsset<Sprite>();
    gold->sprite.SetValue(goldSprite);
    auto silver = MakeAsset<UiDataStorageNodeImage>();
    silver->colour.SetValue(Colour(0.7f, 0.7f, 0.7f));
    auto& populator = root->AddComponent<UiSelectorPopulatorImage>();
    populator.node = selector.get();
    populator.image = &image;
    populator.stateList.resize(4);
    populator.stateList[0].state = "Gold";
    populator.stateList[0].imageData = gold.get();
    // A second entry for Gold. If it were used instead of the first, or merged with it, the image
    // would turn grey.
    populator.stateList[1].state = "Gold";
    populator.stateList[1].imageData = silver.get();
    populator.stateList[2].state = "Silver";
    populator.stateList[2].imageData = silver.get();
    populator.stateList[3].state = "Empty";

    selector->SetCurrentStateString("Gold");
    Step();
    EXPECT_EQ(image.GetSprite(), goldSprite);
    EXPECT_EQ(image.GetColour(), Colour(0, 0, 1)) << "the node's colour is unset: the image's own";

    // Silver's node has a colour but no sprite. The gold sprite shown a moment ago must give way
    // to the image's own, so the fallback is the look kept from the start and not the last one
    // shown.
    selector->SetCurrentStateString("Silver");
    Step();
    EXPECT_EQ(image.GetSprite(), own);
    EXPECT_EQ(image.GetColour(), Colour(0.7f, 0.7f, 0.7f));
    // Three ways to have no data: an entry without a node, joined names that match no entry as a
    // whole, and a name that is not listed. Each shows the image's own sprite and colour.
    for (const char* state : {"Empty", "Gold|Silver", "Bronze"}) {
        selector->SetCurrentStateString(state);
        Step();
        EXPECT_EQ(image.GetSprite(), own) << state;
        EXPECT_EQ(image.GetColour(), Colour(0, 0, 1)) << state;
    }
    // Unlike the enable populator, this one does not support dropping references and throws.
    EXPECT_THAT([&] { populator.Dereference({}, {}); }, Fails<NotImplementedError>());
}

TEST_F(SelectorPopulatorTest, AnImageColourSelectorTakesItsEntrysColour) {
    auto& image = root->AddComponent<Image>();
    image.SetColour(Colour(0, 0, 1));
    auto& populator = root->AddComponent<UiSelectorPopulatorImageColour>();
    populator.node = selector.get();
    populator.image = &image;
    populator.stateList.resize(2);
    populator.stateList[0].state = "Red";
    populator.stateList[0].colourData.SetConstant(Colour(1, 0, 0));
    // This entry's colour is never set, which gives the image's own blue instead of some default
    // colour.
    populator.stateList[1].state = "Plain";
    selector->SetCurrentStateString("Red");
    Step();
    EXPECT_EQ(image.GetColour(), Colour(1, 0, 0));
    selector->SetCurrentStateString("Plain");
    Step();
    EXPECT_EQ(image.GetColour(), Colour(0, 0, 1));
}

TEST_F(SelectorPopulatorTest, AParticleSelectorPlaysItsStatesParticlesAndStopsAllOthers) {
    auto& sparks = a.AddComponent<ParticleSystem>();
    auto& smoke = b.AddComponent<ParticleSystem>();
    auto& both = c.AddComponent<ParticleSystem>();
    auto& populator = root->AddComponent<UiParticleSelectorActivatePopulator>();
    populator.node = selector.get();
    // For state A, both plays although the unselected entry B lists it too: a system is stopped
    // only if the selected entry lacks it. For A|B the whole string is the name, so smoke alone
    // plays, and both stops even though A and B each list it.
    populator.stateList = {{"A", {&sparks, &both}, {}}, {"B", {&smoke, &both}, {}}, {"A|B", {&smoke}, {}}};
    selector->SetCurrentStateString("A");
    Step();
    EXPECT_EQ(std::vector({sparks.playing, smoke.playing, both.playing}), std::vector({true, false, true}));
    selector->SetCurrentStateString("A|B");
    Step();
    EXPECT_EQ(std::vector({sparks.playing, smoke.playing, both.playing}), std::vector({false, true, false}))
        << "joined names are one state here";
    selector->SetCurrentStateString("None");
    Step();
    EXPECT_FALSE(smoke.playing);
    // Set without the populator knowing. If it enforced its lists at each poll, the next step
    // would stop the system again.
    smoke.playing = true;
    Step();
    EXPECT_TRUE(smoke.playing) << "only a change of state touches them";
}

// Sets up seven populators, lets one step apply their values, then counts allocations over a
// hundred further frames. The values stay fixed for that stretch, so the count says nothing about
// the cost of a change.
TEST_F(SelectorPopulatorTest, PollingPopulatorsWhoseValuesStayTheSameAllocateNothing) {
    auto& image = a.AddComponent<Image>();
    auto frames = MakeAsset<UiDataStorageNodeImageSequence>();
    frames->spriteArray.SetValue({MakeAsset<Sprite>(), MakeAsset<Sprite>()});
    auto& sequence = a.AddComponent<UiImageSequencePopulator>();
    sequence.node = frames.get();
    sequence.image = &image;
    auto& enable = root->AddComponent<UiSelectorPopulatorEnable>();
    enable.node = selector.get();
    // State A keeps b active, the object that carries the fade below, and switches off c, which
    // carries none of the polled populators.
    enable.stateList = {{"A", {&b}}, {"B", {&c}}};
    selector->SetCurrentStateString("A");
    auto& label = shared.AddComponent<Text>();
    auto price = MakeAsset<UiDataStorageNodeRawText>();
    price->text.SetValue("250");
    auto& text = shared.AddComponent<UiRawTextPopulator>();
    text.node = price.get();
    text.text = &label;
    auto& caption = shared.AddComponent<UiSelectorPopulatorRawText>();
    caption.node = selector.get();
    caption.text = &label;
    caption.stateList.emplace_back().state = "A";
    // Same label and same node as the raw text populator above, so both want "250" and neither
    // undoes the other's text from frame to frame.
    caption.stateList.back().textData = price.get();
    auto animate = MakeAsset<UiDataStorageNodeAnimate>();
    auto& fade = b.AddComponent<UiAnimatePopulatorAlpha>();
    fade.node = animate.get();
    fade.canvasGroup = &b.AddComponent<CanvasGroup>();
    fade.curve = Curve::Linear(0, 0, 1, 1);
    auto rows = MakeAsset<UiDataStorageNodeList>();
    SceneObject& holder = Build("name: Holder");
    auto& list = holder.AddComponent<UiListPopulator>();
    list.listData = rows.get();
    list.element = &Build("name: Row").AddComponent<UiCellPopulator>();
    auto badge = MakeAsset<UiDataStorageNodePrefab>();
    badge->prefab.SetValue(&Build("name: Badge"));
    auto& prefab = holder.AddComponent<UiPrefabPopulator>();
    prefab.node = badge.get();
    Step();
    std::vector<UiPopulator*> polling{&sequence, &enable, &text, &caption, &fade, &list, &prefab};
    // A populator that was never set up could pass the count by doing nothing, so the test stops
    // here if it finds one.
    for (UiPopulator* populator : polling) ASSERT_TRUE(populator->WasSetup()) << populator->GetType().name;

    // Read after the vector is built, so that the vector's own storage is not counted.
    const std::uint64_t before = Tools::ThreadAllocations();
    for (int frame = 0; frame < 100; ++frame) {
        // Called directly instead of through a step, which keeps the rest of the engine's frame
        // out of the count.
        for (UiPopulator* populator : polling) populator->OnFrame();
    }
    EXPECT_EQ(Tools::ThreadAllocations() - before, 0u);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
