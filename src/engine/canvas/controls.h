#pragma once

#include <string>
#include <vector>

#include "engine/canvas/selectable.h"
#include "engine/core/event.h"

namespace Engine {

class ToggleGroup;

/// A method that content binds to a control: the component, and the name of a method in its field table that takes
/// the control's value or nothing.
struct UiBinding {
    static void Describe(TypeBuilder<UiBinding>& type);

    Ref<Component> target;
    std::string method;
};

/// Raises `Clicked` when a pointer is pressed and released on it, or on submit; then calls what content bound.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(TypeBuilder<Button>& type);

    /// Raises the click as a press would, if the button is interactable.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    /// Code may raise or clear it like any event.
    Event<> Clicked;
    Event<> PointerWentDown;
    Event<> PointerWentUp;
    std::vector<UiBinding> onClick;
};

/// A box that is on or off; in a group, at most one is on. `ValueChanged` follows every change, whether a tap or
/// code made it; `SetIsOnWithoutNotify` makes none.
class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnEnabled() override;
    void OnDisabled() override;

    Event<bool> ValueChanged;
    std::vector<UiBinding> onValueChanged;
    /// Shown while on.
    Ref<Graphic> graphic;

private:
    void Set(bool value, bool notify);
    void ShowMark();

    bool isOn = false;
    Ref<ToggleGroup> group;
};

/// Keeps at most one of its toggles on; with `allowSwitchOff` false, exactly one once any is.
class ToggleGroup final : public Component {
public:
    static void Describe(TypeBuilder<ToggleGroup>& type);

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// Turns the others off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    bool allowSwitchOff = false;

private:
    std::vector<Toggle*> toggles;
};

/// A value between two limits, set by dragging or tapping along its track, shown by a fill and a handle.
class Slider final : public Selectable, public IDragHandler, public IInitialisePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    BOOST_DESCRIBE_NESTED_ENUM(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

    static void Describe(TypeBuilder<Slider>& type);

    float Value() const { return value; }
    /// Clamped, and rounded with `wholeNumbers`; raises `ValueChanged` when it changes, also from code.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float NormalisedValue() const;
    void SetNormalisedValue(float fraction);
    void SetLimits(float minimum, float maximum);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitialisePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnEnabled() override;
    void OnFieldsChanged() override;

    Event<float> ValueChanged;
    std::vector<UiBinding> onValueChanged;
    Ref<RectTransform> fillRect, handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;

private:
    void Set(float newValue, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    float Clamped(float newValue) const;

    float value = 0;
};

}  // namespace Engine
