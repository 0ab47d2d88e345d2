#pragma once

#include <bit>
#include <utility>

#include "engine/core/colour.h"
#include "engine/core/curve.h"
#include "engine/core/geometry.h"
#include "engine/core/type_info.h"

namespace Engine {

class Component;

namespace Detail {

const TypeInfo& BuildType(const std::type_info& id, void (*describe)(TypeInfo&));
void AddBase(TypeInfo& type, const TypeInfo& base, void* (*cast)(void*));
Member& AddMember(TypeInfo& type, std::string_view name, const ValueType& value, std::ptrdiff_t offset);
void AddMarker(TypeInfo& type, Markers& markers, const Marker* owned);
void RegisterType(const TypeInfo& type);

template <class Parameter>
std::remove_cvref_t<Parameter>* Unbox(std::any& argument) {
    using Plain = std::remove_cvref_t<Parameter>;
    if (auto* pointer = std::any_cast<Plain*>(&argument)) return *pointer;
    if constexpr (std::is_copy_constructible_v<Plain>) return std::any_cast<Plain>(&argument);
    return nullptr;
}

template <class... Parameters>
struct Signature {
    static bool Accepts(Callable::Arguments arguments) {
        [[maybe_unused]] std::size_t index = 0;
        return arguments.size() == sizeof...(Parameters) && (Unbox<Parameters>(arguments[index++]) && ...);
    }

    template <class Function>
    static auto Apply(Function function, Callable::Arguments arguments) {
        return [&]<std::size_t... index>(std::index_sequence<index...>) {
            return function(*Unbox<Parameters>(arguments[index])...);
        }
        (std::index_sequence_for<Parameters...>());
    }
};

}  // namespace Detail

/// Fills in the field table of `T`. A class offers `static void Describe(TypeBuilder<T>&)` and starts it with `Base`;
/// one that adds nothing to its base needs none. A class that cannot be changed gets a free `DescribeType` instead.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type(type) {}

    /// Declares a base class or an interface, and inherits its table.
    template <class B>
    TypeBuilder& Base() {
        Detail::AddBase(type, TypeOf<B>(),
                        [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); });
        return *this;
    }

    template <class V, class Owner, class... M>
    TypeBuilder& Field(std::string_view name, V Owner::*field, M... markers) {
        // In the Itanium ABI a pointer to a data member is its offset, which spares a function per field.
        const auto offset = std::bit_cast<std::ptrdiff_t>(static_cast<V T::*>(field));
        Mark(Detail::AddMember(type, name, ValueTypeOf<std::remove_const_t<V>>(), offset).markers, markers...);
        return *this;
    }

    /// A value behind a getter and a setter (or `nullptr`). Content can set it; clones copy only fields.
    template <class Getter, class Setter, class... M>
    TypeBuilder& Property(std::string_view name, Getter getter, Setter setter, M... markers) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
        Member& member = Detail::AddMember(type, name, ValueTypeOf<V>(), 0);
        member.getter = [getter](void* owner, Member::Visitor visit) {
            V value = std::invoke(getter, *static_cast<T*>(owner));
            visit(&value);
        };
        if constexpr (!std::is_null_pointer_v<Setter>) {
            member.setter = [getter, setter](void* owner, Member::Visitor visit) {
                V value = std::invoke(getter, *static_cast<T*>(owner));
                visit(&value);
                std::invoke(setter, *static_cast<T*>(owner), std::move(value));
            };
        }
        Mark(member.markers, markers...);
        return *this;
    }

    /// A method that clips, buttons and `TryInvoke` can call by name. Its result is dropped.
    template <class Result, class Owner, class... Parameters, class... M>
    TypeBuilder& Method(std::string_view name, Result (Owner::*method)(Parameters...), M... markers) {
        using Signature = Detail::Signature<Parameters...>;
        const auto call = [method](void* object, Callable::Arguments arguments) -> void* {
            Signature::Apply([&](auto&... values) { (static_cast<T*>(object)->*method)(values...); }, arguments);
            return nullptr;
        };
        type.methods.push_back({std::string(name), &type, {}, &Signature::Accepts, call});
        Mark(type.methods.back().markers, markers...);
        return *this;
    }

    /// A constructor with parameters; the default one is found without this.
    template <class... Parameters, class... M>
    TypeBuilder& Constructor(M... markers) {
        using Signature = Detail::Signature<Parameters...>;
        const auto call = [](void*, Callable::Arguments arguments) -> void* {
            return Signature::Apply([](auto&... values) { return new T(values...); }, arguments);
        };
        type.constructors.push_back({type.name, &type, {}, &Signature::Accepts, call});
        Mark(type.constructors.back().markers, markers...);
        return *this;
    }

    /// Attaches markers to the class itself.
    template <class... M>
    TypeBuilder& Marked(M... markers) {
        Mark(type.markers, markers...);
        return *this;
    }

    /// Makes the full name "Outer+Inner".
    TypeBuilder& Nested() {
        type.fullName[type.fullName.rfind('.')] = '+';
        return *this;
    }

    /// The member that content sets when it gives one value in place of a map of fields. Inherited.
    TypeBuilder& Primary(std::string_view member) {
        type.primaryField = member;
        return *this;
    }

    /// Lets an object in content say `key: value` for `components: { T: value }`.
    TypeBuilder& Shorthand(std::string_view key) {
        type.shorthand = key;
        return *this;
    }

    /// A content form of the class's own: `bool (T&, const ContentNode&, ContentReader&)`, answering false to leave
    /// the node to the field table. Inherited.
    template <class Reader>
    TypeBuilder& Reads(Reader reader) {
        type.read = [reader](void* object, const ContentNode& node, ContentReader& content) {
            return reader(*static_cast<T*>(object), node, content);
        };
        return *this;
    }

    /// Loads resources of this class from files with the extension (".png"): `shared_ptr<T> (const ResourceFile&)`.
    /// What it throws is logged as the file's fault.
    template <class Loader>
    TypeBuilder& Loads(std::string_view extension, Loader loader) {
        type.loaders.push_back({std::string(extension), loader});
        return *this;
    }

private:
    template <class... M>
    void Mark([[maybe_unused]] Markers& to, const M&... markers) {
        (Detail::AddMarker(type, to, new M(markers)), ...);
    }

    TypeInfo& type;
};

void DescribeType(TypeBuilder<Vector2>& type);
void DescribeType(TypeBuilder<Vector3>& type);
void DescribeType(TypeBuilder<Vector4>& type);
void DescribeType(TypeBuilder<Quaternion>& type);
void DescribeType(TypeBuilder<Colour>& type);
void DescribeType(TypeBuilder<Rect>& type);
void DescribeType(TypeBuilder<Bounds>& type);
void DescribeType(TypeBuilder<Curve>& type);
void DescribeType(TypeBuilder<Curve::Key>& type);

namespace Detail {

template <class B>
B* DescribedBase(void (*)(TypeBuilder<B>&));

template <class T>
void Describe(TypeInfo& type) {
    type.isAbstract = std::is_abstract_v<T>;
    if constexpr (std::is_default_constructible_v<T>) type.create = []() -> void* { return new T(); };
    if constexpr (std::is_destructible_v<T> && !std::is_abstract_v<T>) {
        type.destroy = [](void* object) { std::default_delete<T>()(static_cast<T*>(object)); };
    }
    if constexpr (std::derived_from<T, Object>) {
        type.asObject = [](void* object) -> Object* { return static_cast<T*>(object); };
    }
    if constexpr (std::derived_from<T, Component>) {
        // A callback that is still the base's own, or cannot even be named here, tells whether it was overridden.
        using Inherited = void (Component::*)();
        type.hasEngineFrame = !requires {
            requires std::same_as<decltype(&T::EngineFrame), Inherited>;
        };
        type.hasEngineLateFrame = !requires {
            requires std::same_as<decltype(&T::EngineLateFrame), Inherited>;
        };
        type.hasEngineFixedStep = !requires {
            requires std::same_as<decltype(&T::EngineFixedStep), Inherited>;
        };
    }

    TypeBuilder<T> builder(type);
    if constexpr (requires { T::Describe(builder); }) {
        T::Describe(builder);
    } else if constexpr (requires { DescribeType(builder); }) {
        DescribeType(builder);
    } else if constexpr (requires { DescribedBase(&T::Describe); }) {
        builder.template Base<std::remove_pointer_t<decltype(DescribedBase(&T::Describe))>>();
    } else if constexpr (std::is_copy_assignable_v<T> && !std::is_polymorphic_v<T>) {
        type.assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    }
}

}  // namespace Detail

/// The description of `T`, built on first use. Safe on any thread.
template <class T>
const TypeInfo& TypeOf() {
    using Plain = std::remove_cv_t<T>;
    static const TypeInfo& type = Detail::BuildType(typeid(Plain), &Detail::Describe<Plain>);
    return type;
}

/// Lets content and `FindType` name the classes. Registering one again does nothing.
template <class... T>
void Register() {
    (Detail::RegisterType(TypeOf<T>()), ...);
}

}  // namespace Engine
