#pragma once

#include <memory>
#include <string>

#include "engine/canvas/selectable.h"
#include "engine/core/event.h"

namespace Engine {

class Text;
class TextEntrySession;

/// A line of text edited through the on-screen keyboard: a tap opens a text-entry session with its text, whose edits
/// it shows as they come, with a caret; confirming ends the edit, the back key puts back the text it had. It shows its
/// text in `textComponent`, and `placeholder` while empty.
class InputField final : public Selectable, public IPointerClickHandler {
public:
    static void Describe(TypeBuilder<InputField>& type);

    const std::string& GetText() const { return text; }
    /// Cut to `characterLimit`; raises `ValueChanged` when it changes.
    void SetText(std::string value);
    bool IsFocused() const { return session != nullptr; }
    /// Opens the keyboard.
    void Focus();
    /// Ends the edit, keeping the text, and raises `EditEnded`.
    void Unfocus();

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnEnabled() override;
    void OnDisabled() override;
    void EngineFrame() override;

    Event<const std::string&> ValueChanged;
    Event<const std::string&> EditEnded;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    /// Code points; 0 for no limit.
    int characterLimit = 0;

private:
    void Show();

    std::string text;
    std::string textBefore;
    std::shared_ptr<TextEntrySession> session;
};

}  // namespace Engine
