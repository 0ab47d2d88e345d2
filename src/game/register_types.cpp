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
#include "game/world/academy.h"
#include "game/world/drag_camera.h"
#include "game/world/progress_meter.h"
#include "game/world/stations.h"
#include "game/world/vip_character.h"
#include "idle/register_types.h"

namespace Game {

void RegisterGameTypes() {
    Template::RegisterIdleTypes();
    Register<IdleController, Sign, BuildingExit, WalkAwayPoint, Building, Entrance, BusStop, BuildingsController>();
    Register<Queue, Activity, AnimationTriggerActivity, VehicleActivity, Character, Civilian, CharacterSpawner, Bus>();
    Register<WorldExitController, Regiment, RegimentController, WorldSetup, DragCameraController>();
    Register<IdleGameManager, GameIdleTemplateInitialiser>();
    Register<UpgradeCell, GateCell, RoomCell, TopPanelColourChanger, ThemeCollection, Area, AreasPanel,
             GameStoreAsset>();
    Register<IdleTemplateGenericMenu, BuildingMenu, EntranceMenu, ManagementMenu, SoldierClasses>();
    Register<PooledObject, PoolManager, CoinsPopUp, CashUIFeedback, TimeBoost>();
    Register<TutorialCondition, TutorialAction, TutorialState, TutorialController, SampleMenuHost>();
    Register<Weapon, Rifle, Grenade, ShootingActivityEventListener, ShootingActivity, AnimatorActivityEventListener>();
    Register<AnimatorActivity, NavMeshActivityEventListener, NavMeshActivity>();
    Register<VIPCharacter, PanCamera, PauseNavmeshAgentStateBehaviour, NavmeshRoot, ProgressMeter>();
}

}  // namespace Game
