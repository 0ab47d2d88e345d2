/*
 * Turns a marked object into eight world corners, taken from its collider or from its own
 * described box.
 */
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
    // Here `centre` is ignored, even when set; without a collider the caller gets no box.
    if (size == Vector3(0)) {
        const BoxCollider* collider = GetComponent<BoxCollider>();
        if (!collider) return std::nullopt;
        return collider->WorldCorners();
    }
    return BoxCollider::WorldCorners(GetObject(), centre, size);
}

}  // namespace Engine
