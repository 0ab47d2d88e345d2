#pragma once

#include <array>
#include <optional>

#include "engine/animation/camera_rig.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Game {

/// Pans the academy's free camera with one or more fingers and zooms it with two. It moves the virtual camera's
/// follow target over the ground; a released drag glides on and slows down, and the target can be kept inside a box.
/// The zoom's width is the orthographic size on a window of `referenceAspect` (width over height): a narrower window
/// keeps the same width of ground in view, and a wider one zooms in, to at most `widestScale` of the size, so that
/// what a portrait view frames stays large in a landscape one.
class DragCameraController final : public Component {
public:
    static void Describe(TypeBuilder<DragCameraController>& type);
    static constexpr int maxTouches = 11;

    void OnFirstFrame() override;
    void EngineFrame() override;

    /// Follows `target` when the camera follows its own target now, or whenever `overwrite` is set.
    void FollowTransform(SceneObject& target, bool overwrite);
    /// Takes the own target back, where the followed object stands on the ground.
    void StopFollowing();
    /// What the virtual camera follows now.
    SceneObject* Following() const { return vCam ? vCam->Follow() : nullptr; }

    Vector2 GetAverageTouchPosition() const;
    Vector2 GetAverageTouchDelta() const;
    std::optional<Vector3> GetRaycastPosition(Vector2 screen) const;
    std::optional<std::pair<int, int>> GetPinchIndices() const;
    float GetPinch();
    bool Active() const { return active; }
    /// The orthographic size that the zoom's width comes to on the present window.
    float OrthographicSize() const;
    int ActiveTouches() const { return activeTouches; }
    Vector3 ReleaseVelocity() const { return releaseVelocity; }
    SceneObject* MainFollow() const { return mainFollow; }

    bool useRaycasting = true;
    LayerMask touchLayer = allLayers;
    float minZoomtouchScale = 48;
    float maxZoomtouchScale = 15;
    float pinchSensitivity = 40;
    float maxDistance = 10;
    float inertia = 0.8f;
    float referenceAspect = 9.f / 16;
    float widestScale = 0.6f;
    Ref<BoxCollider> limitCollider;

private:
    void UpdateTouches();
    Vector2 ScreenSize() const;

    Camera* mainCam = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* vCam = nullptr;
    FollowZoom* zoom = nullptr;
    SceneObject* mainFollow = nullptr;
    std::array<Touch, maxTouches> touches{};
    int activeTouches = 0;
    float lastPinch = 0;
    Vector3 releaseVelocity{0};
    bool active = false;
};

}  // namespace Game
