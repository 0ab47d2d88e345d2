#include "idle/register_types.h"

#include "idle/idle_template_cross_promotion_manager.h"
#include "idle/idle_template_game_manager.h"
#include "idle/main_menu/main_menu_panel_data.h"
#include "idle/main_menu/random_reward_bubble.h"
#include "idle/storage/meta_data_storage_idle.h"
#include "template/register_types.h"

namespace Template {

void RegisterIdleTypes() {
    Template::RegisterTemplateTypes();
    Register<MetaDataStorageNodeIdle, MetaDataStorageIdleAsset, MetaDataStorageIdle, MetaDataStorageIdleGlobals,
             MetaDataStorageIdleLevelUp, MetaDataStorageIdleModifier, MetaDataStorageIdleWorld, MetaDataStorageIdleZone,
             MetaDataStorageIdleAreasModifier>();
    Register<MetaDataStorageIdleUpgrade, MetaDataStorageIdleRate, MetaDataStorageIdleCapacity,
             MetaDataStorageIdleProduct, MetaDataStorageIdleSoldierClassMultiplier,
             MetaDataStorageIdleInput3Modifier>();
    Register<MetaDataStorageIdleInputRate, MetaDataStorageIdleInput3Rate, MetaDataStorageIdleProcessingRate,
             MetaDataStorageIdleOutputRate, MetaDataStorageIdleDeliveryRate, MetaDataStorageIdleInput2Rate>();
    Register<MetaDataStorageIdleInputCapacity1, MetaDataStorageIdleInputCapacity2, MetaDataStorageIdleInput3Capacity1,
             MetaDataStorageIdleProcessingCapacity1, MetaDataStorageIdleProcessingCapacity2,
             MetaDataStorageIdleOutputCapacity1, MetaDataStorageIdleOutputCapacity2,
             MetaDataStorageIdleDeliveryCapacity1, MetaDataStorageIdleDeliveryCapacity2,
             MetaDataStorageIdleInput2Capacity1, MetaDataStorageIdleInput2Capacity2>();
    Register<MetaDataStorageIdleSoldierClassValueModifier, MetaDataStorageIdleSoldierClassRateModifier,
             MetaDataStorageIdleSoldierClassModifier, MetaDataStorageIdleSoldierClassProfiles,
             MetaDataStorageIdleOrnament, MetaDataStorageIdleUnlocks, MetaDataStorageIdleButton,
             MetaDataStorageIdleBottomButton, MetaDataStorageIdleSideButton1, MetaDataStorageIdleSideButton2>();
    Register<MetaDataStorageIdleOpportunity, MetaDataStorageIdleBoostOpportunity,
             MetaDataStorageIdleMultiplierOpportunity, MetaDataStorageIdleRewardOpportunity, IdleTemplateGameManager,
             IdleTemplateOpportunityManager>();
    Register<IdleTemplateCrossPromotionManager>();
    RegisterMainMenuPanelData();
    Register<UiIdleRandomRewardAdvertPopulator, UiSelectorPopulatorRandomAdvert>();
}

}  // namespace Template
