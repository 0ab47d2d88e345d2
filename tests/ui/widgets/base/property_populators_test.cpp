/*
 * Checks populators, the components that carry values from a data node to a scene component. The
 * tests put a target component and its populator on an object, point the populator at both, and
 * call Step() so that it can set itself up. They then assign holders on the node and read the
 * result from the target, usually after another Step(). The rule behind most of the checks is that
 * an unassigned holder leaves the authored value alone, while the progress populator writes its
 * node's value from the start.
 */
#include "ui/widgets/base/property_populators.h"

#include <string>

#include "engine/scene/resources.h"
#include "support/engine_test.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/controls/control_populators.h"
#include "ui/widgets/fitting/screen_fitting.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class PropertyPopulatorTest : public ::Testing::EngineTest {
protected:
    // Registration sits in the constructor so that it has run before a test body builds objects or
    // adds widget components.
    PropertyPopulatorTest() { RegisterUiWidgetTypes(); }

    template <class T>
    T& Add(SceneObject& object) {
        return object.AddComponent<T>();
    }

    // Tests hand out node.get(), which carries no ownership, so the fixture holds the shared_ptr
    // for the whole test.
    std::shared_ptr<UiDataStorageNodeEnable> node = MakeAsset<UiDataStorageNodeEnable>();
};

TEST_F(PropertyPopulatorTest, AnEnablePopulatorSwitchesItsOwnObjectBackOn) {
    SceneObject& object = Build("name: Banner");
    auto& populator = Add<UiEnablePopulator>(object);
    populator.node = node.get();
    populator.enableSceneObject = &object;
    Step();
    EXPECT_TRUE(object.ActiveSelf()) << "the object's own flag is the default";

    // No Step() separates this from the check below: the change has to reach the object inside
    // SetValue itself.
    node->enabledSelf.SetValue(false);
    EXPECT_FALSE(object.ActiveSelf()) << "a fresh holder's first false still shows";
    // A frame passes with the object switched off. The populator sits on that same object, so it
    // must go on hearing its node while inactive, or nothing could switch the object on again.
    Step();
    node->enabledSelf.SetValue(true);
    EXPECT_TRUE(object.ActiveSelf());

    // The node outlives the populator here. The Step() gives the destruction a frame to finish
    // before the node raises another change.
    Destroy(object);
    Step();
    node->enabledSelf.SetValue(false);  // reaches no destroyed populator
}

TEST_F(PropertyPopulatorTest, ACanvasPopulatorShowsItsCanvasAsAuthoredUntilTheNodeSaysOtherwise) {
    SceneObject& object = Build("name: Layer");
    auto& canvas = Add<Canvas>(object);
    // The authored order and enabled flag are set before the first Step(), because set-up is where
    // the populator meets them.
    canvas.SetSortingOrder(3);
    canvas.SetEnabled(false);
    auto canvasNode = MakeAsset<UiDataStorageNodeCanvas>();
    auto& populator = Add<UiCanvasPopulator>(object);
    populator.node = canvasNode.get();
    populator.canvas = &canvas;
    Step();
    EXPECT_FALSE(object.ActiveSelf()) << "a disabled canvas switches its object off";
    EXPECT_EQ(canvas.SortingOrder(), 3);

    canvasNode->disabled.SetValue(false);
    EXPECT_TRUE(object.ActiveSelf()) << "heard while off";
    canvasNode->enableSorting.SetValue(true);
    // Zero is the awkward value: it equals the default of a number, so a holder that compared old
    // with new could take it for no change. The first assignment has to count even so, taking the
    // order from 3 to 0.
    canvasNode->sortOrder.SetValue(0);
    EXPECT_TRUE(canvas.OverrideSorting());
    EXPECT_EQ(canvas.SortingOrder(), 0) << "the type's default, written first";
}

// One object collects several pairs of component and populator. A pair is first stepped with its
// node untouched, to show that the authored value survives, and then again after the node is given
// a value.
TEST_F(PropertyPopulatorTest, PropertyPopulatorsShowTheAuthoredValuesUntilTheNodeGivesItsOwn) {
    SceneObject& object = Build("name: Row");
    auto& layout = Add<HorizontalLayoutGroup>(object);
    layout.SetChildAlignment(TextAnchor::MiddleCentre);
    auto& fitter = Add<AspectRatioFitter>(object);
    fitter.aspectRatio = 2;
    auto layoutNode = MakeAsset<UiDataStorageNodeLayoutGroup>();
    auto fitterNode = MakeAsset<UiDataStorageNodeAspectRatioFitter>();
    auto& layoutPopulator = Add<UiLayoutGroupPopulator>(object);
    layoutPopulator.node = layoutNode.get();
    layoutPopulator.layoutGroup = &layout;
    auto& fitterPopulator = Add<UiAspectRatioFitterPopulator>(object);
    fitterPopulator.node = fitterNode.get();
    fitterPopulator.aspectRatioFitter = &fitter;
    Step();
    EXPECT_EQ(layout.ChildAlignment(), TextAnchor::MiddleCentre);
    EXPECT_EQ(fitter.aspectRatio, 2);

    layoutNode->childAlignment.SetValue(TextAnchor::LowerRight);
    // The mode is assigned and the ratio is not, so the ratio must still be 2 afterwards: holders
    // of one node apply independently.
    fitterNode->aspectMode.SetValue(AspectRatioFitter::Mode::WidthControlsHeight);
    Step();
    EXPECT_EQ(layout.ChildAlignment(), TextAnchor::LowerRight);
    EXPECT_EQ(fitter.aspectMode, AspectRatioFitter::Mode::WidthControlsHeight);
    EXPECT_EQ(fitter.aspectRatio, 2);

    auto& particles = Add<UiParticles>(object);
    particles.SetColour(Colour(0, 1, 0));
    auto particlesNode = MakeAsset<UiDataStorageNodeParticles>();
    auto& particlesPopulator = Add<UiParticleEmitterPopulator>(object);
    particlesPopulator.node = particlesNode.get();
    particlesPopulator.particles = &particles;
    Step();
    EXPECT_EQ(particles.GetColour(), Colour(0, 1, 0));
    particlesNode->colour.SetValue(Colour(1, 0.8f, 0.2f));
    Step();
    EXPECT_EQ(particles.GetColour(), Colour(1, 0.8f, 0.2f)) << "the colour the particles start with";

    auto& group = Add<SortingGroup>(object);
    group.SetSortingOrder(3);
    auto groupNode = MakeAsset<UiDataStorageNodeSortingGroup>();
    auto& groupPopulator = Add<UiSortingGroupPopulator>(object);
    groupPopulator.node = groupNode.get();
    groupPopulator.sortingGroup = &group;
    Step();
    EXPECT_EQ(group.SortingOrder(), 3);
    groupNode->sortingOrder.SetValue(-2);
    Step();
    EXPECT_EQ(group.SortingOrder(), -2);
    // Going back to 3 rather than staying at -2 means that the authored order is remembered from
    // before the node's first value replaced it.
    groupNode->sortingOrder.Unset();
    Step();
    EXPECT_EQ(group.SortingOrder(), 3) << "the authored order again";

    auto& toggles = Add<ToggleGroup>(object);
    auto togglesNode = MakeAsset<UiDataStorageNodeToggleGroup>();
    auto& togglesPopulator = Add<UiToggleGroupPopulator>(object);
    togglesPopulator.node = togglesNode.get();
    togglesPopulator.toggleGroup = &toggles;
    Step();
    EXPECT_FALSE(toggles.allowSwitchOff);
    togglesNode->allowSwitchOff.SetValue(true);
    Step();
    EXPECT_TRUE(toggles.allowSwitchOff);
}

TEST_F(PropertyPopulatorTest, AMaterialPopulatorWritesTheAssignedValuesOnAMaterialOfItsGraphicsOwn) {
    // Two images share this material, so a write that landed on the shared copy would also show on
    // the other image.
    auto shared = MakeAsset<UiMaterial>();
    shared->SetNumber("_Shine", 0.25f);
    SceneObject& object = Build("name: Badge");
    auto& image = Add<Image>(object);
    auto& other = Add<Image>(Build("name: Other"));
    image.SetMaterial(shared);
    other.SetMaterial(shared);
    auto data = MakeAsset<UiDataStorageNodeMaterial>();
    // The first holder gets a name but no value, the second gets both. The difference decides
    // which numbers are written at set-up: _Shine stays at 0.25 and outlineWidth becomes 0.2.
    data->floatShaderValue.resize(2);
    data->floatShaderValue[0].shaderName = "_Shine";
    data->floatShaderValue[1].shaderName = "outlineWidth";
    data->floatShaderValue[1].SetValue(0.2f);
    data->colourShaderValue.resize(1);
    data->colourShaderValue[0].shaderName = "_Color";
    data->colourShaderValue[0].SetValue(Colour(1, 0, 0));
    auto& populator = Add<UIMaterialPopulator>(object);
    populator.node = data.get();
    populator.graphics = &image;
    Step();

    // This refers to the material the image holds while the populator lives. It is read up to the
    // populator's destruction and not after, since the image then goes back to the shared one.
    const UiMaterial& own = Require(image.GetMaterial());
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(other.GetMaterial(), shared.get());
    EXPECT_EQ(own.GetNumber("_Shine"), 0.25f) << "an unassigned holder leaves the authored value";
    EXPECT_EQ(own.outlineWidth, 0.2f) << "a field of the material, by its name";
    EXPECT_EQ(own.GetColour("_Color"), Colour(1, 0, 0));
    EXPECT_FALSE(shared->colours.Find("_Color"));
    // The version is taken after the set-up writes. If it is unchanged two frames later, the
    // populator is not writing the same values again on each frame.
    const std::uint32_t version = own.Version();
    Step(2);
    EXPECT_EQ(own.Version(), version) << "nothing rewritten while the node stays";

    data->floatShaderValue[0].SetValue(1);
    Step();
    EXPECT_EQ(own.GetNumber("_Shine"), 1);
    // The populator alone is destroyed. The image stays, and has to be given back the material it
    // had before set-up.
    Destroy(populator);
    Step();
    EXPECT_EQ(image.GetMaterial(), shared.get()) << "the authored material comes back";
}

TEST_F(PropertyPopulatorTest, TheDefaultGradientAndGreyscaleMaterialsAreContent) {
    auto gradient = App().GetResources().Load<UiMaterial>("material_ui_defaultgradient");
    auto greyscale = App().GetResources().Load<UiMaterial>("material_ui_defaultgreyscale");
    ASSERT_TRUE(gradient && greyscale);
    // Black is passed as the fallback, so a missing entry could not pass for the expected white.
    EXPECT_EQ(gradient->GetColour("_SecondaryColor", Colour::Black()), Colour::White());
    EXPECT_TRUE(greyscale->greyscale);
}

TEST_F(PropertyPopulatorTest, AProgressFillEasesOnlyTheWayItIsToldTo) {
    // The from, to and afterOneSecond columns read differently when inverted: from and
    // afterOneSecond are fill amounts on the image, while to is the progress given to the node. In
    // the inverted row a progress of 0.25 therefore ends as a fill of 0.75.
    struct Case {
        const char* name;
        UiProgressPopulator::SmoothingDirection direction;
        float smoothing;
        bool inverted;
        float from, to, afterOneSecond;
    };
    using Direction = UiProgressPopulator::SmoothingDirection;
    // The eased rows fit a smoothing value that is the share of the gap left after one second.
    // Rising from 0 to 1 with 0.5 leaves half the gap, so 0.5; falling from 1 to 0 with 0.25
    // leaves a quarter, so 0.25. Zero leaves no gap, and a move against the chosen direction jumps
    // straight to its end.
    const Case cases[] = {
        {"rise eased", Direction::Positive, 0.5f, false, 0, 1, 0.5f},
        {"fall at once", Direction::Positive, 0.5f, false, 1, 0, 0},
        {"no smoothing", Direction::Positive, 0, false, 0, 1, 1},
        {"inverted", Direction::Both, 0, true, 1, 0.25f, 0.75f},
        {"fall eased", Direction::Negative, 0.25f, false, 1, 0, 0.25f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SceneObject& object = Build("name: Bar");
        auto& image = Add<Image>(object);
        image.SetFillAmount(test.from);
        auto progress = MakeAsset<UiDataStorageNodeProgress>();
        // The node must start at the progress that matches the image's fill, or set-up itself
        // would start a move. For the inverted row that is 1 - 1 = 0.
        progress->defaultValue = test.inverted ? 1 - test.from : test.from;
        auto& populator = Add<UiProgressPopulator>(object);
        populator.node = progress.get();
        populator.filledImage = &image;
        populator.smoothing = test.smoothing;
        populator.smoothingDirection = test.direction;
        populator.inverted = test.inverted;
        Step();
        progress->SetProgress(test.to);
        // Sixty frames make up the one second that the table speaks of.
        Step(60);
        EXPECT_NEAR(image.FillAmount(), test.afterOneSecond, 0.01f);
    }

    SceneObject& object = Build("name: Both\nchildren: [{ name: Bar }]");
    auto& bar = Add<ProgressBarScaler>(Require(object.Find("Bar")));
    // Unlike the authored values in the tests above, this 0.5 does not survive set-up: the node's
    // own progress of 0 replaces it.
    bar.progress = 0.5f;
    auto& ours = Add<KelvaneImage>(object);
    auto progress = MakeAsset<UiDataStorageNodeProgress>();
    auto& populator = Add<UiProgressPopulator>(object);
    populator.node = progress.get();
    populator.progressBar = &bar;
    populator.filledKelvaneImage = &ours;
    Step();
    EXPECT_EQ(bar.progress, 0) << "the node's authored progress";
    progress->SetProgress(0.4f);
    Step();
    EXPECT_EQ(bar.progress, 0.4f) << "every target given";
    EXPECT_EQ(ours.FillAmount(), 0.4f);
    // This populator shares a working node but is given no bar or image, so set-up must decline
    // even though the node is there.
    auto& none = Add<UiProgressPopulator>(Build("name: None"));
    none.node = progress.get();
    Step();
    EXPECT_FALSE(none.WasSetup()) << "nothing to fill";
}

TEST_F(PropertyPopulatorTest, AnOnboardingElementKeepsItsAuthoredIdUntilANodeIsRegistered) {
    SceneObject& object = Build("name: Target");
    auto& populator = Add<UiOnboardingPopulator>(object);
    auto onboarding = MakeAsset<UiDataStorageNodeOnboarding>();
    // Assigning the node is not enough to give up the authored id: two frames later it is still
    // "shop". The call to Register() below is what lets the node's id through.
    populator.node = onboarding.get();
    populator.id = "shop";
    Step(2);
    EXPECT_EQ(populator.Id(), "shop");
    EXPECT_EQ(populator.GetLinkedComponent<Image>(), nullptr);

    populator.Register(onboarding.get());
    onboarding->onboardingElementId.SetValue("shop[3]");
    Step();
    EXPECT_EQ(populator.Id(), "shop[3]");
    // The public field is overwritten too, so the authored id is not kept there once the node's id
    // has arrived.
    EXPECT_EQ(populator.id, "shop[3]");
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
