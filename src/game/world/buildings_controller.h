#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/engine_names.h"
#include "game/world/idle_controller.h"
#include "game/world/world_economy.h"

namespace Engine {
class Sprite;
}

namespace Game {

class Building;
class BusStop;
class Entrance;
class WorldExitController;

/// Owns every building of the scene, follows the economy and chooses where trainees go.
class BuildingsController final : public IdleController {
public:
    static void Describe(TypeBuilder<BuildingsController>& type);

    /// How the menus show the buildings listed: a name, an icon and colours.
    struct BuildingTheme {
        static void Describe(TypeBuilder<BuildingTheme>& type);

        std::string name;
        std::shared_ptr<Sprite> themeIcon;
        Colour primaryColour = Colour::White();
        Colour secondaryColour = Colour::White();
        std::vector<AreaId> buildingIDs;
    };

    void Setup(IWorldEconomy& economy) override;
    void OnUpgradeLevelChanged(IdleUpgrade upgrade, int level) override;
    void OnAreaUpgradeLevelChanged(IdleUpgrade upgrade, const std::string& areaId, int level) override;
    void OnAreaHasUnlocked(const std::string& areaId);

    Building* GetNextAvailableBuilding(const std::vector<AreaId>& excludeList, const std::vector<AreaId>& areasToVisit);
    Building* GetRandomBuilding(const std::vector<AreaId>& excludeList, const std::vector<AreaId>& areasToVisit);
    /// The eligible unlocked building with the most free stations, at least one; the earlier on a tie.
    Building* GetMostAvailableBuilding(const std::vector<AreaId>& excludeList,
                                       const std::vector<AreaId>& areasToVisit) const;
    Building* GetBuildingWithQueueSpaces(const std::vector<AreaId>& excludeList,
                                         const std::vector<AreaId>& areasToVisit) const;
    Building* GetBuildingById(AreaId areaId) const;
    /// The first theme that lists the area, else the first theme; a plain white one without themes.
    const BuildingTheme& GetBuildingTheme(AreaId areaId) const;
    /// The buildings but the entrance.
    int BuildingsCount() const { return static_cast<int>(buildings.size()) - 1; }
    std::string GetRandomClassId();
    std::vector<AreaId> GetAreasToVisit(const std::string& classId) const;
    /// A point on the ground boxes; where the trainee stands when there are none.
    Vector3 GetRandomPointOnNavmesh(Vector3 fallback);
    void RefreshUnlockedBuildings();
    /// Follows the economy for the area of that name; a name that is no area changes nothing.
    void RefreshBuildingData(std::string_view areaId);
    void RefreshBuildingData(AreaId areaId);
    /// The areas in scene order, for the economy and the menus.
    std::vector<AreaId> BuildingOrder() const;
    /// Hands `BuildingOrder` to the economy; nothing before set-up.
    void SetBuildingOrder();
    /// The number of trainees to store at quit: seven in ten of those present, halves to even.
    static int TraineesToKeep(int trainees);
    void OnShutdown();

    const std::vector<Building*>& Buildings() const { return buildings; }
    const std::vector<Building*>& UnlockedBuildings() const { return unlockedBuildings; }
    Entrance* GetEntrance() const { return entrance; }
    BusStop* GetBusStop() const { return busStop; }
    WorldExitController* WorldExit() const { return worldExit; }
    bool SoldierClassesEnabled() const { return enableSoldierClasses; }

    std::vector<Ref<SceneObject>> initialCharactersPrefab;
    bool enableSoldierClasses = false;
    std::vector<BuildingTheme> buildingThemes;

private:
    /// A point inside one of the ground boxes, drawn uniformly, just above the ground; there must be a box.
    Vector3 RandomGroundPoint();
    bool Eligible(const Building& building, const std::vector<AreaId>& excludeList,
                  const std::vector<AreaId>& areasToVisit) const;

    std::vector<Building*> buildings;
    std::vector<Building*> unlockedBuildings;
    std::vector<std::string> unlockedSoldierClasses;
    Entrance* entrance = nullptr;
    BusStop* busStop = nullptr;
    WorldExitController* worldExit = nullptr;
};

}  // namespace Game
