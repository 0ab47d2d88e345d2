/*
 * Registers the UI model's types, on top of the data layer's, and declares the log categories of
 * its touch and loading screen code. It keeps no state and runs as one call from top to bottom.
 * Most node classes come in groups, each with its own function, so a new class of such a group
 * belongs in that function, while a new group needs its own call here.
 */
#include "ui/model/register_types.h"

#include "data/register_types.h"
#include "framework/logging/debug_logging.h"
#include "ui/model/input/keyboard_manager.h"
#include "ui/model/input/touch_manager.h"
#include "ui/model/input/touchable_object.h"
#include "ui/model/input/ui_input.h"
#include "ui/model/loading_screen.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/media_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/prefab_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/nodes/time_nodes.h"
#include "ui/model/nodes/transform_nodes.h"
#include "ui/model/storage/ui_data_storage_asset.h"
#include "ui/model/ui_manager.h"
#include "ui/model/values/value_types.h"

namespace Kelvane {

void RegisterUiModelTypes() {
    // Comes first because types below derive from data layer types, such as UiDataStorageAsset
    // from DataStorageAsset.
    Kelvane::RegisterDataTypes();
    using namespace Ui;
    Register<UiDataStorageNode, UiDataStorageAsset, UiDataStorage, UiDataStorageLoader, UiDataStorageNodePanel,
             UiDataStorageNodeAnimate, UiManager, UiPanel, UiInputModuleExtended, UiRaycaster, Occluder>();
    RegisterValueTypes();
    RegisterPlainNodes();
    RegisterContainerNodes();
    RegisterInteractiveNodes();
    RegisterTextNodes();
    RegisterSelectorNodes();
    RegisterNumberNodes();
    RegisterTimeNodes();
    RegisterGroupNodes();
    RegisterPrefabNodes();
    RegisterTransformNodes();
    RegisterMediaNodes();
    Register<TouchManager, KeyboardManager, TouchableObject>();
    Register<UiDataPanelLoadingScreen, LoadingScreen>();
    for (const std::string_view category :
         {TouchManager::LogCategory, LoadingScreen::logCategory, LoadingScreenManager::logCategory}) {
        DebugLogging::DeclareCategory(std::string(category));
    }
}

}  // namespace Kelvane
