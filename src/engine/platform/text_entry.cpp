/*
 * Applies typing, keys and focus changes to the one open session. Typing and keys go through
 * `Current`, which is null once the session has finished, so late input changes nothing. The
 * caller shares the session and can still read its text and status after it has closed or been
 * replaced.
 */
#include "engine/platform/text_entry.h"

#include <algorithm>

namespace Engine {

namespace {

// True for every byte but a UTF-8 continuation byte, 10xxxxxx: of "é", C3 A9, only C3 counts.
bool StartsCodePoint(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

std::shared_ptr<TextEntrySession> TextEntry::Open(std::string text, TextEntryOptions options) {
    // Tells whoever still holds the earlier session that it is over; one already finished keeps
    // its status.
    if (current) current->Cancel();
    current = std::make_shared<TextEntrySession>(std::move(text), options);
    return current;
}

void TextEntry::Type(std::string_view utf8) {
    TextEntrySession* session = Current();
    if (!session) return;
    const int limit = session->options.characterLimit;
    long characters = limit > 0 ? std::count_if(session->text.begin(), session->text.end(), StartsCodePoint) : 0;
    // Line breaks come only through Enter, so that a single-line entry never holds one. A character over the limit
    // is dropped whole, with its continuation bytes.
    bool dropping = false;
    for (char c : utf8) {
        if (c == '\n' || c == '\r') continue;
        if (StartsCodePoint(c)) {
            // With a limit of 3 and "ab" present, typing "çde" adds both bytes of "ç" and drops
            // "d" and "e".
            dropping = limit > 0 && characters >= limit;
            if (!dropping) ++characters;
        }
        if (!dropping) session->text += c;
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
                const int limit = session->options.characterLimit;
                // A line break counts as one character towards the limit.
                if (limit <= 0 || std::count_if(text.begin(), text.end(), StartsCodePoint) < limit) text += '\n';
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
    // A session without focus is still open and takes input; the check above keeps a finished one
    // from being reopened.
    current->status = focused ? TextEntryStatus::Visible : TextEntryStatus::LostFocus;
}

}  // namespace Engine
