#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "data/files/file_manager.h"

namespace Kelvane {

/// Takes pictures of the screen as it is drawn, one at a time, and saves them as PNG files in the persistent
/// folder "Data/Screenshot" through the file manager. Main thread only.
using Io::SystemPath;

class ScreenCaptureManager final : public Manager {
public:
    static void Describe(TypeBuilder<ScreenCaptureManager>& type) { type.Base<Manager>(); }

    static constexpr std::string_view DirectoryName = "Screenshot";

    class CaptureOperation;

    void OnRegister() override;
    /// Makes the folder.
    void OnInitialise() override;

    /// At the end of a frame, after those asked for before; `onComplete` gets the file, `onFailure` (which may be
    /// empty) is called when there was no picture or it could not be written. A file of that name is replaced.
    void CaptureScreenshot(std::string name, std::function<void(const SystemPath&)> onComplete,
                           std::function<void()> onFailure = {});
    static SystemPath GetFilePath(std::string_view fileName);

private:
    void Next();

    Ref<Io::FileManager> fileManager;
    std::deque<std::shared_ptr<CaptureOperation>> writeQueue;
};

/// One capture: it waits its turn, takes the picture at the end of a frame, then hears how the write went.
class ScreenCaptureManager::CaptureOperation final : public IAsynchronousOperation,
                                                     public std::enable_shared_from_this<CaptureOperation> {
public:
    CaptureOperation(ScreenCaptureManager& manager, SystemPath path, std::function<void(const SystemPath&)> action,
                     std::function<void()> errorAction)
        : manager(&manager), path(std::move(path)), action(std::move(action)), errorAction(std::move(errorAction)) {}

    void Execute();
    /// Cancels the write once it has started; before the picture is taken it does nothing.
    void Cancel() { Helper::HandleHelper::Cancel(handle); }

    void OnComplete() override;
    void OnFailed(std::shared_ptr<IError>) override { Fail(); }
    void OnException(std::exception_ptr) override { Fail(); }
    void OnCancel() override { Fail(); }

    const SystemPath& Path() const { return path; }

private:
    static Routine Capture(std::shared_ptr<CaptureOperation> operation);
    void Fail();
    void Done();

    Ref<ScreenCaptureManager> manager;
    SystemPath path;
    std::function<void(const SystemPath&)> action;
    std::function<void()> errorAction;
    std::shared_ptr<IHandle> handle;
};

}  // namespace Kelvane
