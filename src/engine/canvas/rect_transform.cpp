/*
 * Turns anchors, pivot, position and size delta into a rectangle around the pivot and a local
 * position in the parent's rectangle. The setters store their values and end in `Apply`, which
 * reads the parent's rectangle and goes down to the children only when this element's own
 * rectangle changed. A root canvas gets its rectangle from `SetRootSize` instead, and `Apply`
 * leaves it alone while `isRoot` is set. The screen queries build on the result, through the
 * canvas's camera if it has one.
 */
#include "engine/canvas/rect_transform.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/render/camera.h"

namespace Engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Shorthand("rect");
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == anchorMin) return;
    anchorMin = value;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == anchorMax) return;
    anchorMax = value;
    Apply();
}

// Stores both anchors before the one `Apply`, so children are never placed by a half-changed pair.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin && max == anchorMax) return;
    anchorMin = min;
    anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == pivot) return;
    pivot = value;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (value == anchoredPosition) return;
    anchoredPosition = value;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == sizeDelta) return;
    sizeDelta = value;
    Apply();
}

// Moves the lower-left corner and leaves the upper-right where it is. With pivot 0.5, size delta
// 100 and position 0, the offset is -50; setting -30 is a change of 20, which gives size delta 80
// and position 10, so the upper offset stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (Vector2(1) - pivot);
    Apply();
}

// The mirror of `SetOffsetMin`: the position moves by the pivot's share of the change, which keeps
// the lower-left corner in place.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
    Apply();
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
    const Vector2 min = rect.Min(), max = rect.Max();
    return {Vector3(min.x, min.y, 0), Vector3(min.x, max.y, 0), Vector3(max.x, max.y, 0), Vector3(max.x, min.y, 0)};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    auto corners = LocalCorners();
    const Matrix4& world = GetObject().LocalToWorld();
    for (Vector3& corner : corners) corner = TransformPoint(world, corner);
    return corners;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.f : 0.f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // The pivot's distance from the edge, negative when measured back from the top or right. Inset
    // 10 and size 100 from the right with pivot 0.5 give -60, so the right side ends 10 inside the
    // parent. The other axis is untouched.
    anchoredPosition[axis] = fromEnd ? -inset - size * (1 - pivot[axis]) : inset + size * pivot[axis];
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->Size()[a] : 0;
    Vector2 delta = sizeDelta;
    // Takes off what the anchors already span: in a parent 400 wide with anchors 0 and 1, a size
    // of 300 needs a delta of -100. When the anchors meet, the delta is the size itself.
    delta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
    SetSizeDelta(delta);
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = GetObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    const Canvas* canvas = GetCanvas();
    const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    const Matrix4& world = GetObject().LocalToWorld();
    if (!camera) {
        // Without a camera, world x and y are screen pixels: invert the element's pose in its own plane.
        const Matrix4 inverse = glm::inverse(world);
        // The screen point and the screen's z direction, both taken into local space, form a line
        // that is then cut with the local plane z = 0.
        const Vector3 origin = TransformPoint(inverse, Vector3(screenPoint, 0));
        const Vector3 along = Vector3(inverse * Vector4(0, 0, 1, 0));
        // An element seen edge-on runs along that line, so there is no single crossing and
        // dividing by `along.z` would blow up; the point is flattened instead.
        if (std::abs(along.z) < 1e-6f) return Vector2(origin);
        const float t = -origin.z / along.z;
        return Vector2(origin + along * t);
    }
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    // The element's plane passes through its origin, column 3 of the matrix, and faces along its z
    // axis, column 2.
    const Vector3 normal = Normalised(Vector3(world[2]));
    const auto distance = ray.HitPlane(normal, Vector3(world[3]));
    if (!distance) return std::nullopt;
    return Vector2(GetObject().InverseTransformPoint(ray.PointAt(*distance)));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const auto local = ScreenToLocal(screenPoint);
    if (!local) return false;
    // All four borders count as inside, so a point on an edge shared by two elements is in both.
    return local->x >= rect.x && local->x <= rect.x + rect.width && local->y >= rect.y &&
           local->y <= rect.y + rect.height;
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = GetCanvas();
    const auto corners = WorldCorners();
    // Starts inside out, so the first corner sets both bounds.
    Vector2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : corners) {
        const Vector2 point = canvas ? canvas->WorldToScreen(corner) : Vector2(corner);
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::FromCorners(min, max);
}

// `place` is relative to the parent's pivot, which is the origin of the parent's space. A parent
// rectangle of 400 by 200 around its centre, anchors 0 and 1, pivot 0.5 and a size delta of -20
// give a size of 380 by 180 placed at (0, 0).
void RectTransform::Apply() {
    if (isRoot) return;
    const RectTransform* parent = ParentRect();
    const Rect parentRect = parent ? parent->LocalRect() : Rect{};
    const Vector2 low = parentRect.Min() + parentRect.Size() * anchorMin;
    const Vector2 high = parentRect.Min() + parentRect.Size() * anchorMax;
    const Vector2 size = high - low + sizeDelta;
    const Vector2 place = low + (high - low) * pivot + anchoredPosition;

    SceneObject& object = GetObject();
    // Without a rectangle above it, an element (a world canvas, say) stays where its object was put.
    const Vector3 position = object.LocalPosition();
    if (parent && (position.x != place.x || position.y != place.y)) object.SetLocalPosition(Vector3(place, position.z));
    const Rect placed{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // A plain move ends here: children are placed relative to this object, so they follow without
    // being visited.
    if (placed == rect) return;
    const bool resized = placed.Size() != rect.Size();
    rect = placed;
    // Walks a copy, because placing a child raises its `SizeChanged`, and a handler may change
    // this list of children.
    for (SceneObject* child : std::vector<SceneObject*>(object.Children().begin(), object.Children().end())) {
        if (auto* childRect = child->GetComponent<RectTransform>()) childRect->Apply();
    }
    // A moved pivot shifts the rectangle without resizing it, which the graphics on it still have to draw.
    CanvasSystem::NotifyRectChanged(*this, resized);
    if (resized) SizeChanged();
}

void RectTransform::SetRootSize(Vector2 size) {
    // Set even when the size turns out to be the same, since from here on `Apply` must not place
    // this rectangle by its anchors.
    isRoot = true;
    pivot = Vector2(0.5f);
    const Rect placed{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (placed == rect) return;
    rect = placed;
    SceneObject& object = GetObject();
    for (SceneObject* child : std::vector<SceneObject*>(object.Children().begin(), object.Children().end())) {
        if (auto* childRect = child->GetComponent<RectTransform>()) childRect->Apply();
    }
    CanvasSystem::NotifyRectChanged(*this, true);
    SizeChanged();
}

void RectTransform::OnWake() {
    // Remembered so that `OnParentChanged` can tell a new canvas from a mere move within the same
    // one.
    canvasSeen = GetCanvas();
    Apply();
}

// A canvas that loses its rectangle gets a new one when layout next fits it.
void RectTransform::OnDestroyed() {
    CanvasSystem::NotifyFittingChanged();
}

void RectTransform::OnParentChanged() {
    Canvas* canvas = GetCanvas();
    // Must come before `Apply`, which does nothing for a root. The rectangle stays a root only
    // while a root canvas sits on this very object; otherwise the anchors take over again.
    if (isRoot && !(canvas && &canvas->GetObject() == &GetObject() && canvas->IsRootCanvas())) isRoot = false;
    Apply();
    ParentChanged();
    CanvasSystem::NotifyHierarchyChanged();
    if (canvas == canvasSeen) return;
    // Stored before the event is raised, so a handler that moves the object again is compared with
    // the new canvas.
    canvasSeen = canvas;
    CanvasChanged();
}

}  // namespace Engine
