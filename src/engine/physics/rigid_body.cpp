/*
 * Moves bodies through the fixed physics steps. Forces and velocity changes act on `velocity`
 * alone; `Step` then adds gravity, casts a ray along the path and either moves the object the
 * whole way or stops it at the surface. The physics service holds plain pointers to enabled
 * bodies, so enabling and disabling must stay paired. A body at rest is skipped until a call here
 * clears `sleeping`.
 */
#include "engine/physics/rigid_body.h"

namespace Engine {

void RigidBody::Describe(TypeBuilder<RigidBody>& type) {
    type.Base<Component>()
        .Field("velocity", &RigidBody::velocity)
        .Field("mass", &RigidBody::mass)
        .Field("bounciness", &RigidBody::bounciness)
        .Field("friction", &RigidBody::friction)
        .Field("kinematic", &RigidBody::kinematic)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("groundLayers", &RigidBody::groundLayers);
}

void RigidBody::SetKinematic(bool value) {
    kinematic = value;
    if (!value) sleeping = false;
}

void RigidBody::SetVelocity(Vector3 value) {
    velocity = value;
    sleeping = false;
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (kinematic) return;
    const float step = FrameTime::fixedDeltaTime;
    // A mass of zero or less makes forces and impulses do nothing instead of dividing by zero; the
    // other two modes ignore mass.
    const float inverseMass = mass > 0 ? 1 / mass : 0;
    switch (mode) {
        case ForceMode::Force: velocity += force * step * inverseMass; break;
        case ForceMode::Impulse: velocity += force * inverseMass; break;
        case ForceMode::VelocityChange: velocity += force; break;
        case ForceMode::Acceleration: velocity += force * step; break;
    }
    sleeping = false;
}

void RigidBody::OnEnabled() {
    App().Service<Physics>().bodies.push_back(this);
}

void RigidBody::OnDisabled() {
    if (Physics* physics = App().FindService<Physics>()) std::erase(physics->bodies, this);
}

void RigidBody::Step(Physics& physics, float deltaTime) {
    if (kinematic || sleeping) return;
    if (useGravity) velocity += Physics::gravity * deltaTime;

    SceneObject& object = GetObject();
    const BoxCollider* own = GetComponent<BoxCollider>();
    const Vector3 position = object.Position();
    // The underside of its own box, or its origin, is what touches the ground.
    const float underside = own && own->IsActiveAndEnabled() ? position.y - own->WorldBounds().Min().y : 0;
    const Vector3 step = velocity * deltaTime;
    const float length = glm::length(step);
    // A zero step has no direction, and the division below would give NaN.
    if (length <= 0) return;

    const Ray ray{position - Vector3(0, underside, 0), step / length};
    const auto hit = physics.Raycast(ray, length, groundLayers, own);
    if (!hit || glm::dot(hit->normal, velocity) >= 0) {
        object.SetPosition(position + step);
        return;
    }

    // Stop at the surface, and let what remains of the speed into it come back, damped.
    object.SetPosition(hit->point + Vector3(0, underside, 0) + hit->normal * 1e-4f);
    // With the default friction and bounciness, velocity (2, -10, 0) on flat ground splits into
    // (0, -10, 0) and (2, 0, 0), and becomes (1, 2, 0).
    const Vector3 into = hit->normal * glm::dot(velocity, hit->normal);
    const Vector3 along = velocity - into;
    velocity = along * (1 - friction) - into * bounciness;
    // True for slopes up to about 45 degrees; on steeper ones a slow body keeps being stepped.
    const bool onGround = hit->normal.y > 0.7f;
    if (onGround && glm::length(velocity) < 0.5f) {
        velocity = Vector3(0);
        sleeping = true;
    }
}

}  // namespace Engine
