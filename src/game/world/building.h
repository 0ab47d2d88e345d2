#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "game/world/world_economy.h"

namespace Game {

class Activity;
class BuildingsController;
class Character;
class Queue;

/// What one visual level of a building shows and hides.
struct BuildingLevel {
    static void Describe(TypeBuilder<BuildingLevel>& type);
    void Activate() const;

    std::vector<Ref<SceneObject>> enableList;
    std::vector<Ref<SceneObject>> disableList;
};

/// Where trainees walk when they leave a building.
class BuildingExit final : public Component {
public:
    static void Describe(TypeBuilder<BuildingExit>& type);
};

/// One training area, or the entrance or the bus stop: its levels, stations, queues and exit.
class Building : public Component {
public:
    static void Describe(TypeBuilder<Building>& type);

    void OnWake() override;
    void OnFirstFrame() override;
    virtual void Setup(BuildingsController& controller);
    /// Refills the stations, queues and exit, the inactive ones included.
    void GetComponents();
    /// Follows the economy: shown and levelled when unlocked, hidden when not.
    virtual void RefreshMetadata();
    /// Shows the levels up to `visualLevel` and shares `capacity` trainee places among the stations shown.
    void SetLevel(int visualLevel, int capacity);

    Activity* GetNextAvailableActivity() const;
    /// The shown queue with the most free places; among equals, the one nearest `from` when given.
    Queue* GetAvailableQueue(const Vector3* from = nullptr) const;
    bool Queue_OnWaitDone(Queue& queue, Character*& character);
    /// Seconds of one run with these trainees.
    float GetProcessingSpeed(const std::vector<Character*>& characters) const;
    /// The area's name in the player's language; empty before set-up.
    std::string GetLocalisedName() const;

    bool Initialised() const;
    bool Unlocked() const { return unlocked; }
    Animator* Controller() const { return controller; }
    const std::vector<Queue*>& Queues() const { return queues; }
    const std::vector<Activity*>& Activities() const { return activities; }
    AreaId GetAreaId() const { return areaId; }
    int TotalActivities() const;
    int AvailableActivities() const;
    bool HasExit() const { return exit != nullptr; }
    Vector3 ExitPosition() const;
    /// The exit's rotation; none without an exit.
    Quaternion ExitRotation() const;
    BuildingsController* Controller_() const { return buildingsController; }
    int ProcessingCapacity1() const;
    int ProcessingCapacity2() const;

    AreaId areaId = AreaId::Area_Null;
    std::vector<BuildingLevel> levels;
    std::vector<IdleUpgrade> idleUpgrades = {IdleUpgrade::Product, IdleUpgrade::ProcessingRate,
                                             IdleUpgrade::ProcessingCapacity1, IdleUpgrade::ProcessingCapacity2};
    /// The building site that stands on the plot while the area is locked.
    Ref<SceneObject> site;

protected:
    /// Applies levels 0 to `level`, at most all of them, then gathers what they show. Levels are never undone.
    void ShowLevels(int level);

    BuildingsController* buildingsController = nullptr;
    std::vector<Activity*> activities;
    std::vector<Queue*> queues;
    std::vector<Queue*> activeQueues;
    BuildingExit* exit = nullptr;
    Animator* controller = nullptr;
    bool unlocked = false;
};

}  // namespace Game
