#include "foundation/reflection/type_helper.h"

namespace Kelvane::Helper {

namespace {

bool IsPublic(const Member& member) {
    return member.markers.Find<NonPublic>() == nullptr;
}

std::vector<const Member*> Serialisable(const TypeInfo& type, MemberFlags extra, bool properties) {
    const bool optIn = type.markers.Find<SerialiseOptInAttribute>() != nullptr;
    std::vector<const Member*> publicSet, nonPublicSet;
    for (const Member& member : type.members) {
        if (member.IsProperty() != properties) continue;
        const bool include = member.markers.Find<SerialiseIncludeAttribute>() != nullptr;
        if (IsPublic(member)) {
            const bool keep = optIn ? include : member.markers.Find<SerialiseIgnoreAttribute>() == nullptr;
            if (keep && HasFlag(extra | MemberFlags::Public, MemberFlags::Public)) publicSet.push_back(&member);
        } else if (include) {
            nonPublicSet.push_back(&member);
        }
    }
    publicSet.insert(publicSet.end(), nonPublicSet.begin(), nonPublicSet.end());
    return publicSet;
}

std::string ValueText(const ValueType& type, const void* value, bool quoteText);

std::string ElementsText(const ValueType& type, const void* value) {
    std::string text = "[";
    const std::size_t count = type.Count(value);
    for (std::size_t index = 0; index < count; ++index) {
        if (index) text += ", ";
        if (type.kind == ValueType::Kind::Map) text += type.KeyAt(value, index) + ": ";
        text += ValueText(type.Element(), type.ElementAt(value, index), false);
    }
    return text + "]";
}

std::string ObjectText(Instance object) {
    if (!object) return {};
    if (const Object* engineObject = object.type->asObject ? object.type->asObject(object.address) : nullptr) {
        return "[" + NameOf(typeid(*engineObject)) + "]";
    }
    return "[" + object.type->name + "]";
}

std::string ValueText(const ValueType& type, const void* value, bool quoteText) {
    using Kind = ValueType::Kind;
    switch (type.kind) {
        case Kind::Boolean: return type.GetInteger(value) ? "True" : "False";
        case Kind::Integer: return FormatNumber(type.GetInteger(value));
        case Kind::Real:
            return type.size == sizeof(float) ? FormatNumber(static_cast<float>(type.GetReal(value)))
                                              : FormatNumber(type.GetReal(value));
        case Kind::Text: {
            const auto& text = *static_cast<const std::string*>(value);
            return quoteText ? "'" + text + "'" : text;
        }
        case Kind::Enumeration: {
            const std::int64_t number = type.GetInteger(value);
            const Enumerator* found = FindEnumerator(type.Names(), number);
            return found ? std::string(found->name) : FormatNumber(number);
        }
        case Kind::List:
        case Kind::Optional:
        case Kind::Map: return ElementsText(type, value);
        case Kind::Record: return ObjectText({&type.Class(), const_cast<void*>(value)});
        case Kind::Reference:
        case Kind::Shared: {
            const Object* target = type.Target(value);
            return target ? "[" + NameOf(typeid(*target)) + "]" : std::string();
        }
        case Kind::Owned: return ObjectText(type.Pointee(value));
    }
    return {};
}

}  // namespace

std::vector<const Member*> TypeExtensions::GetSerialisableFields(const TypeInfo& type, MemberFlags extra) {
    return Serialisable(type, extra, false);
}

std::vector<const Member*> TypeExtensions::GetSerialisableProperties(const TypeInfo& type, MemberFlags extra) {
    return Serialisable(type, extra, true);
}

std::vector<const Member*> TypeExtensions::Select(const TypeInfo& type, MemberFlags flags, bool properties,
                                                  const std::function<bool(const Member&)>& keep) {
    std::vector<const Member*> selected;
    for (const Member& member : type.members) {
        if (member.IsProperty() != properties) continue;
        if (!HasFlag(flags, IsPublic(member) ? MemberFlags::Public : MemberFlags::NonPublic)) continue;
        if (keep(member)) selected.push_back(&member);
    }
    return selected;
}

std::vector<const TypeInfo*> TypeExtensions::GetTypesAssignableFrom(
    const TypeInfo& type, const std::function<bool(const TypeInfo&)>& predicate) {
    return TypeImplementationHandler::GetClassTypes(
        [&](const TypeInfo& candidate) { return candidate.IsA(type) && (!predicate || predicate(candidate)); });
}

GenericDefinition::GenericDefinition(const TypeInfo& instantiation) : fullName(instantiation.fullName) {
    if (!instantiation.isGeneric)
        throw ArgumentError(instantiation.fullName + " is not generic. (Parameter 'instantiation')");
}

namespace {

bool CanBeMade(const TypeInfo& type, bool includeGenerics) {
    return !type.isAbstract && (includeGenerics || !type.isGeneric);
}

}  // namespace

bool TypeExtensions::IsConcreteImplementation(const TypeInfo& type, const TypeInfo& base, bool includeGenerics) {
    return CanBeMade(type, includeGenerics) && type.IsA(base);
}

bool TypeExtensions::IsConcreteImplementation(const TypeInfo& type, const GenericDefinition& base,
                                              bool includeGenerics) {
    if (!CanBeMade(type, includeGenerics)) return false;
    for (const TypeInfo* step = type.bases.empty() ? nullptr : type.bases.front().type; step;
         step = step->bases.empty() ? nullptr : step->bases.front().type) {
        if (base.Defines(*step)) return true;
    }
    return false;
}

std::vector<const TypeInfo*> TypeImplementationHandler::GetClassTypes(
    const std::function<bool(const TypeInfo&)>& predicate) {
    std::vector<const TypeInfo*> found;
    for (const TypeInfo* type : RegisteredTypes()) {
        if (predicate(*type)) found.push_back(type);
    }
    return found;
}

std::shared_ptr<TypeImplementationHandler> TypeImplementationHandler::CreateForConcreteImplementations(
    const TypeInfo& base, bool includeGenerics) {
    return std::make_shared<TypeImplementationHandler>(base.id, GetClassTypes([&](const TypeInfo& type) {
                                                           return TypeExtensions::IsConcreteImplementation(
                                                               type, base, includeGenerics);
                                                       }));
}

TypeImplementationHandler::TypeImplementationHandler(std::type_index type, std::vector<const TypeInfo*> types)
    : type(type), typesById(std::move(types)) {
    for (std::size_t id = 0; id < typesById.size(); ++id) idsByType.emplace(typesById[id], id);
}

std::vector<const TypeInfo*> TypeImplementationHandler::AllTypesSortedByName() const {
    auto sorted = typesById;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return sorted;
}

const TypeInfo& TypeImplementationHandler::GetType(std::uint32_t id) const {
    if (id >= typesById.size()) throw KeyNotFoundError("The given key was not present in the dictionary.");
    return *typesById[id];
}

std::uint32_t TypeImplementationHandler::GetId(const TypeInfo& type) const {
    const auto found = idsByType.find(&type);
    if (found == idsByType.end()) throw KeyNotFoundError("The given key was not present in the dictionary.");
    return found->second;
}

std::vector<const TypeInfo*> TypeImplementationHandler::FilterTypes(
    const std::function<bool(const TypeInfo&)>& predicate) const {
    std::vector<const TypeInfo*> kept;
    for (const TypeInfo* candidate : typesById) {
        if (predicate(*candidate)) kept.push_back(candidate);
    }
    return kept;
}

std::string TypeHelper::GetStringForSerialisableData(Instance object, MemberFlags extra) {
    if (!object) return {};
    OrderedMap<std::string, std::string> values;
    const auto gather = [&](const std::vector<const Member*>& members) {
        for (const Member* member : members) {
            std::string text;
            try {
                member->Read(object, [&](void* value) { text = ValueText(*member->type, value, true); });
            } catch (...) {
                text = "???";
            }
            values.Set(member->name, std::move(text));
        }
    };
    gather(TypeExtensions::GetSerialisableProperties(*object.type, extra | MemberFlags::Instance));
    gather(TypeExtensions::GetSerialisableFields(*object.type, extra | MemberFlags::Instance));

    std::string text = "[" + object.type->name;
    bool first = true;
    for (const auto& [name, value] : values) {
        text += first ? ": " : ", ";
        text += name + "=" + value;
        first = false;
    }
    return text + "]";
}

void TypeHelper::InvokeMethod(Instance target, std::string_view method, std::span<std::any> arguments) {
    if (!TryInvoke(target, method, arguments)) {
        throw MissingMethodError("Method '" + (target ? target.type->name : std::string("null")) + "." +
                                 std::string(method) + "' not found.");
    }
}

Instance TypeHelper::InvokeConstructor(const TypeInfo& type, std::span<std::any> arguments) {
    if (arguments.empty() && type.create) return {&type, type.create()};
    for (const Callable& constructor : type.constructors) {
        if (constructor.accepts(arguments)) return {&type, constructor.call(nullptr, arguments)};
    }
    throw MissingMethodError("Constructor on type '" + type.fullName + "' not found.");
}

Instance TypeHelper::InvokeConstructor(std::string_view className, std::span<std::any> arguments) {
    const TypeInfo* type = FindType(className);
    if (!type) throw ArgumentNullError("Value cannot be null. (Parameter 'type')");
    return InvokeConstructor(*type, arguments);
}

const TypeImplementationHandler& TypeHelper::AcquireConcreteClassHandler(const TypeInfo& base) {
    static HashMap<const TypeInfo*, std::shared_ptr<TypeImplementationHandler>> handlers;
    auto& handler = handlers[&base];
    if (!handler) handler = TypeImplementationHandler::CreateForConcreteImplementations(base, false);
    return *handler;
}

}  // namespace Kelvane::Helper
