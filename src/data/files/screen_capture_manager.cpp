#include "data/files/screen_capture_manager.h"

#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "framework/hierarchy/initialiser.h"

namespace Kelvane {

namespace fs = std::filesystem;

void ScreenCaptureManager::OnRegister() {
    Manager::OnRegister();
    fileManager = &Require(GetInitialiser()).GetManager<Io::FileManager>();
}

void ScreenCaptureManager::OnInitialise() {
    Manager::OnInitialise();
    writeQueue.clear();
    std::error_code ignored;
    fs::create_directories(GetFilePath("x").GetDirectory().ToFilesystemPath(), ignored);
}

SystemPath ScreenCaptureManager::GetFilePath(std::string_view fileName) {
    return SystemPath::PersistentDataPath()
        .AppendRelativePath(std::string(DirectoryName))
        .AppendRelativePath(std::string(fileName) + ".png");
}

void ScreenCaptureManager::CaptureScreenshot(std::string name, std::function<void(const SystemPath&)> onComplete,
                                             std::function<void()> onFailure) {
    writeQueue.push_back(
        std::make_shared<CaptureOperation>(*this, GetFilePath(name), std::move(onComplete), std::move(onFailure)));
    if (writeQueue.size() == 1) writeQueue.front()->Execute();
}

void ScreenCaptureManager::Next() {
    if (!writeQueue.empty()) writeQueue.pop_front();
    if (!writeQueue.empty()) writeQueue.front()->Execute();
}

void ScreenCaptureManager::CaptureOperation::Execute() {
    Require(manager.Get()).StartRoutine(Capture(shared_from_this()));
}

Routine ScreenCaptureManager::CaptureOperation::Capture(std::shared_ptr<CaptureOperation> operation) {
    co_await EndOfFrame{};
    Renderer* renderer = App().FindService<Renderer>();
    if (!renderer || !renderer->IsAttached()) {
        operation->Fail();
        co_return;
    }
    const Vector2 size = renderer->ScreenSize();
    std::string bytes;
    try {
        bytes = EncodePng(static_cast<int>(size.x), static_cast<int>(size.y), renderer->ReadPixels());
    } catch (const Error& error) {
        Log::Exception(error, "a screen capture");
        operation->Fail();
        co_return;
    }
    operation->handle = operation->manager->fileManager->WriteFile(operation->path, std::move(bytes), operation, true);
}

void ScreenCaptureManager::CaptureOperation::OnComplete() {
    if (action) action(path);
    Done();
}

void ScreenCaptureManager::CaptureOperation::Fail() {
    if (errorAction) errorAction();
    Done();
}

void ScreenCaptureManager::CaptureOperation::Done() {
    handle = nullptr;
    if (ScreenCaptureManager* owner = manager.Get()) owner->Next();
}

}  // namespace Kelvane
