#pragma once

#include <memory>

#include "framework/hierarchy/initialiser.h"
#include "framework/notifications/notification_manager.h"

namespace Kelvane {

namespace Detail {

[[noreturn]] void ThrowAlreadyManaged();
[[noreturn]] void ThrowNotManaged();

/// What the three managed bases share: the binding to a manager `T`, and the bus reached through it.
template <class T>
class ManagedBinding : public IManagedOf<T>, public NotificationManagement::ForwardingListenAndNotify {
public:
    T* GetManager() const final { return manager.Get(); }
    Hierarchy::Initialiser& GetInitialiser() final {
        Hierarchy::Initialiser* initialiser = BoundManager().GetInitialiser();
        if (!initialiser) ThrowNotManaged();
        return *initialiser;
    }

protected:
    void Bind(T& owner) {
        if (manager) ThrowAlreadyManaged();
        manager = &owner;
    }
    /// Removes the object's registrations; false when it was not bound.
    bool Unbind() {
        T* owner = manager.Get();
        manager = nullptr;
        if (!owner) return false;
        if (auto* bus = static_cast<BaseManager&>(*owner).TryReachableBus()) bus->StopListener(this);
        return true;
    }
    T& BoundManager() const {
        if (!manager) ThrowNotManaged();
        return *manager;
    }
    IListenAndNotify& NotificationBus() override { return static_cast<BaseManager&>(BoundManager()).ReachableBus(); }

private:
    Ref<T> manager;
};

}  // namespace Detail

/// A plain managed object, with executors and per-frame registration of its own, which end when it is disposed.
/// Held by `shared_ptr`.
template <class T>
class ManagedObject : public Detail::ManagedBinding<T>, public IObjectWrapperEvents {
public:
    void Dispose() override { OnShutdown(); }
    void OnInitialise(T& owner) override {
        this->Bind(owner);
        wrapper = std::make_unique<EngineWrapper::ObjectWrapper>(*this);
    }
    void OnShutdown() override {
        Helper::DisposableHelper::DisposeAndMakeDefault(wrapper);
        this->Unbind();
    }

    AsyncExecutorCollection& GetAsynchronousExecutors() override { return Wrapper().AsynchronousExecutors(); }
    void Reset() override {
        if (wrapper) wrapper->Reset();
    }
    bool IsRegisteredForUpdate(UpdateType type) const override {
        return wrapper && wrapper->IsRegisteredForUpdate(type);
    }
    void RegisterForUpdate(UpdateType type) override { Wrapper().RegisterForUpdate(type); }
    void UnregisterForUpdate(UpdateType type) override { Wrapper().UnregisterForUpdate(type); }
    UpdateState OnFrame() override { Kelvane::Detail::ThrowBaseUpdateCalled(); }
    UpdateState OnLateFrame() override { Kelvane::Detail::ThrowBaseUpdateCalled(); }
    UpdateState OnFixedStep() override { Kelvane::Detail::ThrowBaseUpdateCalled(); }

private:
    EngineWrapper::ObjectWrapper& Wrapper() const {
        if (!wrapper) Kelvane::Detail::ThrowNoWrapper(typeid(*this));
        return *wrapper;
    }

    std::unique_ptr<EngineWrapper::ObjectWrapper> wrapper;
};

/// A managed component. Disposing it destroys the component (not its object); when the engine destroys it first, it
/// stops listening then.
template <class T>
class ManagedBehaviour : public EngineBehaviour, public Detail::ManagedBinding<T> {
public:
    static void Describe(TypeBuilder<ManagedBehaviour>& type) { type.template Base<EngineBehaviour>(); }

    void Dispose() override { OnShutdown(); }
    void OnInitialise(T& owner) override { this->Bind(owner); }
    void OnShutdown() override {
        if (this->Unbind()) HierarchyDestroy();
    }
    void OnDestroyed() override {
        this->Unbind();
        EngineBehaviour::OnDestroyed();
    }

private:
    void HierarchyDestroy() {
        if (!IsDestroyed()) Engine::Destroy(*this);
    }
};

/// A managed data asset. Disposing it unbinds it, then ends its executors.
template <class T>
class ManagedDataAsset : public EngineDataAsset, public Detail::ManagedBinding<T> {
public:
    static void Describe(TypeBuilder<ManagedDataAsset>& type) { type.template Base<EngineDataAsset>(); }

    void Dispose() override {
        this->Unbind();
        EngineDataAsset::Dispose();
    }
    void OnInitialise(T& owner) override { this->Bind(owner); }
    void OnShutdown() override { this->Unbind(); }
};

}  // namespace Kelvane
