/*
 * Scrolls `content` under the viewport by changing its anchored position, and measures both
 * rectangles in the viewport's space. UpdateBounds refreshes the cached rectangles, and
 * CalculateOffset and NormalisedPosition read them as they stand, so they must be refreshed after
 * a move. Dragging and the wheel place the content directly; EngineLateFrame then eases it back
 * within the limits or lets it coast, measures the speed of a drag and raises ValueChanged. The
 * `dragging` flag keeps easing and coasting off while a pointer holds the content.
 */
#include "engine/canvas/scroll_view.h"

#include "engine/canvas/layout.h"
#include "engine/canvas/rect_transform.h"

namespace Engine {

namespace {

/// Bounds pass through the world and back, so they differ by rounding: less than this is within the limits.
constexpr float limitTolerance = 0.01f;

/// How far an element pulled past its limit actually goes: less and less the further it is pulled.
float RubberDelta(float over, float viewSize) {
    // A view without size would divide by zero below.
    if (viewSize <= 0) return 0;
    // Approaches `viewSize` but does not reach it: a pull of 100 in a view of 100 gives (1 - 1 /
    // 1.55) * 100, about 35.5.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * Sign(over);
}

}  // namespace

void ScrollView::Describe(TypeBuilder<ScrollView>& type) {
    type.Base<Component>()
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movementType", &ScrollView::movementType)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

RectTransform& ScrollView::ViewRect() const {
    return viewport ? *viewport : GetObject().GetOrAddComponent<RectTransform>();
}

void ScrollView::UpdateBounds() {
    const RectTransform& view = ViewRect();
    viewBounds = view.LocalRect();
    if (!content) {
        // Equal rectangles leave nothing to correct and nothing hidden.
        contentBounds = viewBounds;
        return;
    }
    // Starts inside out, so that the first corner replaces both ends.
    Vector2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : content->WorldCorners()) {
        // Corners go through world space because the content may be scaled or rotated relative to
        // the view.
        const Vector2 local(view.GetObject().InverseTransformPoint(corner));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    // Content smaller than the view counts as filling it, placed by its pivot.
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // A view 100 high with content 60 high misses 40. With a pivot of 1 all 40 go below it, so
        // the content rests at the top; with 0.5 each side gets 20.
        const float missing = viewBounds.Size()[axis] - (max[axis] - min[axis]);
        if (missing > 0) {
            min[axis] -= missing * pivot[axis];
            max[axis] += missing * (1 - pivot[axis]);
        }
    }
    contentBounds = Rect::FromCorners(min, max);
}

Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (movementType == Movement::Unrestricted) return offset;
    const Vector2 min = contentBounds.Min() + delta, max = contentBounds.Max() + delta;
    if (horizontal) {
        // A negative `toMin` is a gap at the left and a positive `toMax` one at the right.
        // UpdateBounds made the content at least as large as the view, so beyond rounding only one
        // can occur. With the view at 0 to 100 and content at 0 to 300, a delta of 20 leaves a gap
        // of 20 at the left and gives an offset of -20.
        const float toMin = viewBounds.Min().x - min.x, toMax = viewBounds.Max().x - max.x;
        if (toMin < -limitTolerance) {
            offset.x = toMin;
        } else if (toMax > limitTolerance) {
            offset.x = toMax;
        }
    }
    if (vertical) {
        const float toMin = viewBounds.Min().y - min.y, toMax = viewBounds.Max().y - max.y;
        if (toMax > limitTolerance) {
            offset.y = toMax;
        } else if (toMin < -limitTolerance) {
            offset.y = toMin;
        }
    }
    return offset;
}

void ScrollView::SetContentPosition(Vector2 position) {
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    // An axis that does not scroll keeps its position, whatever the caller worked out for it.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

float ScrollView::NormalisedPosition(int axis) const {
    // The length that does not fit in the view. With the view at 0 to 100 and content at -50 to
    // 250 it is 200, and the position is 50 / 200 = 0.25. The result is not clamped, so content
    // pulled past a limit reads below 0 or above 1.
    const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0) return viewBounds.Min()[axis] > contentBounds.Min()[axis] ? 1.f : 0.f;
    return (viewBounds.Min()[axis] - contentBounds.Min()[axis]) / hidden;
}

Vector2 ScrollView::NormalisedPosition() const {
    return {NormalisedPosition(0), NormalisedPosition(1)};
}

void ScrollView::SetNormalisedPosition(int axis, float value) {
    if (!content) return;
    UpdateBounds();
    const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
    // The inverse of NormalisedPosition: 0.25 of 200 hidden puts the content's lower edge 50 below
    // the view's.
    const float wanted = viewBounds.Min()[axis] - value * hidden;
    const float move = wanted - contentBounds.Min()[axis];
    if (std::abs(move) <= 0.01f) return;
    Vector2 position = content->AnchoredPosition();
    position[axis] += move;
    // Set directly and not through SetContentPosition, so code can also place an axis that the
    // user cannot scroll.
    content->SetAnchoredPosition(position);
    UpdateBounds();
    // Otherwise leftover speed would carry the content away from the place just set.
    velocity[axis] = 0;
}

void ScrollView::SetNormalisedPosition(Vector2 value) {
    SetNormalisedPosition(0, value.x);
    SetNormalisedPosition(1, value.y);
}

void ScrollView::OnInitialisePotentialDrag(PointerEventData& /*data*/) {
    velocity = Vector2(0);
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    // From where the finger went down, so that the content stays under it past the drag threshold too.
    pointerStart = ViewRect().ScreenToLocal(data.pressPosition).value_or(Vector2(0));
    // OnDrag works from these two starting points and not from step to step, so rounding does not
    // add up over a long drag.
    contentStart = content->AnchoredPosition();
    dragging = true;
}

void ScrollView::OnDrag(PointerEventData& data) {
    if (!dragging || !IsActiveAndEnabled() || !content) return;
    const auto local = ViewRect().ScreenToLocal(data.position);
    // Without a point on the view's plane this move is skipped, and the drag goes on with the next
    // one.
    if (!local) return;
    UpdateBounds();
    Vector2 position = contentStart + (*local - pointerStart);
    // The bounds describe the current position, so the limit check takes the difference from it.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == Movement::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            // The offset has already brought the axis back to its limit. It points inwards, so
            // subtracting the damped part lets the content out again by less than the pointer
            // moved.
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewBounds.Size()[axis]);
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& /*data*/) {
    dragging = false;
}

void ScrollView::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // A wheel scrolls the one axis a list has.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; EngineLateFrame pulls it back.
    if (movementType == Movement::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollView::EngineLateFrame() {
    if (!content) return;
    UpdateBounds();
    const float dt = Time().UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0));
    if (!dragging && dt > 0 && (offset != Vector2(0) || velocity != Vector2(0))) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == Movement::Elastic && std::abs(offset[axis]) < 0.5f && offset[axis] != 0) {
                // The last fraction of a unit is not worth another frame of easing.
                position[axis] += offset[axis];
                velocity[axis] = 0;
            } else if (movementType == Movement::Elastic && offset[axis] != 0) {
                // SmoothDamp updates the speed it is given, and keeping it between frames makes
                // the easing continuous.
                float speed = velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, std::max(elasticity, 0.0001f), dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising to the power of the frame time makes the decay independent of frame
                // rate: at 0.135 a speed of 1000 is 135 after one second, in however many frames.
                velocity[axis] *= std::pow(decelerationRate, dt);
                // The decay alone would never reach zero, and the content would creep on.
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == Movement::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    if (dragging && inertia && dt > 0) {
        // Needs the position of the frame before, so it must run before `lastPosition` is updated
        // below.
        const Vector2 moved = (content->AnchoredPosition() - lastPosition) / dt;
        // Smooths the measured speed: a frame of 0.02 seconds takes over a fifth of the new value,
        // and one of 0.1 or longer all of it.
        velocity = glm::mix(velocity, moved, std::min(dt * 10, 1.f));
    }
    const Vector2 position = content->AnchoredPosition();
    if (position != lastPosition || !announced) {
        announced = true;
        lastPosition = position;
        ValueChanged(NormalisedPosition());
    }
}

void ScrollView::OnEnabled() {
    // The next late frame raises ValueChanged once even if nothing moved, so listeners get the
    // starting position.
    announced = false;
}

void ScrollView::OnDisabled() {
    // A flag left set would block easing and coasting once the view is enabled again.
    dragging = false;
    velocity = Vector2(0);
}

}  // namespace Engine
