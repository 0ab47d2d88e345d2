#pragma once

#include <cstdint>

#include "engine/core/enumeration.h"
#include "services/experiments/experiment_defaults.h"
#include "template/configuration/runtime_configuration.h"
#include "template/rounds/template_game_manager.h"
#include "ui/model/nodes/selector_nodes.h"

namespace Template {

/// Which entries the round flow's settings drawer offers; a set of flags.
enum class SettingsAvailability : std::int32_t { Sound = 1, Haptic = 2, Name = 4, Music = 16, Gdpr = 32 };
BOOST_DESCRIBE_ENUM(SettingsAvailability, Sound, Haptic, Name, Music, Gdpr)

/// Where a banner stands on a screen of the round flow.
class UiDataStorageNodeSelectorBannerSetting final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<RuntimeConfiguration::BannerSetting> {};

/// Which layout the continue offer takes.
class UiDataStorageNodeSelectorContinueLayout final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<ContinueLayout> {};

/// The continue offer's buttons, as flags: "Skip|Share" shows those two.
class UiDataStorageNodeSelectorContinueState final
    : public Kelvane::Ui::UiDataStorageNodeSelectorBitmaskEnumeration<TemplateGameManager::ContinueButton> {};

/// The entries of the settings drawer, as flags.
class UiDataStorageNodeSelectorSettingsAvailability final
    : public Kelvane::Ui::UiDataStorageNodeSelectorBitmaskEnumeration<SettingsAvailability> {};

}  // namespace Template

namespace Kelvane {

/// The buttons of a navigation bar, as flags. `All` is the thirteen low bits, two of which name no button.
enum class NavigationBarButtonId : std::int32_t {
    None = 0,
    Leaderboards = 4,
    Like = 8,
    Upload = 16,
    Rate = 32,
    StoreBasic = 64,
    StorePremium = 128,
    StoreEnvironment = 256,
    Reward = 512,
    Settings = 1024,
    StoreCombined = 2048,
    StoreSpecial = 4096,
    All = 8191
};
BOOST_DESCRIBE_ENUM(NavigationBarButtonId, None, Leaderboards, Like, Upload, Rate, StoreBasic, StorePremium,
                    StoreEnvironment, Reward, Settings, StoreCombined, StoreSpecial, All)

/// Which buttons a navigation bar shows.
class UiDataStorageNodeSelectorNavigationBarBitmask final
    : public Ui::UiDataStorageNodeSelectorBitmaskEnumeration<NavigationBarButtonId> {
public:
    using ButtonId = NavigationBarButtonId;
};

}  // namespace Kelvane
