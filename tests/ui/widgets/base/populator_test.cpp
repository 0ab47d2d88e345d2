#include "ui/widgets/base/populator.h"

#include "ui/widgets/images/image_populators.h"
#include "ui/widgets/text/text_populators.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/data_asset.h"
#include "engine/scene/resources.h"
#include "engine/text/font_library.h"
#include "support/engine_test.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/base/property_populators.h"
#include "ui/widgets/base/set_property_utility.h"
#include "ui/widgets/controls/control_populators.h"
#include "ui/widgets/fitting/screen_fitting.h"
#include "ui/widgets/register_types.h"
#include "ui/widgets/text/scaled_layout.h"

namespace Kelvane::Ui::Testing {
namespace {

using ::Testing::Fails;

/// A polling populator that says what it was asked to do.
class UiProbePopulator final : public UiPopulatorOf<UiDataStorageNodeEnable> {
public:
    static void Describe(TypeBuilder<UiProbePopulator>& type) {
        type.Base<UiPopulatorOf<UiDataStorageNodeEnable>>().Field("enableData", &UiProbePopulator::node);
    }

    bool Setup() override {
        ++setups;
        if (!node.Get()) return false;
        shown = {*node, node->enabledSelf, true};
        return true;
    }
    void Refresh() override { journal.push_back(shown.Value() ? "refresh on" : "refresh off"); }
    void OnAnimate() override { journal.push_back("animate"); }

    ElementValue<BooleanValue> shown;
    std::vector<std::string> journal;
    int setups = 0;
};

class PopulatorTest : public ::Testing::EngineTest {
protected:
    PopulatorTest() {
        RegisterUiWidgetTypes();
        Register<UiProbePopulator>();
    }

    template <class T>
    T& Add(SceneObject& object) {
        return object.AddComponent<T>();
    }

    std::shared_ptr<UiDataStorageNodeEnable> node = MakeAsset<UiDataStorageNodeEnable>();
};

TEST_F(PopulatorTest, AnElementValueShowsItsDefaultUntilTheHolderHasAValue) {
    FloatValue holder;
    ElementValue<FloatValue> value(*node, holder, 0.5f);
    EXPECT_EQ(value.Value(), 0.5f);
    EXPECT_TRUE(value.AcquireDataChanged()) << "raised from construction";
    EXPECT_FALSE(value.AcquireDataChanged());

    std::vector<std::pair<float, float>> heard;
    Connection connection = value.onDefaultChanged.Add([&](float old, float now) { heard.emplace_back(old, now); });
    value.UpdateDefault(0.5f);
    EXPECT_FALSE(value.AcquireDataChanged()) << "an equal default changes nothing";
    value.UpdateDefault(0.75f);
    EXPECT_EQ(value.Value(), 0.75f);
    EXPECT_TRUE(value.AcquireDataChanged());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    value.UpdateDefault(nan);
    value.UpdateDefault(nan);
    EXPECT_EQ(heard.size(), 2u) << "a NaN equals a NaN";

    holder.SetValue(2);
    EXPECT_EQ(value.Value(), 2);
    value.UpdateDefault(3);
    EXPECT_EQ(heard.size(), 2u) << "the node's value rules";
    EXPECT_TRUE(std::isnan(value.Default()));

    ElementValue<FloatValue> absent(4);
    EXPECT_FALSE(absent.DataAssigned());
    EXPECT_EQ(absent.Value(), 4);
}

TEST_F(PopulatorTest, AnElementValueReadsNoHolderOnceItsNodeIsGone) {
    auto owner = MakeAsset<UiDataStorageNodeEnable>();
    ElementValue<BooleanValue> value(*owner, owner->enabledSelf, true);
    owner->enabledSelf.SetValue(false);
    EXPECT_FALSE(value.Value());
    owner.reset();
    EXPECT_EQ(value.DataValue(), nullptr);
    EXPECT_TRUE(value.Value());
}

TEST_F(PopulatorTest, ObserversHearEveryWriteThatChangesWhatTheElementShows) {
    ElementValue<BooleanValue> value(*node, node->enabledSelf, true);
    int refreshes = 0;
    Connection connection = value.Observe([&] { ++refreshes; });

    node->enabledSelf.SetValue(false);
    EXPECT_EQ(refreshes, 1) << "the type's default, written first, still hides the element";
    node->enabledSelf.SetValue(false);
    EXPECT_EQ(refreshes, 1);
    node->enabledSelf.Unset();
    EXPECT_EQ(refreshes, 2) << "an unset shows the default again";
    EXPECT_TRUE(value.Value());
    node->enabledSelf.SetValue(true);
    EXPECT_EQ(refreshes, 2) << "the same as the default shows nothing new";
}

TEST_F(PopulatorTest, APollingPopulatorRefreshesEveryFrameWhileEnabledAndAnimatesFirst) {
    SceneObject& object = Build("name: Probe");
    auto& probe = Add<UiProbePopulator>(object);
    probe.node = node.get();
    Step();
    ASSERT_TRUE(probe.WasSetup());
    Step(2);
    EXPECT_EQ(probe.journal.size(), 4u) << "once at set-up, then in each of three frames";

    probe.journal.clear();
    probe.SetEnabled(false);
    Step(2);
    node->enabledSelf.SetValue(false);
    probe.SetEnabled(true);
    EXPECT_EQ(probe.journal, std::vector<std::string>{"refresh off"}) << "at once on enable";
    Step();
    EXPECT_EQ(probe.journal.size(), 2u);

    probe.journal.clear();
    node->StartAnimator();
    Step();
    node->StopAnimator();
    Step();
    EXPECT_EQ(probe.journal, (std::vector<std::string>{"animate", "refresh off", "refresh off"}));
    EXPECT_EQ(probe.setups, 1);
}

TEST_F(PopulatorTest, APopulatorThatCannotBeSetUpStaysOffForGood) {
    SceneObject& object = Build("name: Probe");
    auto& probe = Add<UiProbePopulator>(object);
    Step();
    EXPECT_FALSE(probe.Enabled());
    probe.node = node.get();
    probe.SetEnabled(true);
    Step(2);
    EXPECT_FALSE(probe.WasSetup());
    EXPECT_TRUE(probe.journal.empty());
    EXPECT_EQ(probe.setups, 1);
}

TEST_F(PopulatorTest, RegisterTakesOnlyANodeOfItsKind) {
    SceneObject& object = Build("name: Probe");
    auto& probe = Add<UiProbePopulator>(object);
    auto canvasNode = MakeAsset<UiDataStorageNodeCanvas>();
    EXPECT_THAT([&] { probe.Register(canvasNode.get()); }, Fails<InvalidCastError>("cannot show"));
    probe.Register(node.get());
    EXPECT_EQ(probe.Node(), node.get());
    probe.Register(nullptr);
    EXPECT_EQ(probe.Node(), nullptr);
}

TEST_F(PopulatorTest, AnEnablePopulatorSwitchesItsOwnObjectBackOn) {
    SceneObject& object = Build("name: Banner");
    auto& populator = Add<UiEnablePopulator>(object);
    populator.node = node.get();
    populator.enableSceneObject = &object;
    Step();
    EXPECT_TRUE(object.ActiveSelf()) << "the object's own flag is the default";

    node->enabledSelf.SetValue(false);
    EXPECT_FALSE(object.ActiveSelf()) << "a fresh holder's first false still shows";
    Step();
    node->enabledSelf.SetValue(true);
    EXPECT_TRUE(object.ActiveSelf());

    Destroy(object);
    Step();
    node->enabledSelf.SetValue(false);  // reaches no destroyed populator
}

TEST_F(PopulatorTest, ACanvasPopulatorShowsItsCanvasAsAuthoredUntilTheNodeSaysOtherwise) {
    SceneObject& object = Build("name: Layer");
    auto& canvas = Add<Canvas>(object);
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
    canvasNode->sortOrder.SetValue(0);
    EXPECT_TRUE(canvas.OverrideSorting());
    EXPECT_EQ(canvas.SortingOrder(), 0) << "the type's default, written first";
}

TEST_F(PopulatorTest, PropertyPopulatorsShowTheAuthoredValuesUntilTheNodeGivesItsOwn) {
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

    SceneObject& picture = Build("name: Picture");
    auto& raw = Add<RawImage>(picture);
    const auto authored = std::make_shared<Texture>(2, 2), downloaded = std::make_shared<Texture>(4, 4);
    raw.SetTexture(authored);
    auto rawNode = MakeAsset<UiDataStorageNodeRawImage>();
    auto& rawPopulator = Add<UiRawImagePopulator>(picture);
    rawPopulator.node = rawNode.get();
    rawPopulator.rawImage = &raw;
    Step();
    EXPECT_EQ(raw.GetTexture(), authored);
    rawNode->texture.SetValue(downloaded);
    Step();
    EXPECT_EQ(raw.GetTexture(), downloaded);
    rawNode->texture.Unset();
    Step();
    EXPECT_EQ(raw.GetTexture(), authored);
}

TEST_F(PopulatorTest, AMaterialPopulatorWritesTheAssignedValuesOnAMaterialOfItsGraphicsOwn) {
    auto shared = MakeAsset<UiMaterial>();
    shared->SetNumber("_Shine", 0.25f);
    SceneObject& object = Build("name: Badge");
    auto& image = Add<Image>(object);
    auto& other = Add<Image>(Build("name: Other"));
    image.SetMaterial(shared);
    other.SetMaterial(shared);
    auto data = MakeAsset<UiDataStorageNodeMaterial>();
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

    const UiMaterial& own = Require(image.GetMaterial());
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(other.GetMaterial(), shared.get());
    EXPECT_EQ(own.GetNumber("_Shine"), 0.25f) << "an unassigned holder leaves the authored value";
    EXPECT_EQ(own.outlineWidth, 0.2f) << "a field of the material, by its name";
    EXPECT_EQ(own.GetColour("_Color"), Colour(1, 0, 0));
    EXPECT_FALSE(shared->colours.Find("_Color"));
    const std::uint32_t version = own.Version();
    Step(2);
    EXPECT_EQ(own.Version(), version) << "nothing rewritten while the node stays";

    data->floatShaderValue[0].SetValue(1);
    Step();
    EXPECT_EQ(own.GetNumber("_Shine"), 1);
    Destroy(populator);
    Step();
    EXPECT_EQ(image.GetMaterial(), shared.get()) << "the authored material comes back";
}

TEST_F(PopulatorTest, TheDefaultGradientAndGreyscaleMaterialsAreContent) {
    auto gradient = App().GetResources().Load<UiMaterial>("material_ui_defaultgradient");
    auto greyscale = App().GetResources().Load<UiMaterial>("material_ui_defaultgreyscale");
    ASSERT_TRUE(gradient && greyscale);
    EXPECT_EQ(gradient->GetColour("_SecondaryColor", Colour::Black()), Colour::White());
    EXPECT_TRUE(greyscale->greyscale);
}

TEST_F(PopulatorTest, AProgressFillEasesOnlyTheWayItIsToldTo) {
    struct Case {
        const char* name;
        UiProgressPopulator::SmoothingDirection direction;
        float smoothing;
        bool inverted;
        float from, to, afterOneSecond;
    };
    using Direction = UiProgressPopulator::SmoothingDirection;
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
        progress->defaultValue = test.inverted ? 1 - test.from : test.from;
        auto& populator = Add<UiProgressPopulator>(object);
        populator.node = progress.get();
        populator.filledImage = &image;
        populator.smoothing = test.smoothing;
        populator.smoothingDirection = test.direction;
        populator.inverted = test.inverted;
        Step();
        progress->SetProgress(test.to);
        Step(60);
        EXPECT_NEAR(image.FillAmount(), test.afterOneSecond, 0.01f);
    }

    SceneObject& object = Build("name: Both\nchildren: [{ name: Bar }]");
    auto& bar = Add<ProgressBarScaler>(Require(object.Find("Bar")));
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
    auto& none = Add<UiProgressPopulator>(Build("name: None"));
    none.node = progress.get();
    Step();
    EXPECT_FALSE(none.WasSetup()) << "nothing to fill";
}

TEST_F(PopulatorTest, AnOnboardingElementKeepsItsAuthoredIdUntilANodeIsRegistered) {
    SceneObject& object = Build("name: Target");
    auto& populator = Add<UiOnboardingPopulator>(object);
    auto onboarding = MakeAsset<UiDataStorageNodeOnboarding>();
    populator.node = onboarding.get();
    populator.id = "shop";
    Step(2);
    EXPECT_EQ(populator.Id(), "shop");
    EXPECT_EQ(populator.GetLinkedComponent<Image>(), nullptr);

    populator.Register(onboarding.get());
    onboarding->onboardingElementId.SetValue("shop[3]");
    Step();
    EXPECT_EQ(populator.Id(), "shop[3]");
    EXPECT_EQ(populator.id, "shop[3]");
}

TEST_F(PopulatorTest, AnImageFollowsItsNodeAndPutsBackItsOwnLookOnUnset) {
    SceneObject& object = Build("name: Icon");
    auto& image = Add<Image>(object);
    auto own = MakeAsset<Sprite>();
    auto coin = MakeAsset<Sprite>();
    image.SetSprite(own);
    image.SetFillAmount(0.5f);
    auto icon = MakeAsset<UiDataStorageNodeImage>();
    auto& populator = Add<UiImagePopulator>(object);
    populator.node = icon.get();
    populator.image = &image;
    Step();
    EXPECT_EQ(image.GetSprite(), own);
    EXPECT_EQ(image.FillAmount(), 0.5f);

    icon->sprite.SetValue(coin);
    icon->fillAmount.SetValue(0);
    icon->disabled.SetValue(true);
    EXPECT_EQ(image.GetSprite(), coin);
    EXPECT_EQ(image.FillAmount(), 0) << "the type's default, written first";
    EXPECT_FALSE(image.Enabled());
    EXPECT_TRUE(object.ActiveSelf()) << "only the image is switched off";

    icon->sprite.Unset();
    EXPECT_EQ(image.GetSprite(), own) << "the authored sprite, once the unset is done";

    icon->sprite.SetValue(coin);
    auto& ours = Add<KelvaneImage>(Build("name: Ours"));
    auto& drawn = Add<UiImagePopulator>(ours.GetObject());
    drawn.node = icon.get();
    drawn.image = &image;
    drawn.kelvaneImage = &ours;
    Step();
    EXPECT_EQ(ours.GetSprite(), coin) << "our image, when given, in place of the engine's";
    icon->sprite.Unset();

    auto grey = MakeAsset<UiMaterial>();
    icon->material.SetValue(grey);
    EXPECT_EQ(image.GetMaterial(), grey.get());
    icon->material.Unset();
    EXPECT_EQ(image.GetMaterial(), nullptr) << "the image's own default material";
}

TEST_F(PopulatorTest, ASequenceFrameFollowsRealTimeAndStaysInTheArray) {
    struct Case {
        double seconds, speed;
        std::size_t count, frame;
    };
    const Case cases[] = {{1.0, 24, 8, 0}, {1.1, 24, 8, 2}, {1.1, -24, 8, 6}, {1.0, 24, 0, 0}, {0.5, 0, 3, 0}};
    for (const Case& test : cases) {
        EXPECT_EQ(UiImageSequencePopulator::FrameAt(test.seconds, test.speed, test.count), test.frame)
            << test.seconds << " s at " << test.speed << " over " << test.count;
    }
}

TEST_F(PopulatorTest, AManualSequenceClampsItsIndexAndShowsItsOwnSpriteWhenEmpty) {
    SceneObject& object = Build("name: Coin");
    auto& image = Add<Image>(object);
    auto own = MakeAsset<Sprite>();
    image.SetSprite(own);
    std::vector<std::shared_ptr<Sprite>> frames = {MakeAsset<Sprite>(), MakeAsset<Sprite>(), MakeAsset<Sprite>()};
    auto sequence = MakeAsset<UiDataStorageNodeImageSequence>();
    auto& populator = Add<UiManualImageSequencePopulator>(object);
    populator.node = sequence.get();
    populator.image = &image;
    Step();
    EXPECT_EQ(image.GetSprite(), own);

    sequence->spriteArray.SetValue(frames);
    for (auto [index, shown] : {std::pair{-3, 0}, {1, 1}, {7, 2}}) {
        sequence->index.SetValue(index);
        Step();
        EXPECT_EQ(image.GetSprite(), frames[static_cast<std::size_t>(shown)]) << index;
    }
    sequence->spriteArray.SetValue({});
    Step();
    EXPECT_EQ(image.GetSprite(), own);
}

TEST_F(PopulatorTest, ARawTextShowsItsNodeFormattedAtItsScaledSize) {
    SceneObject& object = Build("name: Price");
    auto& text = Add<Text>(object);
    text.SetText("authored");
    text.SetFontSize(21);
    auto price = MakeAsset<UiDataStorageNodeRawText>();
    price->fontScale.SetValue(1.5f);
    price->suffix.SetConstant(" $");
    auto& populator = Add<UiRawTextPopulator>(object);
    populator.node = price.get();
    populator.text = &text;
    Step();
    EXPECT_EQ(text.FontSize(), 31) << "31.5 truncated";
    EXPECT_EQ(text.GetText(), "authored $") << "the authored text, formatted by the node";

    price->text.SetValue("250");
    price->colour.SetValue(Colour(1, 0, 0));
    Step();
    EXPECT_EQ(text.GetText(), "250 $");
    EXPECT_EQ(text.GetColour(), Colour(1, 0, 0));
    price->bypassFormatting = true;
    Step();
    EXPECT_EQ(text.GetText(), "250");

    auto& scaled = Add<ScaledText>(Build("name: Scaled"));
    scaled.targetFontSize = 21;
    auto& scaledPopulator = Add<UiRawTextPopulator>(scaled.GetObject());
    scaledPopulator.node = price.get();
    scaledPopulator.text = &scaled;
    Step();
    EXPECT_EQ(scaled.targetFontSize, 31) << "a scaled text's target, scaled by the node";

    auto& outlined = Add<DistanceFieldText>(Build("name: Outlined"));
    outlined.SetFontSize(40);
    auto& mesh = Add<UiRawMeshTextPopulator>(outlined.GetObject());
    mesh.node = price.get();
    mesh.text = &outlined;
    Step();
    EXPECT_EQ(outlined.GetText(), "250") << "the outlined text is shown the same way";
    EXPECT_EQ(outlined.FontSize(), 60);
}

TEST_F(PopulatorTest, ATextTakesBoldAndItalicFromItsNodeAndKeepsItsAuthoredLines) {
    SceneObject& object = Build("name: Label\ncomponents: { Text: { text: Gold, style: [Italic, Underline] } }");
    auto& text = *object.GetComponent<Text>();
    auto label = MakeAsset<UiDataStorageNodeRawText>();
    auto& populator = Add<UiRawTextPopulator>(object);
    populator.node = label.get();
    populator.text = &text;
    Step();
    EXPECT_EQ(text.Style(), TextStyle::Italic | TextStyle::Underline) << "as authored";

    for (auto [style, shown] : {std::pair{FontStyle::Bold, TextStyle::Bold | TextStyle::Underline},
                                {FontStyle::BoldAndItalic, TextStyle::Bold | TextStyle::Italic | TextStyle::Underline},
                                {FontStyle::Normal, TextStyle::Underline}}) {
        label->fontStyle.SetValue(style);
        Step();
        EXPECT_EQ(text.Style(), shown) << EnumName(style);
    }
    label->fontStyle.Unset();
    Step();
    EXPECT_EQ(text.Style(), TextStyle::Italic | TextStyle::Underline);
    const std::uint32_t version = text.MeshVersion();
    Step();
    EXPECT_EQ(text.MeshVersion(), version) << "an unchanged style builds nothing again";
}

TEST_F(PopulatorTest, AnOutlinedTextTakesItsFontAndEveryStyleFlagFromTheDistanceFieldHolders) {
    SceneObject& object = Build("name: Badge\ncomponents: { DistanceFieldText: { text: Gold, style: [Italic] } }");
    auto& outlined = *object.GetComponent<DistanceFieldText>();
    const std::shared_ptr<Font> authored = outlined.GetFont();
    const std::shared_ptr<Font> plain = Clone(*App().Service<FontLibrary>().DefaultFont());
    const std::shared_ptr<Font> sharp = Clone(*App().Service<FontLibrary>().DefaultFont());
    auto label = MakeAsset<UiDataStorageNodeRawText>();
    label->font.SetValue(plain);
    label->fontStyle.SetValue(FontStyle::Bold);
    auto& populator = Add<UiRawMeshTextPopulator>(object);
    populator.node = label.get();
    populator.text = &outlined;
    Step();
    EXPECT_EQ(outlined.GetFont(), authored) << "the plain text's font is not the outlined text's";
    EXPECT_EQ(outlined.Style(), TextStyle::Italic) << "nor is its style";

    label->proFont.SetValue(sharp);
    for (auto [style, shown] : {std::pair{MeshTextFontStyle::Underline, TextStyle::Underline},
                                {static_cast<MeshTextFontStyle>(9), TextStyle::Bold | TextStyle::Strikethrough},
                                {MeshTextFontStyle::Normal, TextStyle::Normal}}) {
        label->proFontStyle.SetValue(style);
        Step();
        EXPECT_EQ(outlined.Style(), shown) << static_cast<int>(style);
    }
    EXPECT_EQ(outlined.GetFont(), sharp);
    label->proFont.Unset();
    label->proFontStyle.Unset();
    Step();
    EXPECT_EQ(outlined.GetFont(), authored);
    EXPECT_EQ(outlined.Style(), TextStyle::Italic) << "back as authored";
}

/// Translates "title" and "buy" only.
class Dictionary final : public Localisation::ILocalisationConverter {
public:
    std::string Language() const override { return "English"; }
    std::string LanguageCode() const override { return "en"; }
    std::string ConvertLocalisationText(std::string_view key) override {
        if (key == "title") return "Academy";
        if (key == "buy") return "buy";
        return "?";
    }
};

TEST_F(PopulatorTest, ALocalisedTextTranslatesItsAuthoredKeyAndConvertsCaseAfterFormatting) {
    Dictionary dictionary;
    SceneObject& object = Build("name: Title");
    auto& text = Add<Text>(object);
    text.SetText("title");
    auto title = MakeAsset<UiDataStorageNodeText>();
    title->text.Initialise(&dictionary);
    title->suffix.SetConstant(" ésé");
    auto& populator = Add<UiTextPopulator>(object);
    populator.node = title.get();
    populator.text = &text;
    Step();
    EXPECT_EQ(text.GetText(), "Academy ésé") << "the authored text is the key";

    populator.mode = UiTextPopulator::DisplayMode::UpperCase;
    title->text.SetValue(LocalisationString("buy"));
    Step();
    EXPECT_EQ(text.GetText(), "BUY ÉSÉ") << "the suffix too, beyond ASCII";
    populator.mode = static_cast<UiTextPopulator::DisplayMode>(7);
    EXPECT_THAT([&] { populator.Refresh(); }, Fails<InvalidOperationError>("Unsupported display mode: 7"));
    EXPECT_EQ(ToUpperCase("i", "tr"), "İ");
    EXPECT_EQ(ToLowerCase("ÅNGSTRÖM", "sv"), "ångström");
}

TEST(SetPropertyUtilityTest, AssignsOnlyOnARealChange) {
    float number = 1;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(number, 1.0f));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(number, 2.0f));
    EXPECT_EQ(number, 2);
    number = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(SetPropertyUtility::SetStruct(number, std::numeric_limits<float>::quiet_NaN()));

    Colour colour(1, 1, 1, 1);
    EXPECT_FALSE(SetPropertyUtility::SetColor(colour, Colour(1, 1, 1, 1)));
    EXPECT_TRUE(SetPropertyUtility::SetColor(colour, Colour(1, 1, 1, 0.5f)));
    EXPECT_EQ(colour.a, 0.5f);
    colour.r = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(SetPropertyUtility::SetColor(colour, colour)) << "a NaN component always assigns";

    auto sprite = std::make_shared<int>(1);
    std::shared_ptr<int> field;
    EXPECT_FALSE(SetPropertyUtility::SetClass(field, std::shared_ptr<int>()));
    EXPECT_TRUE(SetPropertyUtility::SetClass(field, sprite));
    EXPECT_FALSE(SetPropertyUtility::SetClass(field, sprite));
    EXPECT_TRUE(SetPropertyUtility::SetClass(field, std::shared_ptr<int>()));
    EXPECT_EQ(field, nullptr);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
