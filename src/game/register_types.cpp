/*
 * Names the game's own scene and data types to the engine's type registry in a single call, after
 * those of the idle template. A new type is added by including its header here and putting the
 * class in one of the lists, which are grouped loosely by subject.
 */
#include "game/register_types.h"

#include "game/manager/idle_game_manager.h"
#include "game/menus/building_menu.h"
#include "game/menus/entrance_menu.h"
#include "game/menus/management_menu.h"
#include "game/menus/menu_themes.h"
#include "game/menus/pool_manager.h"
#include "game/menus/sample_menu_host.h"
#include "game/menus/time_boost.h"
#include "game/menus/tutorial.h"
#include "game/menus/upgrade_cell.h"
#include "game/world/activity.h"
#include "game/world/animation_trigger_activity.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/bus.h"
#include "game/world/bus_stop.h"
#include "game/world/character.h"
#include "game/world/character_spawner.h"
#include "game/world/civilian.h"
#include "game/world/drag_camera.h"
#include "game/world/entrance.h"
#include "game/world/idle_controller.h"
#include "game/world/progress_meter.h"
#include "game/world/queue.h"
#include "game/world/regiment.h"
#include "game/world/regiment_controller.h"
#include "game/world/sign.h"
#include "game/world/stations.h"
#include "game/world/vehicle_activity.h"
#include "game/world/vip_character.h"
#include "game/world/world_exit_controller.h"
#include "idle/register_types.h"

namespace Game {

void RegisterGameTypes() {
    Template::RegisterIdleTypes();
    // IdleController has pure virtual methods, so its entry stands for a shared base and not for
    // something a scene can hold by itself. It comes before BuildingsController, which derives
    // from it, as Building does before Entrance and BusStop.
    Register<IdleController, Sign, BuildingExit, WalkAwayPoint, Building, Entrance, BusStop, BuildingsController>();
    Register<Queue, Activity, AnimationTriggerActivity, VehicleActivity, Character, Civilian, CharacterSpawner, Bus>();
    Register<WorldExitController, Regiment, RegimentController, WorldSetup, DragCameraController>();
    Register<IdleGameManager, GameIdleTemplateInitialiser>();
    Register<UpgradeCell, GateCell, RoomCell, TopPanelColourChanger, ThemeCollection, Area, AreasPanel,
             GameStoreAsset>();
    Register<IdleTemplateGenericMenu, BuildingMenu, EntranceMenu, ManagementMenu, SoldierClasses>();
    // Pool and IPooledObject are not listed: neither is a component or has a Describe, and Pool is
    // reached as an application service.
    Register<PooledObject, PoolManager, CoinsPopUp, CashUIFeedback, TimeBoost>();
    // TutorialCondition and TutorialAction are abstract too; a tutorial's data holds classes
    // derived from them.
    Register<TutorialCondition, TutorialAction, TutorialState, TutorialController, SampleMenuHost>();
    Register<Weapon, Rifle, Grenade, ShootingActivityEventListener, ShootingActivity, AnimatorActivityEventListener>();
    Register<AnimatorActivity, NavMeshActivityEventListener, NavMeshActivity>();
    Register<VIPCharacter, PanCamera, PauseNavmeshAgentStateBehaviour, NavmeshRoot, ProgressMeter>();
}

}  // namespace Game
