#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace Engine {

/// Draws a mesh at its object. Content writes it `model: props/lamp`. Without a material it is lit, opaque and
/// untinted. An opaque renderer that stays still is merged into the static geometry, which throws shadows; one that
/// has moved in the last second is drawn instanced with the others of its mesh, and throws none (give what moves a
/// `BlobShadow`).
class MeshRenderer final : public Component {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);

    /// Shared with others; null for the default.
    Material* SharedMaterial() const { return material.get(); }
    void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
    /// Its own material, copied from the shared one on first use, so that changing it changes only this renderer.
    Material& GetMaterial();

    /// The mesh's box in the world; empty at the object without a mesh.
    Bounds WorldBounds() const;
    /// Whether an enabled camera that draws its layer sees its box. Asks the cameras, so it also answers in frames
    /// that are not drawn.
    bool IsVisible() const;

    void OnEnabled() override;
    void OnDisabled() override;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
    /// A baked lightmap's slot (-1 for none) and its scale and offset, kept for content; the renderer lights
    /// everything itself and reads neither.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    /// Kept for content likewise: every renderer receives the sun's shadow, and there are no probes or motion vectors.
    bool receiveShadows = true;
    bool useLightProbes = true;
    bool useReflectionProbes = true;
    bool motionVectors = true;

    /// The renderer's bookkeeping for merging it into the static geometry.
    struct Settling {
        std::uint32_t poseVersion = 0, meshVersion = 0, materialVersion = 0;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        std::int64_t stillSince = 0;
        bool seen = false, merged = false;
    } settling;

private:
    bool ownMaterial = false;
};

}  // namespace Engine
