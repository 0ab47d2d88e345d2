/*
 * Reads the six planes straight out of the matrix's rows and culls a box by its farthest reach
 * along each plane's normal.
 */
#include "engine/render/frustum.h"

namespace Engine {

Frustum::Frustum(const Matrix4& m) {
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
        row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // The planes stay unnormalised: distance and reach scale alike, so the sign in `Overlaps`
    // still holds.
    planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::Overlaps(const Bounds& box) const {
    const Vector3 centre = box.centre, extents = box.Extents();
    for (const Vector4& plane : planes) {
        const Vector3 normal(plane);
        const float reach = glm::dot(glm::abs(normal), extents);
        if (glm::dot(normal, centre) + plane.w + reach < 0) return false;
    }
    return true;
}

}  // namespace Engine
