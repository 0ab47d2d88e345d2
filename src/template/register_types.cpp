#include "template/register_types.h"

#include "services/register_types.h"
#include "template/configuration/runtime_configuration.h"
#include "template/data/template_data_manager.h"
#include "template/helpers/web_view.h"
#include "template/startup/base_template_initialiser.h"
#include "template/startup/game_experiment_manager.h"
#include "template/startup/idle_template_initialiser.h"
#include "template/startup/logo_splash.h"
#include "template/store/game_store_manager.h"
#include "template/ui/bounce.h"
#include "template/ui/template_panel_data.h"
#include "template/ui/template_ui_manager.h"

namespace Template {

void RegisterTemplateTypes() {
    Kelvane::RegisterServiceTypes();
    RegisterTemplateDataTypes();
    RegisterBounceTypes();
    Register<RuntimeConfiguration, TemplateConfiguration, BaseTemplateInitialiser, Game::GameExperimentManager,
             IdleTemplateInitialiserData, IdleTemplateInitialiser, LogoSplash, PlatformSplashSelector, UiDataPanelBusy,
             UiDataStorageNodeNamedSpriteValue, TemplateStoreManager, Game::GameStoreManager, TemplateUiManager>();
}

}  // namespace Template
