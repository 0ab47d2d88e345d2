#pragma once

#include <string>

#include "engine/render/mesh_renderer.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/populator.h"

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

void RegisterMeshPopulators();

}  // namespace Kelvane::Ui
