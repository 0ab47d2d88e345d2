#pragma once

#include <deque>

#include "engine/scene/component.h"

namespace Engine {

/// A fading band behind its object as it moves: a thrown hat, a jetpack, a coin. It keeps the last `seconds` of the
/// path and always turns its face to the camera.
class Trail final : public Component {
public:
    struct Point {
        Vector3 position;
        double time = 0;
    };

    static void Describe(TypeBuilder<Trail>& type);

    const std::deque<Point>& Points() const { return points; }
    /// Forgets the path, as after a jump.
    void Clear() { points.clear(); }

    void EngineLateFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

    float seconds = 0.4f;
    float width = 0.2f;
    float minimumDistance = 0.05f;
    Colour startColour = Colour::White(), endColour = Colour::White().WithAlpha(0);

private:
    std::deque<Point> points;
};

}  // namespace Engine
