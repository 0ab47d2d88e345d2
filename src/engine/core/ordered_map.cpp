/*
 * Throws the errors for a map's duplicate and missing keys, quoting the key when it has text.
 */
#include "engine/core/ordered_map.h"

#include <fmt/format.h>

namespace Engine::Detail {

void ThrowDuplicateKey(std::string_view key) {
    // Keys that are not text arrive as empty, so they share this message with an empty string key.
    if (key.empty()) throw DuplicateKeyError("An item with the same key has already been added");
    throw DuplicateKeyError(fmt::format("An item with the same key has already been added. Key: {}", key));
}

void ThrowKeyNotFound(std::string_view key) {
    if (key.empty()) throw KeyNotFoundError("The given key was not present in the dictionary");
    throw KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary", key));
}

}  // namespace Engine::Detail
