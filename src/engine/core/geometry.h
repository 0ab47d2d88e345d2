#pragma once

#include <optional>

#include "engine/core/maths.h"

namespace Engine {

/// An upright rectangle whose `x` and `y` are its lowest corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromCorners(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Centre() const { return {x + width / 2, y + height / 2}; }

    /// The lower edges are inside, the upper ones are not.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool Overlaps(const Rect& other) const {
        return other.x + other.width > x && other.x < x + width && other.y + other.height > y && other.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction = Axis::forward;

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
    /// The distance at which the ray meets the plane, if it does.
    std::optional<float> HitPlane(Vector3 normal, Vector3 pointOnPlane) const;
};

/// A box along the axes.
struct Bounds {
    Vector3 centre;
    Vector3 size;

    static Bounds FromCorners(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }

    Vector3 Extents() const { return size * 0.5f; }
    Vector3 Min() const { return centre - Extents(); }
    Vector3 Max() const { return centre + Extents(); }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// The smallest box along the axes that holds this one after the transformation.
    Bounds Transformed(const Matrix4& matrix) const;
    /// Where the ray enters, in lengths of its direction; 0 when it starts inside.
    std::optional<float> Hit(const Ray& ray) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
