#pragma once

#include <array>

#include "engine/core/geometry.h"

namespace Engine {

/// The six planes of what a view-projection matrix can see, for culling boxes.
struct Frustum {
    explicit Frustum(const Matrix4& viewProjection);

    /// False only when the box lies wholly outside one plane; a box near a corner may pass.
    bool Overlaps(const Bounds& box) const;

    std::array<Vector4, 6> planes;  ///< Inside where dot(plane.xyz, point) + plane.w >= 0.
};

}  // namespace Engine
