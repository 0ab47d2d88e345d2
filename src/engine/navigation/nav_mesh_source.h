#pragma once

#include <array>
#include <optional>

#include "engine/scene/component.h"

namespace Engine {

/// Marks a box of the scene as ground to walk on or as an obstacle, for the `NavMeshSurface` above it. The box is the
/// object's `BoxCollider` when `size` is left at zero, else `centre` and `size` in the object's own space. It counts
/// whether or not its object is active: the surface is static.
class NavMeshSource final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshSource>& type);

    bool IsWalkable() const { return walkable; }
    void SetWalkable(bool value) { walkable = value; }
    /// In the order of `BoxCollider::WorldCorners`; none without a box.
    std::optional<std::array<Vector3, 8>> WorldCorners() const;

private:
    bool walkable = true;
    Vector3 centre{0};
    Vector3 size{0};
};

}  // namespace Engine
