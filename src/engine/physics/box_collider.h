#pragma once

#include <array>
#include <optional>

#include "engine/scene/component.h"

namespace Engine {

/// Where a ray met a collider.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;  ///< Along the ray, in world units.
    class BoxCollider* collider = nullptr;
};

/// A box fixed to its object: `centre` and `size` are in the object's own space, so it turns and scales with it. Ray
/// casts meet it while it is enabled and its object active.
class BoxCollider final : public Component {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vector3 Centre() const { return centre; }
    void SetCentre(Vector3 value) { centre = value; }
    Vector3 Size() const { return size; }
    void SetSize(Vector3 value) { size = value; }

    /// The box's axes in the world, of unit length: right, up and forward.
    std::array<Vector3, 3> WorldAxes() const;
    Vector3 WorldCentre() const { return GetObject().TransformPoint(centre); }
    /// The smallest box along the world axes that holds it.
    Bounds WorldBounds() const;
    /// In the order (-,-,-), (+,-,-), (-,+,-), (+,+,-), then the same with +z, of x, y and z about the centre.
    std::array<Vector3, 8> WorldCorners() const { return WorldCorners(GetObject(), centre, size); }
    /// The same for any box in an object's space.
    static std::array<Vector3, 8> WorldCorners(const SceneObject& object, Vector3 centre, Vector3 size);
    /// Whether a point of the world lies inside, borders included.
    bool Contains(Vector3 point) const;

    /// Where the ray enters the box, if within `maxDistance`; a ray that starts inside meets it at once.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    Vector3 centre{0};
    Vector3 size{1};
};

}  // namespace Engine
