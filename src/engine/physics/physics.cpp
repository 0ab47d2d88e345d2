/*
 * Finds the nearest collider along a ray by trying each in turn, and steps the active bodies once
 * per physics phase.
 */
#include "engine/physics/physics.h"

#include "engine/physics/rigid_body.h"

namespace Engine {

Physics::Physics() {
    stepping = App().During(Phase::Physics, [this] { Step(); });
}

std::optional<RaycastHit> Physics::Raycast(Ray ray, float maxDistance, LayerMask layers,
                                           const BoxCollider* ignore) const {
    const float length = glm::length(ray.direction);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(length > 0)) return std::nullopt;
    ray.direction /= length;

    std::optional<RaycastHit> nearest;
    for (BoxCollider* collider : colliders) {
        if (collider == ignore || !(layers & (LayerMask(1) << collider->GetObject().Layer()))) continue;
        // Each hit shortens the reach for the colliders after it; at equal distances the earlier
        // one stays.
        const float reach = nearest ? nearest->distance : maxDistance;
        if (auto hit = collider->Raycast(ray, reach); hit && (!nearest || hit->distance < nearest->distance)) {
            nearest = hit;
        }
    }
    return nearest;
}

void Physics::Step() {
    const float deltaTime = App().Time().DeltaTime();
    // A body's step may destroy or disable others.
    const std::vector<Ref<RigidBody>> moving(bodies.begin(), bodies.end());
    for (const Ref<RigidBody>& body : moving) {
        // Checked just before each step, since an earlier body's step may have changed the answer.
        if (body && body->IsActiveAndEnabled()) Guarded(body.Get(), [&] { body->Step(*this, deltaTime); });
    }
}

}  // namespace Engine
