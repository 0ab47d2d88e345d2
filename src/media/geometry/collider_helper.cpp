/*
 * Tests whether two box colliders overlap, however they are turned. Each box's corners are carried
 * through world space into the other's local space, where that other box is axis-aligned and a
 * plain Bounds can be asked about corners and edges.
 */
#include "media/geometry/collider_helper.h"

#include "engine/scene/scene_object.h"

namespace Kelvane::Geometry {

namespace {

// The index order matters, as the edge table below refers to it. With centre 0 and size 2, corner
// 0 is (1, 1, 1) and corner 6 is (-1, -1, -1).
std::array<Vector3, 8> LocalCorners(const BoxCollider& collider) {
    const Vector3 c = collider.Centre();
    const Vector3 h = collider.Size() * 0.5f;
    return {c + Vector3(h.x, h.y, h.z),    c + Vector3(-h.x, h.y, h.z), c + Vector3(-h.x, -h.y, h.z),
            c + Vector3(h.x, -h.y, h.z),   c + Vector3(h.x, h.y, -h.z), c + Vector3(-h.x, h.y, -h.z),
            c + Vector3(-h.x, -h.y, -h.z), c + Vector3(h.x, -h.y, -h.z)};
}

/// Each corner to its neighbours: the four edges of the front face, of the back face, and the four between them.
constexpr std::array<std::pair<int, int>, 12> edges = {
    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

}  // namespace

ColliderHelper::EdgeRay::EdgeRay(const std::array<Vector3, 8>& corners, int startVertex, int endVertex) {
    const Vector3 start = corners[static_cast<std::size_t>(startVertex)];
    const Vector3 along = corners[static_cast<std::size_t>(endVertex)] - start;
    distance = glm::length(along);
    // A box with no extent along an axis has edges of length 0. Any unit direction will do for
    // them, and dividing by the length would not.
    ray = {start, distance > 0 ? along / distance : Axis::forward};
}

std::array<Vector3, 8> ColliderHelper::GetBoxColliderWorldCorners(const BoxCollider& boxCollider) {
    std::array<Vector3, 8> corners = LocalCorners(boxCollider);
    for (Vector3& corner : corners) corner = boxCollider.GetObject().TransformPoint(corner);
    return corners;
}

std::array<Vector3, 8> ColliderHelper::GetBoxColliderRelativeCorners(const BoxCollider& boxCollider,
                                                                     const SceneObject& relativeTransform) {
    std::array<Vector3, 8> corners = GetBoxColliderWorldCorners(boxCollider);
    for (Vector3& corner : corners) corner = relativeTransform.InverseTransformPoint(corner);
    return corners;
}

std::vector<ColliderHelper::EdgeRay> ColliderHelper::EdgeRays(const std::array<Vector3, 8>& corners) {
    std::vector<EdgeRay> rays;
    rays.reserve(edges.size());
    for (const auto& [from, to] : edges) rays.emplace_back(corners, from, to);
    return rays;
}

bool ColliderHelper::CornersMeetBox(const std::array<Vector3, 8>& corners, const Bounds& box) {
    for (const Vector3& corner : corners) {
        if (box.Contains(corner)) return true;
    }
    for (const EdgeRay& edge : EdgeRays(corners)) {
        const std::optional<float> hit = box.Hit(edge.ray);
        // A ray has no end, but an edge does. An edge of length 1 that starts 3 before the box
        // gives a hit at 3, which is too far to count.
        if (hit && *hit <= edge.distance) return true;
    }
    return false;
}

bool ColliderHelper::BoxCollidersIntersect(const BoxCollider& boxCollider, const BoxCollider& otherBoxCollider) {
    // Cheap rejection before the corner work.
    if (!boxCollider.WorldBounds().Intersects(otherBoxCollider.WorldBounds())) return false;
    const Bounds own{boxCollider.Centre(), boxCollider.Size()};
    if (CornersMeetBox(GetBoxColliderRelativeCorners(otherBoxCollider, boxCollider.GetObject()), own)) return true;
    const Bounds other{otherBoxCollider.Centre(), otherBoxCollider.Size()};
    // Both directions are needed. If a box of size 1 sits inside one of size 10, the large one's
    // corners and edges all miss the small one; only the reverse test finds the overlap.
    return CornersMeetBox(GetBoxColliderRelativeCorners(boxCollider, otherBoxCollider.GetObject()), other);
}

}  // namespace Kelvane::Geometry
