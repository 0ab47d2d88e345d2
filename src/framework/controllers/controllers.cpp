/*
 * Carries readiness from single controllers up to groups of them. A controller's wrapper defers
 * its announcement, then calls back into the controller, which runs its own hook and afterwards
 * its handlers. A group is one of those handlers: it strikes the controller from the awaited set
 * and, once that set is empty, defers an announcement of its own. Groups hold plain pointers to
 * their controllers, so a controller must outlive its membership.
 */
#include "framework/controllers/controllers.h"

namespace Kelvane {

void BaseNotificationController::Setup(IInitialiser& initialiser) {
    BaseNotificationObject::Setup(initialiser);
    // The wrapper keeps a pointer to the executor collection and the lambda captures `this`; both
    // hold because the controller owns the wrapper. A repeated setup replaces it, and the old
    // wrapper's destructor cancels an announcement still pending.
    wrapper = std::make_unique<ControllerInitialisationWrapper<BaseNotificationController>>(
        *this, GetAsynchronousExecutors(),
        [this](BaseNotificationController& controller) { OnInitialised(controller); });
}

ControllerInitialisationWrapper<BaseNotificationController>& BaseNotificationController::Wrapper() const {
    if (!wrapper) throw InvalidOperationError(NameOf(typeid(*this)) + " has not been set up.");
    return *wrapper;
}

void BaseNotificationController::OnInitialised(BaseNotificationController& controller) {
    // The hook runs first, so handlers, a group among them, meet a controller that has finished
    // its own completion work. If the hook throws, no handler is called.
    OnInitialisationComplete();
    onInitialisationComplete(static_cast<IController&>(controller));
}

void BaseNotificationController::Reset() {
    // The wrapper first, so that a reset controller announces again and a pending announcement is not left behind.
    if (wrapper) wrapper->Reset();
    BaseNotificationObject::Reset();
}

void BaseNotificationController::Dispose() {
    Helper::DisposableHelper::DisposeAndMakeDefault(wrapper);
    onInitialisationComplete.Clear();
    BaseNotificationObject::Dispose();
}

std::shared_ptr<ControllerGroup> ControllerGroup::Create(std::function<void()> onAllControllersInitialised) {
    auto group = MakeAsset<ControllerGroup>();
    group->onAllControllersInitialised.Add(std::move(onAllControllersInitialised));
    return group;
}

void ControllerGroup::RegisterController(IController& controller) {
    if (allControllersInitialised) {
        throw InvalidOperationError("Cannot add any controllers to a group once it's fully initialised.");
    }
    // `typeid` gives the dynamic class, which is the key that limits a group to one controller of
    // each class.
    controllersByType.Add(typeid(controller), &controller);
    initialisingControllers.insert(&controller);
    // The handler stays with the controller and may outlast the group, so it holds a `Ref` and
    // does nothing once the group is gone.
    const Ref<ControllerGroup> self = this;
    subscriptions.Set(&controller, controller.onInitialisationComplete.Add([self](IController& ready) {
        if (ControllerGroup* group = self.Get()) group->OnControllerInitialised(ready);
    }));
}

void ControllerGroup::UnregisterController(IController& controller) {
    if (!allControllersInitialised) throw InvalidOperationError("Cannot unregister controllers during initialisation.");
    if (const std::uint64_t* subscription = subscriptions.Find(&controller)) {
        controller.onInitialisationComplete.Remove(*subscription);
        subscriptions.Remove(&controller);
    }
    controllersByType.Remove(std::type_index(typeid(controller)));
    initialisingControllers.erase(&controller);
}

void ControllerGroup::OnControllerInitialised(IController& controller) {
    initialisingControllers.erase(&controller);
    CheckInitialisation();
}

// Reached only through a controller's announcement, so a group without controllers never
// announces. With A and B registered, A's announcement leaves B awaited and returns here; B's
// empties the set and schedules the group's.
void ControllerGroup::CheckInitialisation() {
    if (!initialisingControllers.empty()) return;
    const Ref<ControllerGroup> self = this;
    GetAsynchronousExecutors().DeferExecution([self] {
        if (ControllerGroup* group = self.Get()) {
            group->allControllersInitialised = true;
            group->onAllControllersInitialised();
        }
    });
}

void ControllerGroup::Reset() {
    // Cancels a group announcement still pending, which would otherwise mark the group as
    // initialised in the middle of the new round.
    EngineDataAsset::Reset();
    allControllersInitialised = false;
    initialisingControllers.clear();
    for (const auto& [type, controller] : controllersByType) {
        controller->Reset();
        initialisingControllers.insert(controller);
    }
}

void ControllerGroup::Dispose() {
    for (const auto& [type, controller] : controllersByType) controller->Dispose();
    allControllersInitialised = false;
    controllersByType.Clear();
    subscriptions.Clear();
    initialisingControllers.clear();
    EngineDataAsset::Dispose();
}

}  // namespace Kelvane
