#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "ui/model/storage/ui_data_storage_node.h"
#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

/// What a populator shows of one node holder: the holder's value when it has one, else the element's own value,
/// captured when the populator was set up. The holder lives in its owner, a node or the populator itself; it reads as
/// absent once the owner is gone.
template <class Holder>
class ElementValue {
public:
    using Type = typename Holder::Type;

    ElementValue() = default;
    explicit ElementValue(Type defaultValue) : defaultValue(std::move(defaultValue)) {}
    ElementValue(Object& owner, Holder& holder, Type defaultValue)
        : node(&owner), holder(&holder), defaultValue(std::move(defaultValue)) {}

    /// Null when there is none, or its node is gone.
    Holder* DataValue() const { return node.Get() ? holder : nullptr; }
    bool DataAssigned() const {
        const Holder* data = DataValue();
        return data && data->Assigned();
    }
    Type Value() const { return DataAssigned() ? DataValue()->Value() : defaultValue; }
    const Type& Default() const { return defaultValue; }
    /// What `Value` reads, without copying it where it is stored: for arrays read every frame. Good until the next
    /// write to the holder.
    const Type& Peek() const {
        const Holder* data = DataValue();
        if (!data || !data->Assigned()) return defaultValue;
        if (data->CurrentValueSet()) return data->CurrentValue();
        if (const auto* shared = data->GetReference(); shared && shared->Assigned()) {
            // Assigning over the same array again reuses its storage.
            peeked = shared->AssignedValue();
            return peeked;
        }
        return data->ConstantValue();
    }

    /// The holder's change flag while it has a value; otherwise whether the default changed since last asked. Both are
    /// cleared by asking.
    bool AcquireDataChanged() {
        if (DataAssigned()) return DataValue()->AcquireChanged();
        return std::exchange(defaultChanged, false);
    }

    /// Takes what the element shows now as the default, while the node gives no value: animation may have moved it.
    void UpdateDefault(Type candidate) {
        if (DataAssigned() || SameValue(defaultValue, candidate)) return;
        const Type old = std::exchange(defaultValue, std::move(candidate));
        defaultChanged = true;
        onDefaultChanged(old, defaultValue);
    }

    /// Calls `refresh` after each write to the holder that changes what `Value` reads, a first write of the type's
    /// default or an unset included. Nothing without a holder.
    Connection Observe(std::function<void()> refresh) {
        Holder* data = DataValue();
        if (!data) return {};
        observed = Value();
        return data->onAssigned.Add([this, refresh = std::move(refresh)](const Type&, const Type&) {
            Type now = Value();
            if (observed && SameValue(*observed, now)) return;
            observed = std::move(now);
            refresh();
        });
    }

    Event<const Type&, const Type&> onDefaultChanged;

private:
    Ref<Object> node;
    Holder* holder = nullptr;
    Type defaultValue{};
    std::optional<Type> observed;
    mutable Type peeked{};
    bool defaultChanged = true;
};

/// The base of every populator: a component on a UI element that mirrors one node onto the element's engine
/// components, falling back to what the element showed itself while the node gives no value.
///
/// At its first frame it calls `Setup`; when that fails it disables itself for good. Otherwise it either observes its
/// element values (`UseObservers`) or rewrites its element every frame, calling `OnAnimate` first while an animation
/// drives its node. Observers also follow their node while their object is inactive.
class UiPopulator : public ExtendedSerialisationBehaviour {
public:
    static void Describe(TypeBuilder<UiPopulator>& type) { type.Base<ExtendedSerialisationBehaviour>(); }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFirstFrame() override;
    UpdateState OnFrame() override;

    virtual bool UseObservers() const { return false; }
    virtual UiDataStorageNode* Node() const = 0;
    /// Binds it to another node of its kind, or to none. Throws `InvalidCastError` for a node of another kind. Only
    /// one given before the first frame is shown, since `Setup` reads the node.
    virtual void Register(UiDataStorageNode* node) = 0;
    /// Writes every element value to the engine components.
    virtual void Refresh() = 0;
    /// Before `Refresh`, in each frame in which an animation drives the node.
    virtual void OnAnimate() {}

    bool WasSetup() const { return wasSetup; }

protected:
    using EngineBehaviour::RegisterForUpdate;
    using EngineBehaviour::UnregisterForUpdate;

    /// Checks the authored references and builds the element values; false when the populator cannot work.
    virtual bool Setup() = 0;
    /// Releases what `Setup` acquired; called at destruction, and only after a successful set-up.
    virtual void Shutdown() {}
    /// The frame pass; those that need more add the late pass.
    virtual void RegisterForUpdate() { RegisterForUpdate(UpdateType::Frame); }
    virtual void UnregisterForUpdate() { UnregisterForUpdate(UpdateType::Frame); }
    /// Where observers subscribe to their element values, and unsubscribe again.
    virtual void RegisterObservers() {}
    virtual void UnregisterObservers() {}

    /// Refreshes after each change of what the element value reads.
    template <class Holder>
    void RegisterForObservation(ElementValue<Holder>& value) {
        observations.emplace_back(&value, value.Observe([this] { Refresh(); }));
    }
    /// Ends one observation of the element value.
    void UnregisterForObservation(const void* value);

private:
    std::vector<std::pair<const void*, Connection>> observations;
    bool wasSetup = false;
};

/// This frame's UI time for a node: its manager's, or the capped unscaled frame time when it has none.
float UiDeltaTime(const UiDataStorageNode* node);

namespace Detail {
[[noreturn]] void ThrowWrongPopulatorNode(const UiPopulator& populator, const UiDataStorageNode& node);
}

/// A populator of one kind of node. Each names the field of `node` in its own `Describe`.
template <class TNode>
class UiPopulatorOf : public UiPopulator {
public:
    static void Describe(TypeBuilder<UiPopulatorOf>& type) { type.template Base<UiPopulator>(); }

    UiDataStorageNode* Node() const override { return node.Get(); }
    void Register(UiDataStorageNode* value) override {
        if (!value) {
            node = nullptr;
            return;
        }
        auto* typed = dynamic_cast<TNode*>(value);
        if (!typed) Detail::ThrowWrongPopulatorNode(*this, *value);
        node = typed;
    }

    Ref<TNode> node;
};

}  // namespace Kelvane::Ui
