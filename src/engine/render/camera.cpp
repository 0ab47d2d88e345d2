/*
 * Converts between world, viewport and screen points and builds the matrices that the renderer
 * draws with. Nothing is cached: each call reads the object's place, the lens fields and the size
 * of the screen or target texture anew, so a change takes hold at the next call. Screen
 * conversions go through viewport points, which keeps the camera's own rectangle in one place,
 * PixelRect. The renderer learns of the camera in OnEnabled and drops it in OnDisabled.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/camera_rig.h"
#include "engine/render/frustum.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace Engine {

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Base<Component>()
        .Field("projection", &Camera::projection)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewport", &Camera::viewport)
        .Field("clear", &Camera::clear)
        .Field("background", &Camera::background)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("onDemand", &Camera::onDemand);
}

Camera* Camera::Main() {
    Renderer* renderer = App().FindService<Renderer>();
    return renderer ? renderer->MainCamera() : nullptr;
}

Vector2 Camera::TargetSize() const {
    if (targetTexture) return {static_cast<float>(targetTexture->Width()), static_cast<float>(targetTexture->Height())};
    return App().Service<Renderer>().ScreenSize();
}

Rect Camera::PixelRect() const {
    const Vector2 size = TargetSize();
    // The viewport is a fraction of the target: {0.5, 0, 0.5, 1} on a screen of 1920 by 1080 gives
    // {960, 0, 960, 1080}, the right half.
    return {viewport.x * size.x, viewport.y * size.y, viewport.width * size.x, viewport.height * size.y};
}

float Camera::Aspect() const {
    const Rect rect = PixelRect();
    // A rectangle without height, as a minimised window may give, counts as square, so that the
    // projection never divides by zero.
    return rect.height > 0 ? rect.width / rect.height : 1;
}

Matrix4 Camera::ViewMatrix() const {
    const SceneObject& object = GetObject();
    // The scale is given as 1 instead of the object's own, so that a scaled parent cannot stretch
    // the view.
    return glm::inverse(Compose(object.Position(), object.Rotation(), Vector3(1)));
}

Matrix4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (projection == Projection::Perspective) {
        return glm::perspective(fieldOfView * degreesToRadians, aspect, nearPlane, farPlane);
    }
    const float half = orthographicSize;
    return glm::ortho(-half * aspect, half * aspect, -half, half, nearPlane, farPlane);
}

bool Camera::Sees(const Bounds& box) const {
    return Frustum(ViewProjection()).Overlaps(box);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 clip = ViewProjection() * Vector4(world, 1);
    // In perspective a point level with the camera has a w of about 0; holding it off zero gives
    // huge numbers in place of infinities. Callers must check that the returned z is above 0,
    // since a point behind the camera can still land between 0 and 1 in x and y.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vector3 offset = world - GetObject().Position();
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, glm::dot(offset, GetObject().Forward())};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    const SceneObject& object = GetObject();
    const float x = point.x * 2 - 1, y = point.y * 2 - 1, aspect = Aspect();
    float halfHeight = orthographicSize;
    // In perspective the view widens with distance: at 40 degrees and z = 10 half its height is
    // tan(20°) * 10, about 3.64, so with an aspect of 2 the viewport point (1, 0.5) lies 7.28 to
    // the right of the axis.
    if (projection == Projection::Perspective) halfHeight = std::tan(fieldOfView * degreesToRadians / 2) * point.z;
    return object.Position() + object.Right() * (x * halfHeight * aspect) + object.Up() * (y * halfHeight) +
           object.Forward() * point.z;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect rect = PixelRect();
    return {rect.width > 0 ? (screen.x - rect.x) / rect.width : 0,
            rect.height > 0 ? (screen.y - rect.y) / rect.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect rect = PixelRect();
    return {rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    const Vector3 origin = ViewportToWorldPoint({point, nearPlane});
    if (projection == Projection::Orthographic) return {origin, GetObject().Forward()};
    // The direction runs from the eye to the point on the near plane, so nearPlane must be above 0
    // in perspective; at 0 the two points coincide and there is no direction.
    return {origin, Normalised(origin - GetObject().Position())};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(Vector2(ScreenToViewportPoint({screen, 0})));
}

void Camera::TakeLensFromBrain() {
    const CameraBrain* brain = GetComponent<CameraBrain>();
    // Without a live virtual camera the lens fields keep their last values.
    if (!brain || !brain->ActiveCamera()) return;
    const CameraLens& lens = brain->Lens();
    projection = lens.orthographic ? Projection::Orthographic : Projection::Perspective;
    orthographicSize = lens.orthographicSize;
    fieldOfView = lens.fieldOfView;
    nearPlane = lens.nearClip;
    farPlane = lens.farClip;
}

bool Camera::TakeTurn() {
    if (!onDemand) return true;
    // Reads and clears the request in one step, so several calls to Render before a turn give one
    // drawing.
    return std::exchange(renderRequested, false);
}

void Camera::OnEnabled() {
    App().Service<Renderer>().Add(*this);
}

void Camera::OnDisabled() {
    if (Renderer* renderer = App().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace Engine
