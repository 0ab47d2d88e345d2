/*
 * Keeps a box in its object's space and answers questions about it in the world. Points and rays
 * are brought into that space, where the box is aligned with the axes, and results are carried
 * back out. While enabled, a collider stands in the list that Physics::Raycast walks.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/physics.h"

namespace Engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Base<Component>().Field("centre", &BoxCollider::centre).Field("size", &BoxCollider::size);
}

std::array<Vector3, 3> BoxCollider::WorldAxes() const {
    const Quaternion rotation = GetObject().Rotation();
    return {rotation * Axis::right, rotation * Axis::up, rotation * Axis::forward};
}

Bounds BoxCollider::WorldBounds() const {
    return Bounds{centre, size}.Transformed(GetObject().LocalToWorld());
}

std::array<Vector3, 8> BoxCollider::WorldCorners(const SceneObject& object, Vector3 centre, Vector3 size) {
    std::array<Vector3, 8> corners;
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 offset{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        corners[i] = object.TransformPoint(centre + offset);
    }
    return corners;
}

bool BoxCollider::Contains(Vector3 point) const {
    const Vector3 local = glm::abs(GetObject().InverseTransformPoint(point) - centre);
    // The small margin, in the object's own units, keeps rounding in the transform from excluding
    // points on the border.
    const Vector3 half = size * 0.5f + 1e-5f;
    return local.x <= half.x && local.y <= half.y && local.z <= half.z;
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Matrix4& world = GetObject().LocalToWorld();
    const Matrix4 inverse = glm::inverse(world);
    // Distances along the ray stay those of the world, since the local direction is not normalised again.
    const Vector3 origin = TransformPoint(inverse, ray.origin) - centre;
    const Vector3 direction = glm::mat3(inverse) * ray.direction;
    const Vector3 half = size * 0.5f;

    // The ray is inside the box between the latest entry and the earliest exit over the three
    // pairs of faces; starting from 0 and maxDistance ignores what lies behind or too far.
    float enter = 0, leave = maxDistance;
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, so it misses if it starts outside them
        // and is otherwise unconstrained by this axis.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (std::abs(origin[axis]) > half[axis]) return std::nullopt;
            continue;
        }
        // With half 0.5, origin -2 and direction 1, near is 1.5, far is 2.5 and the entry face is
        // the negative one.
        float near = (-half[axis] - origin[axis]) / direction[axis];
        float far = (half[axis] - origin[axis]) / direction[axis];
        float sign = -1;
        if (near > far) {
            std::swap(near, far);
            sign = 1;
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }

    RaycastHit hit;
    hit.distance = enter;
    hit.point = ray.PointAt(enter);
    hit.collider = const_cast<BoxCollider*>(this);
    // No face was entered ahead of the start, so the hit is at distance 0 and its normal faces
    // back along the ray.
    if (enterAxis < 0) {
        hit.normal = -ray.direction;
    } else {
        Vector3 local(0);
        local[enterAxis] = enterSign;
        // The inverse transpose keeps the normal perpendicular to its face under uneven scale.
        hit.normal = Normalised(glm::transpose(glm::mat3(inverse)) * local);
    }
    return hit;
}

void BoxCollider::OnEnabled() {
    App().Service<Physics>().colliders.push_back(this);
}

void BoxCollider::OnDisabled() {
    // Looked up without assuming that the service exists, as there is then no list to leave.
    if (Physics* physics = App().FindService<Physics>()) std::erase(physics->colliders, this);
}

}  // namespace Engine
