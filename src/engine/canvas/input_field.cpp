#include "engine/canvas/input_field.h"

#include "engine/canvas/event_system.h"
#include "engine/canvas/text.h"
#include "engine/core/text.h"
#include "engine/platform/input.h"

namespace Engine {

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit);
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0 && CountCodePoints(value) > characterLimit) {
        value = std::string(FirstCodePoints(value, characterLimit));
    }
    if (value == text) return;
    text = std::move(value);
    Show();
    ValueChanged(text);
}

void InputField::Focus() {
    if (focused || !IsInteractable()) return;
    focused = true;
    if (auto* system = EventSystem::Current()) system->SetSelected(&GetObject());
    Show();
}

void InputField::Unfocus() {
    if (!focused) return;
    focused = false;
    Show();
    EditEnded(text);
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

void InputField::OnUpdateSelected(BaseEventData& /*data*/) {
    if (!focused) return;
    const Input& input = App().Service<Input>();
    std::string edited = text;
    if (input.KeyPressed(Key::Backspace) && !edited.empty()) {
        // Remove a whole code point, not a byte of one.
        std::size_t cut = edited.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(edited[cut]) & 0xC0) == 0x80) --cut;
        edited.erase(cut);
    }
    for (const char c : input.TypedText()) {
        if (c != '\n' && c != '\r') edited.push_back(c);
    }
    SetText(std::move(edited));
    if (input.KeyPressed(Key::Enter)) {
        Unfocus();
        if (auto* system = EventSystem::Current(); system && system->Selected() == &GetObject()) {
            system->SetSelected(nullptr);
        }
    }
}

void InputField::Show() {
    if (placeholder) placeholder->SetEnabled(text.empty() && !focused);
    if (textComponent) textComponent->SetText(focused ? text + "|" : text);
}

}  // namespace Engine
