/*
 * Turns pointer and submit events into state changes and notifications for buttons, toggles,
 * toggle groups and sliders. Toggle and Slider send their setters through a private Set, which
 * stops when nothing changes, then updates the visuals, raises the C++ event and last calls the
 * methods that content bound by name. A toggle and its group call each other: the toggle reports
 * that it is on, and the group switches the rest off through the toggles' own setters. Fields
 * filled by content are settled in OnEnabled and OnFieldsChanged without raising events.
 */
#include "engine/canvas/controls.h"

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"

namespace Engine {

namespace {

// Bindings whose target is gone are skipped. Each remaining one runs in its own Guarded call with
// the control as owner, and a name that cannot be called is logged.
template <class... Values>
void CallBindings(const std::vector<UiBinding>& bindings, const Component& owner, Values... values) {
    for (const UiBinding& binding : bindings) {
        Component* target = binding.target.Get();
        if (!target) continue;
        Guarded(&owner, [&] {
            // The trailing empty any keeps the array from having zero length when there are no
            // values. The span leaves it out: a click passes 0 of 1 elements, a toggle's bool 1 of
            // 2.
            std::any arguments[] = {std::any(values)..., std::any()};
            const bool called =
                TryInvoke(Instance::Of(*target), binding.method, std::span<std::any>(arguments, sizeof...(Values))) ||
                (sizeof...(Values) > 0 && TryInvoke(Instance::Of(*target), binding.method));
            if (!called) {
                Log::Error(fmt::format("{} has no method \"{}\" that a control on {} can call", target->GetType().name,
                                       binding.method, owner.GetObject().Path()));
            }
        });
    }
}

}  // namespace

void UiBinding::Describe(TypeBuilder<UiBinding>& type) {
    type.Field("target", &UiBinding::target).Field("method", &UiBinding::method);
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.Base<Selectable>().Field("onClick", &Button::onClick);
}

// Clicks and submits both end here, so the check for an active, interactable button covers them
// and calls from code alike. Code listening to Clicked runs before the bound methods.
void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Clicked();
    CallBindings(onClick, *this);
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    Press();
}

void Button::OnSubmit(BaseEventData& /*data*/) {
    Press();
}

void Button::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) PointerWentDown();
}

void Button::OnPointerUp(PointerEventData& data) {
    // Read before the base class handles the release, so the event depends on whether the button
    // was held until now.
    const bool was = IsPressed();
    Selectable::OnPointerUp(data);
    if (was) PointerWentUp();
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

// isOn is written before the group is consulted, because AnyTogglesOn and NotifyToggleOn read it
// from the toggles. A disabled toggle skips the group; OnEnabled reports it later.
void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    isOn = value;
    if (group && IsActiveAndEnabled()) {
        if (isOn) {
            group->NotifyToggleOn(*this, notify);
        } else if (!group->allowSwitchOff && !group->AnyTogglesOn()) {
            // The last one on stays on.
            isOn = true;
            // Leaving here means a refused switch-off changes no mark and raises no event.
            return;
        }
    }
    ShowMark();
    if (!notify) return;
    ValueChanged(isOn);
    CallBindings(onValueChanged, *this, isOn);
}

void Toggle::ShowMark() {
    if (graphic) graphic->SetEnabled(isOn);
}

// The old group is left before the new one is joined. While the toggle is disabled only the
// reference changes, and OnEnabled registers it.
void Toggle::SetGroup(ToggleGroup* value) {
    if (group == value) return;
    if (group) group->Unregister(*this);
    group = value;
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        if (isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    if (group) {
        group->Register(*this);
        // Silent, unlike SetGroup: toggles switched off because this one became enabled raise no
        // ValueChanged.
        if (isOn) group->NotifyToggleOn(*this, false);
    }
    ShowMark();
}

void Toggle::OnDisabled() {
    // isOn is kept, but the group no longer counts this toggle when it asks whether any is on.
    if (group) group->Unregister(*this);
    Selectable::OnDisabled();
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnSubmit(BaseEventData& /*data*/) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Base<Component>().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(toggles, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Iterates over a copy because handlers run by the setters may register or unregister toggles.
    // With A on and B switched on, A raises ValueChanged(false) before B raises
    // ValueChanged(true).
    for (Toggle* other : std::vector<Toggle*>(toggles)) {
        if (other == &toggle || !other->IsOn()) continue;
        // Switching one off here must not bounce back because none would be on.
        const bool allowed = allowSwitchOff;
        allowSwitchOff = true;
        if (notify) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
        allowSwitchOff = allowed;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(), [](const Toggle* toggle) { return toggle->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : toggles) {
        if (toggle->IsOn()) on.push_back(toggle);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Without this, the last toggle still on would refuse to go off. The setting is put back after
    // the loop.
    allowSwitchOff = true;
    for (Toggle* toggle : std::vector<Toggle*>(toggles)) {
        if (notify) {
            toggle->SetIsOn(false);
        } else {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = allowed;
}

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged);
}

// The limits may be given in either order: with minValue 10 and maxValue 0, 12 becomes 10 and -3
// becomes 0.
float Slider::Clamped(float newValue) const {
    newValue = Clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(newValue) : newValue;
}

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

void Slider::Set(float newValue, bool notify) {
    newValue = Clamped(newValue);
    // Compared after clamping, so pushing a slider that already stands at its maximum further up
    // raises nothing.
    if (newValue == value) return;
    value = newValue;
    UpdateVisuals();
    if (!notify) return;
    ValueChanged(value);
    CallBindings(onValueChanged, *this, value);
}

float Slider::NormalisedValue() const {
    // Equal limits would make the fraction a division by zero, so they count as 0.
    return minValue == maxValue ? 0 : InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalisedValue(float fraction) {
    SetValue(std::lerp(minValue, maxValue, Clamp01(fraction)));
}

void Slider::SetLimits(float minimum, float maximum) {
    minValue = minimum;
    maxValue = maximum;
    SetValue(value);
    // Needed even though SetValue may update too: a value that still fits returns early there, yet
    // its fraction moves. 5 is at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
    UpdateVisuals();
}

// Moves only the anchors along the slider's axis and keeps the other axis as it was. At a fraction
// of 0.25, LeftToRight fills 0 to 0.25 with the handle at 0.25; RightToLeft fills 0.75 to 1 with
// the handle at 0.75.
void Slider::UpdateVisuals() {
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float fraction = NormalisedValue();
    if (fillRect) {
        Vector2 min = fillRect->AnchorMin(), max = fillRect->AnchorMax();
        min[axis] = reversed ? 1 - fraction : 0;
        max[axis] = reversed ? 1 : fraction;
        fillRect->SetAnchors(min, max);
    }
    if (handleRect) {
        Vector2 min = handleRect->AnchorMin(), max = handleRect->AnchorMax();
        min[axis] = max[axis] = reversed ? 1 - fraction : fraction;
        handleRect->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The fraction is measured along the handle's parent, since the handle's anchors are relative
    // to it; then the fill's parent, then the slider's own rectangle.
    RectTransform* track = handleRect ? handleRect->ParentRect() : fillRect ? fillRect->ParentRect() : nullptr;
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const auto local = track->ScreenToLocal(data.position);
    if (!local) return;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const Rect& rect = track->LocalRect();
    const float fraction = InverseLerp(rect.Min()[axis], rect.Max()[axis], (*local)[axis]);
    SetNormalisedValue(reversed ? 1 - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    // Assigned directly rather than through Set, so bringing a loaded value within its limits
    // notifies nobody.
    value = Clamped(value);
    UpdateVisuals();
}

void Slider::OnFieldsChanged() {
    Selectable::OnFieldsChanged();
    value = Clamped(value);
    UpdateVisuals();
}

}  // namespace Engine
