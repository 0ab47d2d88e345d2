#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/maths.h"

namespace Engine {

/// What the walkable surface is baked from: boxes in the world, each given by its eight corners in the order of
/// `BoxCollider::WorldCorners`.
struct NavBakeInput {
    using Box = std::array<Vector3, 8>;

    std::vector<Box> ground;     ///< Their upward faces can be walked on.
    std::vector<Box> obstacles;  ///< Nobody walks where these stand, nor closer to them than the agents' radius.
};

/// How finely the surface is baked, and for what size of agent, in world units.
struct NavBakeSettings {
    float cellSize = 0.15f;
    float cellHeight = 0.05f;
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float maximumClimb = 0.3f;
    float maximumSlope = 45;  ///< In degrees.
};

/// Where the surface was found near a point.
struct NavPoint {
    Vector3 position;
    std::uint64_t polygon = 0;
};

/// A path over the surface: the corners of the shortest way, from the start to the end.
struct NavRoute {
    std::vector<Vector3> corners;
    bool complete = false;  ///< False when the end could not be reached and the path stops as close as it could.
};

/// One static walkable surface and the queries over it. Baking it takes time in proportion to the area over the
/// cell size squared; queries are quick. Main thread only.
class NavMesh {
public:
    /// Throws `InvalidOperationError` when there is nothing to bake or the bake fails.
    static std::unique_ptr<NavMesh> Bake(const NavBakeInput& input, const NavBakeSettings& settings);
    /// The same, but reuses what an earlier bake of the same input and settings left in `folder`, and leaves its own
    /// there. A cache file that does not check out is baked afresh and replaced; one that cannot be written is logged.
    static std::unique_ptr<NavMesh> Bake(const NavBakeInput& input, const NavBakeSettings& settings,
                                         const std::filesystem::path& folder);
    ~NavMesh();

    /// The nearest point of the surface within `reach` of `point` along each axis, if any.
    std::optional<NavPoint> Nearest(Vector3 point, Vector3 reach) const;
    /// The same within a distance: a point no further than `distance` away.
    std::optional<NavPoint> Sample(Vector3 point, float distance) const;
    /// The shortest way between two points of the surface, or as close to the end as it gets.
    NavRoute FindRoute(const NavPoint& start, const NavPoint& end) const;
    /// The same into a route given, whose corners keep their memory for the next.
    void FindRoute(const NavPoint& start, const NavPoint& end, NavRoute& route) const;
    /// Slides from a point of the surface towards another, stopping at the surface's edge. The height is left as
    /// that of `to`.
    NavPoint MoveAlong(const NavPoint& from, Vector3 to) const;
    /// Whether a straight walk over the surface from a point of it to another meets no edge.
    bool IsClear(const NavPoint& from, Vector3 to) const;
    /// The number of polygons, for tests and diagnostics.
    int PolygonCount() const;

private:
    struct State;
    explicit NavMesh(std::unique_ptr<State> state);
    /// Takes a packed surface; null when it does not load.
    static std::unique_ptr<NavMesh> Load(std::vector<unsigned char> data);

    std::unique_ptr<State> state;
};

}  // namespace Engine
