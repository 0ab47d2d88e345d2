/*
 * Builds the run-time description of each class once, finds it again by name or type, and copies
 * or re-points values by walking its field table. BuildType makes a TypeInfo and runs the describe
 * function, which fills it through AddBase, AddMember and AddMarker. RegisterType then adds it to
 * a second list, the one that name and shorthand searches read. One mutex guards both collections.
 * CopyFields and CopyValue call each other down through records, lists and owned objects, with the
 * caller's Remap deciding what each copied reference points to.
 */
#include "engine/core/type_info.h"

#include <cxxabi.h>

#include <mutex>
#include <unordered_map>

#include "engine/core/errors.h"
#include "engine/core/text.h"
#include "engine/core/type_builder.h"

namespace Engine {

namespace {

// Descriptions are owned by `built` and only pointed to by `registered`. Each sits behind a
// unique_ptr, so its address survives a rehash, which matters because types are compared by
// address.
struct Registry {
    // Recursive because a describe function runs under the lock and calls TypeOf for its bases,
    // which enters BuildType again on the same thread.
    std::recursive_mutex mutex;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> built;
    std::vector<const TypeInfo*> registered;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with std::free.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::string Demangle(const std::type_info& type) {
    return Demangle(type.name());
}

/// "Engine::Outer::Inner<int>" becomes "Engine.Outer.Inner".
std::string DottedName(std::string_view demangled) {
    std::string dotted;
    // Counts open template brackets; letters are copied only at depth 0.
    // "Engine::Outer<int>::Inner" gives "Engine.Outer.Inner".
    int depth = 0;
    for (std::size_t index = 0; index < demangled.size(); ++index) {
        const char letter = demangled[index];
        if (letter == '<') ++depth;
        if (depth == 0) {
            if (letter == ':' && index + 1 < demangled.size() && demangled[index + 1] == ':') {
                dotted += '.';
                ++index;
            } else {
                dotted += letter;
            }
        }
        // Lowered after the copying step, so that the closing bracket itself is still dropped.
        if (letter == '>') --depth;
    }
    return dotted;
}

// Treats '+' and '.' as equal and accepts a tail only where a whole name begins. In
// "Game.Outer+Inner" (16 letters) the tail "Outer.Inner" (11) starts at 5, after a '.', and
// matches; "uter.Inner" starts at 6, after 'O', and does not.
bool MatchesTail(std::string_view fullName, std::string_view wanted) {
    if (fullName.size() < wanted.size()) return false;
    const std::size_t start = fullName.size() - wanted.size();
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        const char have = fullName[start + index] == '+' ? '.' : fullName[start + index];
        const char want = wanted[index] == '+' ? '.' : wanted[index];
        if (have != want) return false;
    }
    return start == 0 || fullName[start - 1] == '.' || fullName[start - 1] == '+';
}

// Assigns the object whole only if its class has no field table. Otherwise the copy goes member by
// member, so that transient fields are left out and references pass through `remap`.
void CopyInstance(Instance to, Instance from, Remap remap) {
    if (from.type->assign && from.type->members.empty()) {
        from.type->assign(to.address, from.address);
        return;
    }
    CopyFields(to, from, remap);
}

}  // namespace

TypeInfo::TypeInfo(const std::type_info& type) : id(type), name(NameOf(type)), fullName(FullNameOf(type)) {
    // Asks the demangled name, because `fullName` has already lost its template arguments.
    isGeneric = Demangle(type).find('<') != std::string::npos;
}

// Comparing addresses is enough, since BuildType keeps one description per class.
bool TypeInfo::IsA(const TypeInfo& other) const {
    if (this == &other) return true;
    return std::any_of(bases.begin(), bases.end(), [&](const BaseClass& base) { return base.type->IsA(other); });
}

// Walks the declared bases depth first and applies each cast on the way, because with several
// bases the part wanted may lie at another address than the object. `object` must point to exactly
// this class.
void* TypeInfo::CastTo(void* object, const TypeInfo& base) const {
    if (this == &base || !object) return object;
    for (const BaseClass& step : bases) {
        if (void* found = step.type->CastTo(step.cast(object), base)) return found;
    }
    return nullptr;
}

const Member* TypeInfo::FindMember(std::string_view memberName) const {
    // The most derived one wins where a class hides a member of its base.
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        if (member->name == memberName) return &*member;
    }
    return nullptr;
}

// Unlike members, methods are not copied from the bases, so those are searched in turn when the
// class has no match. An overload that rejects the arguments does not end the search. Among
// several that accept them, the one declared last wins.
const Callable* TypeInfo::FindMethod(std::string_view methodName, Callable::Arguments arguments) const {
    for (auto method = methods.rbegin(); method != methods.rend(); ++method) {
        if (method->name == methodName && method->accepts(arguments)) return &*method;
    }
    for (const BaseClass& base : bases) {
        if (const Callable* found = base.type->FindMethod(methodName, arguments)) return found;
    }
    return nullptr;
}

void* Member::Address(Instance owner) const {
    if (IsProperty()) throw InvalidOperationError("The property " + name + " has no address");
    // The offset counts from the start of the declaring class, so an inherited member needs the
    // owner cast to that base first.
    void* base = owner.type->CastTo(owner.address, *declaringType);
    if (!base) throw InvalidCastError("The object is not a " + declaringType->fullName);
    return static_cast<char*>(base) + offset;
}

// A field is shown in place. A property's getter makes a temporary, so the pointer given to
// `visit` must not be kept.
void Member::Read(Instance owner, Visitor visit) const {
    if (!getter) {
        visit(Address(owner));
        return;
    }
    void* base = owner.type->CastTo(owner.address, *declaringType);
    if (!base) throw InvalidCastError("The object is not a " + declaringType->fullName);
    getter(base, visit);
}

void Member::Write(Instance owner, Visitor visit) const {
    if (!getter) {
        visit(Address(owner));
        return;
    }
    // Checked before anything is visited, so a read-only property never shows its value here.
    if (!setter) throw InvalidOperationError("The property " + name + " is read-only");
    void* base = owner.type->CastTo(owner.address, *declaringType);
    if (!base) throw InvalidCastError("The object is not a " + declaringType->fullName);
    setter(base, visit);
}

std::string FullNameOf(const std::type_info& type) {
    return DottedName(Demangle(type));
}

std::string FullNameOf(std::type_index type) {
    return DottedName(Demangle(type.name()));
}

// Splits at the last '.', as FullNameOf writes no '+'; that sign is put into a description later,
// by TypeBuilder::Nested.
std::string NameOf(const std::type_info& type) {
    const std::string full = FullNameOf(type);
    const std::size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

const TypeInfo& Detail::BuildType(const std::type_info& id, void (*describe)(TypeInfo&)) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (const auto found = registry.built.find(id); found != registry.built.end()) return *found->second;
    auto type = std::make_unique<TypeInfo>(id);
    // The description is stored only after this returns, so one that throws leaves no half-built
    // entry behind.
    describe(*type);
    // Inherited markers follow the class's own.
    for (const TypeInfo::BaseClass& base : type->bases) {
        // One level is enough, as each base already carries the markers of its own bases.
        type->markers.list.insert(type->markers.list.end(), base.type->markers.list.begin(),
                                  base.type->markers.list.end());
    }
    return *registry.built.emplace(id, std::move(type)).first->second;
}

void Detail::AddBase(TypeInfo& type, const TypeInfo& base, void* (*cast)(void*)) {
    type.bases.push_back({&base, cast});
    // The copied rows keep the base's `declaringType`, which Member::Address relies on. They are
    // appended, so a class has to declare its bases before its own fields for FindMember, which
    // searches from the back, to prefer its own.
    type.members.insert(type.members.end(), base.members.begin(), base.members.end());
    // With several bases the first that has a primary field supplies it, and likewise the reader
    // below.
    if (type.primaryField.empty()) type.primaryField = base.primaryField;
    if (!type.read) type.read = base.read;
}

// The reference returned is good only until the next member is added, since the vector may then
// move its rows. `value` is kept by address and must outlive the description.
Member& Detail::AddMember(TypeInfo& type, std::string_view name, const ValueType& value, std::ptrdiff_t offset) {
    Member& member = type.members.emplace_back();
    member.name = name;
    member.type = &value;
    member.declaringType = &type;
    member.offset = offset;
    return member;
}

void Detail::AddMarker(TypeInfo& type, Markers& markers, const Marker* owned) {
    markers.list.emplace_back(owned);
    if (!dynamic_cast<const Transient*>(owned)) return;
    // A marker list does not know its member, so the owner is found by address. The list of a
    // class or a method matches no row, and no flag is set.
    for (Member& member : type.members) {
        if (&member.markers == &markers) member.transient = true;
    }
}

void Detail::RegisterType(const TypeInfo& type) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (std::find(registry.registered.begin(), registry.registered.end(), &type) == registry.registered.end()) {
        registry.registered.push_back(&type);
    }
}

// Returns a copy, so callers can walk it without holding the lock.
std::vector<const TypeInfo*> RegisteredTypes() {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.registered;
}

const TypeInfo* FindType(std::string_view name, const TypeInfo* base) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const TypeInfo* match = nullptr;
    for (const TypeInfo* type : registry.registered) {
        // Filtering by base comes first, so unrelated classes of the same name do not make it
        // ambiguous.
        if (base && !type->IsA(*base)) continue;
        if (!MatchesTail(type->fullName, name)) continue;
        if (type->fullName == name) return type;
        // A second tail match ends the search. With "Game.Item" and "Shop.Item" registered, "Item"
        // gives null while "Shop.Item" finds its class.
        if (match) return nullptr;
        match = type;
    }
    return match;
}

// Looks among the built descriptions, registered or not, and builds none itself.
const TypeInfo* FindType(const std::type_info& type) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.built.find(type);
    return found == registry.built.end() ? nullptr : found->second.get();
}

const TypeInfo* FindShorthand(std::string_view shorthand) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    for (const TypeInfo* type : registry.registered) {
        if (type->shorthand == shorthand) return type;
    }
    return nullptr;
}

bool TryInvoke(Instance object, std::string_view method, Callable::Arguments arguments) {
    if (!object) return false;
    const Callable* found = object.type->FindMethod(method, arguments);
    if (!found) return false;
    // The method may come from a base, and its `call` expects the address of that part.
    found->call(object.type->CastTo(object.address, *found->declaringType), arguments);
    return true;
}

// The table of `from` leads. Properties are skipped because they have no address.
void CopyFields(Instance to, Instance from, Remap remap) {
    for (const Member& member : from.type->members) {
        if (member.transient || member.IsProperty()) continue;
        CopyValue(*member.type, member.Address(to), member.Address(from), remap);
    }
}

void CopyValue(const ValueType& type, void* to, const void* from, Remap remap) {
    using Kind = ValueType::Kind;
    switch (type.kind) {
        case Kind::Boolean:
        case Kind::Integer:
        case Kind::Enumeration: type.SetInteger(to, type.GetInteger(from)); return;
        case Kind::Real: type.SetReal(to, type.GetReal(from)); return;
        case Kind::Text: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); return;
        case Kind::Record: CopyInstance({&type.Class(), to}, {&type.Class(), const_cast<void*>(from)}, remap); return;
        case Kind::List:
        case Kind::Optional: {
            const std::size_t count = type.Count(from);
            // The target gets its length first, so that every ElementAt below has a place to write
            // to.
            if (!type.Reset(to, count)) throw InvalidOperationError("A list of fixed length cannot change its length");
            for (std::size_t index = 0; index < count; ++index) {
                CopyValue(type.Element(), type.ElementAt(to, index), type.ElementAt(from, index), remap);
            }
            return;
        }
        case Kind::Map: {
            // Emptied first, so keys that the source lacks do not survive.
            type.Reset(to, 0);
            for (std::size_t index = 0; index < type.Count(from); ++index) {
                CopyValue(type.Element(), type.Insert(to, type.KeyAt(from, index)), type.ElementAt(from, index), remap);
            }
            return;
        }
        case Kind::Reference: {
            Object* target = type.Target(from);
            // Null stays null and is never passed to `remap`.
            type.SetTarget(to, target ? remap(target) : nullptr);
            return;
        }
        // Both sides refer to the same object afterwards; `remap` is not asked.
        case Kind::Shared: type.SetTarget(to, type.Target(from)); return;
        case Kind::Owned: {
            const Instance pointee = type.Pointee(from);
            // The copy is made with the pointee's own type. An empty source passes a null type,
            // and nothing is copied after it.
            const Instance copy = type.Emplace(to, pointee ? pointee.type : nullptr);
            if (pointee) CopyInstance(copy, pointee, remap);
            return;
        }
    }
}

// Works in place and, unlike CopyFields, also enters transient fields. Shared targets and plain
// values are left alone.
void RemapValue(const ValueType& type, void* value, Remap remap) {
    using Kind = ValueType::Kind;
    switch (type.kind) {
        case Kind::Record:
            for (const Member& member : type.Class().members) {
                if (!member.IsProperty()) RemapValue(*member.type, member.Address({&type.Class(), value}), remap);
            }
            return;
        case Kind::List:
        case Kind::Optional:
        case Kind::Map:
            for (std::size_t index = 0; index < type.Count(value); ++index) {
                RemapValue(type.Element(), type.ElementAt(value, index), remap);
            }
            return;
        case Kind::Reference:
            if (Object* target = type.Target(value)) type.SetTarget(value, remap(target));
            return;
        case Kind::Owned:
            if (const Instance pointee = type.Pointee(value)) {
                for (const Member& member : pointee.type->members) {
                    if (!member.IsProperty()) RemapValue(*member.type, member.Address(pointee), remap);
                }
            }
            return;
        default: return;
    }
}

}  // namespace Engine
