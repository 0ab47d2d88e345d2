#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "data/json/json_codec_helper.h"
#include "engine/core/enumeration.h"
#include "foundation/io/files.h"
#include "foundation/io/paths.h"
#include "framework/execution/execution_manager.h"
#include "framework/logging/debug_logging.h"
#include "framework/managed/managed_object.h"

namespace Kelvane::Io {

/// Writes and reads whole files on worker threads, so that the main thread never touches the disk for them. Each
/// request is an operation, which is also its handle; its outcome reaches the caller's callbacks on the main thread,
/// in a later frame, through the execution queue. `OnCancel` alone runs on the thread that cancels.
///
/// A write goes to a new temporary file beside the target, synced, which then replaces the target or is moved into
/// place, so that a reader never meets half a file; a write that fails leaves no temporary file. Reading a missing
/// file reports `OnFailed`; every other failure `OnException`. Operations are cancelled when the manager deactivates,
/// unless they are persistent: the JSON requests always are.
class FileManager final : public Manager {
public:
    static void Describe(TypeBuilder<FileManager>& type) { type.Base<Manager>(); }

    enum class OperationState { Active, Complete, Failed, Exception, Done, Cancelled, Released };
    BOOST_DESCRIBE_NESTED_ENUM(OperationState, Active, Complete, Failed, Exception, Done, Cancelled, Released)

    class Operation;
    template <class T>
    class OperationOf;

    void OnRegister() override;

    /// `data` is the file's bytes.
    std::shared_ptr<IHandle> WriteFile(SystemPath path, std::string data,
                                       std::shared_ptr<IAsynchronousOperation> asynchronousOperation,
                                       bool persistDeactivate = false);
    std::shared_ptr<IHandle> ReadFile(SystemPath path,
                                      std::shared_ptr<IAsynchronousOperationOf<std::string>> asynchronousOperation,
                                      bool persistDeactivate = false);
    /// The object is copied at once, and written as JSON on the worker.
    template <class T>
    std::shared_ptr<IHandle> WriteJsonFile(SystemPath path, const T& jsonObject,
                                           DefaultAsynchronousOperation asynchronousOperation) {
        auto copy = std::make_shared<T>(jsonObject);
        return Write(
            std::move(path), std::make_shared<DefaultAsynchronousOperation>(std::move(asynchronousOperation)), true,
            [copy] { return Json::JsonCodecHelper::SerialiseObject(*copy, false, Json::JsonTypeHandling::Auto); });
    }
    template <class T>
    std::shared_ptr<IHandle> ReadJsonFile(SystemPath path, DefaultAsynchronousOperationOf<T> asynchronousOperation) {
        return Read<T>(
            std::move(path), std::make_shared<DefaultAsynchronousOperationOf<T>>(std::move(asynchronousOperation)),
            true, [](std::string text) {
                return Json::JsonCodecHelper::DeserialiseObject<T>(text, false, Json::JsonTypeHandling::Auto);
            });
    }

private:
    using Serialise = std::function<std::string()>;

    std::shared_ptr<IHandle> Write(SystemPath path, std::shared_ptr<IAsynchronousOperation> callbacks,
                                   bool persistDeactivate, Serialise serialise);
    template <class T>
    std::shared_ptr<IHandle> Read(SystemPath path, std::shared_ptr<IAsynchronousOperationOf<T>> callbacks,
                                  bool persistDeactivate, std::function<T(std::string)> parse);
    void Start(const std::shared_ptr<Operation>& operation, bool persistDeactivate, std::function<void()> work);

    Ref<Execution::ExecutionManager> executionManager;
};

/// One request: its state, its outcome until it is delivered, and its handle. Its own lock, which is re-entrant,
/// guards every change of state.
class FileManager::Operation : public ManagedObject<FileManager>,
                               public IHandle,
                               public Execution::IExecutable,
                               public std::enable_shared_from_this<Operation> {
public:
    explicit Operation(std::shared_ptr<IAsynchronousOperationFailure> failure) : failure(std::move(failure)) {}

    /// Any thread: true when this call cancelled it. The operation is then handed back on the main thread.
    bool Cancel() override;
    /// Main thread: delivers the outcome, then hands the operation back to the manager.
    void Execute() override;
    void OnShutdown() override;

    OperationState State() const { return currentState; }

private:
    friend class FileManager;

    /// Stores the state unless the operation is cancelled or released; the work item's only way to change it.
    bool SetState(OperationState state);
    void HandleError(std::shared_ptr<IError> value);
    void HandleException(std::exception_ptr value);
    /// Hands the operation to the main thread, unless it was cancelled meanwhile: checked and done under the lock.
    void Finish();
    bool CancelLocked(bool handBack);
    virtual void DeliverCompletion() = 0;
    /// Lets go of the caller's callbacks once the outcome is told, since they often hold this operation.
    virtual void DropCallbacks() { failure = nullptr; }

    std::recursive_mutex lock;
    std::atomic<OperationState> currentState = OperationState::Active;
    std::shared_ptr<IAsynchronousOperationFailure> failure;
    std::shared_ptr<IError> error;
    std::exception_ptr exception;
    /// Weak, since the queue holds the operation while it waits there; gone with the execution manager.
    std::weak_ptr<Execution::ExecutionQueue> queue;
};

template <class T>
class FileManager::OperationOf final : public Operation {
public:
    explicit OperationOf(std::shared_ptr<IAsynchronousOperationOf<T>> callbacks)
        : Operation(callbacks), callbacks(std::move(callbacks)) {}

private:
    friend class FileManager;
    void DeliverCompletion() override { callbacks->OnComplete(std::move(data)); }
    void DropCallbacks() override {
        Operation::DropCallbacks();
        callbacks = nullptr;
    }

    std::shared_ptr<IAsynchronousOperationOf<T>> callbacks;
    T data{};
};

template <>
class FileManager::OperationOf<void> final : public Operation {
public:
    explicit OperationOf(std::shared_ptr<IAsynchronousOperation> callbacks)
        : Operation(callbacks), callbacks(std::move(callbacks)) {}

private:
    void DeliverCompletion() override { callbacks->OnComplete(); }
    void DropCallbacks() override {
        Operation::DropCallbacks();
        callbacks = nullptr;
    }

    std::shared_ptr<IAsynchronousOperation> callbacks;
};

template <class T>
std::shared_ptr<IHandle> FileManager::Read(SystemPath path, std::shared_ptr<IAsynchronousOperationOf<T>> callbacks,
                                           bool persistDeactivate, std::function<T(std::string)> parse) {
    auto operation = std::make_shared<OperationOf<T>>(std::move(callbacks));
    Start(operation, persistDeactivate, [operation, path = std::move(path), parse = std::move(parse)] {
        try {
            std::string text = File::ReadAllText(path);
            if (operation->State() != OperationState::Active) return;
            T parsed = parse(std::move(text));
            const std::lock_guard guard(operation->lock);
            if (operation->SetState(OperationState::Complete)) operation->data = std::move(parsed);
        } catch (const FileNotFoundException&) {
            operation->HandleError(std::make_shared<ExceptionError>(std::current_exception()));
        } catch (...) {
            operation->HandleException(std::current_exception());
        }
    });
    return operation;
}

}  // namespace Kelvane::Io
