/*
 * Lets the user edit a text through a session of the platform's text entry. Focus opens the
 * session, EngineFrame copies its text in each frame, and Unfocus ends it on deselection, on
 * disabling or once the session has closed. Show brings the display up to date after a change of
 * text or session.
 */
#include "engine/canvas/input_field.h"

#include "engine/canvas/event_system.h"
#include "engine/canvas/text.h"
#include "engine/core/text.h"
#include "engine/platform/text_entry.h"

namespace Engine {

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit);
}

void InputField::SetText(std::string value) {
    // The limit counts code points, not bytes, and zero or less means no limit.
    if (characterLimit > 0 && CountCodePoints(value) > characterLimit) {
        value = std::string(FirstCodePoints(value, characterLimit));
    }
    if (value == text) return;
    text = std::move(value);
    Show();
    ValueChanged(text);
}

void InputField::Focus() {
    if (session || !IsActiveAndEnabled() || !IsInteractable()) return;
    textBefore = text;
    session = App().Service<TextEntry>().Open(text);
    if (auto* system = EventSystem::Current()) system->SetSelected(&GetObject());
    Show();
}

void InputField::Unfocus() {
    if (!session) return;
    const auto ended = std::move(session);
    // Cleared first, so that a second Unfocus, as from the deselection EngineFrame asks for,
    // returns early and EditEnded is not raised twice.
    session = nullptr;
    ended->Cancel();
    Show();
    EditEnded(text);
}

void InputField::EngineFrame() {
    if (!session) return;
    SetText(session->Text());
    if (session->IsOpen()) return;
    // Restored before Unfocus, so that EditEnded reports the text from before the edit.
    if (session->Status() == TextEntryStatus::Cancelled) SetText(textBefore);
    Unfocus();
    if (auto* system = EventSystem::Current(); system && system->Selected() == &GetObject()) {
        system->SetSelected(nullptr);
    }
}

void InputField::OnPointerClick(PointerEventData& /*data*/) {
    Focus();
}

void InputField::OnDeselect(BaseEventData& data) {
    Selectable::OnDeselect(data);
    Unfocus();
}

void InputField::OnEnabled() {
    Selectable::OnEnabled();
    Show();
}

void InputField::OnDisabled() {
    Unfocus();
    Selectable::OnDisabled();
}

void InputField::Show() {
    if (placeholder) placeholder->SetEnabled(text.empty() && !session);
    if (textComponent) textComponent->SetText(session ? text + "|" : text);
}

}  // namespace Engine
