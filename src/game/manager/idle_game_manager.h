#pragma once

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/world_economy.h"
#include "idle/idle_template_game_manager.h"
#include "template/startup/idle_template_initialiser.h"

namespace Engine {
class Camera;
}

namespace Game {

class Building;
class BuildingsController;
class IdleGameManager;
class PanCamera;
class PoolManager;

/// The world's view of the game's economy: every question and payment goes to the idle economy of the manager, and
/// the economy's level and unlock events come back as the world's.
class IdleWorldEconomy final : public IWorldEconomy {
public:
    explicit IdleWorldEconomy(Template::IdleTemplateGameManager& manager);

    bool GetAreaUnlocked(AreaId area) const override { return manager.GetAreaUnlocked(area); }
    int GetAreaUpgradeLevel(IdleUpgrade upgrade, AreaId area) const override;
    int GetUpgradeLevel(IdleUpgrade upgrade) const override { return manager.GetUpgradeLevel(upgrade); }
    int GetAreaProcessingCapacity(IdleUpgrade upgrade, AreaId area) const override {
        return manager.GetAreaProcessingCapacity(upgrade, area);
    }
    double GetTime(IdleUpgrade upgrade, AreaId area) const override;
    std::vector<std::string> GetSoldierClassUnlockedIds() const override {
        return manager.GetSoldierClassUnlockedIds();
    }
    std::vector<AreaId> GetSoldierClassRoute(const std::string& classId) const override;
    double GetSoldierClassRateMultiplier(const std::string& classId) const override;
    bool SoldierClassesOn() const override;
    double ProcessProduct(AreaId area, const std::string& classId, Object* trainee) override;
    double GraduationEarnMultiplier() const override;
    void AddCurrency(double value) override;
    void SetAreaIdOrder(std::vector<AreaId> order) override { manager.AreaIdOrder = std::move(order); }
    std::string CurrencyPrefix() const override { return manager.GetWorldCurrencyPrefix(manager.World()); }
    std::string Localise(const std::string& key, const std::string& table) const override;

    /// Runs paid since start, by area.
    const std::map<std::string, int>& Payments() const { return payments; }

private:
    Template::IdleTemplateGameManager& manager;
    Connections connections;
    std::map<std::string, int> payments;
    double lastPaid = 0;
};

/// The game's manager: the idle economy, with the academy scene's controllers set up on it once the scene is ready,
/// the first start dated, and the world camera's drawing switched off under a full-screen menu.
class IdleGameManager final : public Template::IdleTemplateGameManager {
public:
    static void Describe(TypeBuilder<IdleGameManager>& type);

    static constexpr std::string_view FirstBootKey = "FirstBootKey";

    IdleGameManager();

    PatchMode PreferenceStorePatchMode() const override { return PatchMode::None; }
    /// The quit counts as a pause, then the buildings hand their state over; before set-up there is nothing to hand.
    void OnQuitting() override;
    /// The economy's set-up, then the scene's controllers over it.
    void SetupScene(IScene* scene) override;

    /// The seam through which the world reaches this economy.
    IdleWorldEconomy& WorldEconomy() { return worldEconomy; }
    /// Null until the scene is set up.
    BuildingsController* GetBuildingsController() const { return buildingsController; }
    bool SceneIsSetUp() const { return buildingsController != nullptr; }

    /// The base's per-frame work, then tap detection on the first finger: a press that began off the interface,
    /// moved at most 6 pixels a frame, lifted within 0.3 seconds and had no second finger beside it taps the world
    /// where it lifted.
    void EngineFrame() override;
    /// Opens the menu of the building, or the list menu named after the object, tapped on layer 14 at that point.
    /// Nothing before set-up or without a hit.
    void Tap(Vector2 screen);
    void OpenPanel(AreaId area);
    void OpenPanel(std::string_view panel);
    /// The buildings controller's theme of the area; a plain one before set-up.
    const BuildingsController::BuildingTheme& GetBuildingTheme(AreaId area) const;
    /// "loc_" + sheet + "_" + the id in lower case, translated; the key itself without a translation.
    std::string Localise(std::string_view id, std::string_view sheet) const;
    /// The building whose menu is being opened; none for another menu.
    Building* CurrentBuilding() const { return currentBuilding.Get(); }
    std::string CurrentSoldierClass;

    /// The scene's pool of effects and pop-ups; null without one.
    PoolManager* GetPoolManager() const;
    /// Seconds that the scene's camera pan lasts, 0 without one; setting it starts the pan at that pace.
    float CameraPan();
    void SetCameraPan(float seconds);

    /// A design event of those parts, through the start-up's analytics; nothing without them.
    void LogDesignEvent(std::span<const std::string> parts) const;

    bool IsFirstBoot() const;
    /// Ticks of 100 nanoseconds since 0001-01-01, local time; 0 while `IsFirstBoot`.
    std::int64_t FirstBootTicks() const;
    void SetFirstBootTicks(std::int64_t ticks);
    /// Whole days from the first start to now.
    int DaysSinceFirstBoot() const;

    /// A menu state's transition: the world stops drawing once a "Generic" menu covers it, and draws again with the
    /// mask found at set-up when the transition to "None" starts. Before set-up nothing changes.
    void OnMenuTransitionStart(std::string_view state) override;
    void OnMenuTransitionDone(std::string_view state) override;

private:
    IdleWorldEconomy worldEconomy;
    BuildingsController* buildingsController = nullptr;
    Engine::Camera* mainCam = nullptr;
    std::uint32_t cullingMask = 0xFFFFFFFF;
    Ref<Building> currentBuilding;
    Ref<PanCamera> panCamera;
    float tapTime = 0;
    Vector2 lastTap{0};
};

/// The game's start-up: the idle template's, acquiring `IdleGameManager` as its last manager.
class GameIdleTemplateInitialiser final : public Template::IdleTemplateInitialiser {
public:
    static void Describe(TypeBuilder<GameIdleTemplateInitialiser>& type) {
        type.Base<Template::IdleTemplateInitialiser>();
    }
    using ExperimentMode = Template::IdleExperimentMode;

protected:
    void AcquireGameManager() override;
};

}  // namespace Game
