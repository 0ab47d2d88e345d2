/*
 * Reads stored text as the type the caller asks for. Flags and numbers treat an empty value like
 * an absent one and give the fallback, while text that does not parse throws with the key and
 * value in the message.
 */
#include "engine/scene/settings.h"

#include <fmt/format.h>

#include "engine/core/format.h"

namespace Engine {

std::string Settings::Text(std::string_view key) const {
    const std::string* value = values.Find(key);
    return value ? *value : std::string();
}

bool Settings::Flag(std::string_view key, bool fallback) const {
    const std::string* value = values.Find(key);
    if (!value || value->empty()) return fallback;
    if (const std::optional<bool> flag = ParseBool(*value)) return *flag;
    // Reached only when `ParseBool` does not accept the text, so that 1 and 0 also serve as flags.
    if (*value == "1" || *value == "0") return *value == "1";
    throw FormatError(fmt::format("The setting {} is \"{}\", which is neither true nor false", key, *value));
}

double Settings::Number(std::string_view key, double fallback) const {
    const std::string* value = values.Find(key);
    if (!value || value->empty()) return fallback;
    if (const std::optional<double> number = ParseDouble(*value)) return *number;
    throw FormatError(fmt::format("The setting {} is \"{}\", which is not a number", key, *value));
}

}  // namespace Engine
