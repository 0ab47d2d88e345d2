#pragma once

#include <string>
#include <utility>

#include "engine/content/content_reader.h"
#include "ui/model/storage/ui_data_storage_node.h"

namespace Kelvane::Ui {

/// Whether a write changes a holder's stored value: NaN equals NaN, colours and vectors compare every component
/// exactly, strings by content and objects by identity.
template <class T>
bool SameValue(const T& old, const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return old == value || (old != old && value != value);
    } else if constexpr (requires { old.Get(); }) {
        return old.Get() == value.Get();
    } else {
        return old == value;
    }
}

/// A node of its own that holds a value for the holders that point at it, so that several nodes and panels can share
/// one. Changing it raises nothing in those holders. In content: `gold: !IntegerValue 120`.
template <class T>
class UiDataStorageNodeValue : public UiDataStorageNode {
public:
    using Type = T;

    static void Describe(TypeBuilder<UiDataStorageNodeValue>& type) {
        type.template Base<UiDataStorageNode>()
            .Field("value", &UiDataStorageNodeValue::value)
            .Field("used", &UiDataStorageNodeValue::used)
            .Primary("value");
    }

    virtual T Value() const { return value; }
    /// Whether it provides a value: it is used, or overridden.
    virtual bool Assigned() const { return used || overridden; }
    T AssignedValue() const { return overridden ? overrideValue : Value(); }
    /// A run-time value in place of the author's, which a clone does not copy.
    void Override(T replacement) {
        overrideValue = std::move(replacement);
        overridden = true;
    }
    void CancelOverride() { overridden = false; }
    bool Overridden() const { return overridden; }
    const T& OverrideValue() const { return overrideValue; }

    T value{};
    bool used = true;

private:
    T overrideValue{};
    bool overridden = false;
};

template <class E>
class UiDataStorageNodeEnumerationValue : public UiDataStorageNodeValue<E> {};

/// What the populators ask of any holder.
class IDataValue {
public:
    virtual ~IDataValue() = default;
    virtual void RemapReference(const ReferenceMap& map) = 0;
    /// The change flag, which this clears. It is raised from construction until first read.
    virtual bool AcquireChanged() = 0;
    /// Whether `Value` would succeed.
    virtual bool Assigned() const = 0;
};

/// One displayable property of a node. Its value is, in this order, a run-time value that game code wrote, the value of
/// a shared node that it points at, or the author's constant. Every write raises `onAssigned`, and one that changes the
/// stored run-time value also raises `onChanged` and the change flag; both events pass (old, new) stored values.
///
/// In content a holder is its constant, `label: Play`, or a map of its fields, `label: { referenceValue: title }`.
template <class T, class Shared>
class DataValue : public IDataValue {
public:
    using Type = T;
    using Reference = Shared;

    static void Describe(TypeBuilder<DataValue>& type) {
        type.Field("currentValue", &DataValue::currentValue)
            .Field("currentValueSet", &DataValue::currentValueSet)
            .Field("constantValue", &DataValue::constantValue)
            .Field("constantValueSet", &DataValue::constantValueSet)
            .Field("referenceValue", &DataValue::referenceValue)
            .Reads(&DataValue::ReadContent);
    }

    /// Throws `InvalidOperationError` when nothing provides a value.
    T Value() const {
        if (currentValueSet) return currentValue;
        if (Shared* shared = referenceValue.Get(); shared && shared->Assigned()) return shared->AssignedValue();
        if (constantValueSet) return constantValue;
        throw InvalidOperationError(
            "Value has not been set. Either use the element's default value or check the value of 'Assigned' to see "
            "is a value is set");
    }
    void SetValue(T value) {
        currentValueSet = true;
        Assign(std::move(value));
    }
    /// Drops the run-time value, which then reads as the reference or the constant again.
    void Unset() {
        if (!currentValueSet) return;
        // Cleared first, so that those who follow the events read the value that applies from now on.
        currentValueSet = false;
        Assign(T{});
    }

    bool Assigned() const override {
        if (currentValueSet || constantValueSet) return true;
        const Shared* shared = referenceValue.Get();
        return shared && shared->Assigned();
    }
    bool AcquireChanged() override { return std::exchange(changed, false); }

    Shared* GetReference() const { return referenceValue.Get(); }
    void SetReference(Shared* shared) { referenceValue = shared; }
    void RemapReference(const ReferenceMap& map) override { map.TryRemap(referenceValue); }

    const T& CurrentValue() const { return currentValue; }
    bool CurrentValueSet() const { return currentValueSet; }
    const T& ConstantValue() const { return constantValue; }
    bool ConstantValueSet() const { return constantValueSet; }
    void SetConstant(T value) {
        constantValue = std::move(value);
        constantValueSet = true;
    }

    Event<const T&, const T&> onAssigned;
    Event<const T&, const T&> onChanged;

protected:
    /// The one writer of the run-time value.
    void Assign(T value) {
        const T old = std::exchange(currentValue, std::move(value));
        onAssigned(old, currentValue);
        if (SameValue(old, currentValue)) return;
        changed = true;
        onChanged(old, currentValue);
    }

private:
    static bool ReadContent(DataValue& holder, const ContentNode& node, ContentReader& content) {
        static constexpr std::string_view fields[] = {"currentValue",     "currentValueSet", "constantValue",
                                                      "constantValueSet", "referenceValue",  "shaderName"};
        const bool isFields = node.IsMap() && std::any_of(std::begin(fields), std::end(fields),
                                                          [&](std::string_view field) { return node.Find(field); });
        if (!isFields) {
            content.Read(node, holder.constantValue);
            holder.constantValueSet = true;
            return true;
        }
        content.ReadFields(node, Instance::Of(holder));
        if (node.Find("constantValue") && !node.Find("constantValueSet")) holder.constantValueSet = true;
        if (node.Find("currentValue") && !node.Find("currentValueSet")) holder.currentValueSet = true;
        return true;
    }

protected:
    T currentValue{};
    bool currentValueSet = false;
    T constantValue{};
    bool constantValueSet = false;

private:
    Ref<Shared> referenceValue;
    bool changed = true;
};

/// A holder whose value is also written to a material property of that name.
template <class T, class Shared>
class ShaderValue : public DataValue<T, Shared> {
public:
    static void Describe(TypeBuilder<ShaderValue>& type) {
        type.template Base<DataValue<T, Shared>>().Field("shaderName", &ShaderValue::shaderName);
    }

    const std::string& ShaderName() const { return shaderName; }

    std::string shaderName;
};

template <class E, class Shared>
class EnumerationValue : public DataValue<E, Shared> {};

}  // namespace Kelvane::Ui
