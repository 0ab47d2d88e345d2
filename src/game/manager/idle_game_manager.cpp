/*
 * Connects the idle economy to the academy's world, its menus and the stored preferences.
 * IdleWorldEconomy wraps the manager that owns it, passing the world's questions down and the
 * manager's events back up. SetupScene finds the scene's controllers and camera and sets the
 * controllers up on that economy; until then taps and camera masking do nothing. From then on
 * EngineFrame turns touches into taps, Tap finds what was hit, and OpenPanel records the building
 * before the menu opens.
 */
#include "game/manager/idle_game_manager.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include "engine/canvas/event_system.h"
#include "engine/core/format.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "game/menus/pool_manager.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/idle_controller.h"
#include "game/world/vip_character.h"
#include "game/world/world_exit_controller.h"
#include "services/analytics/template_analytics_manager.h"
#include "template/data/template_data_manager.h"
#include "template/startup/base_template_initialiser.h"

namespace Game {

namespace {

/// Ticks from 0001-01-01 to 1970-01-01, the origin of stored dates.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

// The world's economy.

IdleWorldEconomy::IdleWorldEconomy(Template::IdleTemplateGameManager& manager) : manager(manager) {
    connections += manager.UpgradeHasChangedLevel.Add(
        [this](IdleUpgrade kind, int level) { UpgradeHasChangedLevel(kind, level); });
    connections += manager.AreaUpgradeHasChangedLevel.Add([this](IdleUpgrade kind, std::string_view id, int level) {
        AreaUpgradeHasChangedLevel(kind, std::string(id), level);
    });
    connections += manager.AreaHasUnlocked.Add([this](std::string_view id) { AreaHasUnlocked(std::string(id)); });
    // The paid amount arrives only through this event; ProcessProduct reads it back from lastPaid.
    connections += manager.ProductHasProcessed.Add([this](int, double value, Object*) { lastPaid = value; });
}

int IdleWorldEconomy::GetAreaUpgradeLevel(IdleUpgrade upgrade, AreaId area) const {
    return manager.GetUpgradeLevel(upgrade, area);
}

double IdleWorldEconomy::GetTime(IdleUpgrade upgrade, AreaId area) const {
    return manager.GetTime(upgrade, AreaName(area));
}

std::vector<AreaId> IdleWorldEconomy::GetSoldierClassRoute(const std::string& classId) const {
    return manager.GetAreasToVisit(classId);
}

double IdleWorldEconomy::GetSoldierClassRateMultiplier(const std::string& classId) const {
    return manager.GetSoldierClassRateMultiplier(classId) *
           manager.GetSoldierClassUpgradeMultiplier(IdleUpgrade::SoldierClassRate, classId);
}

bool IdleWorldEconomy::SoldierClassesOn() const {
    auto* startup = dynamic_cast<Template::IdleTemplateInitialiser*>(manager.GetInitialiser());
    if (!startup) return false;
    const std::optional<Template::IdleExperimentMode> mode = startup->CurrentExperiment().Mode();
    // An empty mode compares unequal to a value, so having no mode counts as off.
    return mode == Template::IdleExperimentMode::SoldierClasses;
}

double IdleWorldEconomy::ProcessProduct(AreaId area, const std::string& classId, Object* trainee) {
    // Cleared first so that a run that raises no ProductHasProcessed returns 0 and not the amount
    // of the previous run. The result relies on the event being raised during the call below.
    lastPaid = 0;
    manager.ProcessProduct(area, classId, 1, trainee, manager.Zone());
    ++payments[std::string(AreaName(area))];
    return lastPaid;
}

double IdleWorldEconomy::GraduationEarnMultiplier() const {
    return manager.Globals().graduationEarnMultiplier;
}

void IdleWorldEconomy::AddCurrency(double value) {
    manager.SetCurrency(manager.Currency() + value);
}

std::string IdleWorldEconomy::Localise(const std::string& key, const std::string& table) const {
    // The game's manager translates on the game's sheets; a bare economy has none.
    const auto* game = dynamic_cast<const IdleGameManager*>(&manager);
    return game ? game->Localise(key, table) : std::string();
}

// The game's manager.

void IdleGameManager::Describe(TypeBuilder<IdleGameManager>& type) {
    type.Base<Template::IdleTemplateGameManager>();
}

// The base is complete before the members are built, so the economy can already subscribe to the
// base's events here.
IdleGameManager::IdleGameManager() : worldEconomy(*this) {}

void IdleGameManager::SetupScene(IScene* scene) {
    Template::IdleTemplateGameManager::SetupScene(scene);
    // The first active controller under each root of every loaded scene; the regiments first, so that the buildings
    // find them.
    std::vector<IdleController*> controllers;
    // This loop's scene hides the parameter of the same name: the search covers every loaded
    // scene, not just the one passed in.
    for (Scene* scene : App().GetScenes().All()) {
        for (SceneObject* root : scene->Roots()) {
            if (auto* controller = root->GetComponentInChildren<IdleController>(false)) {
                controllers.push_back(controller);
            }
            if (!buildingsController) buildingsController = root->GetComponentInChildren<BuildingsController>(true);
        }
    }
    if (!buildingsController) throw KeyNotFoundError("The scene has no buildings controller.");
    // Stable, so the order found is kept within both groups: [A, exit 1, B, exit 2] becomes [exit
    // 1, exit 2, A, B].
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](IdleController* controller) { return dynamic_cast<WorldExitController*>(controller); });
    for (IdleController* controller : controllers) controller->Setup(worldEconomy);
    buildingsController->SetBuildingOrder();
    mainCam = Camera::Main();
    // Has to be read while the world is still drawn, since OnMenuTransitionStart puts this value
    // back; a mask of 0 saved here would keep the world hidden.
    if (mainCam) cullingMask = mainCam->cullingMask;
    // SetFirstBootTicks stores the key that IsFirstBoot looks for, so once that is saved this
    // block and its event are skipped on later starts.
    if (IsFirstBoot()) {
        const DateTime now = App().Clock().LocalNow();
        // The clock's count is added unconverted, so it must be in ticks of 100 nanoseconds; one
        // day after the Unix epoch gives 621'356'832'000'000'000.
        SetFirstBootTicks(now.time_since_epoch().count() + UnixEpochTicks);
        const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(now)};
        char date[16];
        std::snprintf(date, sizeof date, "%04d_%02u_%02u", static_cast<int>(day.year()),
                      static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
        const std::string parts[] = {"First Play", date};
        LogDesignEvent(parts);
    }
}

void IdleGameManager::EngineFrame() {
    Template::IdleTemplateGameManager::EngineFrame();
    const std::span<const Touch> touches = App().Service<Input>().Touches();
    if (touches.empty()) return;
    // A second finger makes a pinch or a two-finger drag, never a tap, whichever finger lifts first.
    if (touches.size() > 1) {
        tapTime = 0;
        return;
    }
    const Touch& touch = touches.front();
    switch (touch.phase) {
        case TouchPhase::Began: {
            EventSystem* events = EventSystem::Current();
            if (events && events->IsPointerOverUi(0)) break;
            // 0 means that no tap is pending; any other value is the game time of the press.
            tapTime = static_cast<float>(App().Time().GameTime());
            lastTap = touch.position;
            break;
        }
        case TouchPhase::Moved:
            // Measured between frames, not from the press: a move of 6 pixels keeps the tap, one
            // of 7 drops it.
            if (glm::length(touch.deltaPosition) > 6) tapTime = 0;
            break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Cancelled: tapTime = 0; break;
        case TouchPhase::Ended:
            // A lift 0.2 seconds after the press taps, one after 0.4 does not. The late lift
            // leaves tapTime as it is, but the difference cannot shrink, so it takes a new press
            // to tap.
            if (tapTime > 0 && static_cast<float>(App().Time().GameTime()) - tapTime < 0.3f) {
                tapTime = 0;
                Tap(touch.position);
            }
            break;
    }
}

void IdleGameManager::Tap(Vector2 screen) {
    if (!buildingsController || !mainCam) return;
    // Bit 14 alone is set, so colliders on other layers neither answer nor block the ray.
    const std::optional<RaycastHit> hit = App().Service<Physics>().Raycast(
        mainCam->ScreenPointToRay(screen), std::numeric_limits<float>::infinity(), LayerMask{1} << 14);
    if (!hit || !hit->collider) return;
    // The collider may sit on a child of the building, hence the search through the parents.
    if (Building* building = hit->collider->GetComponentInParent<Building>(true)) {
        OpenPanel(building->GetAreaId());
    } else {
        // The object's name selects the menu, so renaming it in the scene changes which panel is
        // asked for.
        OpenPanel(std::string_view(hit->collider->GetObject().Name()));
    }
}

void IdleGameManager::OpenPanel(AreaId area) {
    // Set before the panel opens, because BuildingMenu reads CurrentBuilding as it is enabled.
    currentBuilding = buildingsController ? buildingsController->GetBuildingById(area) : nullptr;
    OpenUpgradePanel(AreaName(area));
}

void IdleGameManager::OpenPanel(std::string_view panel) {
    // Null makes BuildingMenu show a soldier class instead of a building left from an earlier tap.
    currentBuilding = nullptr;
    OpenUpgradePanel(panel);
}

void IdleGameManager::OnQuitting() {
    Template::IdleTemplateGameManager::OnQuitting();
    if (buildingsController) buildingsController->OnShutdown();
}

const BuildingsController::BuildingTheme& IdleGameManager::GetBuildingTheme(AreaId area) const {
    // Static because the function returns a reference, which must outlive the call.
    static const BuildingsController::BuildingTheme plain;
    return buildingsController ? buildingsController->GetBuildingTheme(area) : plain;
}

std::string IdleGameManager::Localise(std::string_view id, std::string_view sheet) const {
    const std::string key = Kelvane::Localisation::LocalisationHelper::FormatLocalisationKey(sheet, id);
    auto* startup = GetInitialiser();
    auto* data = startup ? startup->TryGetManager<Template::TemplateDataManager>() : nullptr;
    return data ? data->ConvertLocalisationText(key) : key;
}

PoolManager* IdleGameManager::GetPoolManager() const {
    return PoolManager::Instance();
}

float IdleGameManager::CameraPan() {
    // Looked up on first use, and again on later calls while none is found.
    if (!panCamera) panCamera = FindComponent<PanCamera>(true);
    return panCamera ? panCamera->Duration() : 0;
}

void IdleGameManager::SetCameraPan(float seconds) {
    if (!panCamera) panCamera = FindComponent<PanCamera>(true);
    if (panCamera) panCamera->SetDuration(seconds);
}

void IdleGameManager::LogDesignEvent(std::span<const std::string> parts) const {
    if (auto* startup = dynamic_cast<Template::BaseTemplateInitialiser*>(GetInitialiser())) {
        startup->AnalyticsManager().LogDesignEvent(parts);
    }
}

bool IdleGameManager::IsFirstBoot() const {
    return !App().Service<Preferences>().HasKey(FirstBootKey);
}

std::int64_t IdleGameManager::FirstBootTicks() const {
    if (IsFirstBoot()) return 0;
    // Text that does not parse as a number gives 0, the same as no stored start.
    return ParseInt64(App().Service<Preferences>().GetString(FirstBootKey, "0")).value_or(0);
}

int IdleGameManager::DaysSinceFirstBoot() const {
    constexpr std::int64_t ticksPerDay = 864'000'000'000;
    const std::int64_t now = App().Clock().LocalNow().time_since_epoch().count() + UnixEpochTicks;
    // Division drops the part day: 47 hours after the first start is 1. The start must be stored
    // by then, as the count otherwise begins at tick 0.
    return static_cast<int>((now - FirstBootTicks()) / ticksPerDay);
}

void IdleGameManager::SetFirstBootTicks(std::int64_t ticks) {
    Preferences& store = App().Service<Preferences>();
    store.SetString(FirstBootKey, std::to_string(ticks));
    store.Save();
}

void IdleGameManager::OnMenuTransitionStart(std::string_view state) {
    // Only the exact name None restores the mask, while a state that merely begins with Generic
    // clears it; a mask of 0 draws no layer.
    if (mainCam && state == "None") mainCam->cullingMask = cullingMask;
}

void IdleGameManager::OnMenuTransitionDone(std::string_view state) {
    if (mainCam && state.starts_with("Generic")) mainCam->cullingMask = 0;
}

// The game's start-up.

void GameIdleTemplateInitialiser::AcquireGameManager() {
    AcquireManager<IdleGameManager>();
}

}  // namespace Game
