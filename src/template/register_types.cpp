/*
 * Registers the template's types with the engine in one call, `RegisterTemplateTypes`. It first
 * runs the registration functions for the services, the template data and the bounce types, then
 * lists the remaining types in groups, and ends by declaring the template's logging category. A
 * type added to the template needs a place in one of these lists or in one of the functions called
 * first.
 */
#include "template/register_types.h"

#include "framework/logging/debug_logging.h"
#include "services/register_types.h"
#include "template/configuration/runtime_configuration.h"
#include "template/data/template_data_manager.h"
#include "template/helpers/template_game_helper.h"
#include "template/helpers/web_view.h"
#include "template/incremental/collect_dialogue.h"
#include "template/incremental/incremental_game_manager.h"
#include "template/incremental/sample_meta_game_manager.h"
#include "template/rounds/bonus_panel.h"
#include "template/rounds/continue_panel.h"
#include "template/rounds/cross_promotion_panel.h"
#include "template/rounds/in_game_panel.h"
#include "template/rounds/main_menu_panel.h"
#include "template/rounds/menu_selector.h"
#include "template/rounds/placeholder_game_managers.h"
#include "template/rounds/publisher_components.h"
#include "template/rounds/sample_game_manager.h"
#include "template/rounds/template_cross_promotion_manager.h"
#include "template/rounds/tips_panel.h"
#include "template/startup/base_template_initialiser.h"
#include "template/startup/game_experiment_manager.h"
#include "template/startup/idle_template_initialiser.h"
#include "template/startup/logo_splash.h"
#include "template/store/game_store_manager.h"
#include "template/store/sample_store_manager.h"
#include "template/store/store_panel.h"
#include "template/ui/bounce.h"
#include "template/ui/template_panel_data.h"
#include "template/ui/template_ui_manager.h"

namespace Template {

void RegisterTemplateTypes() {
    Kelvane::RegisterServiceTypes();
    RegisterTemplateDataTypes();
    RegisterBounceTypes();
    // Start-up, configuration and shared interface types. The nested configuration types of
    // `RuntimeConfiguration` are not covered by naming it here; they have their own entries in the
    // last list.
    Register<RuntimeConfiguration, TemplateConfiguration, BaseTemplateInitialiser, Game::GameExperimentManager,
             IdleTemplateInitialiserData, IdleTemplateInitialiser, LogoSplash, PlatformSplashSelector, UiDataPanelBusy,
             UiDataStorageNodeNamedSpriteValue, TemplateStoreManager, Game::GameStoreManager, TemplateUiManager,
             WebView, UiDataPanelGdprBanner, UiConfigurationDataStorageAsset, UiConfigurationDataStorage>();
    // The mini-game's types. `Game::SampleMetaGameManager` lives in another namespace but sits
    // here, after the `MetaGameManager` it derives from.
    Register<Incremental::StringsList, Incremental::MetaGameManager, Incremental::IncrementalGameManager,
             Incremental::IncrementalGameTemplateInitialiser, Incremental::UiDataStorageNodeSelectorIncrementalFTUE,
             Incremental::UiDataPanelIncremental, Incremental::UpgradeButton, Incremental::DistancePanel,
             Incremental::ScoreBar, Incremental::LevelInfoPopup, Incremental::CollectDialogue,
             Incremental::IncrementalCoinCollector, Incremental::PlayerLevelUpController,
             Game::SampleMetaGameManager>();
    // The types for rounds and menus. For the bonus and continue offers these are the data nodes,
    // such as `UiDataPanelBonus`; the controllers that work on them, `Rounds::BonusPanel` and
    // `Rounds::ContinuePanel`, are C++ panels and are not listed.
    Register<TemplateCrossPromotionManager, TemplateInitialiserData, StandaloneTemplateInitialiser,
             StandaloneTemplateGameManager, Game::StandaloneGameManager, Game::GameManager,
             Game::GameTemplateInitialiser, UiDataStorageNodeSelectorMenu, UiDataPanelMainMenu, UiDataPanelContinue,
             UiDataPanelBonus, UiDataPanelTips, UiDataPanelInGame, UiDataPanelCrossPromotion, Game::SampleGameManager,
             Game::SampleTemplateInitialiser, PellagonCrossPromo, ZinteraLoader>();
    // `UiDataPanelStore` is the node that the mini-game's `StorePanel::Setup` looks up, and it
    // throws when the panel has none.
    Register<UiDataStorageNodeSelectorStoreProductState, UiDataPanelStore>();
    // `SampleIncrementalInitialiser` holds a `SampleStoreCatalogue` and acquires the
    // `SampleStoreManager`, so the three belong together. Its base,
    // `IncrementalGameTemplateInitialiser`, is registered with the mini-game's types above.
    Register<Game::SampleStoreCatalogue, Game::SampleStoreManager, Game::SampleIncrementalInitialiser,
             Kelvane::Ui::UiDataStorageNodeSelectorNavigationBarBitmask, UiDataStorageNodeSelectorBannerSetting,
             UiDataStorageNodeSelectorSettingsAvailability>();
    // The two continue selectors are the types of fields in `UiDataPanelContinue`, which is
    // registered earlier, so the lists do not put a field's type before its owner.
    Register<UiDataPanelGdpr, UiDataPanelStreak, UiDataStorageNodeSelectorContinueLayout,
             UiDataStorageNodeSelectorContinueState, UiDataStorageNodeSelectorGdprMode>();
    Register<RuntimeConfiguration::ApplicationIdConfiguration, RuntimeConfiguration::AttributionConfiguration,
             RuntimeConfiguration::AttributionApiConfiguration, ConfigurationDataStorageProject>();
    // The category is declared under the same constant that `TemplateGameHelper` exposes, so a
    // renamed category needs no change here.
    Kelvane::DebugLogging::DeclareCategory(std::string(TemplateGameHelper::LogCategory));
}

}  // namespace Template
