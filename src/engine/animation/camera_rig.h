#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Engine {

/// What a camera sees through: a size for an orthographic lens, an angle for a perspective one.
struct CameraLens {
    static void Describe(TypeBuilder<CameraLens>& type);

    bool orthographic = true;
    float orthographicSize = 10;  ///< Half the height of the view, in world units.
    float fieldOfView = 40;       ///< The vertical angle, in degrees.
    float nearClip = 0.1f;
    float farClip = 1000;
};

/// A camera position that the `CameraBrain` may take: it keeps `offset` from the object it follows, in the world's
/// axes, and looks the way its own object faces. Of those enabled, the one of highest priority is live; among equals,
/// the last enabled.
class VirtualCamera final : public Component {
public:
    static void Describe(TypeBuilder<VirtualCamera>& type);

    int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }
    SceneObject* Follow() const { return follow.Get(); }
    void SetFollow(SceneObject* value) { follow = value; }
    Vector3 Offset() const { return offset; }
    void SetOffset(Vector3 value) { offset = value; }
    const CameraLens& Lens() const { return lens; }
    CameraLens& Lens() { return lens; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class CameraRig;

    /// Moves its object after the followed one; `damping` is about how many seconds it takes to catch up.
    void Track(float deltaTime);

    int priority = 10;
    Ref<SceneObject> follow;
    Vector3 offset{0, 10, -10};
    float damping = 0;
    CameraLens lens;
    std::uint64_t enabledOrder = 0;
};

/// Beside a `VirtualCamera`: for a perspective lens, widens or narrows the angle so that about `width` world units
/// across show at the followed object, within the limits, easing there over about `damping` seconds. An orthographic
/// lens is left to whoever sets its size.
class FollowZoom final : public Component {
public:
    static void Describe(TypeBuilder<FollowZoom>& type);

    float Width() const { return width; }
    void SetWidth(float value) { width = value; }
    float MinimumWidth() const { return minimumWidth; }
    float MaximumWidth() const { return maximumWidth; }
    float Damping() const { return damping; }
    void SetDamping(float value) { damping = value; }

private:
    friend class CameraRig;

    void Apply(VirtualCamera& camera, float deltaTime) const;

    float width = 15;
    float minimumWidth = 2;
    float maximumWidth = 100;
    float damping = 1;
};

/// On the main camera's object: takes the pose and lens of the live virtual camera in `Phase::Cameras`, and hands the
/// lens to the `Camera` beside it, if any.
class CameraBrain final : public Component {
public:
    static void Describe(TypeBuilder<CameraBrain>&);

    /// Null while no virtual camera is enabled.
    VirtualCamera* ActiveCamera() const { return active.Get(); }
    const CameraLens& Lens() const { return lens; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class CameraRig;

    Ref<VirtualCamera> active;
    CameraLens lens;
};

/// The application's virtual cameras and brains, worked in `Phase::Cameras`. Reach it through
/// `App().Service<CameraRig>()`.
class CameraRig {
public:
    CameraRig();

    /// The live virtual camera, or null.
    VirtualCamera* Live() const;

private:
    friend class VirtualCamera;
    friend class CameraBrain;

    void Step();

    std::vector<VirtualCamera*> cameras;
    /// The cameras that a step tracks, taken before any of them can come or go; kept to save an allocation a frame.
    std::vector<Ref<VirtualCamera>> tracked;
    std::vector<CameraBrain*> brains;
    std::uint64_t enabledCount = 0;
    Connection stepping;
};

}  // namespace Engine
