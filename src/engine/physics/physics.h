#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/physics/box_collider.h"

namespace Engine {

class RigidBody;

/// A set of layers, one bit for each layer from 0 to 31.
using LayerMask = std::uint32_t;
inline constexpr LayerMask allLayers = ~LayerMask(0);

/// The application's colliders and bodies: ray casts against every enabled collider of an active object, and the
/// motion of bodies in `Phase::Physics`. Reach it through `App().Service<Physics>()`.
class Physics {
public:
    static constexpr Vector3 gravity{0, -9.81f, 0};

    Physics();

    /// The nearest collider on the layers of the mask that the ray meets within `maxDistance`. The ray's direction
    /// need not be of unit length; distances are in world units all the same.
    std::optional<RaycastHit> Raycast(Ray ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layers = allLayers, const BoxCollider* ignore = nullptr) const;

    const std::vector<BoxCollider*>& Colliders() const { return colliders; }

private:
    friend class BoxCollider;
    friend class RigidBody;

    void Step();

    std::vector<BoxCollider*> colliders;
    std::vector<RigidBody*> bodies;
    Connection stepping;
};

}  // namespace Engine
