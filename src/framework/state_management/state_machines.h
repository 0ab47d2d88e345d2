#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/time/monotonic_time.h"
#include "framework/logging/debug_logging.h"
#include "framework/notifications/notification_behaviour.h"

namespace Kelvane::StateManagement {

/// A state of a `ClassStateMachine`, with behaviour of its own.
class IState : public IDisposable {
public:
    virtual bool CanBeInterruptedExternally() const = 0;
    virtual void Enter() = 0;
    /// The next state, or null to stay.
    virtual std::shared_ptr<IState> Update() = 0;
    virtual void RenderGui() = 0;
    virtual void Exit() = 0;
};

class BaseState : public IState, public IDebugLogType {
public:
    bool CanBeInterruptedExternally() const override { return true; }
    void Enter() override { stateEntryTime = MonotonicTime::Now(); }
    void Exit() override {}
    Duration TimeInState() const { return MonotonicTime::Now() - stateEntryTime; }
    std::string ToString() const { return Helper::TypeHelper::GetDebugString(*this); }

private:
    MonotonicTime stateEntryTime;
};

/// A state on the notification bus of the initialiser it is made with. Leaving or disposing it removes its
/// registrations.
class BaseNotificationState : public BaseState, public NotificationManagement::ForwardingListenAndNotify {
public:
    /// A new `S`, set up with the initialiser.
    template <class S>
    static std::shared_ptr<S> Create(IInitialiser& initialiser) {
        auto state = std::make_shared<S>();
        state->Setup(initialiser);
        return state;
    }

    virtual void Setup(IInitialiser& value);
    IInitialiser* GetInitialiser() const { return initialiser; }
    void Exit() override;
    void Dispose() override;

protected:
    IListenAndNotify& NotificationBus() override;

private:
    void StopListeningIfSetUp();

    Ref<NotificationManagement::NotificationManager> notificationManager;
    IInitialiser* initialiser = nullptr;
};

/// The same with a proxy, given with the set-up; the one-argument forms throw.
template <class TProxy>
class BaseNotificationStateWithProxy : public BaseNotificationState {
public:
    template <class S>
    static std::shared_ptr<S> Create(IInitialiser&) {
        throw InvalidOperationError("Call Create(initialiser, proxy) instead.");
    }
    template <class S>
    static std::shared_ptr<S> Create(IInitialiser& initialiser, TProxy proxy) {
        auto state = std::make_shared<S>();
        state->Setup(initialiser, std::move(proxy));
        return state;
    }

    void Setup(IInitialiser&) override { throw InvalidOperationError("Call Setup(initialiser, proxy) instead."); }
    virtual void Setup(IInitialiser& initialiser, TProxy value) {
        BaseNotificationState::Setup(initialiser);
        proxy = std::move(value);
    }
    const TProxy& Proxy() const { return proxy; }

private:
    TProxy proxy{};
};

/// A state machine, whatever its states. Its owner disposes it when done.
class IStateMachine : public virtual IDisposable {};

/// A machine of states of type `T`: requests queue and take effect at the next update, which answers the state
/// that is then current.
template <class T>
class IStateMachineOf : public virtual IStateMachine {
public:
    virtual void RequestState(T state) = 0;
    virtual bool HasPendingState() const = 0;
    virtual T Update() = 0;
    virtual void RenderGui() = 0;
};

/// What every machine shares: the log categories of its owner.
class BaseStateMachine : public virtual IStateMachine {
public:
    static constexpr const char* logCategory = "Kelvane.StateManagement.BaseStateMachine";

    virtual void Setup(std::vector<std::string> ownerLogCategories) {
        this->ownerLogCategories = std::move(ownerLogCategories);
    }
    void Dispose() override {}
    const std::vector<std::string>& OwnerLogCategories() const { return ownerLogCategories; }

private:
    std::vector<std::string> ownerLogCategories;
};

/// A current state and the states requested since the last update, which take effect, in order, at the start of the
/// next update. Several pending states are all entered and left in that update; the last stays current. A request
/// made while they are applied waits for the update after.
template <class T>
class BaseStateMachineOf : public BaseStateMachine, public IStateMachineOf<T> {
public:
    using StateChanged = std::function<void(const T& previous, const T& next)>;

    using BaseStateMachine::Setup;
    /// Enters the initial state.
    virtual void Setup(std::vector<std::string> ownerLogCategories, T initialState) {
        BaseStateMachine::Setup(std::move(ownerLogCategories));
        EnterState(initialState);
        stateStartTime = MonotonicTime::Now();
        SetCurrentState(std::move(initialState));
    }
    virtual void Setup(std::vector<std::string> ownerLogCategories, T initialState, StateChanged onStateChanged) {
        Setup(std::move(ownerLogCategories), std::move(initialState));
        this->onStateChanged.Add(std::move(onStateChanged));
    }

    const T& CurrentState() const { return internalCurrentState; }
    bool HasPendingState() const override { return !pendingStates.empty(); }
    const T& FirstPendingState() const { return pendingStates.front(); }
    const T& LastPendingState() const { return pendingStates.back(); }
    Duration TimeCurrentInState() const { return MonotonicTime::Now() - stateStartTime; }
    std::int32_t NumFramesInState() const { return numFramesInState; }

    void RequestState(T state) override { pendingStates.push_back(std::move(state)); }
    void ForceStateChange(T state) { pendingStates.push_back(std::move(state)); }

    /// Disposes every pending state and the current one, once each.
    void Dispose() override {
        for (const T& pending : std::exchange(pendingStates, {})) DisposeOfState(pending);
        if (hasCurrent) DisposeOfState(std::exchange(internalCurrentState, T()));
        hasCurrent = false;
        BaseStateMachine::Dispose();
    }

    CallbackSlot<const T&, const T&> onStateChanged;

protected:
    virtual void EnterState(const T&) {
        numFramesInState = 0;
        stateStartTime = MonotonicTime::Now();
    }
    virtual void ExitState(const T&) {}
    virtual void DisposeOfState(const T& state) = 0;

    void SetCurrentState(T state) {
        if (hasCurrent) DisposeOfState(internalCurrentState);
        internalCurrentState = std::move(state);
        hasCurrent = true;
    }

    const T& UpdatePendingStates() {
        if (pendingStates.empty()) {
            ++numFramesInState;
            return internalCurrentState;
        }
        for (T& next : std::exchange(pendingStates, {})) {
            ExitState(internalCurrentState);
            EnterState(next);
            onStateChanged(internalCurrentState, next);
            SetCurrentState(std::move(next));
        }
        return internalCurrentState;
    }

    std::vector<T> pendingStates;

private:
    MonotonicTime stateStartTime;
    T internalCurrentState{};
    bool hasCurrent = false;
    std::int32_t numFramesInState = 0;
};

/// A machine of state objects. A state that cannot be interrupted, or a pending one that cannot, turns requests
/// away; what a state's own update answers always counts.
class ClassStateMachine final : public BaseStateMachineOf<std::shared_ptr<IState>> {
public:
    static std::shared_ptr<ClassStateMachine> Create(std::vector<std::string> ownerLogCategories,
                                                     std::shared_ptr<IState> initialState,
                                                     StateChanged onStateChanged = nullptr);
    template <std::derived_from<IDebugLogType> Owner>
    static std::shared_ptr<ClassStateMachine> Create(const Owner& logObject, std::shared_ptr<IState> initialState,
                                                     StateChanged onStateChanged = nullptr) {
        return Create({DebugLogging::GetLogCategory(logObject)}, std::move(initialState), std::move(onStateChanged));
    }

    void RequestState(std::shared_ptr<IState> state) override;
    std::shared_ptr<IState> Update() override;
    void RenderGui() override {
        if (CurrentState()) CurrentState()->RenderGui();
    }

protected:
    void EnterState(const std::shared_ptr<IState>& state) override {
        BaseStateMachineOf::EnterState(state);
        if (state) state->Enter();
    }
    void ExitState(const std::shared_ptr<IState>& state) override {
        BaseStateMachineOf::ExitState(state);
        if (state) state->Exit();
    }
    void DisposeOfState(const std::shared_ptr<IState>& state) override {
        if (state) state->Dispose();
    }
};

/// A machine of plain values, whose owner reacts through handlers.
template <class T>
class EnumStateMachine final : public BaseStateMachineOf<T> {
public:
    using typename BaseStateMachineOf<T>::StateChanged;

    static std::shared_ptr<EnumStateMachine> Create(std::vector<std::string> ownerLogCategories, T initialState,
                                                    StateChanged onStateChanged = nullptr) {
        auto machine = std::make_shared<EnumStateMachine>();
        if (onStateChanged) {
            machine->Setup(std::move(ownerLogCategories), initialState, std::move(onStateChanged));
        } else {
            machine->Setup(std::move(ownerLogCategories), initialState);
        }
        return machine;
    }

    T Update() override {
        const T current = this->UpdatePendingStates();
        onUpdate(current);
        return current;
    }
    void RenderGui() override { onRenderGui(this->CurrentState()); }

    CallbackSlot<const T&> onUpdate;
    CallbackSlot<const T&> onRenderGui;

protected:
    void DisposeOfState(const T&) override {}
};

}  // namespace Kelvane::StateManagement
