#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace Engine {

/// A smooth path through points given in its object's own space, measured by distance along it in the world. A
/// looping path joins its last point to its first and wraps distances round; one that does not holds them to its
/// ends.
class SplinePath final : public Component {
public:
    static void Describe(TypeBuilder<SplinePath>& type);

    const std::vector<Vector3>& Points() const { return points; }
    void SetPoints(std::vector<Vector3> value);
    bool Loops() const { return loop; }
    void SetLoops(bool value);

    /// In world units; 0 with fewer than two points.
    float Length() const;
    /// In the world. The object's position with no points, and the one point with one.
    Vector3 PositionAt(float distance) const;
    /// Facing along the path, with the world's up as up.
    Quaternion RotationAt(float distance) const;
    Vector3 DirectionAt(float distance) const;

    void OnFieldsChanged() override { measured = false; }

private:
    static constexpr int samplesPerSegment = 16;

    /// Remeasures when the points or the object's pose have changed.
    void Measure() const;
    /// Where along its segments a distance falls: segment and the parameter within it.
    std::pair<int, float> Locate(float distance) const;
    Vector3 Evaluate(int segment, float parameter) const;
    int SegmentCount() const;

    std::vector<Vector3> points;
    bool loop = false;

    mutable std::vector<float> lengths;  ///< Along the path at each sample, starting with 0.
    mutable std::uint32_t measuredVersion = ~std::uint32_t(0);
    mutable bool measured = false;
};

}  // namespace Engine
