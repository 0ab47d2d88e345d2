/*
 * Shows node values on objects standing in the world: colours on a mesh's material, and a string
 * on a text mesh. In both populators `Setup` pairs the node's values with what the object was
 * authored with, and `Refresh` writes the current ones. `Setup` answers false when the node or the
 * target is missing.
 */
#include "ui/widgets/images/mesh_populators.h"

#include "ui/widgets/text/text_populators.h"

namespace Kelvane::Ui {

void Ui3dMeshPopulator::Describe(TypeBuilder<Ui3dMeshPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeMesh>>()
        .Field("meshData", &Ui3dMeshPopulator::node)
        .Field("meshRenderer", &Ui3dMeshPopulator::meshRenderer);
}

bool Ui3dMeshPopulator::Setup() {
    UiDataStorageNodeMesh* data = node.Get();
    MeshRenderer* renderer = meshRenderer.Get();
    if (!data || !renderer) return false;
    shaderColourValueMap.Clear();
    // The authored colours come from the shared material, so set-up does not give the renderer one
    // of its own. Without a material, white stands in.
    const Material* material = renderer->SharedMaterial();
    for (const auto& [name, holder] : data->ShaderColourMap()) {
        const Colour authored = material ? material->GetColour(name) : Colour::White();
        shaderColourValueMap.Add(name, ElementValue<ColourValue>(*data, *holder, authored));
    }
    return true;
}

void Ui3dMeshPopulator::Refresh() {
    MeshRenderer* renderer = meshRenderer.Get();
    // The empty map is tested before `GetMaterial` is called, so a node that names no colours
    // leaves the renderer on its shared material.
    if (!renderer || shaderColourValueMap.empty()) return;
    Material& material = renderer->GetMaterial();
    for (const auto& [name, value] : shaderColourValueMap) {
        // An unchanged colour touches nothing, so the material is not sent again.
        const Colour colour = value.Value();
        if (material.GetColour(name) != colour) material.SetColour(name, colour);
    }
}

void Ui3dTextPopulator::Describe(TypeBuilder<Ui3dTextPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeText>>()
        .Field("textData", &Ui3dTextPopulator::node)
        .Field("textMesh", &Ui3dTextPopulator::textMesh);
}

bool Ui3dTextPopulator::Setup() {
    UiDataStorageNodeText* data = node.Get();
    TextMesh* target = textMesh.Get();
    if (!data || !target) return false;
    // The text the mesh holds now becomes the fallback key, so it has to be read before `Refresh`
    // first overwrites it.
    textValue = {*data, data->text, std::make_shared<LocalisationString>(data->text.Converter(), target->GetText())};
    return true;
}

void Ui3dTextPopulator::Refresh() {
    UiDataStorageNodeText* data = node.Get();
    TextMesh* target = textMesh.Get();
    if (!data || !target) return;
    target->SetText(ShownText(*data, textValue, TextDisplayMode::AsIs));
}

void RegisterMeshPopulators() {
    Register<Ui3dMeshPopulator, Ui3dTextPopulator>();
}

}  // namespace Kelvane::Ui
