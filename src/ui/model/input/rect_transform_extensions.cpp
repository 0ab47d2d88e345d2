/*
 * Converts between an element's rectangle and the screen, in both directions. Reading takes the
 * four world corners, projects them if the canvas has a world camera, and works on the box around
 * them. Writing gathers the anchors at the parent's centre, applies that, measures the target in
 * the element's own space and moves the element by the result.
 */
#include "ui/model/input/rect_transform_extensions.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace Kelvane::Ui {

Camera* RectTransformExtensions::GetWorldCamera(const Canvas* canvas) {
    // Null for a missing canvas too; callers then take world positions as screen positions.
    return canvas && canvas->GetRenderMode() == Canvas::RenderMode::World ? canvas->WorldCamera() : nullptr;
}

std::array<Vector2, 4> RectTransformExtensions::GetScreenCorners(const RectTransform& transform, const Canvas* canvas) {
    const Camera* camera = GetWorldCamera(canvas);
    std::array<Vector2, 4> corners;
    const std::array<Vector3, 4> world = transform.WorldCorners();
    for (std::size_t index = 0; index < 4; ++index) {
        corners[index] = camera ? Vector2(camera->WorldToScreenPoint(world[index])) : Vector2(world[index]);
    }
    return corners;
}

Rect RectTransformExtensions::GetScreenRectangle(const RectTransform& transform, const Canvas* canvas) {
    const std::array<Vector2, 4> corners = GetScreenCorners(transform, canvas);
    // All four corners are compared because a turned element's first and third need not be the
    // extremes: a square of side 10 turned by 45 degrees gives a box of about 14.1.
    Vector2 min = corners[0], max = corners[0];
    for (const Vector2& corner : corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    return Rect::FromCorners(min, max);
}

Vector2 RectTransformExtensions::GetScreenPosition(const RectTransform& transform, const Canvas* canvas,
                                                   Vector2 pivot) {
    const Rect rectangle = GetScreenRectangle(transform, canvas);
    // With a minimum of (100, 50) and a size of (200, 80), pivot (0.5, 2) becomes (0.5, 1) and
    // gives (200, 130).
    const Vector2 clamped = glm::clamp(pivot, Vector2(0), Vector2(1));
    return rectangle.Min() + rectangle.Size() * clamped;
}

Vector2 RectTransformExtensions::ToLocal(const RectTransform& transform, const Canvas* canvas, Vector2 screen) {
    if (GetWorldCamera(canvas)) return transform.ScreenToLocal(screen).value_or(Vector2(0));
    return Vector2(transform.GetObject().InverseTransformPoint(Vector3(screen, 0)));
}

void RectTransformExtensions::SetScreenRectangle(RectTransform& transform, const Canvas* canvas,
                                                 const Rect& rectangle) {
    transform.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    transform.SetPivot(Vector2(0.5f));
    // ToLocal measures in the element's own space, which the new anchors and pivot have moved, so
    // they must be applied first.
    transform.Apply();
    const Vector2 min = ToLocal(transform, canvas, rectangle.Min());
    const Vector2 max = ToLocal(transform, canvas, rectangle.Min() + rectangle.Size());
    // The rectangle's own space is its parent's, moved to its pivot, while it is neither turned nor scaled.
    transform.SetAnchoredPosition(transform.AnchoredPosition() + (min + max) * 0.5f);
    // Local corners (-30, 10) and (50, 70) move the element by (10, 40) and make it (80, 60).
    transform.SetSizeDelta(max - min);
    transform.Apply();
}

void RectTransformExtensions::SetScreenPosition(RectTransform& transform, const Canvas* canvas, Vector2 position,
                                                Vector2 pivot) {
    transform.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    transform.SetPivot(pivot);
    transform.Apply();
    // The pivot is the local origin, so the target's local coordinates are the distance to move.
    transform.SetAnchoredPosition(transform.AnchoredPosition() + ToLocal(transform, canvas, position));
    transform.Apply();
}

void RectTransformExtensions::SetScreenPosition(RectTransform& transform, const Canvas* canvas, Vector2 position,
                                                Alignment alignment) {
    // In the order of Alignment. A negative value becomes a huge index and is refused as well.
    static constexpr Vector2 pivots[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 0.5f}};
    const auto index = static_cast<std::size_t>(alignment);
    if (index >= std::size(pivots)) throw NotImplementedError("The alignment is not implemented");
    SetScreenPosition(transform, canvas, position, pivots[index]);
}

}  // namespace Kelvane::Ui
