/*
 * Registers the framework's types and declares extra log categories in a single call, after the
 * foundation has registered its own.
 */
#include "framework/register_types.h"

#include "foundation/register_types.h"
#include "framework/controllers/controllers.h"
#include "framework/execution/execution_manager.h"
#include "framework/hierarchy/initialiser.h"
#include "framework/hierarchy/kelvane_root.h"
#include "framework/hierarchy/locators.h"
#include "framework/logging/debug_logging_configuration.h"
#include "framework/logging/status_logging.h"
#include "framework/notifications/notification_behaviour.h"
#include "framework/notifications/notification_manager.h"
#include "framework/notifications/notification_play_audio_clip.h"
#include "framework/state_management/state_machines.h"
#include "framework/timing/timing_manager.h"

namespace Kelvane {

void RegisterFrameworkTypes() {
    Kelvane::RegisterFoundationTypes();
    // Bases stand before the classes described with them: EngineBehaviour before
    // BaseNotificationBehaviour, EngineDataAsset before BaseNotificationObject, BaseManager before
    // NotificationManager. The proxy variants are templates, which become types only once a proxy
    // class is given, so they cannot be listed here by themselves.
    Register<EngineBehaviour, EngineDataAsset, ExtendedSerialisationBehaviour, SceneNestedObject,
             Execution::EngineAsyncExecution, Hierarchy::KelvaneRoot, Hierarchy::ManagerRoot, Hierarchy::Initialiser,
             BaseManager, Manager, ExecutionManager, NotificationManager, BaseNotificationBehaviour,
             BaseNotificationObject, VirtualPrefabChild, DebugLoggingConfiguration, DebugLoggingConfigurationManager,
             StatusLoggingManager, DebugManager, TimingManager>();
    // Categories that are no class's own name.
    DebugLogging::DeclareCategory(UnhandledExceptionHandler::logCategory);
    DebugLogging::DeclareCategory(OperationLog::Category);
    // One category serves class and enum machines alike, as both derive from BaseStateMachine.
    DebugLogging::DeclareCategory(StateManagement::BaseStateMachine::logCategory);
}

}  // namespace Kelvane
