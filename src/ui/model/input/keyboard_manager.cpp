/*
 * Opens a text entry session, polls it every frame until it is done or cancelled, then runs the
 * matching callback and lets the session go. Holding a session is what marks the keyboard as open,
 * so further requests are refused until Finished clears it.
 */
#include "ui/model/input/keyboard_manager.h"

namespace Kelvane {

bool KeyboardManager::OpenKeyboard(const Factory& factory, std::function<void(const std::string&)> complete,
                                   std::function<void()> cancelled) {
    // The factory is not called while a session is held. A refused request runs its own cancel
    // callback and leaves the stored ones alone.
    std::shared_ptr<TextEntrySession> opened = keyboard ? nullptr : factory();
    if (!opened) {
        if (cancelled) cancelled();
        return false;
    }
    keyboard = std::move(opened);
    onComplete = std::move(complete);
    onCancelled = std::move(cancelled);
    RegisterForUpdate(UpdateType::Frame);
    return true;
}

bool KeyboardManager::OpenKeyboard(std::string text, TextEntryOptions options,
                                   std::function<void(const std::string&)> complete, std::function<void()> cancelled) {
    // Capturing by reference holds because the factory runs, at most once, before this call
    // returns.
    return OpenKeyboard([&] { return App().Service<TextEntry>().Open(std::move(text), options); }, std::move(complete),
                        std::move(cancelled));
}

UpdateState KeyboardManager::OnFrame() {
    if (!keyboard) return Finished();
    switch (keyboard->Status()) {
        // The callbacks run while the keyboard still counts as open.
        case TextEntryStatus::Done:
            if (onComplete) onComplete(keyboard->Text());
            return Finished();
        // The session is still open here, so it is cancelled before the caller is told.
        case TextEntryStatus::LostFocus: keyboard->Cancel(); [[fallthrough]];
        case TextEntryStatus::Cancelled:
            if (onCancelled) onCancelled();
            return Finished();
        default: return UpdateState::Updating;
    }
}

UpdateState KeyboardManager::Finished() {
    keyboard = nullptr;
    return UpdateState::Finished;
}

}  // namespace Kelvane
