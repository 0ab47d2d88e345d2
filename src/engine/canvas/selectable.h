#pragma once

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/pointer_events.h"
#include "engine/core/colour.h"
#include "engine/scene/component.h"

namespace Engine {

class Graphic;
class RectTransform;

/// The tints of a control's graphic in each of its states.
struct ColourBlock {
    static void Describe(TypeBuilder<ColourBlock>& type);

    Colour normal = Colour::White();
    Colour highlighted{0.96f, 0.96f, 0.96f};
    Colour pressed{0.78f, 0.78f, 0.78f};
    Colour selected{0.96f, 0.96f, 0.96f};
    Colour disabled{0.78f, 0.78f, 0.78f, 0.5f};
    bool operator==(const ColourBlock&) const = default;
};

/// Base of the controls: interactable or not (canvas groups above can also forbid it), with a state that tints its
/// target graphic and, while pressed, moves a part of it by `pressedOffset`, so a button sinks into its lip.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ICanvasGroupListener {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    BOOST_DESCRIBE_NESTED_ENUM(State, Normal, Highlighted, Pressed, Selected, Disabled)

    static void Describe(TypeBuilder<Selectable>& type);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Interactable, and allowed by every canvas group above.
    bool IsInteractable() const;
    /// Held down by a pointer that went down on it.
    bool IsPressed() const { return pressed && IsInteractable(); }
    State CurrentState() const;

    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* value);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnCanvasGroupChanged() override { Refresh(); }

    void OnWake() override;
    void OnEnabled() override { Refresh(); }
    void OnDisabled() override;
    void OnFieldsChanged() override { Refresh(); }

    ColourBlock colours;
    Ref<RectTransform> pressedPart;
    Vector2 pressedOffset{0};

protected:
    /// Shows the state: called whenever it may have changed.
    virtual void Refresh();

    Ref<Graphic> targetGraphic;
    bool interactable = true;

private:
    bool pressed = false, hovered = false, selected = false;
    bool shifted = false;
};

}  // namespace Engine
