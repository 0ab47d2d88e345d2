/*
 * Ties the life of an object's wrapper to the engine's events: made on waking or enabling, ended
 * on destruction, disabling or disposal. Outside that span the `Wrapper` accessors throw instead
 * of handing out null.
 */
#include "framework/engine_behaviour.h"

namespace Kelvane {

namespace Detail {

void ThrowBaseUpdateCalled() {
    throw InvalidOperationError("Don't call down to this base method - it's not necessary.");
}

// Callers pass `typeid(*this)`, so the message names the most derived class.
void ThrowNoWrapper(const std::type_info& type) {
    throw InvalidOperationError(NameOf(type) + " has no executors: it is not awake, enabled, or has ended.");
}

}  // namespace Detail

void EngineBehaviour::OnWake() {
    wrapper = std::make_unique<EngineWrapper::BehaviourWrapper>(*this);
}

void EngineBehaviour::OnDestroyed() {
    Helper::DisposableHelper::DisposeAndMakeDefault(wrapper);
}

EngineWrapper::BehaviourWrapper& EngineBehaviour::Wrapper() const {
    if (!wrapper) Detail::ThrowNoWrapper(typeid(*this));
    return *wrapper;
}

// Reached when a component registers for a pass without overriding its handler, or when an
// override calls its base.
UpdateState EngineBehaviour::OnFrame() {
    Detail::ThrowBaseUpdateCalled();
}
UpdateState EngineBehaviour::OnLateFrame() {
    Detail::ThrowBaseUpdateCalled();
}
UpdateState EngineBehaviour::OnFixedStep() {
    Detail::ThrowBaseUpdateCalled();
}

// Enabling again after a disable starts with a fresh wrapper, so earlier registrations are not
// carried over and must be made anew.
void EngineDataAsset::OnEnabled() {
    wrapper = std::make_unique<EngineWrapper::ObjectWrapper>(*this);
}

EngineWrapper::ObjectWrapper& EngineDataAsset::Wrapper() const {
    if (!wrapper) Detail::ThrowNoWrapper(typeid(*this));
    return *wrapper;
}

UpdateState EngineDataAsset::OnFrame() {
    Detail::ThrowBaseUpdateCalled();
}
UpdateState EngineDataAsset::OnLateFrame() {
    Detail::ThrowBaseUpdateCalled();
}
UpdateState EngineDataAsset::OnFixedStep() {
    Detail::ThrowBaseUpdateCalled();
}

}  // namespace Kelvane
