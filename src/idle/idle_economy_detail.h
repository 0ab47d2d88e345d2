#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/format.h"
#include "framework/hierarchy/initialiser.h"
#include "idle/idle_template_game_manager.h"

/// What the sources of the idle game manager share among themselves: how stored keys are built in place, and the
/// clamps that keep stored levels and counts in range. None of it is for callers of the manager.
namespace Template::IdleEconomyDetail {

/// A stored key, built in place: keys are short, so the queries that read levels every frame allocate nothing.
using KeyText = fmt::basic_memory_buffer<char, 256>;

inline std::string_view View(const KeyText& key) {
    return {key.data(), key.size()};
}

inline std::string Text(const KeyText& key) {
    return std::string(View(key));
}

/// Within 0 and the maximum, which is −1 for an empty table and then stays so.
inline int ClampLevel(int stored, int maximum) {
    return std::min(std::max(stored, 0), maximum);
}

inline std::int32_t SaturatedInt(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

inline std::string Number(double value) {
    return FormatNumber(value);
}

/// The start-up's manager of that type; null where the start-up has none.
template <class M>
M* FindManager(const Hierarchy::Initialiser* initialiser) {
    return initialiser ? initialiser->TryGetManager<M>() : nullptr;
}

/// The manager's prefix, the id, "_" and the item when it has one, then the world's suffix.
KeyText BuildWorldKey(const IdleTemplateGameManager& manager, std::string_view id, std::string_view item, int world,
                      bool legacy = false);
/// The world key followed by "_" and the zone.
KeyText BuildWorldZoneKey(const IdleTemplateGameManager& manager, std::string_view id, std::string_view item, int world,
                          int zone);
/// A full prefix such as "IdleGameManager_SoftCurrency" followed by the world's suffix.
KeyText BuildPrefixKey(const IdleTemplateGameManager& manager, std::string_view prefix, int world, bool legacy = false);
KeyText BuildAreaUnlockedKey(const IdleTemplateGameManager& manager, std::string_view area, int world);
KeyText BuildZoneUnlockedKey(const IdleTemplateGameManager& manager, int zone, int world, bool legacy = false);

}  // namespace Template::IdleEconomyDetail
