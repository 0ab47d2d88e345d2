/*
 * Tests rays against planes and boxes, and tests, grows and transforms boxes. A box is kept as
 * centre and size, so the tests work on `Min` and `Max`, and growing goes through `FromCorners`.
 * Both ray tests return a multiple of the ray's direction, which `PointAt` turns into a point.
 */
#include "engine/core/geometry.h"

namespace Engine {

std::optional<float> Ray::HitPlane(Vector3 normal, Vector3 pointOnPlane) const {
    const float along = glm::dot(normal, direction);
    // A ray nearly parallel to the plane misses, even one that lies in it.
    if (std::fabs(along) < 1e-6f) return std::nullopt;
    const float distance = glm::dot(pointOnPlane - origin, normal) / along;
    // Written as a negation so that not-a-number is rejected too.
    if (!(distance >= 0)) return std::nullopt;
    return distance;
}

bool Bounds::Contains(Vector3 point) const {
    return glm::all(glm::greaterThanEqual(point, Min())) && glm::all(glm::lessThanEqual(point, Max()));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(Min(), other.Max())) && glm::all(glm::greaterThanEqual(Max(), other.Min()));
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromCorners(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromCorners(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    // Each axis of the new box takes the absolute reach of the old extents along it.
    const glm::mat3 reach(glm::abs(Vector3(matrix[0])), glm::abs(Vector3(matrix[1])), glm::abs(Vector3(matrix[2])));
    // A quarter turn about y makes the size (2, 1, 4) into (4, 1, 2).
    return {TransformPoint(matrix, centre), reach * size};
}

std::optional<float> Bounds::Hit(const Ray& ray) const {
    const Vector3 low = Min(), high = Max();
    // Starting at 0 makes a box behind the ray a miss.
    float enter = 0, leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis], direction = ray.direction[axis];
        if (direction == 0) {
            if (origin < low[axis] || origin > high[axis]) return std::nullopt;
            continue;
        }
        float near = (low[axis] - origin) / direction, far = (high[axis] - origin) / direction;
        // From 10 in direction -1, the faces 2 and 4 give 8 and 6, which are swapped.
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

}  // namespace Engine
