/*
 * Moves a camera rig and forwards conversions and animation calls to the camera it carries.
 * Position and rotation are set on the rig's own object, while the field of view, tag and animator
 * belong to the camera's object, which may be a child. OnWake has to fill in the camera before
 * anything that goes through CameraComponent is used.
 */
#include "media/render/spherical_camera_control.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "framework/hierarchy/hierarchy_helper.h"

namespace Kelvane::Rendering {

namespace {

// Checks without normalising: a length of 1.00005 passes unchanged, 1.001 throws.
Vector3 UnitOrThrow(Vector3 direction) {
    if (std::abs(glm::length(direction) - 1) > 1e-4f) throw ArgumentError("The direction is not of unit length");
    return direction;
}

}  // namespace

void SphericalCameraControl::Describe(TypeBuilder<SphericalCameraControl>& type) {
    type.Base<EngineBehaviour>()
        .Field("mainCamera", &SphericalCameraControl::mainCamera)
        .Field("animator", &SphericalCameraControl::animator);
}

void SphericalCameraControl::OnWake() {
    EngineBehaviour::OnWake();
    if (Camera* found = GetComponentInChildren<Camera>(true)) {
        mainCamera = found;
        // Looked up on the camera's own object; it may be null, and the animation calls then need
        // MarkAsAnimatable first.
        animator = found->GetComponent<Animator>();
        return;
    }
    SceneObject& child = Hierarchy::HierarchyHelper::CreateSceneObject("main_camera", GetObject());
    mainCamera = &child.AddComponent<Camera>();
    animator = nullptr;
}

void SphericalCameraControl::UpdateCamera(Vector3 position, Quaternion rotation) {
    GetObject().SetPosition(position);
    GetObject().SetRotation(rotation);
}

// Takes degrees, although CameraFieldOfView answers in radians: 60 set here reads back as about
// 1.047.
void SphericalCameraControl::UpdateCamera(Vector3 position, Quaternion rotation, float fieldOfView) {
    UpdateCamera(position, rotation);
    CameraComponent().fieldOfView = fieldOfView;
}

// Steps back from the pivot against the view direction: pivot (0, 0, 0), direction (0, 0, 1) and
// radius 5 give (0, 0, -5). The direction is not normalised, so one of length 2 would double the
// distance.
void SphericalCameraControl::UpdateCamera(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius) {
    GetObject().SetRotation(LookRotation(lookAtDirection, Axis::up));
    GetObject().SetPosition(CalculatePositionOnSphere(pivotPosition, lookAtDirection, sphereRadius));
}

void SphericalCameraControl::UpdateCamera(Vector3 pivotPosition, Vector3 lookAtDirection, float sphereRadius,
                                          float fieldOfView) {
    UpdateCamera(pivotPosition, lookAtDirection, sphereRadius);
    CameraComponent().fieldOfView = fieldOfView;
}

void SphericalCameraControl::CopyFromCamera(const Camera& otherCamera) {
    // Both sides hold degrees, so the angle passes unconverted. Projection kind and clip planes
    // are not copied.
    UpdateCamera(otherCamera.GetObject().Position(), otherCamera.GetObject().Rotation(), otherCamera.fieldOfView);
}

// Relative to the camera's object, which can differ from the rig position that CameraPosition
// reports.
Vector3 SphericalCameraControl::WorldSpaceToLocalSpace(Vector3 point) const {
    return CameraComponent().GetObject().InverseTransformPoint(point);
}

Vector3 SphericalCameraControl::LocalSpaceToWorldSpace(Vector3 point) const {
    return CameraComponent().GetObject().TransformPoint(point);
}

Vector3 SphericalCameraControl::WorldDirectionToLocalSpace(Vector3 direction) const {
    // Only the rotation is applied, so position and scale have no effect. Rotating keeps the
    // length, so checking the result also checks the argument.
    return UnitOrThrow(glm::inverse(CameraComponent().GetObject().Rotation()) * direction);
}

Vector3 SphericalCameraControl::LocalDirectionToWorldSpace(Vector3 direction) const {
    return UnitOrThrow(CameraComponent().GetObject().Rotation() * direction);
}

void SphericalCameraControl::MarkAsMain() {
    CameraComponent().GetObject().SetTag("MainCamera");
}

void SphericalCameraControl::MarkAsAnimatable() {
    // Adds an animator to the camera's object and makes it the target of the calls below, in place
    // of one found by OnWake.
    animator = &CameraComponent().GetObject().AddComponent<Animator>();
}

void SphericalCameraControl::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    RequireAnimator().SetController(std::move(controller));
}

void SphericalCameraControl::SetAnimationTrigger(std::string_view id) {
    RequireAnimator().SetTrigger(id);
}

// The argument's type picks the parameter kind: true sets a bool, 1 an integer and 1.0f a float. A
// plain 1.0 is a double, matches no overload better than another and does not compile.
void SphericalCameraControl::SetAnimationValue(std::string_view id, bool value) {
    RequireAnimator().SetBool(id, value);
}

void SphericalCameraControl::SetAnimationValue(std::string_view id, float value) {
    RequireAnimator().SetFloat(id, value);
}

void SphericalCameraControl::SetAnimationValue(std::string_view id, int value) {
    RequireAnimator().SetInteger(id, value);
}

}  // namespace Kelvane::Rendering
