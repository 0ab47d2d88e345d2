#pragma once

#include <memory>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "framework/engine_behaviour.h"

namespace Kelvane::Rendering {

/// A camera rig placed on a sphere around a pivot, looking at it; it converts between the camera's spaces and passes
/// animation parameters to the camera's animator. Without a camera of its own it makes a child "main_camera" with one.
/// The camera's high dynamic range, multisampling and occlusion culling, which the renderer does not use, are stored.
class SphericalCameraControl final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<SphericalCameraControl>& type);

    Ref<Camera> mainCamera;
    Ref<Animator> animator;

    void OnWake() override;

    Camera& CameraComponent() const { return Require(mainCamera.Get()); }
    Vector3 CameraPosition() const { return GetObject().Position(); }
    Quaternion CameraRotation() const { return GetObject().Rotation(); }
    /// The vertical angle, in radians.
    float CameraFieldOfView() const { return glm::radians(CameraComponent().fieldOfView); }

    static Vector3 CalculatePositionOnSphere(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius) {
        return pivotPosition - lookAtDirection * sphereRadius;
    }
    void UpdateCamera(Vector3 position, Quaternion rotation);
    /// The angle in degrees.
    void UpdateCamera(Vector3 position, Quaternion rotation, float fieldOfView);
    void UpdateCamera(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius);
    void UpdateCamera(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius, float fieldOfView);
    void CopyFromCamera(const Camera& otherCamera);

    Vector3 WorldToViewportPoint(Vector3 point) const { return CameraComponent().WorldToViewportPoint(point); }
    Vector3 ViewportToWorldPoint(Vector3 point) const { return CameraComponent().ViewportToWorldPoint(point); }
    Vector3 WorldSpaceToScreenSpace(Vector3 point) const { return CameraComponent().WorldToScreenPoint(point); }
    Vector3 ScreenSpaceToWorldSpace(Vector3 point) const { return CameraComponent().ScreenToWorldPoint(point); }
    Vector3 WorldSpaceToLocalSpace(Vector3 point) const;
    Vector3 LocalSpaceToWorldSpace(Vector3 point) const;
    /// Directions, of unit length; `ArgumentError` for one that is not.
    Vector3 WorldDirectionToLocalSpace(Vector3 direction) const;
    Vector3 LocalDirectionToWorldSpace(Vector3 direction) const;
    Ray ScreenPointToRay(Vector2 point) const { return CameraComponent().ScreenPointToRay(point); }

    void MarkAsMain();
    void MarkAsAnimatable();
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    void SetAnimationTrigger(std::string_view id);
    void SetAnimationValue(std::string_view id, bool value);
    void SetAnimationValue(std::string_view id, float value);
    void SetAnimationValue(std::string_view id, int value);

    void SetHDREnabled(bool enabled) { hdr = enabled; }
    void SetMSAAEnabled(bool enabled) { msaa = enabled; }
    void SetOcclusionCullingEnabled(bool enabled) { occlusionCulling = enabled; }
    bool HDREnabled() const { return hdr; }
    bool MSAAEnabled() const { return msaa; }
    bool OcclusionCullingEnabled() const { return occlusionCulling; }

private:
    Animator& RequireAnimator() const { return Require(animator.Get()); }

    bool hdr = true, msaa = true, occlusionCulling = true;
};

}  // namespace Kelvane::Rendering
