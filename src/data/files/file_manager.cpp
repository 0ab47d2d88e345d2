#include "data/files/file_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "engine/platform/worker_pool.h"
#include "framework/hierarchy/initialiser.h"

namespace Kelvane::Io {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

/// A new file beside the target, named by the target and a random number, made only if no file has that name.
std::pair<int, fs::path> CreateTemporary(const fs::path& target) {
    thread_local std::mt19937_64 random{std::random_device()()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path temporary = target;
        temporary += "." + std::to_string(random() >> 1);
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file >= 0) return {file, std::move(temporary)};
        if (errno != EEXIST) ThrowErrno("cannot create a temporary file", temporary);
    }
    throw fs::filesystem_error("no free temporary name", target, std::make_error_code(std::errc::file_exists));
}

void WriteAll(int file, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(file) != 0) ThrowErrno("cannot sync", path);
}

void SyncFolder(const fs::path& folder) {
    const int file = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    ::fsync(file);
    ::close(file);
}

}  // namespace

void FileManager::OnRegister() {
    Manager::OnRegister();
    executionManager = Require(GetInitialiser()).GetExecutionManager();
}

void FileManager::Start(const std::shared_ptr<Operation>& operation, bool persistDeactivate,
                        std::function<void()> work) {
    operation->queue = Require(executionManager.Get()).Queue();
    RegisterManagedObject<FileManager>(operation);
    if (persistDeactivate) PersistManagedObject(*operation);
    const bool posted = App().Service<WorkerPool>().Post([operation, work = std::move(work)] {
        work();
        operation->Finish();
    });
    if (!posted) operation->HandleException(std::make_exception_ptr(InvalidOperationError("The workers have stopped")));
}

std::shared_ptr<IHandle> FileManager::WriteFile(SystemPath path, std::string data,
                                                std::shared_ptr<IAsynchronousOperation> asynchronousOperation,
                                                bool persistDeactivate) {
    auto bytes = std::make_shared<std::string>(std::move(data));
    return Write(std::move(path), std::move(asynchronousOperation), persistDeactivate,
                 [bytes] { return std::move(*bytes); });
}

std::shared_ptr<IHandle> FileManager::ReadFile(
    SystemPath path, std::shared_ptr<IAsynchronousOperationOf<std::string>> asynchronousOperation,
    bool persistDeactivate) {
    return Read<std::string>(std::move(path), std::move(asynchronousOperation), persistDeactivate,
                             [](std::string bytes) { return bytes; });
}

std::shared_ptr<IHandle> FileManager::Write(SystemPath target, std::shared_ptr<IAsynchronousOperation> callbacks,
                                            bool persistDeactivate, Serialise serialise) {
    auto operation = std::make_shared<OperationOf<void>>(std::move(callbacks));
    Start(operation, persistDeactivate, [operation, target = std::move(target), serialise = std::move(serialise)] {
        const fs::path path = target.ToFilesystemPath();
        fs::path temporary;
        try {
            const std::string bytes = serialise();
            if (operation->State() != OperationState::Active) return;
            fs::create_directories(path.parent_path().empty() ? fs::path(".") : path.parent_path());
            auto [file, created] = CreateTemporary(path);
            temporary = created;
            try {
                WriteAll(file, bytes, temporary);
            } catch (...) {
                ::close(file);
                throw;
            }
            ::close(file);
            if (!operation->SetState(OperationState::Complete)) {
                fs::remove(temporary);
                return;
            }
            // Over the target when there is one, in one step; else moved into place.
            const SystemPath written(temporary);
            if (File::Exists(target)) {
                File::Replace(written, target);
            } else {
                File::Move(written, target);
            }
            temporary.clear();
            SyncFolder(path.parent_path());
        } catch (...) {
            std::error_code ignored;
            if (!temporary.empty()) fs::remove(temporary, ignored);
            operation->HandleException(std::current_exception());
        }
    });
    return operation;
}

// Operation ----------------------------------------------------------------------------------------------------------

bool FileManager::Operation::SetState(OperationState state) {
    const std::lock_guard guard(lock);
    const OperationState now = currentState;
    if (now == OperationState::Cancelled || now == OperationState::Released) return false;
    currentState = state;
    return true;
}

void FileManager::Operation::HandleError(std::shared_ptr<IError> value) {
    const std::lock_guard guard(lock);
    if (SetState(OperationState::Failed)) error = std::move(value);
}

void FileManager::Operation::HandleException(std::exception_ptr value) {
    const std::lock_guard guard(lock);
    if (SetState(OperationState::Exception)) exception = std::move(value);
}

void FileManager::Operation::Finish() {
    const std::lock_guard guard(lock);
    const OperationState now = currentState;
    if (now == OperationState::Cancelled || now == OperationState::Released) return;
    const std::shared_ptr<Execution::ExecutionQueue> target = queue.lock();
    if (!target) return;  // Gone with the application: nobody is left to tell.
    try {
        target->Enqueue(shared_from_this());
    } catch (const InvalidOperationError&) {
        // The queue has shut down with the application: nobody is left to tell.
    }
}

void FileManager::Operation::Execute() {
    const std::shared_ptr<Operation> self = shared_from_this();
    OperationState outcome;
    {
        const std::lock_guard guard(lock);
        outcome = currentState;
        if (outcome == OperationState::Cancelled || outcome == OperationState::Released) return;
        currentState = OperationState::Done;
    }
    const ScopeExit handBack([&] {
        DropCallbacks();
        if (FileManager* manager = GetManager()) manager->ReleaseManagedObject(*this);
    });
    switch (outcome) {
        case OperationState::Complete: DeliverCompletion(); break;
        case OperationState::Failed: failure->OnFailed(std::move(error)); break;
        case OperationState::Exception: failure->OnException(std::move(exception)); break;
        default: throw InvalidOperationError("Operation is in an unexpected state: " + std::string(EnumName(outcome)));
    }
}

bool FileManager::Operation::Cancel() {
    return CancelLocked(true);
}

bool FileManager::Operation::CancelLocked(bool handBack) {
    const std::lock_guard guard(lock);
    const OperationState now = currentState;
    if (now == OperationState::Done || now == OperationState::Cancelled || now == OperationState::Released) {
        return false;
    }
    currentState = OperationState::Cancelled;
    failure->OnCancel();
    DropCallbacks();
    const std::shared_ptr<Execution::ExecutionQueue> target = queue.lock();
    if (!target) return true;
    // An operation that nobody holds any longer, the queue included, has nothing queued to withdraw.
    if (std::shared_ptr<Operation> self = weak_from_this().lock()) target->Remove(std::move(self));
    if (!handBack) return true;
    // Handed back to the manager on the main thread, so that a cancelled operation does not wait for the next
    // deactivation to go.
    try {
        target->Enqueue(std::make_shared<Execution::ExecutionManager::ExecutableAction<>>([weak = weak_from_this()] {
            const auto operation = weak.lock();
            if (!operation || operation->State() == OperationState::Released) return;
            if (FileManager* manager = operation->GetManager()) manager->ReleaseManagedObject(*operation);
        }));
    } catch (const InvalidOperationError&) {
    }
    return true;
}

void FileManager::Operation::OnShutdown() {
    {
        const std::lock_guard guard(lock);
        CancelLocked(false);
        currentState = OperationState::Released;
        DropCallbacks();
    }
    ManagedObject<FileManager>::OnShutdown();
}

}  // namespace Kelvane::Io
