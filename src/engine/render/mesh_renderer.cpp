/*
 * Places a mesh in the world and keeps it enrolled with the `Renderer` service from enabling to
 * disabling; the service reads its public fields at each draw.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/renderer.h"

namespace Engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Base<Component>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("lightmapIndex", &MeshRenderer::lightmapIndex)
        .Field("lightmapScaleOffset", &MeshRenderer::lightmapScaleOffset)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("useLightProbes", &MeshRenderer::useLightProbes)
        .Field("useReflectionProbes", &MeshRenderer::useReflectionProbes)
        .Field("motionVectors", &MeshRenderer::motionVectors)
        .Primary("mesh")
        .Shorthand("model");
}

// The first call replaces `material` with a clone, or with a fresh one if it was null, and sets
// `ownMaterial`, so later calls return that same object.
Material& MeshRenderer::GetMaterial() {
    if (!ownMaterial) {
        material = material ? Clone(*material) : MakeAsset<Material>();
        ownMaterial = true;
    }
    return *material;
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return {GetObject().Position(), {}};
    return mesh->GetBounds().Transformed(GetObject().LocalToWorld());
}

// The mesh is tested before the cameras are asked, because without one `WorldBounds` still gives a
// box at the object, which a camera could see.
bool MeshRenderer::IsVisible() const {
    return IsActiveAndEnabled() && mesh && App().Service<Renderer>().IsVisible(WorldBounds(), GetObject().Layer());
}

void MeshRenderer::OnEnabled() {
    App().Service<Renderer>().Add(*this);
}

void MeshRenderer::OnDisabled() {
    if (Renderer* renderer = App().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace Engine
