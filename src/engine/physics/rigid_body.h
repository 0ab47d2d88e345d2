#pragma once

#include "engine/physics/physics.h"

namespace Engine {

/// Moves its object ballistically under gravity in the fixed steps, until it comes to rest on a collider below it. A
/// kinematic body is left where others put it. The object's own `BoxCollider`, if any, gives the height of its
/// underside.
class RigidBody final : public Component {
public:
    enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
    BOOST_DESCRIBE_NESTED_ENUM(ForceMode, Force, Impulse, VelocityChange, Acceleration)

    static void Describe(TypeBuilder<RigidBody>& type);

    bool IsKinematic() const { return kinematic; }
    /// Making it dynamic again wakes it.
    void SetKinematic(bool value);
    Vector3 Velocity() const { return velocity; }
    void SetVelocity(Vector3 value);
    float Mass() const { return mass; }
    /// Ignored while kinematic. A force and an acceleration act over one fixed step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// At rest on the ground, until a push or a change of velocity.
    bool IsSleeping() const { return sleeping; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Physics;

    void Step(Physics& physics, float deltaTime);

    Vector3 velocity{0};
    float mass = 1;
    float bounciness = 0.2f;  ///< The share of speed into the ground that comes back.
    float friction = 0.5f;    ///< The share of speed along the ground lost in each touch.
    bool kinematic = false;
    bool useGravity = true;
    LayerMask groundLayers = allLayers;
    bool sleeping = false;
};

}  // namespace Engine
