#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/enumeration.h"
#include "engine/platform/input.h"

namespace Engine {

/// The layout that the on-screen keyboard offers.
enum class KeyboardType { Default, Ascii, NumbersAndPunctuation, Url, NumberPad, Phone, Name, Email, Social, Search };
BOOST_DESCRIBE_ENUM(KeyboardType, Default, Ascii, NumbersAndPunctuation, Url, NumberPad, Phone, Name, Email, Social,
                    Search)

struct TextEntryOptions {
    KeyboardType type = KeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;  ///< Typed characters are not shown.
    bool alert = false;
    /// Shown by a keyboard that has a field of its own while the text is empty; the desktop's has none.
    std::string placeholder;
    /// The most characters (code points) the text takes; typing more adds nothing. 0 or less for no limit.
    int characterLimit = 0;
};

enum class TextEntryStatus { Visible, Done, Cancelled, LostFocus };
BOOST_DESCRIBE_ENUM(TextEntryStatus, Visible, Done, Cancelled, LostFocus)

/// One opening of the on-screen keyboard: the text being edited, until the user confirms it (Enter; Control+Enter when
/// multiline) or cancels (the back key). Poll `Status` once a frame.
class TextEntrySession {
public:
    TextEntrySession(std::string text, TextEntryOptions options) : text(std::move(text)), options(options) {}

    TextEntryStatus Status() const { return status; }
    bool IsOpen() const { return status == TextEntryStatus::Visible || status == TextEntryStatus::LostFocus; }
    const std::string& Text() const { return text; }
    const TextEntryOptions& Options() const { return options; }

    /// Closes it as cancelled, if it is open.
    void Cancel() { Finish(TextEntryStatus::Cancelled); }

private:
    friend class TextEntry;

    void Finish(TextEntryStatus value) {
        if (IsOpen()) status = value;
    }

    std::string text;
    TextEntryOptions options;
    TextEntryStatus status = TextEntryStatus::Visible;
};

/// The device's on-screen keyboard; on a desktop, the physical keyboard stands in for it. One session at most is open:
/// opening another cancels the one before. While one is open, typed text and keys go to it and not to `Input`. Reach it
/// as `App().Service<TextEntry>()`; main thread only.
class TextEntry {
public:
    std::shared_ptr<TextEntrySession> Open(std::string text, TextEntryOptions options = {});
    /// The open session, or null.
    TextEntrySession* Current() const { return current && current->IsOpen() ? current.get() : nullptr; }

    /// For the window or a driver: what the user does while a session is open.
    void Type(std::string_view utf8);
    /// Enter confirms, or breaks the line when multiline and `control` is not held; the back key cancels.
    void Press(Key key, bool control = false);
    /// The window lost or regained the focus.
    void SetFocus(bool focused);

private:
    std::shared_ptr<TextEntrySession> current;
};

}  // namespace Engine
