#pragma once

#include <string>
#include <string_view>

#include "engine/core/type_builder.h"
#include "foundation/engine_names.h"

namespace Kelvane::Json {

/// Whether objects carry their class's name, under the key "$class": never; only when the object's class is not
/// the declared one; or always.
enum class JsonTypeHandling { Off = 0, Auto = 1, On = 2 };

/// Objects as JSON text and back, through their field tables and the serialisation markers: public members, and
/// with `includePrivateVariables` the others too; those marked include always, under their `SerialiseName`; those
/// marked ignore, or unmarked ones of a class marked opt-in, never. An enumeration is its number, or its name when
/// marked so. A data asset leaves out its name. Stateless, so safe on any thread.
///
/// Reading builds only registered classes derived from the declared one, whatever a "$class" in the text names, and
/// throws `FormatError` for text that is not JSON or does not fit.
struct JsonCodecHelper {
    static constexpr std::string_view typeKey = "$class";

    static std::string SerialiseObject(Instance object, bool includePrivateVariables = false,
                                       JsonTypeHandling typeHandling = JsonTypeHandling::Off, bool indented = false);
    template <class T>
    static std::string SerialiseObject(const T& object, bool includePrivateVariables = false,
                                       JsonTypeHandling typeHandling = JsonTypeHandling::Off, bool indented = false) {
        return SerialiseValue(ValueTypeOf<T>(), &object, includePrivateVariables, typeHandling, indented);
    }

    template <class T>
    static T DeserialiseObject(std::string_view json, bool includePrivateVariables = false,
                               JsonTypeHandling typeHandling = JsonTypeHandling::Off) {
        T value{};
        DeserialiseValue(json, ValueTypeOf<T>(), &value, includePrivateVariables, typeHandling);
        return value;
    }

    static std::string SerialiseValue(const ValueType& type, const void* value, bool includePrivateVariables,
                                      JsonTypeHandling typeHandling, bool indented);
    static void DeserialiseValue(std::string_view json, const ValueType& type, void* value,
                                 bool includePrivateVariables, JsonTypeHandling typeHandling);
};

/// The helper as an object that can be handed around.
class IJsonHelperObject {
public:
    virtual ~IJsonHelperObject() = default;
    virtual std::string SerialiseObject(Instance object, bool includePrivateVariables, JsonTypeHandling typeHandling,
                                        bool indented) = 0;
    template <class T>
    T DeserialiseObject(std::string_view json, bool includePrivateVariables, JsonTypeHandling typeHandling) {
        T value{};
        DeserialiseValue(json, ValueTypeOf<T>(), &value, includePrivateVariables, typeHandling);
        return value;
    }
    virtual void DeserialiseValue(std::string_view json, const ValueType& type, void* value,
                                  bool includePrivateVariables, JsonTypeHandling typeHandling) = 0;
};

class JsonCodecHelperObject final : public IJsonHelperObject {
public:
    std::string SerialiseObject(Instance object, bool includePrivateVariables, JsonTypeHandling typeHandling,
                                bool indented) override {
        return JsonCodecHelper::SerialiseObject(object, includePrivateVariables, typeHandling, indented);
    }
    void DeserialiseValue(std::string_view json, const ValueType& type, void* value, bool includePrivateVariables,
                          JsonTypeHandling typeHandling) override {
        JsonCodecHelper::DeserialiseValue(json, type, value, includePrivateVariables, typeHandling);
    }
};

}  // namespace Kelvane::Json
