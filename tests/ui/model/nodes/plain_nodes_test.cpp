/*
 * Checks nodes that mostly carry values: that they load from short rows, clone without sharing
 * their settings, and look values up by shader property name. The larger part concerns localised
 * colours, whose value is searched for in the entry of the current language, then in the node's
 * reference, then in the node's own value. The language comes from the converter of the manager
 * the asset was initialised with, or from the device when there is no manager. The last test needs
 * a manager and so uses a different fixture from the others.
 */
#include "ui/model/nodes/plain_nodes.h"
#include "data/localisation/locale.h"
#include "engine/core/text.h"
#include "ui/model/ui_manager_test.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using ::Testing::Fails;

using PlainNodesTest = UiModelTest;

TEST_F(PlainNodesTest, PlainNodesAreWrittenTerselyAndClonedWithTheirOwnValues) {
    auto asset = LoadNodes("ui/plain", R"(
!UiDataStorageAsset
rows:
  click: !AudioClip { audioClipProperties: { clipName: sfx/click, volume: 0.5 } }
  panel: !Canvas { sortOrder: 3 }
  badge: !Enable { enabledSelf: false }
  glow: !Outline { colour: "#00FF00" }
  box: !ScreenRectangle { screenPosition: [1, 2, 3], screenRectangle: [0, 0, 10, 20] }
  fit: !AspectRatioFitter { aspectMode: FitInParent, aspectRatio: 1.5 }
  row: !LayoutGroup { childAlignment: MiddleCentre }
)");
    auto& click = Node<UiDataStorageNodeAudioClip>(*asset, "click");
    EXPECT_EQ(click.audioClipProperties->clipName, "sfx/click");
    EXPECT_EQ(Node<UiDataStorageNodeCanvas>(*asset, "panel").sortOrder.Value(), 3);
    // A field the row leaves out stays unassigned, which a reader can tell apart from one written
    // with a value.
    EXPECT_FALSE(Node<UiDataStorageNodeCanvas>(*asset, "panel").disabled.Assigned());
    EXPECT_FALSE(Node<UiDataStorageNodeEnable>(*asset, "badge").enabledSelf.Value());
    EXPECT_EQ(Node<UiDataStorageNodeOutline>(*asset, "glow").colour.Value(), Colour(0, 1, 0, 1));
    auto& box = Node<UiDataStorageNodeScreenRectangle>(*asset, "box");
    EXPECT_EQ(box.screenPosition.Value(), Vector3(1, 2, 3));
    EXPECT_EQ(box.screenRectangle.Value().height, 20);
    EXPECT_EQ(Node<UiDataStorageNodeAspectRatioFitter>(*asset, "fit").aspectMode.Value(),
              AspectRatioFitter::Mode::FitInParent);
    EXPECT_EQ(Node<UiDataStorageNodeLayoutGroup>(*asset, "row").childAlignment.Value(), TextAnchor::MiddleCentre);

    // The map collects which node was cloned into which; a single clone with nothing to remap
    // leaves it unused here.
    ReferenceMap map;
    auto& clone = asset->AddNode(map, click, "2");
    // The sound settings sit behind a pointer, so a clone that copied just the pointer would
    // change the template's volume too.
    clone.audioClipProperties->volume = 1;
    EXPECT_EQ(click.audioClipProperties->volume, 0.5f) << "a clone's sound settings are its own";
}

TEST_F(PlainNodesTest, MaterialAndMeshNodesFindTheirValuesByPropertyName) {
    auto asset = LoadNodes("ui/shaded", R"(
!UiDataStorageAsset
rows:
  tint: !Material { colourShaderValue: [{ shaderName: _Tint, constantValue: "#FF0000" }, { shaderName: _Tint }] }
  body: !Mesh { shaderColourList: [{ id: _Base, colour: "#0000FF" }, { id: _Rim, colour: "#FFFFFF" }] }
  twice: !Mesh { shaderColourList: [{ id: _Base }, { id: _Base }] }
)");
    // Two entries share the name _Tint, and the search returns the first of them as a pointer into
    // the list itself. A list without the name gives null, so a caller has to test the result.
    auto& material = Node<UiDataStorageNodeMaterial>(*asset, "tint");
    EXPECT_EQ(UiDataStorageNodeMaterial::FindShader(material.colourShaderValue, "_Tint"),
              &material.colourShaderValue[0]);
    EXPECT_EQ(UiDataStorageNodeMaterial::FindShader(material.floatShaderValue, "_Tint"), nullptr);

    auto& mesh = Node<UiDataStorageNodeMesh>(*asset, "body");
    ASSERT_EQ(mesh.ShaderColourMap().size(), 2u);
    // The map is made on the first call and kept, so an entry added to the list later does not
    // show up in it.
    mesh.shaderColourList.push_back({"_Extra", {}});
    EXPECT_EQ(mesh.ShaderColourMap().size(), 2u) << "built once";
    auto& twice = Node<UiDataStorageNodeMesh>(*asset, "twice");
    // The first _Base is already in the map when the second one raises the error. The next call
    // returns that map with its one entry and does not raise again.
    EXPECT_THAT([&] { twice.ShaderColourMap(); }, Fails<DuplicateKeyError>());
    EXPECT_EQ(twice.ShaderColourMap().size(), 1u);
}

TEST_F(PlainNodesTest, ALocalisedColourTakesTheLanguagesEntryThenItsReferenceThenItsOwnValue) {
    // The entries have to match the language of the machine running the test, so the file text is
    // put together at run time.
    const std::string language = Locale::Language();
    // The language of "local" is written in upper case on purpose, while "skipped" has it as the
    // locale gives it.
    AddFile("ui/colours.yaml",
            "!UiDataStorageAsset\nrows:\n"
            "  brand: !ColourValue { value: \"#0000FF\" }\n"
            "  unused: !ColourValue { value: \"#00FF00\", used: false }\n"
            "  local: !LocalisedColourValue { value: \"#000000\", entryList: [{ language: " +
                ToUpperAscii(language) +
                ", value: \"#FF0000\", used: true }] }\n"
                "  skipped: !LocalisedColourValue { value: \"#000000\", reference: brand, entryList: "
                "[{ language: " +
                language +
                ", reference: unused }] }\n"
                "  bare: !LocalisedColourValue { value: \"#FFFFFF\", entryList: [{ language: xx }] }\n");
    auto asset = LoadResource<UiDataStorageAsset>("ui/colours");
    auto& local = Node<UiDataStorageNodeLocalisedColourValue>(*asset, "local");
    EXPECT_EQ(local.Value(), Colour(1, 0, 0, 1)) << "languages are stored in lower case";
    // The matching entry refers to "unused", which is marked as not used, so the node counts as
    // unassigned. The green of that entry is passed over and the blue of "brand" is returned,
    // ahead of the node's own black.
    auto& skipped = Node<UiDataStorageNodeLocalisedColourValue>(*asset, "skipped");
    EXPECT_FALSE(skipped.Assigned()) << "the entry decides whether it is assigned";
    EXPECT_EQ(skipped.Value(), Colour(0, 0, 1, 1)) << "but its value falls through to the reference";
    // Its entry is for another language and it has no reference, so the search ends at its own
    // white.
    auto& bare = Node<UiDataStorageNodeLocalisedColourValue>(*asset, "bare");
    EXPECT_EQ(bare.Value(), Colour(1, 1, 1, 1));
    // An override counts as assigned and replaces the node's own value, here even with a fully
    // transparent black.
    bare.Override(Colour(0, 0, 0, 0));
    EXPECT_EQ(bare.AssignedValue(), Colour(0, 0, 0, 0));
    EXPECT_EQ(bare.Value(), Colour(0, 0, 0, 0)) << "its own value is the override while there is one";

    ColourValue holder;
    // A plain colour value that refers to a localised node reads through it, override included.
    holder.SetReference(&bare);
    EXPECT_EQ(holder.Value(), Colour(0, 0, 0, 0));
}

/// Speaks whatever language the test sets.
struct ChosenLanguage final : ILocalisationConverter {
    std::string Language() const override { return language; }
    std::string LanguageCode() const override { return language; }
    std::string ConvertLocalisationText(std::string_view key) override { return std::string(key); }
    std::string language;
};

using LocalisedColourTest = UiManagerTest;

TEST_F(LocalisedColourTest, ALocalisedColourFollowsTheLanguageOfItsManagersConverter) {
    auto asset = LoadNodes("ui/themed", R"(
!UiDataStorageAsset
rows:
  accent: !LocalisedColourValue
    value: "#FFFFFF"
    entryList: [{ language: xx, value: "#FF0000", used: true }, { language: yy, value: "#00FF00", used: true }]
)");
    auto& accent = Node<UiDataStorageNodeLocalisedColourValue>(*asset, "accent");
    ChosenLanguage converter;
    // The manager is given the address of this local object, so the converter has to outlive the
    // reads below.
    manager->localisationConverter = &converter;
    // This ties the node to the manager; the node reaches the converter through it.
    asset->Initialise(manager);
    const std::pair<const char*, Colour> cases[] = {
        {"xx", Colour(1, 0, 0, 1)},
        {"yy", Colour(0, 1, 0, 1)},
        {"zz", Colour(1, 1, 1, 1)},
    };
    // The asset is not loaded again between cases, so a new language has to show at the next read.
    // "zz" has no entry and falls back to the node's own white.
    for (const auto& [language, colour] : cases) {
        converter.language = language;
        EXPECT_EQ(accent.Language(), language);
        EXPECT_EQ(accent.Value(), colour) << language;
    }
    asset->Shutdown();
    EXPECT_EQ(accent.Language(), Locale::Language()) << "without a manager, the device's language";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
