/*
 * Turns presses, switches, ticks and text changes into events for game code. Where a handler
 * changes a value of its node, it does so before raising events, so listeners read the new value.
 * Most controls raise three events in a fixed order: a plain one, one with the node and one with
 * data. A button press or a tick that nobody listens for is posted as a notification instead. The
 * text entry and URL buttons also work out which text to show, with fallbacks for missing parts.
 */
#include "ui/model/nodes/interactive_nodes.h"

#include "engine/platform/url_opener.h"
#include "ui/model/input/haptic_feedback.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

void UiDataStorageNodeInteractable::Describe(TypeBuilder<UiDataStorageNodeInteractable>& type) {
    using Self = UiDataStorageNodeInteractable;
    type.Base<UiDataStorageNode>()
        .Field("pressEnabled", &Self::pressEnabled)
        .Field("colour", &Self::colour)
        .Field("material", &Self::material)
        .Field("textMaterial", &Self::textMaterial)
        .Field("disabledColour", &Self::disabledColour)
        .Field("disabledMaterial", &Self::disabledMaterial)
        .Field("disabledTextMaterial", &Self::disabledTextMaterial);
}

void UiDataStorageNodeButton::Describe(TypeBuilder<UiDataStorageNodeButton>& type) {
    using Self = UiDataStorageNodeButton;
    type.Base<UiDataStorageNodeInteractable>()
        .Field("animation", &Self::animation)
        .Field("singleTouch", &Self::singleTouch)
        .Field("yesAudio", &Self::yesAudio)
        .Field("noAudio", &Self::noAudio)
        .Field("hapticMode", &Self::hapticMode)
        .Field("backButtonMode", &Self::backButtonMode)
        .Field("holdDuration", &Self::holdDuration);
}

void UiDataStorageNodeButton::OnPressedDown(PointerEventData* data) {
    pressedDownAction();
    // The event with data is skipped for a null pointer, so its listeners can rely on having data.
    // OnPressed differs: it passes its pointer on even when null.
    if (data) pressedDownActionWithData(data);
}

void UiDataStorageNodeButton::OnPressedUp(PointerEventData* data) {
    pressedUpAction();
    if (data) pressedUpActionWithData(data);
}

void UiDataStorageNodeButton::OnPressed(PointerEventData* data) {
    // The manager is asked only when singleTouch is set. A refused press ends here, without sound,
    // haptic, event or notification.
    if (singleTouch && !AcquireSingleTouch()) return;
    if (yesAudio) PostFrom(*this, NotificationPlayAudioClip(yesAudio->audioClipProperties, nullptr, 0));
    TriggerHaptic();
    // This is worked out before the events are raised, because a handler may clear the lists while
    // it runs. Checked afterwards, a press that was handled could look unheard and be posted as
    // well.
    const bool heard = !pressedAction.Empty() || !pressedActionShared.Empty() || !pressedActionWithData.Empty();
    pressedAction();
    pressedActionShared(*this);
    pressedActionWithData(data);
    if (!heard) PostFrom(*this, UiButtonNotification(*this));
}

bool UiDataStorageNodeButton::UseClickAnimation() const {
    // An animation that was never assigned counts the same as None.
    return animation.Assigned() && animation.Value() != Animation::None;
}

bool UiDataStorageNodeButton::AcquireSingleTouch() {
    UiManager* manager = Manager();
    // Without a manager there is nothing to compete with, so the press is granted.
    return !manager || manager->AcquireSingleTouch();
}

void UiDataStorageNodeButton::TriggerHaptic() {
    using Impact = HapticFeedback::ImpactStyle;
    using Notice = HapticFeedback::NotificationType;
    switch (hapticMode) {
        case HapticMode::Selection: return HapticFeedback::SelectionVibrate();
        case HapticMode::LightImpact: return HapticFeedback::ImpactVibrate(Impact::Light);
        case HapticMode::MediumImpact: return HapticFeedback::ImpactVibrate(Impact::Medium);
        case HapticMode::HeavyImpact: return HapticFeedback::ImpactVibrate(Impact::Heavy);
        case HapticMode::SuccessNotification: return HapticFeedback::NotificationVibrate(Notice::Success);
        case HapticMode::WarningNotification: return HapticFeedback::NotificationVibrate(Notice::Warning);
        case HapticMode::ErrorNotification: return HapticFeedback::NotificationVibrate(Notice::Error);
        // A mode without a case above gives no vibration.
        default: return;
    }
}

void UiDataStorageNodeButton::ClearPressedActionList() {
    // These are the three lists OnPressed checks, so once they are cleared presses go out as
    // notifications until a listener is added. Listeners for down, up and held stay.
    pressedAction.Clear();
    pressedActionShared.Clear();
    pressedActionWithData.Clear();
}

void UiDataStorageNodeButton::ClearAllActions() {
    ClearPressedActionList();
    pressedDownAction.Clear();
    pressedUpAction.Clear();
    heldAction.Clear();
}

void UiDataStorageNodeSwitch::Describe(TypeBuilder<UiDataStorageNodeSwitch>& type) {
    type.Base<UiDataStorageNodeInteractable>()
        .Field("state", &UiDataStorageNodeSwitch::state)
        .Field("defaultState", &UiDataStorageNodeSwitch::defaultState);
}

void UiDataStorageNodeSwitch::OnInitialise(UiDataStorageNode* source) {
    UiDataStorageNodeInteractable::OnInitialise(source);
    // Initialising overwrites whatever state was stored with the default, so a switch starts from
    // defaultState each time.
    state.SetValue(defaultState);
}

void UiDataStorageNodeSwitch::OnPressed(PointerEventData* data) {
    // The flip comes first: a switch that was off already reads as on in all three events.
    state.SetValue(!state.Value());
    toggledAction();
    toggledActionShared(*this);
    toggledActionWithData(data);
}

void UiDataStorageNodeSwitch::ClearAllActions() {
    toggledAction.Clear();
    toggledActionShared.Clear();
    toggledActionWithData.Clear();
}

void UiDataStorageNodeToggle::OnTickedChanged(bool value) {
    ticked.SetValue(value);
    // A direct listener replaces the notification, so a tick is reported one way or the other, not
    // both.
    if (!tickedAction.Empty()) return tickedAction(value);
    PostFrom(*this, UiToggleNotification(*this, value));
}

void UiDataStorageNodeSlider::Describe(TypeBuilder<UiDataStorageNodeSlider>& type) {
    type.Base<UiDataStorageNode>()
        .Field("pressEnabled", &UiDataStorageNodeSlider::pressEnabled)
        .Field("maximumValue", &UiDataStorageNodeSlider::maximumValue)
        .Field("minimumValue", &UiDataStorageNodeSlider::minimumValue)
        .Field("value", &UiDataStorageNodeSlider::value);
}

void UiDataStorageNodeTextEntryButton::Describe(TypeBuilder<UiDataStorageNodeTextEntryButton>& type) {
    type.Base<UiDataStorageNodeInteractable>()
        .Field("unsetText", &UiDataStorageNodeTextEntryButton::unsetText)
        .Field("displayText", &UiDataStorageNodeTextEntryButton::displayText);
}

void UiDataStorageNodeTextEntryButton::OnInitialise(UiDataStorageNode* source) {
    UiDataStorageNodeInteractable::OnInitialise(source);
    // This shows the placeholder before anything has been entered; it needs both text nodes.
    if (displayText && unsetText) displayText->text.SetValue(unsetText->AssignedText());
}

void UiDataStorageNodeTextEntryButton::OnChanged(const std::string& text) {
    // Empty input shows the unset text if there is one, else an empty text. Only the display is
    // replaced: listeners below still receive the empty string, so they can tell that nothing was
    // entered.
    if (displayText) displayText->text.SetValue(text.empty() && unsetText ? unsetText->AssignedText() : text);
    changedAction();
    changedActionShared(*this);
    changedActionWithValue(text);
}

void UiDataStorageNodeTextEntryButton::RemapReferences(ReferenceMap& map) {
    UiDataStorageNodeInteractable::RemapReferences(map);
    // A clone must point at its own text nodes; otherwise typing into it would change the text
    // shown by the template.
    map.TryRemap(unsetText);
    map.TryRemap(displayText);
}

void UiDataStorageNodeUrlButton::Describe(TypeBuilder<UiDataStorageNodeUrlButton>& type) {
    type.Base<UiDataStorageNodeInteractable>()
        .Field("displayText", &UiDataStorageNodeUrlButton::displayText)
        .Field("titleText", &UiDataStorageNodeUrlButton::titleText)
        .Field("openUrl", &UiDataStorageNodeUrlButton::openUrl)
        .Field("url", &UiDataStorageNodeUrlButton::url);
}

std::string UiDataStorageNodeUrlButton::Title() const {
    // A missing or unassigned title falls back to the url, so a {title} placeholder still has
    // something to show.
    return titleText && titleText->Assigned() ? titleText->AssignedText() : url;
}

std::string UiDataStorageNodeUrlButton::FormattedText() const {
    // Any standard exception while the text is put together ends in the plain url, so callers get
    // a usable text rather than an error.
    try {
        const std::string shown = displayText && displayText->Assigned() ? displayText->AssignedText() : "";
        if (shown.empty()) return url;
        std::string text = shown;
        for (const auto& [placeholder, value] :
             {std::pair<std::string, std::string>{"{url}", url}, {"{title}", Title()}}) {
            // The search is in the text as written, not in the partly replaced one. If only the
            // url contains {title}, that part is left as it is.
            if (shown.find(placeholder) == std::string::npos) continue;
            // The search goes on after the inserted value, so a value that contains its own
            // placeholder cannot loop forever. With "Go to {url}" and the url "x", the match at 6
            // is replaced and the search resumes at 7.
            for (std::size_t at = text.find(placeholder); at != std::string::npos;
                 at = text.find(placeholder, at + value.size())) {
                text.replace(at, placeholder.size(), value);
            }
        }
        return text;
    } catch (const std::exception&) {
        return url;
    }
}

void UiDataStorageNodeUrlButton::OnPressed(PointerEventData*) {
    pressedAction();
    pressedActionShared(*this);
    // Listeners get the url as their data; the pointer data is not used here.
    pressedActionWithData(url);
    // Opening comes after the events and uses the raw url, not the formatted text. With openUrl
    // off, the press only raises the events.
    if (openUrl) App().Service<UrlOpener>().Open(url);
}

void UiDataStorageNodeUrlButton::RemapReferences(ReferenceMap& map) {
    UiDataStorageNodeInteractable::RemapReferences(map);
    map.TryRemap(displayText);
}

void RegisterInteractiveNodes() {
    Register<UiDataStorageNodeInteractable, UiDataStorageNodeButton, UiDataStorageNodeDraggableButton,
             UiDataStorageNodeAntiButton, UiDataStorageNodeSwitch, UiDataStorageNodeToggle, UiDataStorageNodeSlider,
             UiDataStorageNodeButtonAnimationValue, UiDataStorageNodeTextEntryButton, UiDataStorageNodeUrlButton>();
}

}  // namespace Kelvane::Ui
