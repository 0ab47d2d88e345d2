#pragma once

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/core/value_type.h"

namespace Engine {

class ContentNode;
class ContentReader;
class DataAsset;
struct ResourceFile;

/// Base of the notes that can be attached to a class or a member. A derived marker counts as its base.
struct Marker {
    virtual ~Marker() = default;
};

/// The member is not part of the class's public face.
struct NonPublic : Marker {};

/// The member is listed, but neither read from content nor copied into clones.
struct Transient : Marker {};

class Markers {
public:
    template <class M>
    const M* Find() const {
        for (const auto& marker : list) {
            if (const auto* found = dynamic_cast<const M*>(marker.get())) return found;
        }
        return nullptr;
    }

    std::vector<std::shared_ptr<const Marker>> list;
};

/// One row of a field table: a field, or a property with a getter and perhaps a setter.
struct Member {
    using Visitor = FunctionRef<void(void* value)>;

    bool IsProperty() const { return static_cast<bool>(getter); }
    bool CanWrite() const { return !getter || setter; }

    /// The address of a field in an object of the declaring class or of one derived from it.
    void* Address(Instance owner) const;
    /// Shows the value to `visit`, which must not change it.
    void Read(Instance owner, Visitor visit) const;
    /// Lets `visit` change the value; a property's setter runs afterwards.
    void Write(Instance owner, Visitor visit) const;

    std::string name;
    const ValueType* type = nullptr;
    const TypeInfo* declaringType = nullptr;
    Markers markers;
    bool transient = false;

    std::ptrdiff_t offset = 0;
    std::function<void(void*owner, Visitor)> getter, setter;
};

/// A method or constructor that can be called without knowing the class. An argument matches a parameter of exactly
/// its type; a reference parameter also takes a pointer.
struct Callable {
    using Arguments = std::span<std::any>;

    std::string name;
    const TypeInfo* declaringType = nullptr;
    Markers markers;
    bool (*accepts)(Arguments) = nullptr;
    /// A method gets its object and returns null; a constructor gets null and returns a new object.
    std::function<void*(void* object, Arguments)> call;
};

/// Everything known about a class at run time. It never changes once `TypeOf` has returned it.
class TypeInfo {
public:
    struct BaseClass {
        const TypeInfo* type;
        void* (*cast)(void*);
    };

    /// Makes a resource from a file that is not in the usual YAML form.
    struct Loader {
        std::string extension;
        std::function<std::shared_ptr<DataAsset>(const ResourceFile&)> load;
    };

    explicit TypeInfo(const std::type_info& type);

    /// Whether this is `other` or derives from it, through the bases and interfaces that were declared.
    bool IsA(const TypeInfo& other) const;
    /// The address of the `base` part of an object of this class, or null.
    void* CastTo(void* object, const TypeInfo& base) const;

    const Member* FindMember(std::string_view memberName) const;
    /// The most derived method of that name that accepts the arguments, or null.
    const Callable* FindMethod(std::string_view methodName, Callable::Arguments arguments) const;

    std::type_index id;
    std::string name;      ///< Without namespaces, outer classes or template arguments.
    std::string fullName;  ///< As in "Kelvane.Ui.Outer+Inner".
    bool isAbstract = false;
    bool isGeneric = false;

    std::vector<BaseClass> bases;
    Markers markers;              ///< Its own, then inherited ones.
    std::vector<Member> members;  ///< Inherited ones first, in declaration order.
    std::vector<Callable> methods;
    std::vector<Callable> constructors;

    void* (*create)() = nullptr;  ///< Null without a public default constructor.
    void (*destroy)(void*) = nullptr;
    Object* (*asObject)(void*) = nullptr;  ///< Null unless the class is an `Object`.
    /// Set for a copyable class without a field table, which is then copied whole.
    void (*assign)(void* to, const void* from) = nullptr;

    std::string primaryField;
    std::string shorthand;
    std::function<bool(void* object, const ContentNode&, ContentReader&)> read;
    std::vector<Loader> loaders;

    bool hasEngineFrame = false, hasEngineLateFrame = false, hasEngineFixedStep = false;
};

/// The classes given to `Register`, in that order.
std::vector<const TypeInfo*> RegisteredTypes();
/// A registered class by its full name or any dotted tail of it ("Inner", "Outer.Inner"), among those derived from
/// `base` when that is given. Null when there is none or several.
const TypeInfo* FindType(std::string_view name, const TypeInfo* base = nullptr);
/// The registered component class that content writes as the key `shorthand`, or null.
const TypeInfo* FindShorthand(std::string_view shorthand);

/// "Namespace.Class" and "Class" for any class, described or not.
std::string FullNameOf(const std::type_info& type);
std::string FullNameOf(std::type_index type);
std::string NameOf(const std::type_info& type);

/// Calls a method from the object's table; false when it has none that fits.
bool TryInvoke(Instance object, std::string_view method, Callable::Arguments arguments = {});

/// Says what a copy refers to in place of an object that the original refers to.
using Remap = FunctionRef<Object*(Object* original)>;

/// Copies every field that is not transient between two objects of one class.
void CopyFields(Instance to, Instance from, Remap remap);
void CopyValue(const ValueType& type, void* to, const void* from, Remap remap);
/// Re-points every reference inside a value, however deeply it lies in records and lists.
void RemapValue(const ValueType& type, void* value, Remap remap);

}  // namespace Engine
