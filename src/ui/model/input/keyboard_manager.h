#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/text_entry.h"
#include "framework/manager.h"

namespace Kelvane {

/// Owns the on-screen keyboard, one at a time, and tells the caller what was entered or that it was cancelled.
class KeyboardManager final : public Manager {
public:
    using Factory = std::function<std::shared_ptr<TextEntrySession>()>;

    static void Describe(TypeBuilder<KeyboardManager>& type) { type.Base<Manager>(); }

    /// False, after running `onCancelled`, while another keyboard is open or when none could be opened.
    bool OpenKeyboard(const Factory& factory, std::function<void(const std::string&)> onComplete,
                      std::function<void()> onCancelled = nullptr);
    bool OpenKeyboard(std::string text, TextEntryOptions options, std::function<void(const std::string&)> onComplete,
                      std::function<void()> onCancelled = nullptr);

    /// Polls the keyboard. Losing the focus counts as cancelling it.
    UpdateState OnFrame() override;
    UpdateState Finished();
    bool IsOpen() const { return static_cast<bool>(keyboard); }

private:
    std::shared_ptr<TextEntrySession> keyboard;
    std::function<void(const std::string&)> onComplete;
    std::function<void()> onCancelled;
};

}  // namespace Kelvane
