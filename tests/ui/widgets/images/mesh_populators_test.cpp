/*
 * Checks the populators that carry values from UI data nodes to objects in the 3D world, one for
 * material colours and one for text. Each test connects a node and its target component, then
 * calls Step(), which sets the populator up and applies the node's values. Direct calls to
 * Refresh() afterwards measure the cost of a frame in which nothing changed.
 */
#include "ui/widgets/images/mesh_populators.h"

#include "allocations/allocations.h"
#include "engine/render/material.h"
#include "support/engine_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class MeshPopulatorsTest : public ::Testing::EngineTest {
protected:
    MeshPopulatorsTest() { RegisterUiWidgetTypes(); }
};

TEST_F(MeshPopulatorsTest, AMeshNodeColoursOnlyItsOwnRendererAndKeepsWhatItLeavesUnassigned) {
    // The node lists two colours, but the test gives a value to _Color alone. _Stripe stays
    // unassigned and has to keep what the material had.
    AddFile("flag_nodes.yaml", R"(
!UiDataStorageAsset
rows:
  flag: !UiDataStorageNodeMesh { shaderColourList: [{ id: _Color }, { id: _Stripe }] }
)");
    auto shared = MakeAsset<Material>();
    shared->SetColour("_Color", Colour(0, 0, 1));
    shared->SetColour("_Stripe", Colour(1, 1, 0));
    SceneObject& flag = Build("name: Flag\ncomponents: { MeshRenderer: {} }");
    SceneObject& other = Build("name: Other\ncomponents: { MeshRenderer: {} }");
    // Both renderers start from one material, so a colour written straight into it would show on
    // the other object too. The populator has to write to the renderer's own copy.
    flag.GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
    other.GetComponent<MeshRenderer>()->SetSharedMaterial(shared);

    auto data = LoadResource<UiDataStorageNodeMesh>("flag_nodes#flag");
    ASSERT_TRUE(data);
    auto& populator = flag.AddComponent<Ui3dMeshPopulator>();
    populator.node = data.get();
    populator.meshRenderer = flag.GetComponent<MeshRenderer>();
    (*data->ShaderColourMap().Find("_Color"))->SetValue(Colour(1, 0, 0));
    Step();
    Material& own = flag.GetComponent<MeshRenderer>()->GetMaterial();
    EXPECT_EQ(own.GetColour("_Color"), Colour(1, 0, 0));
    EXPECT_EQ(own.GetColour("_Stripe"), Colour(1, 1, 0)) << "unassigned: as at set-up";
    EXPECT_EQ(shared->GetColour("_Color"), Colour(0, 0, 1)) << "the shared material is untouched";

    // Taken after Step() has applied the red, so that Refresh() finds the same colour in place. A
    // rewrite of an equal value would still raise the version.
    const std::uint32_t version = own.Version();
    const std::uint64_t before = Tools::ThreadAllocations();
    populator.Refresh();
    EXPECT_EQ(Tools::ThreadAllocations(), before) << "an unchanged colour allocates nothing";
    EXPECT_EQ(own.Version(), version) << "and dirties nothing";
}

/// Translates "dojo" only.
class BoardNames final : public Localisation::ILocalisationConverter {
public:
    std::string Language() const override { return "English"; }
    std::string LanguageCode() const override { return "en"; }
    // The fallback makes a failed lookup visible: the key "bar" becomes "?" and, with the prefix,
    // "The ?".
    std::string ConvertLocalisationText(std::string_view key) override { return key == "dojo" ? "Dojo" : "?"; }
};

TEST_F(MeshPopulatorsTest, AWorldTextShowsItsNodeTranslatedAndFormattedOrItsAuthoredKey) {
    BoardNames names;
    SceneObject& board = Build("name: Board\ncomponents: { TextMesh: { text: dojo, fontSize: 12 } }");
    TextMesh& mesh = *board.GetComponent<TextMesh>();
    auto data = MakeAsset<UiDataStorageNodeText>();
    data->text.Initialise(&names);
    data->prefix.SetConstant("The ");
    auto& populator = board.AddComponent<Ui3dTextPopulator>();
    populator.node = data.get();
    // The node's text has no value yet, so the populator takes "dojo" from the mesh as the key. It
    // is translated to "Dojo" and the prefix makes it "The Dojo".
    populator.textMesh = &mesh;
    Step();
    EXPECT_EQ(mesh.GetText(), "The Dojo") << "the authored text is the key";
    data->text.SetValue(LocalisationString("bar"));
    data->fontSize.SetValue(40);
    Step();
    EXPECT_EQ(mesh.GetText(), "The ?");
    EXPECT_EQ(mesh.FontSize(), 12) << "only the text is the node's";
    // Lays out the new text now. Otherwise the allocations of that first layout would fall between
    // the two counts and be blamed on the unchanged frame.
    mesh.Glyphs();
    const std::uint64_t before = Tools::ThreadAllocations();
    populator.Refresh();
    mesh.EngineLateFrame();
    EXPECT_EQ(Tools::ThreadAllocations(), before) << "an unchanged text allocates nothing and lays out nothing";

    // Has a node but no text mesh to write to. The populator answers this by disabling itself at
    // set-up.
    auto& lost = Build("name: Lost").AddComponent<Ui3dTextPopulator>();
    lost.node = data.get();
    Step();
    EXPECT_FALSE(lost.Enabled()) << "no text mesh";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
