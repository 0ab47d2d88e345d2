/*
 * Wraps ScrollView's pointer and frame handlers with events for dragging, overshoot and content
 * size, and with a switch that turns interaction off. While interactionDisabled is set the pointer
 * handlers return at once, and the dragging flag changes here through SetDragging, which tells
 * listeners.
 */
#include "ui/widgets/scroll_rect.h"

#include <limits>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Kelvane::Ui {

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    type.Base<ScrollView>().Base<IDebugLogType>().Field("interactionDisabled", &ScrollRect::interactionDisabled);
}

// Stores the value before raising the event, so a listener that calls back with the same value
// returns at once.
void ScrollRect::SetDragging(bool value) {
    if (value == draggingValue) return;
    draggingValue = value;
    draggingChanged(value);
}

void ScrollRect::SetInteractable(bool value) {
    interactionDisabled = !value;
    if (value) return;
    // interactionDisabled is already set, so this class's own OnEndDrag would return early;
    // EndDrag calls the base version directly.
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

// Carries two opposite corners through world space, so a mirrored axis gives a negative width or
// height.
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
    // Overshoot per axis: 1.2 gives 0.2, -0.1 gives -0.1, and positions from 0 to 1 give 0. It is
    // measured before the base class handles this event.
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
    // Clears the stored overshoot as it reads it, so a drag that ended past the limit sends one
    // closing event with false.
    if (const std::optional<Vector2> over = std::exchange(draggedOverLimit, std::nullopt)) {
        draggingOverLimit(*over, Velocity(), false);
    }
    SetDragging(false);
}

void ScrollRect::EngineLateFrame() {
    ScrollView::EngineLateFrame();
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

void RegisterScrollRect() {
    Register<ScrollRect>();
}

}  // namespace Kelvane::Ui
