#include "engine/platform/text_entry.h"

namespace Engine {

std::shared_ptr<TextEntrySession> TextEntry::Open(std::string text, TextEntryOptions options) {
    if (current) current->Cancel();
    current = std::make_shared<TextEntrySession>(std::move(text), options);
    return current;
}

void TextEntry::Type(std::string_view utf8) {
    TextEntrySession* session = Current();
    if (!session) return;
    // Line breaks come only through Enter, so that a single-line entry never holds one.
    for (char c : utf8) {
        if (c != '\n' && c != '\r') session->text += c;
    }
}

void TextEntry::Press(Key key, bool control) {
    TextEntrySession* session = Current();
    if (!session) return;
    std::string& text = session->text;
    switch (key) {
        case Key::Back: session->Finish(TextEntryStatus::Cancelled); break;
        case Key::Enter:
            if (session->options.multiline && !control) {
                text += '\n';
            } else {
                session->Finish(TextEntryStatus::Done);
            }
            break;
        case Key::Backspace: {
            // Drops the last code point: its continuation bytes, then its lead byte.
            while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
            if (!text.empty()) text.pop_back();
            break;
        }
        default: break;
    }
}

void TextEntry::SetFocus(bool focused) {
    if (!current || !current->IsOpen()) return;
    current->status = focused ? TextEntryStatus::Visible : TextEntryStatus::LostFocus;
}

}  // namespace Engine
