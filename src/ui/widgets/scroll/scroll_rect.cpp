/*
 * Adds to the engine's scroll view a switch for interaction, drag and size events, and an easing
 * step that page snaps and selectors share. Pointer calls pass through the switch, then to the
 * base class, and set the dragging flag through SetDragging, which tells listeners. EaseTowards
 * keeps no state between calls: a caller repeats it frame by frame until it returns true.
 */
#include "ui/widgets/scroll/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Kelvane::Ui {

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    type.Base<ScrollView>().Base<IDebugLogType>().Field("interactionDisabled", &ScrollRect::interactionDisabled);
}

void ScrollRect::SetDragging(bool value) {
    if (value == draggingValue) return;
    // Stored before the event goes out, so a listener that asks Dragging() gets the new value.
    draggingValue = value;
    draggingChanged(value);
}

void ScrollRect::SetInteractable(bool value) {
    interactionDisabled = !value;
    if (value) return;
    // Goes round this class's own OnEndDrag, which would return at once now that interaction is
    // disabled. The remembered over-limit amount is dropped without a closing event.
    if (IsDragging()) EndDrag();
    draggedOverLimit.reset();
    SetDragging(false);
}

void ScrollRect::EndDrag() {
    PointerEventData data;
    ScrollView::OnEndDrag(data);
}

Vector2 ScrollRect::ScaledVelocity() const {
    return Velocity() / ViewRect().Size();
}

// Converts two opposite corners through world space, which gives the true rectangle as long as the
// rect is not rotated against the viewport.
Rect ScrollRect::GetContentRectangle(const RectTransform& rect) const {
    const RectTransform& view = ViewRect();
    const Rect local = rect.LocalRect();
    const auto toView = [&](Vector2 point) {
        return Vector2(view.GetObject().InverseTransformPoint(rect.GetObject().TransformPoint(Vector3(point, 0))));
    };
    const Vector2 min = toView(local.Min()), max = toView(local.Max());
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (interactionDisabled) return;
    ScrollView::OnBeginDrag(data);
    startedScrolling();
    // Every pointer is a finger or the mouse's left button: the primary one.
    if (IsActiveAndEnabled()) SetDragging(true);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (interactionDisabled) return;
    const Vector2 position = NormalisedPosition();
    // Per axis, the part outside 0 to 1: 1.25 gives 0.25, -0.1 gives -0.1, and 0.7 gives 0. The
    // position is read before the base class handles this step.
    const Vector2 over(std::min(0.f, position.x) + std::max(0.f, position.x - 1),
                       std::min(0.f, position.y) + std::max(0.f, position.y - 1));
    if (glm::dot(over, over) > std::numeric_limits<float>::denorm_min()) {
        draggingOverLimit(over, Velocity(), true);
        draggedOverLimit = over;
    } else {
        draggedOverLimit.reset();
    }
    ScrollView::OnDrag(data);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (interactionDisabled) return;
    ScrollView::OnEndDrag(data);
    // Taking the value and clearing it together makes the closing event go out once per drag.
    if (const std::optional<Vector2> over = std::exchange(draggedOverLimit, std::nullopt)) {
        draggingOverLimit(*over, Velocity(), false);
    }
    // Comes last, so listeners that start an easing on release find the base class's drag already
    // ended.
    SetDragging(false);
}

void ScrollRect::EngineLateFrame() {
    ScrollView::EngineLateFrame();
    // The remembered size starts at zero, so the first content with a size of its own raises the
    // event.
    const Vector3 size(ContentBounds().Size(), 0);
    if (size == currentContentSize) return;
    currentContentSize = size;
    contentSizeChanged(size);
}

void ScrollRect::OnEnabled() {
    ScrollView::OnEnabled();
    if (!Content()) return;
    UpdateBounds();
    SetNormalisedPosition(NormalisedPosition());
}

void ScrollRect::OnDisabled() {
    ScrollView::OnDisabled();
    SetDragging(false);
}

bool ScrollRect::EaseTowards(const RectTransform& content, Vector2 point, float smoothing, float dt, float floor,
                             bool exact) {
    const Rect c = content.LocalRect();
    const Rect v = ViewRect().LocalRect();
    // Compared with a squared distance in normalised units. For content 500 high it is 0.002
    // squared, or 4e-6, which outweighs a floor of 1e-6.
    const float tolerance = std::max(std::pow(1 / c.height, 2.f), floor);
    const Vector2 extent(c.width - v.width, c.height - v.height);
    const Vector2 current = NormalisedPosition();
    // Makes the pace independent of the frame rate: with smoothing 0.01, half a second leaves 0.1
    // of the way, and two such steps leave 0.01. Smoothing 0 covers the whole way in one step of
    // positive time.
    const float step = 1 - std::pow(smoothing, dt);
    Vector2 goal = current, next = current;
    for (int axis = 0; axis < 2; ++axis) {
        // An axis that cannot scroll keeps goal and next equal, so it adds nothing to the distance
        // left, and a division by zero is avoided.
        if (!(extent[axis] > 0)) continue;
        goal[axis] = Clamp01((point[axis] - c.Min()[axis]) / extent[axis]);
        next[axis] = std::lerp(current[axis], goal[axis], Clamp01(step));
    }
    const Vector2 left = goal - next;
    const bool arrived = glm::dot(left, left) < tolerance;
    const Vector2 shown = arrived && exact ? goal : next;
    for (int axis = 0; axis < 2; ++axis) {
        if (extent[axis] > 0) SetNormalisedPosition(axis, shown[axis]);
    }
    return arrived;
}

void RegisterScrollRect() {
    Register<ScrollRect>();
}

}  // namespace Kelvane::Ui
