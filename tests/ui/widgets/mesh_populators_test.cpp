/*
 * Checks how a mesh node's colours reach one renderer when two renderers share a material. The
 * node row is loaded from YAML, tied to the populator and renderer by hand, and given a value for
 * one of its two colours before the first frame. That frame sets the populator up and writes the
 * assigned colour into the renderer's own material, while the other colour keeps its starting
 * value. A further refresh with nothing changed must cost neither an allocation nor a new material
 * version.
 */
#include "ui/widgets/mesh_populators.h"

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

    // Read after the first frame, so that the cost of setting up lies outside the comparison;
    // anything put between these readings and Refresh would count towards it.
    const std::uint32_t version = own.Version();
    const std::uint64_t before = Tools::ThreadAllocations();
    populator.Refresh();
    EXPECT_EQ(Tools::ThreadAllocations(), before) << "an unchanged colour allocates nothing";
    EXPECT_EQ(own.Version(), version) << "and dirties nothing";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
