/*
 * Runs an object's per-frame work as executors in a collection made on demand. Registering for a
 * pass wraps the owner's handler in an executor, keeps it in that pass's slot and starts it;
 * whichever way the executor ends, its callbacks empty the slot again. A null owner marks the
 * wrapper as disposed.
 */
#include "framework/engine_wrapper/object_wrapper.h"

namespace Kelvane::EngineWrapper {

ObjectWrapper::~ObjectWrapper() {
    // An exception leaving a destructor would terminate the program, so a failed disposal is only
    // reported.
    try {
        Dispose();
    } catch (...) {
        Detail::ReportReleaseFailure();
    }
}

AsyncExecutorCollection& ObjectWrapper::AsynchronousExecutors() {
    if (!owner) throw InvalidOperationError("The wrapper has been disposed.");
    if (!asynchronousExecutors) asynchronousExecutors = std::make_unique<AsyncExecutorCollection>();
    return *asynchronousExecutors;
}

void ObjectWrapper::Reset() {
    if (asynchronousExecutors) asynchronousExecutors->Reset();
}

void ObjectWrapper::Dispose() {
    // The collection goes first, while the slots its executors' callbacks look into are still in
    // place.
    Helper::DisposableHelper::DisposeAndMakeDefault(asynchronousExecutors);
    for (auto& executor : updateExecutorsByUpdateType) executor.reset();
    owner = nullptr;
}

const std::shared_ptr<UpdateExecutor>& ObjectWrapper::Slot(UpdateType type) const {
    const auto index = static_cast<std::size_t>(type);
    // There are three slots, so indices 0 to 2 pass and a value of 3 throws before the array is
    // touched.
    if (index >= updateExecutorsByUpdateType.size()) {
        throw ArgumentError("Unexpected update-type " + std::to_string(static_cast<int>(type)));
    }
    return updateExecutorsByUpdateType[index];
}

// The delegate holds the owner by reference, so the owner must outlive the executor that calls it.
Execution::UpdateDelegate ObjectWrapper::GetUpdateDelegate(UpdateType type, IObjectWrapperEvents& instance) {
    switch (type) {
        case UpdateType::Frame: return [&instance] { return instance.OnFrame(); };
        case UpdateType::LateFrame: return [&instance] { return instance.OnLateFrame(); };
        case UpdateType::FixedStep: return [&instance] { return instance.OnFixedStep(); };
    }
    throw ArgumentError("Unexpected update-type " + std::to_string(static_cast<int>(type)));
}

std::shared_ptr<UpdateExecutor> ObjectWrapper::RegisterForUpdate(UpdateType type) {
    if (!owner) throw InvalidOperationError("The wrapper has been disposed.");
    auto executor = UpdateExecutor::Create(GetUpdateDelegate(type, *owner), type);
    auto& slot = Slot(type);
    if (slot)
        throw DuplicateKeyError("An item with the same key has already been added. Key: " +
                                std::string(EnumName(type)));
    // Forgets only this registration: a newer one for the same pass stays.
    const auto forget = [this, type](UpdateExecutor& ended) {
        auto& current = Slot(type);
        if (current.get() == &ended) current.reset();
    };
    auto& callbacks = executor->GetCallbacks();
    callbacks.onComplete.Add(forget);
    callbacks.onCancel.Add(forget);
    callbacks.onFailed.Add([forget](UpdateExecutor& ended, const std::shared_ptr<IError>&) { forget(ended); });
    callbacks.onException.Add([forget](UpdateExecutor& ended, const std::exception_ptr&) { forget(ended); });
    // Stored before the start: an executor that ended while starting would find itself in the slot
    // and clear it, whereas storing it afterwards would leave a dead registration that blocks the
    // next one.
    slot = executor;
    AsynchronousExecutors().StartExecutor(executor);
    return executor;
}

void ObjectWrapper::UnregisterForUpdate(UpdateType type) {
    // A copy of the pointer, not a reference to the slot: cancelling runs the callback that
    // empties the slot, and the executor must stay alive until the call returns.
    const auto executor = Slot(type);
    if (!executor) throw KeyNotFoundError("The given key '" + std::string(EnumName(type)) + "' was not present.");
    AsynchronousExecutors().CancelExecutor(*executor);
}

}  // namespace Kelvane::EngineWrapper
