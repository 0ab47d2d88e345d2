#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/enumeration.h"
#include "foundation/engine_names.h"

namespace Template {

/// A place where work is done. The names are part of stored keys and analytics, so they never change. 1 to 19 are
/// training areas, `BusStop` is where civilians arrive, `Entrance` the entrance building and the gates are its gates.
enum class AreaId : std::int32_t {
    Area_Null,
    Area_Dojo,
    Area_BombDefusal,
    Area_Charm,
    Area_Language,
    Area_HatThrowing,
    Area_Bar,
    Area_Casino,
    Area_Gadgets,
    Area_Jetpack,
    Area_Baddies,
    Area_Golf,
    Area_Parkour,
    Area_Train,
    Area_Tank,
    Area_Car,
    Area_Motorbike,
    Area_ShootingRange,
    Area_Tailor,
    Area_Parachute,
    BusStop,
    Entrance,
    Gate_01,
    Gate_02,
    Gate_03,
    Gate_04,
    Gate_05,
    Gate_06,
    Gate_07,
    Gate_08,
};
BOOST_DESCRIBE_ENUM(AreaId, Area_Null, Area_Dojo, Area_BombDefusal, Area_Charm, Area_Language, Area_HatThrowing,
                    Area_Bar, Area_Casino, Area_Gadgets, Area_Jetpack, Area_Baddies, Area_Golf, Area_Parkour,
                    Area_Train, Area_Tank, Area_Car, Area_Motorbike, Area_ShootingRange, Area_Tailor, Area_Parachute,
                    BusStop, Entrance, Gate_01, Gate_02, Gate_03, Gate_04, Gate_05, Gate_06, Gate_07, Gate_08)

inline constexpr int AreaIdCount = 30;
static_assert(Engine::Detail::enumerators<AreaId>.size() == AreaIdCount, "AreaIdCount counts every AreaId");
static_assert(static_cast<int>(AreaId::Gate_08) == AreaIdCount - 1, "AreaId's values run from 0 without gaps");

/// A kind of upgrade; its name is part of stored keys.
enum class IdleUpgrade : std::int32_t {
    InputRate,
    InputCapacity1,
    Input3Rate,
    Input3Capacity1,
    Input3Modifier,
    Product,
    ProcessingRate,
    ProcessingCapacity1,
    ProcessingCapacity2,
    SoldierClassValue,
    SoldierClassRate,
    InputCapacity2,
    OutputRate,
    OutputCapacity1,
    OutputCapacity2,
    DeliveryRate,
    DeliveryCapacity1,
    DeliveryCapacity2,
};
BOOST_DESCRIBE_ENUM(IdleUpgrade, InputRate, InputCapacity1, Input3Rate, Input3Capacity1, Input3Modifier, Product,
                    ProcessingRate, ProcessingCapacity1, ProcessingCapacity2, SoldierClassValue, SoldierClassRate,
                    InputCapacity2, OutputRate, OutputCapacity1, OutputCapacity2, DeliveryRate, DeliveryCapacity1,
                    DeliveryCapacity2)

inline constexpr int IdleUpgradeCount = 18;

/// The exact name of an area, which is never empty for a declared value; empty outside the enumeration.
std::string_view AreaName(AreaId area);
/// The area whose name is exactly the text (letter case counts, as in stored keys), or none.
std::optional<AreaId> FindArea(std::string_view name);
std::string_view UpgradeName(IdleUpgrade kind);

}  // namespace Template
