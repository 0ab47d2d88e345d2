#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <typeindex>

#include "framework/hierarchy/initialiser.h"

namespace Kelvane::EngineWrapper {

/// Whether a notification component has been set up.
struct BehaviourSetupHandler {
    static inline bool enableValidation = true;

    /// Throws `InvalidOperationError` when it is set up already.
    void RegisterSetup(const std::type_info& type);
    /// Throws `InvalidOperationError` when it is not set up.
    void UnregisterSetup();
    /// Throws `InvalidOperationError` when it was never set up.
    void Validate(const std::type_info& type, std::string_view objectName) const;

    const std::type_info* type = nullptr;
    std::int32_t setupCount = 0;
};

/// A component that listens and notifies through the bus of the initialiser that sets it up. Its scene's initialiser,
/// or the helper that instantiates it, calls `Setup` once; one that reaches its first frame without it throws there.
/// `Shutdown` and destruction remove its registrations.
class BaseNotificationBehaviour : public EngineBehaviour, public NotificationManagement::ForwardingListenAndNotify {
public:
    static void Describe(TypeBuilder<BaseNotificationBehaviour>& type) { type.Base<EngineBehaviour>(); }

    IInitialiser* GetInitialiser() const { return initialiser; }
    bool IsSetUp() const { return setupHandler.setupCount != 0; }

    virtual void Setup(IInitialiser& initialiser);
    /// Stops listening, then forgets the bus; `Setup` may follow again.
    virtual void Shutdown();
    void OnFirstFrame() override;
    void OnDestroyed() override;

    /// Nothing without a bus.
    void StopListener(INotificationListener* listener) override;
    using ForwardingListenAndNotify::StopListener;

protected:
    IListenAndNotify& NotificationBus() override;

private:
    IInitialiser* initialiser = nullptr;
    Ref<NotificationManagement::NotificationManager> notificationManager;
    BehaviourSetupHandler setupHandler;
};

/// The same, also carrying a proxy given with the set-up; the one-argument `Setup` throws.
template <class TProxy>
class BaseNotificationBehaviourOf : public BaseNotificationBehaviour {
public:
    static void Describe(TypeBuilder<BaseNotificationBehaviourOf>& type) {
        type.template Base<BaseNotificationBehaviour>().Method("Setup", &BaseNotificationBehaviourOf::SetupWith);
    }

    const TProxy& Proxy() const { return proxy; }

    void Setup(IInitialiser&) override {
        throw InvalidOperationError("Incorrect version of Setup() called on " + FullNameOf(typeid(*this)));
    }
    virtual void Setup(IInitialiser& initialiser, TProxy value) {
        BaseNotificationBehaviour::Setup(initialiser);
        proxy = std::move(value);
    }
    void OnDestroyed() override {
        proxy = TProxy();
        BaseNotificationBehaviour::OnDestroyed();
    }

private:
    void SetupWith(IInitialiser& initialiser, TProxy value) { Setup(initialiser, std::move(value)); }

    TProxy proxy{};
};

/// A data object that listens and notifies through the bus of the initialiser that sets it up. `Reset` and
/// `Dispose` remove its registrations.
class BaseNotificationObject : public EngineDataAsset, public NotificationManagement::ForwardingListenAndNotify {
public:
    static void Describe(TypeBuilder<BaseNotificationObject>& type) { type.Base<EngineDataAsset>(); }

    /// A new, enabled `M`, set up.
    template <class M>
    static std::shared_ptr<M> Create(IInitialiser& initialiser) {
        auto made = MakeAsset<M>();
        made->Setup(initialiser);
        return made;
    }

    IInitialiser* GetInitialiser() const { return initialiser; }

    /// May be repeated; the last initialiser wins.
    virtual void Setup(IInitialiser& initialiser);
    void Reset() override;
    void Dispose() override;

protected:
    IListenAndNotify& NotificationBus() override;

private:
    void StopListeningIfSetUp();

    IInitialiser* initialiser = nullptr;
    Ref<NotificationManagement::NotificationManager> notificationManager;
};

/// The same with a proxy; the one-argument forms throw. `Base` is the object class that gains the proxy, such as a
/// controller.
template <class TProxy, std::derived_from<BaseNotificationObject> Base = BaseNotificationObject>
class BaseNotificationObjectOf : public Base {
public:
    template <class M>
    static std::shared_ptr<M> Create(IInitialiser&) {
        throw InvalidOperationError("Call Create(initialiser, proxy) instead.");
    }
    template <class M>
    static std::shared_ptr<M> Create(IInitialiser& initialiser, TProxy proxy) {
        auto made = MakeAsset<M>();
        made->Setup(initialiser, std::move(proxy));
        return made;
    }

    const TProxy& Proxy() const { return proxy; }

    void Setup(IInitialiser&) override { throw InvalidOperationError("Incorrect version of Setup() called."); }
    virtual void Setup(IInitialiser& initialiser, TProxy value) {
        Base::Setup(initialiser);
        proxy = std::move(value);
    }
    void Dispose() override {
        proxy = TProxy();
        Base::Dispose();
    }

private:
    TProxy proxy{};
};

}  // namespace Kelvane::EngineWrapper

namespace Kelvane {
using EngineWrapper::BaseNotificationBehaviour;
using EngineWrapper::BaseNotificationBehaviourOf;
using EngineWrapper::BaseNotificationObject;
using EngineWrapper::BaseNotificationObjectOf;
}  // namespace Kelvane
