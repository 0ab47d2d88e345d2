/*
 * Moves an object round a closed path and derives its whole pose from one number, the distance
 * walked. The frame callback and the distance property both end in `Place`, so setting a distance
 * gives the same pose as walking there. Positions and rotations are written in local space.
 */
#include "engine/render/walker.h"

namespace Engine {

void Walker::Describe(TypeBuilder<Walker>& type) {
    type.Base<Component>()
        .Field("path", &Walker::path)
        .Field("speed", &Walker::speed)
        .Field("stride", &Walker::stride)
        .Field("swing", &Walker::swing)
        .Field("bob", &Walker::bob)
        .Field("body", &Walker::body)
        .Field("leftArm", &Walker::leftArm)
        .Field("rightArm", &Walker::rightArm)
        .Field("leftLeg", &Walker::leftLeg)
        .Field("rightLeg", &Walker::rightLeg)
        .Property("distance", &Walker::Distance, &Walker::SetDistance);
}

void Walker::SetDistance(float metres) {
    distance = metres;
    Place();
}

void Walker::EngineFrame() {
    distance += speed * Time().DeltaTime();
    Place();
}

void Walker::Place() {
    if (path.size() < 2) return;
    float length = 0;
    for (std::size_t i = 0; i < path.size(); ++i) length += glm::distance(path[i], path[(i + 1) % path.size()]);
    if (length <= 0) return;
    // On four legs of 1 m, a distance of 5.5 leaves 1.5: the first leg takes 1 and the object
    // stands halfway along the second.
    float left = Repeat(distance, length);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vector3 from = path[i], to = path[(i + 1) % path.size()];
        const float leg = glm::distance(from, to);
        if (left > leg) {
            left -= leg;
            continue;
        }
        SceneObject& object = GetObject();
        object.SetLocalPosition(Lerp(from, to, leg > 0 ? left / leg : 0));
        if (leg > 0) object.SetLocalRotation(LookRotation(to - from));
        break;
    }
    // Uses the unwrapped distance, so the gait does not jump where the loop closes.
    const float phase = 2 * pi * distance / std::max(stride, 0.01f), sway = std::sin(phase) * swing;
    const auto turn = [](const Ref<SceneObject>& limb, float degrees) {
        if (limb) limb->SetLocalRotation(Euler({degrees, 0, 0}));
    };
    turn(leftArm, sway);
    turn(rightArm, -sway);
    turn(leftLeg, -sway);
    turn(rightLeg, sway);
    if (body) body->SetLocalPosition({0, std::abs(std::cos(phase)) * bob, 0});
}

}  // namespace Engine
