#include "engine/navigation/nav_mesh_source.h"

#include "engine/physics/box_collider.h"

namespace Engine {

void NavMeshSource::Describe(TypeBuilder<NavMeshSource>& type) {
    type.Base<Component>()
        .Field("walkable", &NavMeshSource::walkable)
        .Field("centre", &NavMeshSource::centre)
        .Field("size", &NavMeshSource::size);
}

std::optional<std::array<Vector3, 8>> NavMeshSource::WorldCorners() const {
    if (size == Vector3(0)) {
        const BoxCollider* collider = GetComponent<BoxCollider>();
        if (!collider) return std::nullopt;
        return collider->WorldCorners();
    }
    std::array<Vector3, 8> corners;
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 offset{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        corners[i] = GetObject().TransformPoint(centre + offset);
    }
    return corners;
}

}  // namespace Engine
