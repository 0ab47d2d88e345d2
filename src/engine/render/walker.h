#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace Engine {

/// Walks its object round a closed loop of points at `speed` metres a second, facing where it goes, and swings the
/// arms and legs it is given in step: a figure of rigid pieces brought to life without an animation clip.
class Walker final : public Component {
public:
    static void Describe(TypeBuilder<Walker>& type);

    /// Puts it that far along the loop.
    void SetDistance(float metres);
    float Distance() const { return distance; }

    void EngineFrame() override;

    std::vector<Vector3> path;
    float speed = 1.2f;
    float stride = 0.9f;  ///< Metres walked in one swing forward and back.
    float swing = 35;     ///< Degrees.
    float bob = 0.05f;
    Ref<SceneObject> body, leftArm, rightArm, leftLeg, rightLeg;

private:
    void Place();
    float distance = 0;
};

}  // namespace Engine
