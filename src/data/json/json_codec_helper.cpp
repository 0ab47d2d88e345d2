#include "data/json/json_codec_helper.h"

#include <nlohmann/json.hpp>

#include "engine/core/text.h"
#include "foundation/reflection/serialisation_attributes.h"
#include "foundation/reflection/type_helper.h"

namespace Kelvane::Json {

namespace {

using json = nlohmann::ordered_json;
using Kind = ValueType::Kind;

/// One member as JSON sees it.
struct JsonMember {
    const Member* member;
    std::string name;
    const SerialiseEnumerationAsStringAttribute* asName;
};

/// The settings and the member descriptions of one call.
class Codec {
public:
    Codec(bool includePrivate, JsonTypeHandling typeHandling)
        : includePrivate(includePrivate), typeHandling(typeHandling) {}

    json Write(const ValueType& type, const void* value,
               const SerialiseEnumerationAsStringAttribute* asName = nullptr) {
        switch (type.kind) {
            case Kind::Boolean: return type.GetInteger(value) != 0;
            case Kind::Integer: return type.GetInteger(value);
            case Kind::Real: return type.GetReal(value);
            case Kind::Text: return *static_cast<const std::string*>(value);
            case Kind::Enumeration: return WriteEnumeration(type, value, asName);
            case Kind::Record: return WriteObject({&type.Class(), const_cast<void*>(value)}, type.Class());
            case Kind::List: {
                json list = json::array();
                for (std::size_t index = 0; index < type.Count(value); ++index) {
                    list.push_back(Write(type.Element(), type.ElementAt(value, index), asName));
                }
                return list;
            }
            case Kind::Optional:
                return type.Count(value) ? Write(type.Element(), type.ElementAt(value, 0), asName) : json();
            case Kind::Map: {
                json map = json::object();
                for (std::size_t index = 0; index < type.Count(value); ++index) {
                    map[type.KeyAt(value, index)] = Write(type.Element(), type.ElementAt(value, index), asName);
                }
                return map;
            }
            case Kind::Reference: return json();  // Not owned: nothing of it is written.
            case Kind::Shared: {
                Object* target = type.Target(value);
                return target ? WriteObject(Instance::Of(*target), type.Class()) : json();
            }
            case Kind::Owned: {
                const Instance pointee = type.Pointee(value);
                return pointee ? WriteObject(pointee, type.Class()) : json();
            }
        }
        return json();
    }

    void Read(const json& node, const ValueType& type, void* value,
              const SerialiseEnumerationAsStringAttribute* asName = nullptr) {
        switch (type.kind) {
            case Kind::Boolean: type.SetInteger(value, node.get<bool>()); return;
            case Kind::Integer:
                if (!node.is_number_integer() || !type.SetInteger(value, node.get<std::int64_t>()))
                    Mismatch(node, "an integer");
                return;
            case Kind::Real:
                if (!node.is_number()) Mismatch(node, "a number");
                type.SetReal(value, node.get<double>());
                return;
            case Kind::Text: *static_cast<std::string*>(value) = node.get<std::string>(); return;
            case Kind::Enumeration: return ReadEnumeration(node, type, value, asName);
            case Kind::Record: return ReadObject(node, {&type.Class(), value});
            case Kind::List: {
                if (!node.is_array()) Mismatch(node, "a list");
                if (!type.Reset(value, node.size())) Mismatch(node, "a list of another length");
                for (std::size_t index = 0; index < node.size(); ++index) {
                    Read(node[index], type.Element(), type.ElementAt(value, index), asName);
                }
                return;
            }
            case Kind::Optional:
                type.Reset(value, node.is_null() ? 0 : 1);
                if (!node.is_null()) Read(node, type.Element(), type.ElementAt(value, 0), asName);
                return;
            case Kind::Map:
                if (!node.is_object()) Mismatch(node, "an object");
                type.Reset(value, 0);
                for (const auto& [key, item] : node.items())
                    Read(item, type.Element(), type.Insert(value, key), asName);
                return;
            case Kind::Reference: return;
            case Kind::Shared: {
                if (node.is_null()) {
                    type.SetTarget(value, nullptr);
                    return;
                }
                // Data assets come from the engine's factory, which owns them until they are shared.
                std::shared_ptr<DataAsset> asset = AssetLifecycle::Create(ClassOf(node, type.Class()));
                ReadObject(node, Instance::Of(*asset));
                AssetLifecycle::Enable(*asset);
                type.SetTarget(value, asset.get());
                return;
            }
            case Kind::Owned: {
                if (node.is_null()) {
                    type.Emplace(value, nullptr);
                    return;
                }
                ReadObject(node, type.Emplace(value, &ClassOf(node, type.Class())));
                return;
            }
        }
    }

    json WriteObject(Instance object, const TypeInfo& declared) {
        json result = json::object();
        const TypeInfo& type = *object.type;
        const bool tagged =
            typeHandling == JsonTypeHandling::On || (typeHandling == JsonTypeHandling::Auto && &type != &declared);
        if (tagged) result[std::string(JsonCodecHelper::typeKey)] = type.fullName;
        for (const JsonMember& entry : Members(type)) {
            entry.member->Read(
                object, [&](void* value) { result[entry.name] = Write(*entry.member->type, value, entry.asName); });
        }
        return result;
    }

private:
    void ReadObject(const json& node, Instance object) {
        if (!node.is_object()) Mismatch(node, "an object");
        for (const JsonMember& entry : Members(*object.type)) {
            const auto found = node.find(entry.name);
            if (found == node.end() || !entry.member->CanWrite()) continue;
            entry.member->Write(object, [&](void* value) { Read(*found, *entry.member->type, value, entry.asName); });
        }
    }

    /// The class a text names, when the settings let it name one: only a registered class derived from the declared.
    const TypeInfo& ClassOf(const json& node, const TypeInfo& declared) const {
        if (typeHandling == JsonTypeHandling::Off || !node.is_object()) return declared;
        const auto tag = node.find(std::string(JsonCodecHelper::typeKey));
        if (tag == node.end()) return declared;
        if (!tag->is_string()) Mismatch(*tag, "a class name");
        const TypeInfo* named = FindType(tag->get<std::string>(), &declared);
        if (!named || named->isAbstract) {
            throw FormatError(
                fmt::format("'{}' is not a class that can be read as a {}", tag->get<std::string>(), declared.name));
        }
        return *named;
    }

    const std::vector<JsonMember>& Members(const TypeInfo& type) {
        if (const auto* known = described.Find(&type)) return *known;
        std::vector<const Member*> chosen = Helper::TypeExtensions::GetSerialisableFields(type);
        for (const Member* property : Helper::TypeExtensions::GetSerialisableProperties(type))
            chosen.push_back(property);
        if (includePrivate) {
            const bool optIn = type.markers.Find<SerialiseOptInAttribute>() != nullptr;
            for (const Member& member : type.members) {
                const bool listed = std::find(chosen.begin(), chosen.end(), &member) != chosen.end();
                // An opt-in class writes only what it marks, whatever the call's reach.
                const bool left = member.markers.Find<SerialiseIgnoreAttribute>() ||
                                  (optIn && !member.markers.Find<SerialiseIncludeAttribute>());
                if (!listed && !left) chosen.push_back(&member);
            }
        }
        std::vector<JsonMember> members;
        const bool asset = type.IsA(TypeOf<DataAsset>());
        for (const Member* member : chosen) {
            JsonMember entry{member, member->name, member->markers.Find<SerialiseEnumerationAsStringAttribute>()};
            if (const auto* named = member->markers.Find<SerialiseNameAttribute>()) entry.name = named->Name;
            if (entry.asName) {
                if (!IsEnumeration(*member->type)) {
                    throw InvalidOperationError("Cannot convert: " + entry.name + ": with StringEnumerationConverter");
                }
                if (!entry.asName->Name.empty()) entry.name = entry.asName->Name;
            }
            // A data asset's own name is the engine's business.
            if (asset && (entry.name == "name" || entry.name == "hideFlags")) continue;
            members.push_back(std::move(entry));
        }
        return described.Add(&type, std::move(members));
    }

    static bool IsEnumeration(const ValueType& type) {
        if (type.kind == Kind::Enumeration) return true;
        return (type.kind == Kind::List || type.kind == Kind::Optional) && IsEnumeration(type.Element());
    }

    static json WriteEnumeration(const ValueType& type, const void* value,
                                 const SerialiseEnumerationAsStringAttribute* asName) {
        const std::int64_t number = type.GetInteger(value);
        if (!asName) return number;
        for (const Enumerator& name : type.Names()) {
            if (name.value == number)
                return asName->LowerCase ? Engine::ToLowerAscii(name.name) : std::string(name.name);
        }
        return number;
    }

    static void ReadEnumeration(const json& node, const ValueType& type, void* value,
                                const SerialiseEnumerationAsStringAttribute*) {
        if (node.is_number_integer()) {
            if (!type.SetInteger(value, node.get<std::int64_t>())) Mismatch(node, "a value of the enumeration");
            return;
        }
        if (!node.is_string()) Mismatch(node, "the name of a value");
        const std::string text = node.get<std::string>();
        for (const Enumerator& name : type.Names()) {
            if (Engine::EqualsIgnoreCase(name.name, text)) {
                type.SetInteger(value, name.value);
                return;
            }
        }
        Mismatch(node, "the name of a value");
    }

    [[noreturn]] static void Mismatch(const json& node, std::string_view expected) {
        throw FormatError(fmt::format("Expected {} in JSON, found {}", expected, node.dump()));
    }

    bool includePrivate;
    JsonTypeHandling typeHandling;
    OrderedMap<const TypeInfo*, std::vector<JsonMember>> described;
};

}  // namespace

std::string JsonCodecHelper::SerialiseObject(Instance object, bool includePrivateVariables,
                                             JsonTypeHandling typeHandling, bool indented) {
    if (!object) return "null";
    Codec codec(includePrivateVariables, typeHandling);
    // The object's own class is the declared one: only what it holds can differ.
    return codec.WriteObject(object, *object.type).dump(indented ? 2 : -1);
}

std::string JsonCodecHelper::SerialiseValue(const ValueType& type, const void* value, bool includePrivateVariables,
                                            JsonTypeHandling typeHandling, bool indented) {
    Codec codec(includePrivateVariables, typeHandling);
    return codec.Write(type, value).dump(indented ? 2 : -1);
}

void JsonCodecHelper::DeserialiseValue(std::string_view text, const ValueType& type, void* value,
                                       bool includePrivateVariables, JsonTypeHandling typeHandling) {
    json parsed;
    try {
        parsed = json::parse(text);
    } catch (const json::exception& error) {
        throw FormatError(std::string("Not JSON: ") + error.what());
    }
    Codec codec(includePrivateVariables, typeHandling);
    try {
        codec.Read(parsed, type, value);
    } catch (const json::exception& error) {
        throw FormatError(std::string("JSON that does not fit: ") + error.what());
    }
}

}  // namespace Kelvane::Json
