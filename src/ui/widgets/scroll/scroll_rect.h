#pragma once

#include <optional>

#include "engine/canvas/scroll_view.h"
#include "foundation/async/async_operation.h"
#include "foundation/engine_names.h"

namespace Kelvane::Ui {

/// The engine's scroll view with a switch for interaction and the events that page snapping, selectors and
/// populators follow: a drag began, the content changed size, `Dragging` changed, and the view was dragged past its
/// limits (on every such step, and once more with `held` false when that drag ends).
class ScrollRect : public ScrollView, public IDebugLogType {
public:
    static void Describe(TypeBuilder<ScrollRect>& type);

    bool Dragging() const { return draggingValue; }
    /// Raises `draggingChanged` only on a change.
    void SetDragging(bool value);
    bool Interactable() const { return !interactionDisabled; }
    /// Switching it off in mid-drag ends that drag, so that nothing is left dragging.
    void SetInteractable(bool value);
    /// The velocity in viewports a second.
    Vector2 ScaledVelocity() const;
    /// The rectangle of something inside the content, in the viewport's space.
    Rect GetContentRectangle(const RectTransform& rect) const;
    /// Moves the normalised position a share of the way (`smoothing` of it left after a second) towards where `point`
    /// of the content sits at the viewport's lower-left corner, on the axes that can scroll: one whose content is
    /// no larger than the view counts as there. True once within `floor`, or (1 / content height) squared if more;
    /// `exact` then puts it on the goal.
    bool EaseTowards(const RectTransform& content, Vector2 point, float smoothing, float dt, float floor, bool exact);
    /// The over-limit amount remembered from the present drag.
    const std::optional<Vector2>& DraggedOverLimit() const { return draggedOverLimit; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void EngineLateFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

    Event<> startedScrolling;
    Event<Vector3> contentSizeChanged;
    Event<bool> draggingChanged;
    /// The amount past the limits (negative below 0, positive above 1), the velocity, and whether still held.
    Event<Vector2, Vector2, bool> draggingOverLimit;

private:
    void EndDrag();

    bool draggingValue = false;
    bool interactionDisabled = false;
    std::optional<Vector2> draggedOverLimit;
    Vector3 currentContentSize{0};
};

void RegisterScrollRect();

}  // namespace Kelvane::Ui
