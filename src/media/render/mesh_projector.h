#pragma once

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/notifications/notification_behaviour.h"

namespace Kelvane::Rendering {

/// Shows a projection volume with a material along its object's forward axis: a box or cylinder `orthographicSize`
/// across at half width, or a frustum or cone of `perspectiveFov` degrees, `height` long. The mesh is one unit long
/// and the object's scale sizes it; both are set when it wakes and again through the two setters.
class MeshProjector final : public BaseNotificationBehaviour {
public:
    enum class ProjectionType : std::int32_t {
        OrthographicCuboid = 0,
        OrthographicCylinder = 1,
        PerspectiveFrustum = 2,
        PerspectiveCone = 3,
    };
    BOOST_DESCRIBE_NESTED_ENUM(ProjectionType, OrthographicCuboid, OrthographicCylinder, PerspectiveFrustum,
                               PerspectiveCone)

    static void Describe(TypeBuilder<MeshProjector>& type);

    ProjectionType projectionType = ProjectionType::PerspectiveFrustum;
    float height = 10;
    float perspectiveFov = 60;  ///< Degrees, 5 to 90.
    float orthographicSize = 0.5f;
    int numCircleSegments = 16;  ///< 8 to 64.
    std::shared_ptr<Material> material;

    void SetOrthographicSize(float size);
    /// In radians.
    void SetPerspectiveFov(float fov);
    /// Fills the mesh for the projection type; `OutOfRangeError` for a value outside it.
    void BuildMesh(Mesh& mesh) const;

    void OnWake() override;

private:
    void Refresh();
    MeshRenderer& Renderer();

    Ref<MeshRenderer> meshRenderer;
};

/// One projector, by its instance id.
struct MeshProjectorUniqueId {
    explicit MeshProjectorUniqueId(const MeshProjector& projector) : projectorId(projector.InstanceId()) {}

    int projectorId;
    std::string Id() const { return std::to_string(projectorId); }
    bool operator==(const MeshProjectorUniqueId&) const = default;
};

}  // namespace Kelvane::Rendering

template <>
struct std::hash<Kelvane::Rendering::MeshProjectorUniqueId> {
    std::size_t operator()(const Kelvane::Rendering::MeshProjectorUniqueId& id) const {
        return static_cast<std::size_t>(id.projectorId);
    }
};
