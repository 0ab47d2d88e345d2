#pragma once

#include <memory>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "framework/engine_behaviour.h"

namespace Kelvane::Rendering {

/// Marks what stands in for an engine object.
class IProxy {
public:
    virtual ~IProxy() = default;
};

/// A camera as its users see it: where it is, its angle in radians, and its conversions between spaces.
class ICameraProxy {
public:
    virtual ~ICameraProxy() = default;
    virtual Camera& CameraComponent() const = 0;
    virtual Vector3 CameraPosition() const = 0;
    virtual Quaternion CameraRotation() const = 0;
    virtual float CameraFieldOfView() const = 0;
    virtual void CopyFromCamera(const Camera& otherCamera) = 0;
    virtual Vector3 WorldToViewportPoint(Vector3 point) const = 0;
    virtual Vector3 ViewportToWorldPoint(Vector3 point) const = 0;
    virtual Vector3 WorldSpaceToLocalSpace(Vector3 point) const = 0;
    virtual Vector3 LocalSpaceToWorldSpace(Vector3 point) const = 0;
    virtual Vector3 WorldSpaceToScreenSpace(Vector3 point) const = 0;
    virtual Vector3 ScreenSpaceToWorldSpace(Vector3 point) const = 0;
    virtual Vector3 WorldDirectionToLocalSpace(Vector3 direction) const = 0;
    virtual Vector3 LocalDirectionToWorldSpace(Vector3 direction) const = 0;
    virtual Ray ScreenPointToRay(Vector2 point) const = 0;
};

/// A camera that can be moved.
class ICameraControlProxy : public ICameraProxy {
public:
    virtual void UpdateCamera(Vector3 position, Quaternion rotation) = 0;
    /// The angle in degrees.
    virtual void UpdateCamera(Vector3 position, Quaternion rotation, float fieldOfView) = 0;
};

/// A camera placed on a sphere round a pivot, looking along a direction.
class ISphericalCameraControlProxy : public ICameraControlProxy {
public:
    using ICameraControlProxy::UpdateCamera;
    virtual void UpdateCamera(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius) = 0;
    virtual void UpdateCamera(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius,
                              float fieldOfView) = 0;
};

/// A camera driven by an animator's parameters.
class IAnimatableCameraProxy {
public:
    virtual ~IAnimatableCameraProxy() = default;
    virtual void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) = 0;
    virtual void SetAnimationTrigger(std::string_view id) = 0;
    virtual void SetAnimationValue(std::string_view id, bool value) = 0;
    virtual void SetAnimationValue(std::string_view id, float value) = 0;
    virtual void SetAnimationValue(std::string_view id, int value) = 0;
};

/// A camera rig placed on a sphere around a pivot, looking at it; it converts between the camera's spaces and passes
/// animation parameters to the camera's animator. Without a camera of its own it makes a child "main_camera" with one.
/// The camera's high dynamic range, multisampling, occlusion culling and depth texture, which the renderer does not
/// use, are stored.
class SphericalCameraControl final : public EngineBehaviour,
                                     public ISphericalCameraControlProxy,
                                     public IAnimatableCameraProxy,
                                     public IProxy {
public:
    enum class DepthTextureMode : std::int32_t { None = 0, Depth = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(DepthTextureMode, None, Depth)

    static void Describe(TypeBuilder<SphericalCameraControl>& type);

    Ref<Camera> mainCamera;
    Ref<Animator> animator;

    void OnWake() override;

    Camera& CameraComponent() const override { return Require(mainCamera.Get()); }
    Vector3 CameraPosition() const override { return GetObject().Position(); }
    Quaternion CameraRotation() const override { return GetObject().Rotation(); }
    /// The vertical angle, in radians.
    float CameraFieldOfView() const override { return glm::radians(CameraComponent().fieldOfView); }

    static Vector3 CalculatePositionOnSphere(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius) {
        return pivotPosition - lookAtDirection * sphereRadius;
    }
    void UpdateCamera(Vector3 position, Quaternion rotation) override;
    void UpdateCamera(Vector3 position, Quaternion rotation, float fieldOfView) override;
    void UpdateCamera(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius) override;
    void UpdateCamera(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius, float fieldOfView) override;
    void CopyFromCamera(const Camera& otherCamera) override;

    Vector3 WorldToViewportPoint(Vector3 point) const override { return CameraComponent().WorldToViewportPoint(point); }
    Vector3 ViewportToWorldPoint(Vector3 point) const override { return CameraComponent().ViewportToWorldPoint(point); }
    Vector3 WorldSpaceToScreenSpace(Vector3 point) const override {
        return CameraComponent().WorldToScreenPoint(point);
    }
    Vector3 ScreenSpaceToWorldSpace(Vector3 point) const override {
        return CameraComponent().ScreenToWorldPoint(point);
    }
    Vector3 WorldSpaceToLocalSpace(Vector3 point) const override;
    Vector3 LocalSpaceToWorldSpace(Vector3 point) const override;
    /// Directions, of unit length; `ArgumentError` for one that is not.
    Vector3 WorldDirectionToLocalSpace(Vector3 direction) const override;
    Vector3 LocalDirectionToWorldSpace(Vector3 direction) const override;
    Ray ScreenPointToRay(Vector2 point) const override { return CameraComponent().ScreenPointToRay(point); }

    void MarkAsMain();
    void MarkAsAnimatable();
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) override;
    void SetAnimationTrigger(std::string_view id) override;
    void SetAnimationValue(std::string_view id, bool value) override;
    void SetAnimationValue(std::string_view id, float value) override;
    void SetAnimationValue(std::string_view id, int value) override;

    DepthTextureMode GetDepthTextureMode() const { return depthTextureMode; }
    void SetDepthTextureMode(DepthTextureMode value) { depthTextureMode = value; }

    void SetHDREnabled(bool enabled) { hdr = enabled; }
    void SetMSAAEnabled(bool enabled) { msaa = enabled; }
    void SetOcclusionCullingEnabled(bool enabled) { occlusionCulling = enabled; }
    bool HDREnabled() const { return hdr; }
    bool MSAAEnabled() const { return msaa; }
    bool OcclusionCullingEnabled() const { return occlusionCulling; }

private:
    Animator& RequireAnimator() const { return Require(animator.Get()); }

    bool hdr = true, msaa = true, occlusionCulling = true;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
};

}  // namespace Kelvane::Rendering
