#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/format.h"
#include "foundation/engine_names.h"
#include "foundation/helpers/flags.h"
#include "foundation/reflection/serialisation_attributes.h"

namespace Kelvane::Helper {

/// Which members a look-up covers; the numbers are those stored files and callers know.
enum class MemberFlags : std::int32_t {
    None = 0,
    Instance = 4,
    Public = 16,
    NonPublic = 32,
    InvokeMethod = 256,
    CreateInstance = 512,
};
KELVANE_FLAGS(MemberFlags);

/// A class template as a whole, every one of its instantiations, named by any one of them: `Of<Pool<int>>()` stands
/// for every `Pool<...>`.
class GenericDefinition {
public:
    template <class Instantiation>
    static GenericDefinition Of() {
        return GenericDefinition(TypeOf<Instantiation>());
    }
    /// Throws `ArgumentError` unless the type is an instantiation of a template.
    explicit GenericDefinition(const TypeInfo& instantiation);

    bool Defines(const TypeInfo& type) const { return type.isGeneric && type.fullName == fullName; }

private:
    std::string fullName;
};

/// Member selection over the type registry. A marker counts when it or a class derived from it is on the member or
/// the class, inherited ones included.
struct TypeExtensions {
    template <class Attribute>
    static bool WithAttribute(const TypeInfo& type) {
        return type.markers.Find<Attribute>() != nullptr;
    }
    template <class Attribute>
    static bool WithAttribute(const Member& member) {
        return member.markers.Find<Attribute>() != nullptr;
    }
    template <class Attribute, class Described>
    static bool WithoutAttribute(const Described& described) {
        return !WithAttribute<Attribute>(described);
    }

    /// Fields (or properties) that the flags select and that carry, or lack, the marker; in table order.
    template <class Attribute>
    static std::vector<const Member*> GetFieldsWithAttribute(const TypeInfo& type, MemberFlags flags) {
        return Select(type, flags, false, [](const Member& member) { return WithAttribute<Attribute>(member); });
    }
    template <class Attribute>
    static std::vector<const Member*> GetFieldsWithoutAttribute(const TypeInfo& type, MemberFlags flags) {
        return Select(type, flags, false, [](const Member& member) { return !WithAttribute<Attribute>(member); });
    }
    template <class Attribute>
    static std::vector<const Member*> GetPropertiesWithAttribute(const TypeInfo& type, MemberFlags flags) {
        return Select(type, flags, true, [](const Member& member) { return WithAttribute<Attribute>(member); });
    }
    template <class Attribute>
    static std::vector<const Member*> GetPropertiesWithoutAttribute(const TypeInfo& type, MemberFlags flags) {
        return Select(type, flags, true, [](const Member& member) { return !WithAttribute<Attribute>(member); });
    }

    /// What serialisation writes: public members unless ignored (only included ones in an opt-in class), then the
    /// non-public ones marked include.
    static std::vector<const Member*> GetSerialisableFields(const TypeInfo& type,
                                                            MemberFlags extra = MemberFlags::Instance);
    static std::vector<const Member*> GetSerialisableProperties(const TypeInfo& type,
                                                                MemberFlags extra = MemberFlags::Instance);

    /// Every registered class that is, or derives from, `type` and passes the predicate, in registration order.
    static std::vector<const TypeInfo*> GetTypesAssignableFrom(
        const TypeInfo& type, const std::function<bool(const TypeInfo&)>& predicate = nullptr);
    /// Whether `type` is a class that can be made (not abstract, nor generic unless allowed) and is a `base`.
    static bool IsConcreteImplementation(const TypeInfo& type, const TypeInfo& base, bool includeGenerics);
    /// The same against every instantiation of a template, found only along the chain of first bases above `type`
    /// (never `type` itself, nor its other bases, which are its interfaces).
    static bool IsConcreteImplementation(const TypeInfo& type, const GenericDefinition& base, bool includeGenerics);

private:
    static std::vector<const Member*> Select(const TypeInfo& type, MemberFlags flags, bool properties,
                                             const std::function<bool(const Member&)>& keep);
};

/// A fixed set of classes, numbered 0, 1, 2 ... in registration order.
class TypeImplementationHandler {
public:
    static std::shared_ptr<TypeImplementationHandler> CreateForConcreteImplementations(const TypeInfo& base,
                                                                                       bool includeGenerics);
    template <class Attribute>
    static std::shared_ptr<TypeImplementationHandler> CreateForCustomAttribute() {
        return std::make_shared<TypeImplementationHandler>(
            std::type_index(typeid(Attribute)),
            GetClassTypes([](const TypeInfo& type) { return type.markers.Find<Attribute>(); }));
    }
    /// Every registered class that passes, in registration order.
    static std::vector<const TypeInfo*> GetClassTypes(const std::function<bool(const TypeInfo&)>& predicate);

    TypeImplementationHandler(std::type_index type, std::vector<const TypeInfo*> types);

    std::type_index Type() const { return type; }
    const std::vector<const TypeInfo*>& AllTypes() const { return typesById; }
    std::vector<const TypeInfo*> AllTypesSortedByName() const;
    /// Both throw `KeyNotFoundError` for what the set does not hold.
    const TypeInfo& GetType(std::uint32_t id) const;
    std::uint32_t GetId(const TypeInfo& type) const;
    std::vector<const TypeInfo*> FilterTypes(const std::function<bool(const TypeInfo&)>& predicate) const;

private:
    std::type_index type;
    std::vector<const TypeInfo*> typesById;
    HashMap<const TypeInfo*, std::uint32_t> idsByType;
};

/// Debug text, dumps, and making objects and calling methods by name.
class TypeHelper {
public:
    /// Switches `GetDebugString` to the detailed form. Nothing in the framework sets it.
    static inline bool serialisableDebugString = false;

    /// "[" + the short name of the object's class + "]".
    template <class T>
    static std::string GetDebugString(const T& object) {
        if (serialisableDebugString) return GetStringForSerialisableData(Instance::Of(object));
        return "[" + NameOf(typeid(object)) + "]";
    }

    /// "[Class: name=value, ...]" over the serialisable members; a member that cannot be read shows "???".
    static std::string GetStringForSerialisableData(Instance object, MemberFlags extra = MemberFlags::None);

    /// Calls a public method of the object's class; throws `MissingMethodError` when none fits.
    static void InvokeMethod(Instance target, std::string_view method, std::span<std::any> arguments = {});

    /// Makes an object of the class with the constructor that takes the arguments; the caller owns it.
    static Instance InvokeConstructor(const TypeInfo& type, std::span<std::any> arguments = {});
    /// The same for a class found by name; a name that finds none throws `ArgumentNullError`.
    static Instance InvokeConstructor(std::string_view className, std::span<std::any> arguments = {});

    /// A new `T`; throws `InvalidCastError` when the class made is not one.
    template <class T>
    static std::unique_ptr<T> InvokeConstructorOf(std::string_view className, std::span<std::any> arguments = {}) {
        return Adopt<T>(InvokeConstructor(className, arguments));
    }
    template <class T>
    static std::unique_ptr<T> InvokeConstructorOf(std::span<std::any> arguments = {}) {
        return Adopt<T>(InvokeConstructor(TypeOf<T>(), arguments));
    }

    /// Cached for the life of the process.
    static const TypeImplementationHandler& AcquireConcreteClassHandler(const TypeInfo& base);
    template <class T>
    static const TypeImplementationHandler& AcquireConcreteClassHandler() {
        return AcquireConcreteClassHandler(TypeOf<T>());
    }
    template <class Attribute>
    static const TypeImplementationHandler& AcquireCustomAttributeClassHandler() {
        static const auto handler = TypeImplementationHandler::CreateForCustomAttribute<Attribute>();
        return *handler;
    }

private:
    template <class T>
    static std::unique_ptr<T> Adopt(Instance made) {
        if (!made) return nullptr;
        void* cast = made.type->CastTo(made.address, TypeOf<T>());
        if (!cast) {
            if (made.type->destroy) made.type->destroy(made.address);
            throw InvalidCastError("Specified cast is not valid.");
        }
        return std::unique_ptr<T>(static_cast<T*>(cast));
    }
};

}  // namespace Kelvane::Helper
