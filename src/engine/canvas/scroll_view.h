#pragma once

#include "engine/canvas/pointer_events.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Engine {

/// Moves a content rectangle inside a viewport by dragging, with inertia after release and an elastic pull back
/// within the limits. Its normalised position is 0 to 1 per axis, 0 at the left and the bottom. The drag handlers
/// are virtual, for a subclass that adds its own events.
class ScrollView : public Component,
                   public IInitialisePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };
    BOOST_DESCRIBE_NESTED_ENUM(Movement, Unrestricted, Elastic, Clamped)

    static void Describe(TypeBuilder<ScrollView>& type);

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* value) { content = value; }
    /// Its own rectangle when none is set.
    RectTransform& ViewRect() const;

    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    void StopMovement() { velocity = Vector2(0); }
    bool IsDragging() const { return dragging; }

    Vector2 NormalisedPosition() const;
    void SetNormalisedPosition(Vector2 value);
    float NormalisedPosition(int axis) const;
    void SetNormalisedPosition(int axis, float value);
    /// The content's and the viewport's rectangles, in the viewport's space.
    Rect ContentBounds() const { return contentBounds; }
    Rect ViewBounds() const { return viewBounds; }
    void UpdateBounds();

    void OnInitialisePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void EngineLateFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

    /// Raised with the normalised position whenever the content moved.
    Event<Vector2> ValueChanged;

    Ref<RectTransform> content, viewport;
    bool horizontal = true, vertical = true;
    Movement movementType = Movement::Elastic;
    /// Seconds the pull back takes, about.
    float elasticity = 0.1f;
    bool inertia = true;
    /// What is left of the speed after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;

protected:
    /// How far the content must move to be back within the limits, were it moved by `delta` first.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);

private:
    Vector2 velocity{0};
    bool dragging = false;
    Vector2 pointerStart{0}, contentStart{0}, lastPosition{0};
    Rect contentBounds, viewBounds;
    bool announced = false;
};

}  // namespace Engine
