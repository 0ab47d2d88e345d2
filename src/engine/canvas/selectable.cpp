/*
 * Keeps the pressed, hovered and selected flags of a control and shows the state they add up to.
 * The event handlers only change a flag and call Refresh, which derives a single state through
 * CurrentState, tints the target graphic and shifts the pressed part. Selection goes through the
 * EventSystem, while `selected` follows its OnSelect and OnDeselect events.
 */
#include "engine/canvas/selectable.h"

#include "engine/canvas/event_system.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"

namespace Engine {

void ColourBlock::Describe(TypeBuilder<ColourBlock>& type) {
    type.Field("normal", &ColourBlock::normal)
        .Field("highlighted", &ColourBlock::highlighted)
        .Field("pressed", &ColourBlock::pressed)
        .Field("selected", &ColourBlock::selected)
        .Field("disabled", &ColourBlock::disabled);
}

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Base<Component>()
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colours", &Selectable::colours)
        .Field("pressedPart", &Selectable::pressedPart)
        .Field("pressedOffset", &Selectable::pressedOffset);
}

void Selectable::SetInteractable(bool value) {
    if (value == interactable) return;
    interactable = value;
    if (!value) {
        // A control switched off while held must not come back pressed.
        pressed = false;
        if (auto* system = EventSystem::Current(); system && system->Selected() == &GetObject())
            system->SetSelected(nullptr);
    }
    Refresh();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetObject());
}

Selectable::State Selectable::CurrentState() const {
    // The order is the priority: a control that is pressed, selected and hovered at once shows as
    // pressed.
    if (!IsInteractable()) return State::Disabled;
    if (pressed) return State::Pressed;
    if (selected) return State::Selected;
    if (hovered) return State::Highlighted;
    return State::Normal;
}

void Selectable::SetTargetGraphic(Graphic* value) {
    if (targetGraphic == value) return;
    // The old graphic gets its neutral tint back, since Refresh will no longer reach it.
    if (targetGraphic) targetGraphic->SetTint(Colour::White());
    targetGraphic = value;
    Refresh();
}

void Selectable::OnWake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisabled() {
    pressed = hovered = selected = false;
    Refresh();
}

void Selectable::Refresh() {
    // An inactive control shows as normal, not as disabled.
    const State state = IsActiveAndEnabled() ? CurrentState() : State::Normal;
    // Indexed by the value of State, so the order must match that enum.
    static constexpr Colour ColourBlock::*tints[] = {&ColourBlock::normal, &ColourBlock::highlighted,
                                                     &ColourBlock::pressed, &ColourBlock::selected,
                                                     &ColourBlock::disabled};
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetTint(colours.*tints[static_cast<int>(state)]);
    const bool shift = state == State::Pressed;
    // `shifted` records whether the offset is applied, so repeated refreshes move the part only
    // once. With an offset of -4 a part at 10 goes to 6 on press and back to 10 on release.
    if (shift == shifted || !pressedPart || pressedOffset == Vector2(0)) return;
    shifted = shift;
    pressedPart->SetAnchoredPosition(pressedPart->AnchoredPosition() + (shift ? pressedOffset : -pressedOffset));
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    if (auto* system = EventSystem::Current()) system->SetSelected(&GetObject());
    pressed = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    // Not guarded by IsInteractable, so a press also ends on a control that was forbidden
    // meanwhile.
    pressed = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
    // Recorded even while interaction is forbidden, so the highlight appears as soon as it is
    // allowed again.
    hovered = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
    hovered = false;
    Refresh();
}

void Selectable::OnSelect(BaseEventData& /*data*/) {
    selected = true;
    Refresh();
}

void Selectable::OnDeselect(BaseEventData& /*data*/) {
    selected = false;
    Refresh();
}

}  // namespace Engine
