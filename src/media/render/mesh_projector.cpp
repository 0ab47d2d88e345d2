/*
 * Builds a unit-sized mesh for the chosen projection type and then stretches it through the
 * object's local scale. Waking does both, mesh first and scale second. The two setters redo only
 * the second half, so a new size or angle changes the scale and leaves the mesh's vertices alone.
 * The projection type is checked in both halves, and an unknown value throws.
 */
#include "media/render/mesh_projector.h"

#include <cmath>

#include "media/render/mesh_helper.h"

namespace Kelvane::Rendering {

namespace {

// Printed as a number, because a value outside the enumeration has no name to show.
[[noreturn]] void ThrowUnexpected(MeshProjector::ProjectionType type) {
    throw OutOfRangeError(
        fmt::format("Unexpected projectionType={} (Parameter 'projectionType')", static_cast<std::int32_t>(type)));
}

}  // namespace

void MeshProjector::Describe(TypeBuilder<MeshProjector>& type) {
    type.Base<BaseNotificationBehaviour>()
        .Field("projectionType", &MeshProjector::projectionType)
        .Field("height", &MeshProjector::height)
        .Field("perspectiveFov", &MeshProjector::perspectiveFov)
        .Field("orthographicSize", &MeshProjector::orthographicSize)
        .Field("numCircleSegments", &MeshProjector::numCircleSegments)
        .Field("material", &MeshProjector::material);
}

void MeshProjector::BuildMesh(Mesh& mesh) const {
    const Vector3 forward(0, 0, 1);
    // Used by the round shapes only. A stored 3 gives 8 sides and 200 gives 64; the field itself
    // keeps its value.
    const int sides = std::clamp(numCircleSegments, 8, 64);
    switch (projectionType) {
        case ProjectionType::OrthographicCuboid:
            MeshHelper::GenerateCuboid(mesh, Vector3(1), Vector3(0, 0, 0.5f), forward, "Projector Orthographic Cuboid");
            return;
        case ProjectionType::OrthographicCylinder:
            MeshHelper::GenerateCylinder(mesh, 1, 0.5f, sides, Vector3(0), forward, "Projector Orthographic Cylinder");
            return;
        case ProjectionType::PerspectiveFrustum:
            MeshHelper::GenerateFrustum(mesh, 0, 1, glm::radians(perspectiveFov), Vector3(0), forward,
                                        "Projector Perspective Frustum");
            return;
        case ProjectionType::PerspectiveCone:
            MeshHelper::GenerateCone(mesh, 0, 0, 1, 1, sides, Vector3(0), forward, "Projector Perspective Cone");
            return;
    }
    // Reached only by a value that matches no enumerator, as each case above returns.
    ThrowUnexpected(projectionType);
}

MeshRenderer& MeshProjector::Renderer() {
    // Found or added on first use and then kept, so Refresh does not depend on OnWake having run.
    if (!meshRenderer) meshRenderer = &GetObject().GetOrAddComponent<MeshRenderer>();
    return *meshRenderer;
}

void MeshProjector::OnWake() {
    BaseNotificationBehaviour::OnWake();
    MeshRenderer& renderer = Renderer();
    // A mesh already on the renderer is refilled in place, so whatever else shares it changes too.
    if (!renderer.mesh) renderer.mesh = MakeAsset<Mesh>();
    BuildMesh(*renderer.mesh);
    Refresh();
}

void MeshProjector::Refresh() {
    switch (projectionType) {
        case ProjectionType::OrthographicCuboid:
        case ProjectionType::OrthographicCylinder:
            // Scale is a full width, hence the doubling: a half width of 0.5 and a height of 10
            // give (1, 1, 10).
            GetObject().SetLocalScale(Vector3(2 * orthographicSize, 2 * orthographicSize, height));
            break;
        case ProjectionType::PerspectiveFrustum:
        case ProjectionType::PerspectiveCone: {
            const float spread = std::sin(glm::radians(perspectiveFov)) * height;
            GetObject().SetLocalScale(Vector3(spread, spread, height));
            break;
        }
        default: ThrowUnexpected(projectionType);
    }
    MeshRenderer& renderer = Renderer();
    renderer.material = material;
    // Written on every Refresh, together with the material, so changes made directly on the
    // renderer are lost at the next one.
    renderer.useLightProbes = renderer.useReflectionProbes = false;
    renderer.castShadows = renderer.receiveShadows = false;
    renderer.motionVectors = false;
}

void MeshProjector::SetOrthographicSize(float size) {
    if (size == orthographicSize) return;
    orthographicSize = size;
    Refresh();
}

void MeshProjector::SetPerspectiveFov(float fov) {
    // The argument is in radians and the field in degrees: about 1.0472 is stored as 60. The
    // comparison is exact, so a rounding difference merely costs one more Refresh.
    if (glm::radians(perspectiveFov) == fov) return;
    perspectiveFov = glm::degrees(fov);
    Refresh();
}

}  // namespace Kelvane::Rendering
