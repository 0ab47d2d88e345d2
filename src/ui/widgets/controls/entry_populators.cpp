/*
 * Drives switches, link buttons and text entry buttons on top of the interactable populator. The
 * switch eases a knob and a fill towards the node's state in Refresh. A text entry spans many
 * frames: OnClick opens the keyboard and Refresh polls it until it closes, then stores the text
 * and tells the node. The email variant only adds a validity mark when the text is stored.
 */
#include "ui/widgets/controls/entry_populators.h"

#include <algorithm>

#include "data/helpers/email_helper.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/application.h"

namespace Kelvane::Ui {

namespace {

/// The first `limit` characters, counted in code points.
std::string CutToCharacters(std::string text, int limit) {
    // Zero or a negative limit means no limit.
    if (limit <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // never falls inside one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // Cuts at the first byte of the character past the limit. For "aéb" (bytes 61 C3 A9 62)
        // and a limit of 2, the count reaches 2 at the last byte and the text is resized to 3
        // bytes, "aé".
        if (count++ == limit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

}  // namespace

void UiSwitchPopulator::Describe(TypeBuilder<UiSwitchPopulator>& type) {
    type.Base<UiPressablePopulatorOf<UiDataStorageNodeSwitch>>()
        .Field("switchData", &UiSwitchPopulator::node)
        .Field("slider", &UiSwitchPopulator::slider)
        .Field("fillFitter", &UiSwitchPopulator::fillFitter)
        .Field("sliderOffset", &UiSwitchPopulator::sliderOffset)
        .Field("fillRatio", &UiSwitchPopulator::fillRatio)
        .Field("slideDuration", &UiSwitchPopulator::slideDuration);
}

void UiSwitchPopulator::Initialise() {
    UiInteractablePopulator::Initialise();
    UiDataStorageNodeSwitch& data = *node;
    stateValue = {data, data.state, data.DefaultState()};
    // The knob's place and the fill's ratio at this moment become the off end of the slide, from
    // which Refresh computes every later position.
    if (slider) sliderPosition = slider->AnchoredPosition();
    if (fillFitter) fillAspectRatio = fillFitter->aspectRatio;
}

// Moves sliderAlpha towards 1 while the state is on and towards 0 while it is off, then derives
// knob and fill from it. With a duration of 0.5 and a frame of 0.1 the step is 0.2: from 0.25 it
// goes to 0.45 when on, to 0.05 when off. A change of state midway turns back from the current
// point.
void UiSwitchPopulator::Refresh() {
    UiInteractablePopulator::Refresh();
    const float dt = UiDeltaTime(node.Get());
    const float direction = stateValue.Value() ? 1.f : -1.f;
    // No duration is no slide: straight to the end.
    sliderAlpha =
        slideDuration > 0 ? Clamp01(sliderAlpha + direction * dt / slideDuration) : (direction > 0 ? 1.f : 0.f);
    if (RectTransform* knob = slider.Get()) {
        // The offset is measured in knob sizes: a width of 40, an offset of 1.5 and an alpha of
        // 0.5 place the knob 30 from its off position.
        const Vector2 position = sliderPosition + knob->Size() * sliderOffset * sliderAlpha;
        if (knob->AnchoredPosition() != position) knob->SetAnchoredPosition(position);
    }
    if (AspectRatioFitter* fitter = fillFitter.Get()) {
        // Blends from the ratio found at set-up to fillRatio: from 1 to 2 at an alpha of 0.25
        // gives 1.25.
        const float ratio = std::lerp(fillAspectRatio, fillRatio, sliderAlpha);
        if (fitter->aspectRatio != ratio) {
            fitter->aspectRatio = ratio;
            // The ratio is a plain field, so the fitter has to be told of the change; the
            // comparison above limits that to frames where it moved.
            fitter->OnFieldsChanged();
        }
    }
}

void UiUrlButtonPopulator::Describe(TypeBuilder<UiUrlButtonPopulator>& type) {
    type.Base<UiPressablePopulatorOf<UiDataStorageNodeUrlButton>>()
        .Field("buttonData", &UiUrlButtonPopulator::node)
        .Field("text", &UiUrlButtonPopulator::text);
}

bool UiUrlButtonPopulator::Setup() {
    // The text is required as well as the button and node, and without it the base set-up is not
    // run.
    return text && UiInteractablePopulator::Setup();
}

void UiUrlButtonPopulator::Refresh() {
    UiInteractablePopulator::Refresh();
    // The text is formatted again on each refresh, so changes in the node show without any
    // notification.
    if (KelvaneMeshText* target = text.Get(); target && node) target->SetText(node->FormattedText());
}

void UiTextEntryButtonPopulatorBase::Describe(TypeBuilder<UiTextEntryButtonPopulatorBase>& type) {
    type.Base<UiPressablePopulatorOf<UiDataStorageNodeTextEntryButton>>()
        .Field("buttonData", &UiTextEntryButtonPopulatorBase::node)
        .Field("secure", &UiTextEntryButtonPopulatorBase::secure)
        .Field("alert", &UiTextEntryButtonPopulatorBase::alert);
}

void UiTextEntryButtonPopulatorBase::OnClick(PointerEventData& data) {
    pointerData = data;
    TextEntry& entry = App().Service<TextEntry>();
    // One entry at a time: neither this button's own unfinished one nor one opened elsewhere is
    // replaced.
    if (keyboard || entry.Current()) return;
    TextEntryOptions options;
    options.type = GetKeyboardType();
    options.autocorrection = Autocorrection();
    options.multiline = Multiline();
    options.secure = secure;
    options.alert = alert;
    const UiDataStorageNodeTextEntryButton* entryNode = node.Get();
    // The placeholder is set only if the node has an unset text.
    if (entryNode && entryNode->unsetText) options.placeholder = entryNode->unsetText->AssignedText();
    options.characterLimit = CharacterLimit();
    keyboard = entry.Open(CurrentText(), options);
}

// Polls the open keyboard. The handle is let go on every outcome but Visible, since OnClick
// refuses to open another while it is held.
void UiTextEntryButtonPopulatorBase::Refresh() {
    UiInteractablePopulator::Refresh();
    if (!keyboard) return;
    switch (keyboard->Status()) {
        case TextEntryStatus::Visible: return;
        case TextEntryStatus::Done: {
            // The limit given to the keyboard is applied again to the finished text, so the stored
            // value keeps it whatever the keyboard returned.
            SetCurrentText(CutToCharacters(keyboard->Text(), CharacterLimit()));
            keyboard = nullptr;
            // Sends the text as SetCurrentText stored it, not as it was typed. The handle is
            // already cleared, so it does not block a new entry while the node's handler runs.
            if (UiDataStorageNodeTextEntryButton* data = node.Get()) data->OnChanged(CurrentText());
            return;
        }
        // The text stays as it was and the node is not called.
        case TextEntryStatus::Cancelled:
        case TextEntryStatus::LostFocus: keyboard = nullptr; return;
    }
}

void UiTextEntryButtonPopulator::Describe(TypeBuilder<UiTextEntryButtonPopulator>& type) {
    type.Base<UiTextEntryButtonPopulatorBase>()
        .Field("autocorrection", &UiTextEntryButtonPopulator::autocorrection)
        .Field("multiline", &UiTextEntryButtonPopulator::multiline)
        .Field("characterLimit", &UiTextEntryButtonPopulator::characterLimit)
        .Field("keyboardType", &UiTextEntryButtonPopulator::keyboardType);
}

void UiEmailEntryButtonPopulator::Describe(TypeBuilder<UiEmailEntryButtonPopulator>& type) {
    type.Base<UiTextEntryButtonPopulatorBase>().Field("alertImage", &UiEmailEntryButtonPopulator::alertImage);
}

bool UiEmailEntryButtonPopulator::Setup() {
    // Hidden until a text has been entered, even if the base set-up then fails.
    if (KelvaneImage* alertShown = alertImage.Get()) alertShown->SetEnabled(false);
    return UiInteractablePopulator::Setup();
}

// Stores the address whether or not it is valid. Validity decides only the alert image, so Refresh
// passes an invalid address on to the node too.
void UiEmailEntryButtonPopulator::SetCurrentText(std::string value) {
    currentText = std::move(value);
    const bool valid = Helper::EmailHelper::ValidateAddress(currentText);
    if (KelvaneImage* alertShown = alertImage.Get()) alertShown->SetEnabled(!valid);
}

void RegisterEntryPopulators() {
    Register<UiSwitchPopulator, UiUrlButtonPopulator, UiTextEntryButtonPopulatorBase, UiTextEntryButtonPopulator,
             UiEmailEntryButtonPopulator>();
}

}  // namespace Kelvane::Ui
