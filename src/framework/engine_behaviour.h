#pragma once

#include <memory>
#include <string>

#include "foundation/reflection/type_helper.h"
#include "framework/engine_wrapper/object_wrapper.h"

namespace Kelvane {

using EngineWrapper::IObjectWrapperEvents;
using Execution::AsyncExecutorCollection;
using Execution::UpdateState;
using Execution::UpdateType;

/// The base of nearly every component: executors that end with it, and registration for the three passes, in which
/// `OnFrame`, `OnLateFrame` or `OnFixedStep` is called until it answers `Finished` or is unregistered. Overrides of
/// `OnWake` call the base first; overrides of `OnDestroyed` call it last. Before it wakes and after it is destroyed
/// it has no executors, and using them throws `InvalidOperationError`.
class EngineBehaviour : public Component, public IDebugLogType, public IObjectWrapperEvents {
public:
    static void Describe(TypeBuilder<EngineBehaviour>& type) { type.Base<Component>().Base<IDebugLogType>(); }

    void OnWake() override;
    void OnDestroyed() override;
    void OnQuitting() override { isQuittingApplication = true; }

    bool IsQuittingApplication() const { return isQuittingApplication; }

    AsyncExecutorCollection& GetAsynchronousExecutors() final { return Wrapper().AsynchronousExecutors(); }
    /// Cancels every running executor of the component.
    void Reset() override {
        if (wrapper) wrapper->Reset();
    }
    bool IsRegisteredForUpdate(UpdateType type) const final { return wrapper && wrapper->IsRegisteredForUpdate(type); }
    void RegisterForUpdate(UpdateType type) final { Wrapper().RegisterForUpdate(type); }
    /// Ignored while the application quits.
    void UnregisterForUpdate(UpdateType type) final {
        if (isQuittingApplication) return;
        Wrapper().UnregisterForUpdate(type);
    }

    /// A component that registers for a pass overrides the matching one; these throw.
    UpdateState OnFrame() override;
    UpdateState OnLateFrame() override;
    UpdateState OnFixedStep() override;

protected:
    /// Cancels every executor and registration, without making a collection where there is none.
    void DisposeExecutors() {
        if (wrapper) wrapper->DisposeExecutors();
    }

private:
    EngineWrapper::BehaviourWrapper& Wrapper() const;

    std::unique_ptr<EngineWrapper::BehaviourWrapper> wrapper;
    bool isQuittingApplication = false;
};

/// The base of data objects: the same contract, with the wrapper made when the asset is enabled and ended when it is
/// disabled or disposed.
class EngineDataAsset : public DataAsset, public IDebugLogType, public IObjectWrapperEvents, public IDisposable {
public:
    static void Describe(TypeBuilder<EngineDataAsset>& type) { type.Base<DataAsset>().Base<IDebugLogType>(); }

    std::string ToString() const { return Helper::TypeHelper::GetDebugString(*this); }

    void OnEnabled() override;
    void OnDisabled() override { EndWrapper(); }
    void Dispose() override { EndWrapper(); }

    AsyncExecutorCollection& GetAsynchronousExecutors() final { return Wrapper().AsynchronousExecutors(); }
    void Reset() override {
        if (wrapper) wrapper->Reset();
    }
    bool IsRegisteredForUpdate(UpdateType type) const final { return wrapper && wrapper->IsRegisteredForUpdate(type); }
    void RegisterForUpdate(UpdateType type) final { Wrapper().RegisterForUpdate(type); }
    void UnregisterForUpdate(UpdateType type) final { Wrapper().UnregisterForUpdate(type); }

    UpdateState OnFrame() override;
    UpdateState OnLateFrame() override;
    UpdateState OnFixedStep() override;

private:
    EngineWrapper::ObjectWrapper& Wrapper() const;
    void EndWrapper() { Helper::DisposableHelper::DisposeAndMakeDefault(wrapper); }

    std::unique_ptr<EngineWrapper::ObjectWrapper> wrapper;
};

/// The base of the UI populators. Its markers are read by nobody at run time.
class ExtendedSerialisationBehaviour : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<ExtendedSerialisationBehaviour>& type) { type.Base<EngineBehaviour>(); }

    class ISerialisationControl {
    public:
        virtual ~ISerialisationControl() = default;
        virtual bool AllowPrefabReferences() const = 0;
    };
    struct ExtendedAttribute : Marker {};
    struct IgnorePrefabSerialisationAttribute : ExtendedAttribute {};
    struct NullPrefabSerialisationAttribute : ExtendedAttribute {};
};

/// Marks an object that a `VirtualPrefabChild` made.
class SceneNestedObject final : public Component {
public:
    static void Describe(TypeBuilder<SceneNestedObject>& type) { type.Base<Component>(); }
};

namespace Detail {
[[noreturn]] void ThrowBaseUpdateCalled();
[[noreturn]] void ThrowNoWrapper(const std::type_info& type);
}  // namespace Detail

}  // namespace Kelvane
