#pragma once

#include <cstdint>

#include "engine/core/enumeration.h"

namespace Template {

/// The full-screen dialogue or menu that the main menu shows; the game hears the names, so names and values stay.
enum class MenuState : std::int32_t {
    None = 0,
    UpgradeMenu1 = 1,
    UpgradeMenu2 = 2,
    Settings = 3,
    OfflineRewards1 = 4,
    OfflineRewards2 = 5,
    LevelUp1 = 6,
    LevelUp2 = 7,
    Ornaments = 8,
    Worlds = 9,
    Zones = 10,
    Reward = 11,
    Unlocks = 13,
    Generic1 = 14,
    Generic2 = 15,
    Generic3 = 16,
    Generic4 = 17,
    BankCollect1 = 18,
    BankCollect2 = 19,
};
BOOST_DESCRIBE_ENUM(MenuState, None, UpgradeMenu1, UpgradeMenu2, Settings, OfflineRewards1, OfflineRewards2, LevelUp1,
                    LevelUp2, Ornaments, Worlds, Zones, Reward, Unlocks, Generic1, Generic2, Generic3, Generic4,
                    BankCollect1, BankCollect2)

/// The groups of top-right buttons that the main menu's layout shows, as flag bits.
enum class MenuLayout : std::uint32_t {
    UpgradeMenu1 = 1,
    UpgradeMenu2 = 2,
    Ornaments = 4,
    Worlds = 8,
    Generic1 = 32,
    Generic2 = 64,
    Generic3 = 128,
    Zones = 256,
};
BOOST_DESCRIBE_ENUM(MenuLayout, UpgradeMenu1, UpgradeMenu2, Ornaments, Worlds, Generic1, Generic2, Generic3, Zones)

/// The rows of the settings dialogue, as flag bits.
enum class SettingsLayout : std::uint32_t { Haptic = 1, Sound = 2, Gdpr = 8, Privacy = 16 };
BOOST_DESCRIBE_ENUM(SettingsLayout, Haptic, Sound, Gdpr, Privacy)

}  // namespace Template
