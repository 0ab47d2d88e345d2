/*
 * Reads the names of areas and upgrade kinds from the enumerations' descriptions, and searches the
 * same names for an area.
 */
#include "idle/idle_identifiers.h"

#include <optional>

namespace Template {

std::string_view AreaName(AreaId area) {
    return EnumName(area);
}

std::optional<AreaId> FindArea(std::string_view name) {
    // The text "Area_Null" finds `Area_Null`, not none.
    for (const Enumerator& enumerator : Enumerators<AreaId>()) {
        if (enumerator.name == name) return static_cast<AreaId>(enumerator.value);
    }
    return std::nullopt;
}

std::string_view UpgradeName(IdleUpgrade kind) {
    return EnumName(kind);
}

}  // namespace Template
