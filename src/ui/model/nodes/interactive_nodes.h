#pragma once

#include "engine/canvas/pointer_events.h"
#include "framework/notifications/notification.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/text_nodes.h"

namespace Kelvane::Ui {

/// The base of pressable nodes: whether presses are taken, and the normal and disabled looks.
class UiDataStorageNodeInteractable : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeInteractable>& type);

    BooleanValue pressEnabled;
    ColourValue colour;
    MaterialValue material, textMaterial;
    ColourValue disabledColour;
    MaterialValue disabledMaterial, disabledTextMaterial;
};

/// The click animation of a button's element.
enum class ButtonAnimation { None, LightClick };
BOOST_DESCRIBE_ENUM(ButtonAnimation, None, LightClick)

class UiDataStorageNodeButtonAnimationValue final : public UiDataStorageNodeEnumerationValue<ButtonAnimation> {};
class ButtonAnimationValue final : public EnumerationValue<ButtonAnimation, UiDataStorageNodeButtonAnimationValue> {};

/// A button. A press is honoured at most once a frame when `singleTouch` holds; it then clicks, vibrates and raises
/// the press events, or, when nobody listens to them, posts a `UiButtonNotification`.
class UiDataStorageNodeButton : public UiDataStorageNodeInteractable {
public:
    using Animation = ButtonAnimation;
    using AnimationValue = ButtonAnimationValue;
    enum class BackButtonMode { None, Back, BackOnly };
    BOOST_DESCRIBE_NESTED_ENUM(BackButtonMode, None, Back, BackOnly)
    enum class HapticMode {
        None,
        Selection,
        LightImpact,
        MediumImpact,
        HeavyImpact,
        SuccessNotification,
        WarningNotification,
        ErrorNotification
    };
    BOOST_DESCRIBE_NESTED_ENUM(HapticMode, None, Selection, LightImpact, MediumImpact, HeavyImpact, SuccessNotification,
                               WarningNotification, ErrorNotification)

    static void Describe(TypeBuilder<UiDataStorageNodeButton>& type);

    virtual void OnPressedDown(PointerEventData* data);
    virtual void OnPressedUp(PointerEventData* data);
    virtual void OnHeld() { heldAction(); }
    virtual void OnPressed(PointerEventData* data);

    bool UseClickAnimation() const;
    bool AcquireSingleTouch();
    void TriggerHaptic();
    void ClearPressedActionList();
    void ClearHeldActionList() { heldAction.Clear(); }
    void ClearPressedDownActionList() { pressedDownAction.Clear(); }
    void ClearPressedUpActionList() { pressedUpAction.Clear(); }
    /// All but the pressed-down and pressed-up events with data.
    void ClearAllActions();

    AnimationValue animation;
    bool singleTouch = true;
    Ref<UiDataStorageNodeAudioClip> yesAudio;
    Ref<UiDataStorageNodeAudioClip> noAudio;
    HapticMode hapticMode = HapticMode::None;
    BackButtonMode backButtonMode = BackButtonMode::None;
    FloatValue holdDuration;

    Event<> pressedAction;
    Event<UiDataStorageNodeButton&> pressedActionShared;
    Event<> pressedDownAction;
    Event<> pressedUpAction;
    Event<> heldAction;
    Event<PointerEventData*> pressedActionWithData;
    Event<PointerEventData*> pressedUpActionWithData;
    Event<PointerEventData*> pressedDownActionWithData;
};

/// A button that also reports drags.
class UiDataStorageNodeDraggableButton final : public UiDataStorageNodeButton {
public:
    virtual void OnDrag(PointerEventData* eventData) { dragAction(eventData); }

    Event<PointerEventData*> dragAction;
};

/// Reports presses that start or end anywhere but on its element.
class UiDataStorageNodeAntiButton final : public UiDataStorageNode {
public:
    virtual void OnPressedDown() { pressedDownAction(); }
    virtual void OnPressedUp() { pressedUpAction(); }
    void ClearPressedDownActionList() { pressedDownAction.Clear(); }
    void ClearPressedUpActionList() { pressedUpAction.Clear(); }
    void ClearAllActions() {
        pressedDownAction.Clear();
        pressedUpAction.Clear();
    }

    Event<> pressedDownAction;
    Event<> pressedUpAction;
};

/// An on/off switch that each press flips; it starts every life in its default state.
class UiDataStorageNodeSwitch final : public UiDataStorageNodeInteractable {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeSwitch>& type);

    bool DefaultState() const { return defaultState; }
    void OnInitialise(UiDataStorageNode* source) override;
    virtual void OnPressed(PointerEventData* data);
    void ClearPressedActionList() { ClearAllActions(); }
    void ClearAllActions();

    BooleanValue state;
    bool defaultState = false;
    Event<> toggledAction;
    Event<UiDataStorageNodeSwitch&> toggledActionShared;
    Event<PointerEventData*> toggledActionWithData;
};

/// A tick box. A change nobody listens to is posted as a `UiToggleNotification`.
class UiDataStorageNodeToggle final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeToggle>& type) {
        type.Base<UiDataStorageNode>().Field("ticked", &UiDataStorageNodeToggle::ticked);
    }

    void OnTickedChanged(bool value);

    BooleanValue ticked;
    Event<bool> tickedAction;
};

class UiDataStorageNodeSlider final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeSlider>& type);

    void OnSliderChanged(float newValue) {
        value.SetValue(newValue);
        valueChangedAction(newValue);
    }

    BooleanValue pressEnabled;
    FloatValue maximumValue, minimumValue, value;
    Event<float> valueChangedAction;
};

/// A text field edited through the on-screen keyboard: the text shown, or a placeholder while nothing is entered.
class UiDataStorageNodeTextEntryButton final : public UiDataStorageNodeInteractable {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeTextEntryButton>& type);

    void OnInitialise(UiDataStorageNode* source) override;
    void RemapReferences(ReferenceMap& map) override;
    /// Opening the keyboard is the populator's.
    virtual void OnPressed(PointerEventData*) {}
    virtual void OnChanged(const std::string& text);

    Event<> changedAction;
    Event<UiDataStorageNodeTextEntryButton&> changedActionShared;
    Event<const std::string&> changedActionWithValue;
    Ref<UiDataStorageNodeLocalisationValue> unsetText;
    Ref<UiDataStorageNodeRawText> displayText;
};

/// A link, shown with "{url}" and "{title}" filled in, and opened on a press when `openUrl` says so.
class UiDataStorageNodeUrlButton final : public UiDataStorageNodeInteractable {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeUrlButton>& type);

    const std::string& Url() const { return url; }
    /// The title's translation, or the address.
    std::string Title() const;
    /// The display text with its placeholders filled; the address when there is none, or anything goes wrong.
    std::string FormattedText() const;
    virtual void OnPressed(PointerEventData* data);
    void RemapReferences(ReferenceMap& map) override;

    Event<> pressedAction;
    Event<UiDataStorageNodeUrlButton&> pressedActionShared;
    Event<const std::string&> pressedActionWithData;
    Ref<UiDataStorageNodeLocalisationValue> displayText;
    Ref<UiDataStorageNodeLocalisationValue> titleText;
    bool openUrl = false;
    std::string url;
};

/// Posted for a press of a button whose press events nobody listens to.
class UiButtonNotification final : public BaseNotification {
public:
    explicit UiButtonNotification(UiDataStorageNodeButton& data) : data(data) {}
    UiDataStorageNodeButton& Data() const { return data; }

private:
    UiDataStorageNodeButton& data;
};

/// Posted for a change of a tick box that nobody listens to.
class UiToggleNotification final : public BaseNotification {
public:
    UiToggleNotification(UiDataStorageNodeToggle& data, bool ticked) : data(data), ticked(ticked) {}
    UiDataStorageNodeToggle& Data() const { return data; }
    bool Ticked() const { return ticked; }

private:
    UiDataStorageNodeToggle& data;
    bool ticked;
};

void RegisterInteractiveNodes();

}  // namespace Kelvane::Ui
