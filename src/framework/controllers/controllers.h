#pragma once

#include <functional>
#include <memory>
#include <typeindex>

#include "framework/notifications/notification_behaviour.h"

namespace Kelvane {

/// A data object that prepares itself and then announces, in the next frame pass, that it is ready.
class IController : public IDisposable {
public:
    virtual bool IsInitialised() const = 0;
    virtual void Reset() = 0;
    CallbackSlot<IController&> onInitialisationComplete;
};

/// Marks the proxy objects that generic controllers and notification objects carry.
class IProxy {
public:
    virtual ~IProxy() = default;
};

/// A controller's readiness. Declaring it ready defers the announcement to the next frame pass; declaring it not
/// ready, or a reset, cancels an announcement still pending.
template <class T>
class ControllerInitialisationWrapper final : public IDisposable {
public:
    enum class State : std::int32_t { Uninitialised = 0, Initialising = 1, Initialised = 2 };

    ControllerInitialisationWrapper(T& controller, AsyncExecutorCollection& asyncExecutors,
                                    std::function<void(T&)> onInitialised)
        : controller(&controller), asyncExecutors(&asyncExecutors) {
        this->onInitialised.Add(std::move(onInitialised));
    }
    ~ControllerInitialisationWrapper() override { CancelPending(); }

    bool IsInitialised() const { return state == State::Initialised; }
    void SetInitialised(bool value) {
        if (!value) return Reset();
        if (state != State::Uninitialised || !asyncExecutors) return;
        state = State::Initialising;
        completionHandle = asyncExecutors->DeferExecution([this] { HandleInitialisationComplete(); });
    }
    State GetState() const { return state; }

    void Reset() {
        CancelPending();
        state = State::Uninitialised;
    }
    void Dispose() override {
        Reset();
        onInitialised.Clear();
        controller = nullptr;
        asyncExecutors = nullptr;
    }

    CallbackSlot<T&> onInitialised;

private:
    void CancelPending() {
        if (auto handle = std::exchange(completionHandle, nullptr); handle && handle->IsExecuting()) handle->Cancel();
    }
    void HandleInitialisationComplete() {
        state = State::Initialised;
        completionHandle = nullptr;
        if (controller) onInitialised(*controller);
    }

    T* controller;
    AsyncExecutorCollection* asyncExecutors;
    std::shared_ptr<Execution::IAsyncExecutor> completionHandle;
    State state = State::Uninitialised;
};

/// A controller on the notification bus. After `Setup` it declares itself ready with `SetInitialised(true)`.
class BaseNotificationController : public BaseNotificationObject, public IController {
public:
    static void Describe(TypeBuilder<BaseNotificationController>& type) { type.Base<BaseNotificationObject>(); }

    void Setup(IInitialiser& initialiser) override;
    bool IsInitialised() const override { return wrapper && wrapper->IsInitialised(); }
    void SetInitialised(bool value) { Wrapper().SetInitialised(value); }
    /// Back to not ready, then the notification object's reset: registrations and executors end.
    void Reset() override;
    void Dispose() override;

protected:
    /// What the controller does once it is ready, before its handlers run.
    virtual void OnInitialisationComplete() = 0;

private:
    ControllerInitialisationWrapper<BaseNotificationController>& Wrapper() const;
    void OnInitialised(BaseNotificationController& controller);

    std::unique_ptr<ControllerInitialisationWrapper<BaseNotificationController>> wrapper;
};

/// The same, made and set up with a proxy (`Create(initialiser, proxy)`, `Setup(initialiser, proxy)`); the
/// one-argument forms throw.
template <class TProxy>
using BaseNotificationControllerOf = BaseNotificationObjectOf<TProxy, BaseNotificationController>;

/// Controllers of different classes that announce, once all of them are ready, one frame pass after the last.
class ControllerGroup final : public EngineDataAsset {
public:
    static void Describe(TypeBuilder<ControllerGroup>& type) { type.Base<EngineDataAsset>(); }

    static std::shared_ptr<ControllerGroup> Create(std::function<void()> onAllControllersInitialised = nullptr);

    /// At most one of each class; refused once the group has announced.
    void RegisterController(IController& controller);
    /// Only once the group has announced.
    void UnregisterController(IController& controller);
    bool AllControllersInitialised() const { return allControllersInitialised; }

    template <class T>
    void ForeachController(const std::function<void(T&)>& onExecute) {
        for (const auto& [type, controller] : controllersByType) {
            auto* typed = dynamic_cast<T*>(controller);
            if (!typed) throw InvalidCastError("Specified cast is not valid.");
            onExecute(*typed);
        }
    }

    /// Starts the round again: every controller is reset and awaited.
    void Reset() override;
    void Dispose() override;

    CallbackSlot<> onAllControllersInitialised;

private:
    void OnControllerInitialised(IController& controller);
    void CheckInitialisation();

    OrderedMap<std::type_index, IController*> controllersByType;
    OrderedMap<IController*, std::uint64_t> subscriptions;
    std::unordered_set<IController*> initialisingControllers;
    bool allControllersInitialised = false;
};

}  // namespace Kelvane
