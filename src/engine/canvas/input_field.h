#pragma once

#include <string>

#include "engine/canvas/selectable.h"
#include "engine/core/event.h"

namespace Engine {

class Text;

/// A line of text that the player types into while it is selected: typed text is appended, Backspace removes the
/// last character, Enter ends the edit. It shows its text in `textComponent` with a caret while editing, and
/// `placeholder` while empty.
class InputField final : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    static void Describe(TypeBuilder<InputField>& type);

    const std::string& GetText() const { return text; }
    /// Cut to `characterLimit`; raises `ValueChanged` when it changes.
    void SetText(std::string value);
    bool IsFocused() const { return focused; }
    void Focus();
    /// Ends the edit and raises `EditEnded`.
    void Unfocus();

    void OnPointerClick(PointerEventData& data) override;
    void OnUpdateSelected(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnEnabled() override;

    Event<const std::string&> ValueChanged;
    Event<const std::string&> EditEnded;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    /// Code points; 0 for no limit.
    int characterLimit = 0;

private:
    void Show();

    std::string text;
    bool focused = false;
};

}  // namespace Engine
