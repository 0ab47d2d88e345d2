#pragma once

#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

namespace Engine {

enum class NavPathStatus { Complete, Partial, Invalid };
BOOST_DESCRIBE_ENUM(NavPathStatus, Complete, Partial, Invalid)

/// Walks its object over the walkable surface to a destination: it accelerates, turns smoothly, rounds corners and
/// drifts softly round other agents, and comes to rest exactly at the destination. Bodies do not stay inside one
/// another: one pushed off the place where it came to rest steps back to it once there is room. Paths are found at
/// once, in `SetDestination`. Without a baked surface it walks straight.
///
/// An agent without a path reads as `Complete` with nothing remaining: arriving clears the path, so an agent that has
/// arrived and one that was never sent anywhere look the same. Moving the object from outside re-seats the agent
/// there and drops its path; an agent that does not drive its object leaves it alone. Every agent that is not stopped
/// arrives in the end: one with no speed creeps, one that makes no headway finds its way again, and one kept off its
/// destination by a body standing there comes to rest touching it, stepping on to its place once there is room.
class NavAgent final : public Component {
public:
    static void Describe(TypeBuilder<NavAgent>& type);

    /// Snapped to the surface, and reached through a path found now. False, and no path, when the agent cannot be
    /// placed on the surface or the way is closed from the start.
    bool SetDestination(Vector3 target);
    /// The end of the present path, on the surface; the agent's position when it has none.
    Vector3 Destination() const;
    bool HasPath() const { return !corners.empty(); }
    NavPathStatus PathStatus() const { return status; }
    /// Along the path, from where the agent stands; 0 without a path.
    float RemainingDistance() const { return remaining; }
    void ResetPath();
    /// Moves the agent, and its object if it drives it, without walking; drops the path.
    void Warp(Vector3 position);
    /// Where the agent stands, which is its object's position while it drives it.
    Vector3 Position() const { return position; }

    Vector3 Velocity() const { return velocity; }
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value) { acceleration = value; }
    float Radius() const { return radius; }
    /// A stopped agent keeps its path but does not move.
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value);
    bool UpdatePosition() const { return updatePosition; }
    void SetUpdatePosition(bool value) { updatePosition = value; }
    bool UpdateRotation() const { return updateRotation; }
    void SetUpdateRotation(bool value) { updateRotation = value; }

    void OnEnabled() override;
    /// Switched off while its object stays active, it walks no more but others still walk round it.
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class Navigation;

    /// Notices whether the object was moved from outside since the agent last placed it.
    void Follow();
    void Seat(Vector3 at);
    void Arrive();
    /// One step of walking; `drift` is the sideways push of neighbours, in units per second, and `crowded` says
    /// whether it stands in another's body.
    void Walk(float deltaTime, Vector3 drift, bool crowded, const NavMesh* mesh);
    /// Moves it by that much over the surface, out of a body it stands in, without walking.
    void Nudge(Vector3 push, const NavMesh* mesh);
    /// Moves it towards a point, as far as the surface lets it.
    void MoveTo(Vector3 to, const NavMesh* mesh);
    /// Steps back towards where it came to rest, after being pushed off it.
    void Settle(float deltaTime, bool crowded, const NavMesh* mesh);
    void Watch(float deltaTime, const NavMesh* mesh);
    void Measure();
    void Place();

    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 360;  ///< Degrees per second.
    float radius = 0.3f;
    float avoidance = 1;  ///< How strongly it drifts round others; 0 for not at all.
    bool updatePosition = true;
    bool updateRotation = true;
    bool stopped = false;

    Vector3 position{0};
    Vector3 placed{0};  ///< Where it last put its object, or found it.
    Vector3 rest{0};    ///< Where it came to rest, or was put, last.
    Vector3 velocity{0};
    Vector3 heading = Axis::forward;
    Vector3 target{0};  ///< The destination as asked, to settle on when it is this close to the surface's.
    float currentSpeed = 0;
    struct Corner {
        Vector3 point;
        float after;  ///< The length of the path beyond it.
    };
    std::vector<Corner> corners;
    std::size_t next = 0;
    float remaining = 0;
    Vector3 drift{0};  ///< Its last sideways push, in units per second.
    NavPathStatus status = NavPathStatus::Complete;
    std::uint64_t polygon = 0;  ///< Where on the surface it stands; 0 while that is not known.
    float closest = 0;          ///< The least remaining distance of the present path so far.
    float stuck = 0;            ///< Seconds since it last came closer.
    int attempts = 0;
    int slot = -1;
    bool seated = false;
    bool returning = false;  ///< It walks, or has walked, back to where it was pushed off.
};

}  // namespace Engine
