#pragma once

#include <array>
#include <vector>

#include "engine/physics/box_collider.h"
#include "foundation/engine_names.h"

namespace Kelvane::Geometry {

/// Questions about box colliders of any orientation. Corners come in the order (+,+,+), (-,+,+), (-,-,+), (+,-,+),
/// then the same with -z, of x, y and z about the box's centre.
class ColliderHelper {
public:
    /// One edge of a box: where it starts, which way it runs, and how long it is.
    struct EdgeRay {
        EdgeRay(Ray edgeRay, float edgeLength) : ray(edgeRay), distance(edgeLength) {}
        EdgeRay(const std::array<Vector3, 8>& corners, int startVertex, int endVertex);

        Ray ray;
        float distance;
    };

    static std::array<Vector3, 8> GetBoxColliderWorldCorners(const BoxCollider& boxCollider);
    /// The same corners in the other object's own space, its scale included.
    static std::array<Vector3, 8> GetBoxColliderRelativeCorners(const BoxCollider& boxCollider,
                                                                const SceneObject& relativeTransform);
    /// Whether the two boxes overlap, borders included.
    static bool BoxCollidersIntersect(const BoxCollider& boxCollider, const BoxCollider& otherBoxCollider);

    /// The twelve edges of a box's corners.
    static std::vector<EdgeRay> EdgeRays(const std::array<Vector3, 8>& corners);
    /// Whether a corner lies in the box, or an edge between them passes through it.
    static bool CornersMeetBox(const std::array<Vector3, 8>& corners, const Bounds& box);
};

}  // namespace Kelvane::Geometry
