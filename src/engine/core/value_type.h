#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/enumeration.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

namespace Engine {

template <class T>
const TypeInfo& TypeOf();
/// The description of a class that `TypeOf` or `Register` has met, or null.
const TypeInfo* FindType(const std::type_info& type);

/// An object of a described class, without its static type.
struct Instance {
    const TypeInfo* type = nullptr;
    void* address = nullptr;

    /// Takes the object's own class where that is known, else `T`.
    template <class T>
    static Instance Of(const T& object) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (const TypeInfo* own = FindType(typeid(object))) {
                return {own, const_cast<void*>(dynamic_cast<const void*>(&object))};
            }
        }
        return {&TypeOf<T>(), const_cast<T*>(&object)};
    }

    explicit operator bool() const { return address != nullptr; }
};

/// How to read and write a field's value through a `void*`. Each operation serves the kinds named beside it and throws
/// for the others.
class ValueType {
public:
    enum class Kind {
        Boolean,
        Integer,
        Real,
        Text,  ///< A `std::string`.
        Enumeration,
        Record,     ///< A class held by value.
        List,       ///< `std::vector` or `std::array`.
        Optional,   ///< `std::optional`: a list of at most one.
        Map,        ///< `OrderedMap` with text keys.
        Reference,  ///< `Ref`: not owned.
        Shared,     ///< `std::shared_ptr` to a data asset, which copies share.
        Owned,      ///< A smart pointer to any other class, possibly a derived one; copied deeply.
    };

    constexpr ValueType(Kind kind, std::size_t size) : kind(kind), size(size) {}

    /// Boolean, Integer, Enumeration. Setting answers false for a value that does not fit.
    virtual std::int64_t GetInteger(const void* value) const;
    virtual bool SetInteger(void* value, std::int64_t number) const;
    /// Real.
    virtual double GetReal(const void* value) const;
    virtual void SetReal(void* value, double number) const;
    /// Enumeration; empty when it has no names.
    virtual std::span<const Enumerator> Names() const;

    /// Record, Reference, Shared, Owned: the declared class.
    virtual const TypeInfo& Class() const;

    /// List, Optional, Map.
    virtual const ValueType& Element() const;
    virtual std::size_t Count(const void* value) const;
    virtual void* ElementAt(const void* value, std::size_t index) const;
    /// Replaces the content by `count` fresh elements; false when it cannot hold that many. A map takes only 0.
    virtual bool Reset(void* value, std::size_t count) const;
    /// Map.
    virtual const std::string& KeyAt(const void* value, std::size_t index) const;
    virtual void* Insert(void* value, const std::string& key) const;

    /// Reference, Shared. Setting answers false for an object of another class.
    virtual Object* Target(const void* value) const;
    virtual bool SetTarget(void* value, Object* target) const;

    /// Owned. `Emplace` makes a fresh object of the class, or empties the pointer when given null.
    virtual Instance Pointee(const void* value) const;
    virtual Instance Emplace(void* value, const TypeInfo* type) const;

    const Kind kind;
    const std::size_t size;  ///< Of the value, in bytes.

protected:
    ~ValueType() = default;
};

template <class T>
const ValueType& ValueTypeOf();

namespace Detail {

/// A new object of `type`, and its address as a `declared`. Throws `InvalidCastError` when it is not one.
std::pair<Instance, void*> CreateAs(const TypeInfo& type, const TypeInfo& declared);
std::shared_ptr<void> ShareAsset(Object& asset);

template <class T>
struct Typed : ValueType {
    constexpr explicit Typed(Kind kind) : ValueType(kind, sizeof(T)) {}
    static T& Cast(const void* value) { return *static_cast<T*>(const_cast<void*>(value)); }
};

template <class T>
struct Value final : Typed<T> {
    constexpr Value() : Typed<T>(ValueType::Kind::Record) {}
    const TypeInfo& Class() const override { return TypeOf<T>(); }
};

template <>
struct Value<std::string> final : Typed<std::string> {
    constexpr Value() : Typed(Kind::Text) {}
};

template <std::integral T>
struct Value<T> final : Typed<T> {
    constexpr Value() : Typed<T>(std::same_as<T, bool> ? ValueType::Kind::Boolean : ValueType::Kind::Integer) {}
    std::int64_t GetInteger(const void* value) const override { return static_cast<std::int64_t>(this->Cast(value)); }
    bool SetInteger(void* value, std::int64_t number) const override {
        if (static_cast<std::int64_t>(static_cast<T>(number)) != number) return false;
        this->Cast(value) = static_cast<T>(number);
        return true;
    }
};

template <std::floating_point T>
struct Value<T> final : Typed<T> {
    constexpr Value() : Typed<T>(ValueType::Kind::Real) {}
    double GetReal(const void* value) const override { return this->Cast(value); }
    void SetReal(void* value, double number) const override { this->Cast(value) = static_cast<T>(number); }
};

template <class T>
requires std::is_enum_v<T>
struct Value<T> final : Typed<T> {
    constexpr Value() : Typed<T>(ValueType::Kind::Enumeration) {}
    std::int64_t GetInteger(const void* value) const override { return static_cast<std::int64_t>(this->Cast(value)); }
    bool SetInteger(void* value, std::int64_t number) const override {
        if (static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(number)) != number) return false;
        this->Cast(value) = static_cast<T>(number);
        return true;
    }
    std::span<const Enumerator> Names() const override {
        if constexpr (boost::describe::has_describe_enumerators<T>::value) return Enumerators<T>();
        return {};
    }
};

template <class T>
struct Value<std::vector<T>> final : Typed<std::vector<T>> {
    constexpr Value() : Typed<std::vector<T>>(ValueType::Kind::List) {}
    const ValueType& Element() const override { return ValueTypeOf<T>(); }
    std::size_t Count(const void* value) const override { return this->Cast(value).size(); }
    void* ElementAt(const void* value, std::size_t index) const override { return &this->Cast(value)[index]; }
    bool Reset(void* value, std::size_t count) const override {
        this->Cast(value) = std::vector<T>(count);
        return true;
    }
};

template <class T, std::size_t length>
struct Value<std::array<T, length>> final : Typed<std::array<T, length>> {
    constexpr Value() : Typed<std::array<T, length>>(ValueType::Kind::List) {}
    const ValueType& Element() const override { return ValueTypeOf<T>(); }
    std::size_t Count(const void*) const override { return length; }
    void* ElementAt(const void* value, std::size_t index) const override { return &this->Cast(value)[index]; }
    bool Reset(void*, std::size_t count) const override { return count == length; }
};

template <class T>
struct Value<std::optional<T>> final : Typed<std::optional<T>> {
    constexpr Value() : Typed<std::optional<T>>(ValueType::Kind::Optional) {}
    const ValueType& Element() const override { return ValueTypeOf<T>(); }
    std::size_t Count(const void* value) const override { return this->Cast(value).has_value(); }
    void* ElementAt(const void* value, std::size_t) const override { return &*this->Cast(value); }
    bool Reset(void* value, std::size_t count) const override {
        this->Cast(value).reset();
        if (count == 1) this->Cast(value).emplace();
        return count <= 1;
    }
};

template <class T>
struct Value<OrderedMap<std::string, T>> final : Typed<OrderedMap<std::string, T>> {
    constexpr Value() : Typed<OrderedMap<std::string, T>>(ValueType::Kind::Map) {}
    const ValueType& Element() const override { return ValueTypeOf<T>(); }
    std::size_t Count(const void* value) const override { return this->Cast(value).size(); }
    void* ElementAt(const void* value, std::size_t index) const override { return &Entry(value, index).second; }
    const std::string& KeyAt(const void* value, std::size_t index) const override { return Entry(value, index).first; }
    void* Insert(void* value, const std::string& key) const override { return &this->Cast(value).GetOrAdd(key); }
    bool Reset(void* value, std::size_t count) const override {
        this->Cast(value).Clear();
        return count == 0;
    }
    auto& Entry(const void* value, std::size_t index) const { return (&*this->Cast(value).begin())[index]; }
};

template <class T>
struct Value<Ref<T>> final : Typed<Ref<T>> {
    constexpr Value() : Typed<Ref<T>>(ValueType::Kind::Reference) {}
    const TypeInfo& Class() const override { return TypeOf<T>(); }
    Object* Target(const void* value) const override { return dynamic_cast<Object*>(this->Cast(value).Get()); }
    bool SetTarget(void* value, Object* target) const override {
        T* typed = dynamic_cast<T*>(target);
        if (target && !typed) return false;
        this->Cast(value) = typed;
        return true;
    }
};

template <std::derived_from<Object> T>
struct Value<std::shared_ptr<T>> final : Typed<std::shared_ptr<T>> {
    constexpr Value() : Typed<std::shared_ptr<T>>(ValueType::Kind::Shared) {}
    const TypeInfo& Class() const override { return TypeOf<T>(); }
    Object* Target(const void* value) const override { return this->Cast(value).get(); }
    bool SetTarget(void* value, Object* target) const override {
        T* typed = dynamic_cast<T*>(target);
        if (target && !typed) return false;
        this->Cast(value) = typed ? std::shared_ptr<T>(ShareAsset(*target), typed) : nullptr;
        return true;
    }
};

template <class Pointer>
struct OwnedValue : Typed<Pointer> {
    using T = typename Pointer::element_type;

    constexpr OwnedValue() : Typed<Pointer>(ValueType::Kind::Owned) {}
    const TypeInfo& Class() const override { return TypeOf<T>(); }
    Instance Pointee(const void* value) const override {
        return this->Cast(value) ? Instance::Of(*this->Cast(value)) : Instance();
    }
    Instance Emplace(void* value, const TypeInfo* type) const override {
        const auto [instance, address] = type ? CreateAs(*type, Class()) : std::pair<Instance, void*>();
        this->Cast(value) = address ? Pointer(static_cast<T*>(address)) : Pointer();
        return instance;
    }
};

template <class T>
struct Value<std::shared_ptr<T>> final : OwnedValue<std::shared_ptr<T>> {};

template <class T>
struct Value<std::unique_ptr<T>> final : OwnedValue<std::unique_ptr<T>> {};

}  // namespace Detail

template <class T>
const ValueType& ValueTypeOf() {
    static constexpr Detail::Value<T> type;
    return type;
}

}  // namespace Engine
