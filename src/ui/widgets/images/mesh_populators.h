#pragma once

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// Named colours of a world object's material from a mesh node, every frame. The renderer gets a material of its
/// own on first use, so others that share the material keep their colours; a colour the node leaves unassigned
/// stays as the material had it at set-up.
///
///     Ui3dMeshPopulator: { meshData: panel/flag, meshRenderer: Flag }
class Ui3dMeshPopulator final : public UiPopulatorOf<UiDataStorageNodeMesh> {
public:
    static void Describe(TypeBuilder<Ui3dMeshPopulator>& type);

    void Refresh() override;

    Ref<MeshRenderer> meshRenderer;

protected:
    bool Setup() override;

private:
    OrderedMap<std::string, ElementValue<ColourValue>> shaderColourValueMap;
};

/// A localised text node on a text standing in the world, every frame: the node's text, or the mesh's authored text
/// taken as a key, translated and formatted by the node. Its colour, font and size stay as authored.
///
///     Ui3dTextPopulator: { textData: panel/boardName, textMesh: Board }
class Ui3dTextPopulator final : public UiPopulatorOf<UiDataStorageNodeText> {
public:
    static void Describe(TypeBuilder<Ui3dTextPopulator>& type);

    void Refresh() override;

    Ref<TextMesh> textMesh;

protected:
    bool Setup() override;

private:
    ElementValue<LocalisationValue> textValue;
};

void RegisterMeshPopulators();

}  // namespace Kelvane::Ui
