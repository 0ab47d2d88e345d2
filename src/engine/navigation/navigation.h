#pragma once

#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"

namespace Engine {

class NavMeshSurface;

/// The application's walkable surface and its agents, which it walks in `Phase::Navigation`. Reach it through
/// `App().Service<Navigation>()`.
class Navigation {
public:
    Navigation();
    ~Navigation();

    /// The baked surface of the active `NavMeshSurface`, null without one. A bake still going on beside the frames is
    /// waited for; one not yet begun is done now.
    const NavMesh* Mesh();
    /// The nearest point of the surface no further than `distance` away; without a surface, the point itself.
    std::optional<Vector3> SamplePosition(Vector3 point, float distance);
    /// Makes the surface bake again when next needed; a bake going on is waited for and dropped.
    void Invalidate();

    const std::vector<NavAgent*>& Agents() const { return agents; }

private:
    friend class NavAgent;
    friend class NavMeshSurface;

    void Step();
    void BeginBake();
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void AddObstacle(NavAgent& agent);
    void RemoveObstacle(NavAgent& agent);
    /// Whether a body other than that agent's stood, at the start of the step, with its middle closer to the point
    /// than that share of the two bodies' width.
    bool Occupied(Vector3 point, const NavAgent& by, float share) const;

    Ref<NavMeshSurface> surface;
    std::unique_ptr<NavMesh> mesh;
    bool baked = false;
    std::future<std::unique_ptr<NavMesh>> baking;
    std::vector<NavAgent*> agents;
    /// Agents switched off on objects still there: bodies that others walk round, wherever their objects are.
    std::vector<NavAgent*> obstacles;
    struct Body {
        Vector3 position;
        float radius;
        int index;
    };

    /// Agents by cell of a grid over the ground, rebuilt every step for the neighbour search.
    std::vector<int> cellStart, bucketsOf, fill;
    std::vector<Body> bodies;
    /// What each agent was doing at the start of the step, side by side.
    struct Seen {
        Vector3 position, velocity, heading, drift;
        float radius, speed, pace, remaining, avoidance;
        bool yields;  ///< Whether others can push it: it walks its object and avoids.
        bool moving;  ///< It yields, and is on its way.
    };
    std::vector<Seen> seen;
    std::vector<Vector3> drifts, pushes;
    /// Where agents find their routes.
    NavRoute route;
    Connection stepping;
};

}  // namespace Engine
