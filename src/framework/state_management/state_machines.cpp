/*
 * Supplies the bus handling of notification states and the update cycle of ClassStateMachine.
 * Requests and a state's own successor share one pending queue, but only requests are checked for
 * interruptibility. Update first applies the queue, then runs the state that has become current.
 */
#include "framework/state_management/state_machines.h"

#include "framework/notifications/notification_manager.h"

namespace Kelvane::StateManagement {

void BaseNotificationState::Setup(IInitialiser& value) {
    notificationManager = &value.GetManager<NotificationManagement::NotificationManager>();
    initialiser = &value;
}

void BaseNotificationState::StopListeningIfSetUp() {
    if (auto* bus = notificationManager.Get()) bus->StopListener(this);
}

void BaseNotificationState::Exit() {
    BaseState::Exit();
    StopListeningIfSetUp();
}

void BaseNotificationState::Dispose() {
    // A state the machine leaves is exited and then disposed, so removal runs twice; the bus
    // ignores a listener it no longer holds.
    StopListeningIfSetUp();
}

IListenAndNotify& BaseNotificationState::NotificationBus() {
    if (auto* bus = notificationManager.Get()) return *bus;
    throw InvalidOperationError(NameOf(typeid(*this)) + " has no notification bus: Setup() has not been called.");
}

std::shared_ptr<ClassStateMachine> ClassStateMachine::Create(std::vector<std::string> ownerLogCategories,
                                                             std::shared_ptr<IState> initialState,
                                                             StateChanged onStateChanged) {
    auto machine = std::make_shared<ClassStateMachine>();
    // Passing an empty callback on would add it to the slot, so the shorter Setup is chosen.
    if (onStateChanged) {
        machine->Setup(std::move(ownerLogCategories), std::move(initialState), std::move(onStateChanged));
    } else {
        machine->Setup(std::move(ownerLogCategories), std::move(initialState));
    }
    return machine;
}

void ClassStateMachine::RequestState(std::shared_ptr<IState> state) {
    if (CurrentState() && !CurrentState()->CanBeInterruptedExternally()) return;
    // HasPendingState comes first because back() on an empty queue is undefined. A refused request
    // is dropped without notice.
    if (HasPendingState() && LastPendingState() && !LastPendingState()->CanBeInterruptedExternally()) return;
    BaseStateMachineOf::RequestState(std::move(state));
}

std::shared_ptr<IState> ClassStateMachine::Update() {
    const std::shared_ptr<IState> current = UpdatePendingStates();
    if (current) {
        // Queued, not applied: if A answers B, this call still returns A, and the next one exits A
        // and enters B.
        if (auto next = current->Update()) ForceStateChange(std::move(next));
    }
    return CurrentState();
}

}  // namespace Kelvane::StateManagement
