/*
 * Searches a table of enumerators from front to back, by name or by value, so the first of several
 * matches wins. The result points into the caller's table and must not be used after that table is
 * gone.
 */
#include "engine/core/enumeration.h"

#include <algorithm>

#include "engine/core/text.h"

namespace Engine {

const Enumerator* FindEnumerator(std::span<const Enumerator> enumerators, std::string_view name) {
    const auto found = std::find_if(enumerators.begin(), enumerators.end(),
                                    [&](const Enumerator& each) { return EqualsIgnoreCase(each.name, name); });
    return found == enumerators.end() ? nullptr : &*found;
}

const Enumerator* FindEnumerator(std::span<const Enumerator> enumerators, std::int64_t value) {
    const auto found = std::find_if(enumerators.begin(), enumerators.end(),
                                    [&](const Enumerator& each) { return each.value == value; });
    return found == enumerators.end() ? nullptr : &*found;
}

}  // namespace Engine
