#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/spline_path.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "game/world/world_economy.h"

// The academy's world: buildings with their queues and stations, the people who walk between them, the bus that
// brings them and the regiments that take them away. Everything here runs on the main thread, in frame callbacks.

namespace Engine {
class Sprite;
}

namespace Game {

class Activity;
class Building;
class BuildingsController;
class Character;
class ProgressMeter;
class Queue;
class WorldExitController;

/// What every controller of the world shares: the economy it follows, set once the scene is ready.
class IdleController : public Component {
public:
    static void Describe(TypeBuilder<IdleController>& type);

    IWorldEconomy* GameManager() const { return manager; }
    /// Stores the economy and follows its level changes for the life of the scene.
    virtual void Setup(IWorldEconomy& economy);
    virtual void OnUpgradeLevelChanged(IdleUpgrade upgrade, int level) = 0;
    virtual void OnAreaUpgradeLevelChanged(IdleUpgrade upgrade, const std::string& areaId, int level) = 0;

protected:
    IWorldEconomy* manager = nullptr;
    Connections connections;
};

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

/// A place out of view where a civilian goes when its gate was full.
class WalkAwayPoint final : public Component {
public:
    static void Describe(TypeBuilder<WalkAwayPoint>& type);
};

/// A board whose text shows its building's name.
class Sign final : public Component {
public:
    static void Describe(TypeBuilder<Sign>& type);
    void OnWake() override;
    /// Shows the building's name in the first text below; a building without one keeps the authored text.
    void Refresh(const Building& building);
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
    Queue* GetAvailableQueue() const;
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

/// The gates: a queue per gate, a booth animator per queue, and the points where turned-away civilians go.
class Entrance final : public Building {
public:
    static void Describe(TypeBuilder<Entrance>& type);

    void OnFirstFrame() override;
    void Setup(BuildingsController& controller) override;
    void RefreshMetadata() override;
    bool OnQueueDone(Queue& queue, Character*& character);
    /// A random walk-away point; the entrance's own object without one.
    SceneObject& GetWalkAwayPoint() const;

private:
    std::vector<Animator*> booths;
    std::vector<WalkAwayPoint*> walkAwayPoints;
};

/// Where the bus stops. Always shown.
class BusStop final : public Building {
public:
    static void Describe(TypeBuilder<BusStop>& type);
    void Setup(BuildingsController& controller) override;
    void RefreshMetadata() override {}
};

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

/// A line of people in front of a building or a gate. The head waits `waitTime`, then asks its owner to let it go.
class Queue final : public Component {
public:
    static void Describe(TypeBuilder<Queue>& type);
    using WaitDone = std::function<bool(Queue&, Character*&)>;

    void OnWake() override;
    void EngineFrame() override;

    void Enqueue(Character& character);
    void EnqueueInternal(Character& character);
    Character& Peek() const;
    void Dequeue();
    /// Removes someone who is gone, from the line or from those on their way.
    void Forget(Character& character);
    Vector3 GetPosition(int index) const;
    Quaternion GetRotation(int index) const;
    Vector3 GetEntryPosition() const { return GetPosition(numSpaces); }
    Quaternion GetEntryRotation() const { return GetRotation(numSpaces); }
    void UpdatePositions();
    /// Sends the one at that place of the line, or that one, to its place.
    void BringCharacterThere(int index);
    void BringCharacterThere(Character& character);
    /// Whether the one at that place of the line, or that one, stands at its place; false for one not in the line.
    bool GetIsInPosition(int index) const;
    bool GetIsInPosition(const Character& character) const;
    static bool GetIsInPosition(Vector3 position1, Vector3 position2);
    bool NobodyInRange() const;
    void OverrideTargetActivity(Activity& activity);
    /// Whether it is in the line or on its way to it.
    bool Holds(const Character& character) const;

    int Size() const { return numSpaces; }
    void SetSize(int value) { numSpaces = value; }
    float WaitTime() const { return waitTime; }
    void SetWaitTime(float value) { waitTime = value; }
    int Spaces() const;
    bool HasSpace() const { return Spaces() > 0; }
    bool IsEmpty() const { return characters.empty() && tmpCharacters.empty(); }
    const std::vector<Character*>& Line() const { return characters; }
    Building* GetBuilding() const { return GetComponentInParent<Building>(true); }

    float waitTime = 0;
    int numSpaces = 5;
    float spacing = 1.5f;
    Ref<SplinePath> path;
    WaitDone onWaitDone;

private:
    Quaternion BackwardRotation() const;
    /// The character's place in the line; -1 when it is not in it.
    int IndexOf(const Character& character) const;

    std::vector<Character*> characters;
    std::vector<Character*> tmpCharacters;
    float time = 0;
};

/// One station of a training area: trainees engage, the run lasts what the economy says, each is paid, then it rests.
class Activity : public Component {
public:
    static void Describe(TypeBuilder<Activity>& type);

    void OnWake() override;
    void EngineFrame() override;
    void CharacterEngaged(Character& character);
    virtual void StartActivity();
    virtual void UpdateActivity();
    virtual void EndActivity();
    virtual void BecameAvailable() {}
    void BecomeAvailable();
    /// The object's name up to its first blank, then up to its first "_": "Bench_02 (1)" gives "Bench".
    virtual std::string GetIconName() const;
    /// Drops a trainee that is gone, so that the station does not wait for it for ever.
    void Forget(Character& character);

    int NumberOfCharactersRequired() const { return numberOfCharactersRequired; }
    void SetNumberOfCharactersRequired(int value) { numberOfCharactersRequired = value; }
    bool IsSolo() const { return solo; }
    bool Busy() const { return busy; }
    bool Started() const { return started; }
    float CurrentDuration() const { return currentDuration; }
    float SpeedMultiplier() const { return activityDuration / currentDuration; }
    Building* GetBuilding() const { return building; }
    Character* FirstCharacter() const { return currentCharacters.empty() ? nullptr : currentCharacters.front(); }
    const std::vector<Character*>& CurrentCharacters() const { return currentCharacters; }

    float activityDuration = 30;
    int numberOfCharactersRequired = 1;
    float progressMeterExtraOffset = 0;
    /// Seconds a station rests after a run.
    static constexpr float restSeconds = 3;

protected:
    Building* building = nullptr;
    std::vector<Character*> currentCharacters;
    float currentDuration = 30;
    float currentTime = 0;
    bool solo = true;
    bool busy = false;
    bool started = false;
};

/// A station that plays one animator trigger on its trainee for the length of the run.
class AnimationTriggerActivity : public Activity {
public:
    static void Describe(TypeBuilder<AnimationTriggerActivity>& type);
    void StartActivity() override;
    void EndActivity() override;

    std::string animationTrigger;
};

/// A station whose hidden trainees ride a vehicle round a path: it speeds up, cruises and slows down within the run.
class VehicleActivity final : public Activity {
public:
    static void Describe(TypeBuilder<VehicleActivity>& type);
    void StartActivity() override;
    void UpdateActivity() override;
    void EndActivity() override;
    float Speed() const { return speed; }
    float InitialTime() const { return initialTime; }
    float FinalTime() const { return finalTime; }

    Ref<SceneObject> vehicle;
    Ref<SplinePath> path;
    float startTimeRatio = 0.1f;
    float endTimeRatio = 0.8f;

private:
    float currentSpeed = 0;
    float speed = 0;
    float initialTime = 0;
    float finalTime = 0;
    float curDistance = 0;  ///< Kept from run to run, so that each goes on where the last stopped.
};

/// A person of the academy: walks with its agent, queues, trains and reports to the regiments.
class Character : public Component {
public:
    static void Describe(TypeBuilder<Character>& type);
    enum class State {
        Idle,
        ReachingQueue,
        Queueing,
        Engaging,
        Training,
        ExitingBuilding,
        WaitingForOrders,
        WalkingAway
    };

    void OnWake() override;
    void EngineFrame() override;
    void OnDestroyed() override;

    void SetDestination(Vector3 target, Quaternion heading);
    void StepToDestination(Vector3 target, Quaternion heading);
    bool GetHasReachedTheDestination() const;
    bool AgentActive() const;
    void SetAgentActive(bool value);
    void ResetAgentPosition();
    /// The agent's top speed; 0 without an agent.
    float AgentSpeed() const;
    void SetAgentSpeed(float value);
    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetAnimationSpeedMultiplier(float value);
    /// Shows the share done on the meter above; none without a meter.
    void UpdateActivityProgress(float progress);
    void SetProgressExtraOffset(float value);
    ProgressMeter* GetProgressMeter() const { return progressMeter; }

    void SetBuildingsController(BuildingsController& controller);
    BuildingsController* GetBuildingsController() const { return buildingsController; }
    void SetWorldExitController(WorldExitController* value) { worldExit = value; }
    bool JoinQueue(Queue& queue);
    void SearchNextBuilding();
    void RetryBuildingSearch();
    void FinishedWaiting(Building* building);
    void EngageInActivity(Activity* activity);
    /// While queueing, the station it is likely to get.
    void OverrideActivity(Activity& activity);
    virtual void StartActivity(Activity& activity);
    virtual void FinishedActivity(Building& building, Activity& activity);
    void JoinWorldExit();
    void AddGraduationMoney(double value) { graduationMoney += value; }
    double GetGraduationMoney() const { return graduationMoney; }
    void CollectGraduationMoney(double value);

    State CurrentState() const { return state; }
    void SetState(State value) { state = value; }
    const std::string& ClassId() const { return classId; }
    Queue* TargetQueue() const { return targetQueue; }
    Activity* TargetActivity() const { return targetActivity; }
    void SetTargetActivity(Activity* value) { targetActivity = value; }
    NavAgent* Agent() const { return agent; }
    /// For its queues: it has joined that one's line, or is on its way to it.
    void JoinedQueue(Queue& queue);
    /// For its queues: it is no longer in that one's line, nor on its way to it.
    void LeftQueue(Queue& queue);
    int SearchRetries() const { return searchRetries; }
    const std::vector<AreaId>& AreasVisited() const { return areasVisited; }
    static SceneObject& CharactersRoot();

    std::vector<Ref<Component>> toHide;

protected:
    Routine FinishedActivityRoutine(Building* building);

    State state = State::Idle;
    std::string classId;
    WorldExitController* worldExit = nullptr;
    BuildingsController* buildingsController = nullptr;
    Animator* controller = nullptr;
    NavAgent* agent = nullptr;
    ProgressMeter* progressMeter = nullptr;
    Queue* targetQueue = nullptr;
    /// The queues that hold it, so that it can leave them when it goes without searching the scene for them.
    std::vector<Ref<Queue>> queuesHolding;
    Activity* targetActivity = nullptr;
    double graduationMoney = 0;
    int searchRetries = 0;
    std::vector<AreaId> areasToVisit;
    std::vector<AreaId> areasVisited;
    Vector3 target{0};
    Quaternion heading{1, 0, 0, 0};
    /// The one retry of the building search that may be pending.
    RoutineHandle retry;
};

/// A newcomer off the bus, who queues at a gate and there becomes a trainee.
class Civilian final : public Character {
public:
    static void Describe(TypeBuilder<Civilian>& type);
    void EngineFrame() override;
    Character& BecomeSoldier();

    std::vector<Ref<SceneObject>> soldierPrefabs;
};

/// Puts out the bus's passengers, a wave through every door.
class CharacterSpawner final : public Component {
public:
    static void Describe(TypeBuilder<CharacterSpawner>& type);
    void Spawn();
    static Character& Spawn(const SceneObject& prefab, Vector3 position, Quaternion rotation,
                            BuildingsController* controller, WorldExitController* worldExit, Queue* queue);
    bool Spawning() const { return spawning; }

    bool random = true;
    int numberToSpawn = 16;
    float initialSpawnDelay = 1;
    float spawnDelay = 2;
    std::vector<Ref<SceneObject>> spawnTransforms;
    std::vector<Ref<SceneObject>> characterPrefabs;
    /// A followed trainee that leaves the first bus first; used once.
    Ref<SceneObject> vipCharacter;

private:
    Routine SpawnRoutine();
    bool spawning = false;
};

/// Drives in, waits while its passengers get off, and drives on, again and again.
class Bus final : public IdleController {
public:
    static void Describe(TypeBuilder<Bus>& type);
    enum class State { Waiting, Arriving, Unloading, Leaving };

    void OnWake() override;
    void EngineFrame() override;
    void Setup(IWorldEconomy& economy) override;
    void RefreshData();
    void OnUpgradeLevelChanged(IdleUpgrade, int) override {}
    void OnAreaUpgradeLevelChanged(IdleUpgrade upgrade, const std::string& areaId, int level) override;
    State CurrentState() const { return state; }

    Ref<SceneObject> busModel;
    float speed = 20;
    float waitDelay = 20;
    Ref<SceneObject> startPosition, stopPosition, endPosition;
    Curve accelerationCurve;
    /// Shows how long until the next bus.
    Ref<ProgressMeter> progressMeter;

private:
    State state = State::Waiting;
    float time = 0;
    float travelTime = 0;
    CharacterSpawner* characterSpawner = nullptr;
};

/// Where trainees go when they have nothing left to learn.
class WorldExitController : public IdleController {
public:
    static void Describe(TypeBuilder<WorldExitController>& type);
    virtual void Add(Character& character) = 0;
};

class RegimentController;

/// A formation of trainees that graduates when full and marches off along a path. A closed formation lines its
/// trainees up a formation's depth behind their places until `Open` sends them there: the controller keeps the next
/// one closed while the one before it still stands on the same places.
class Regiment final : public Component {
public:
    static void Describe(TypeBuilder<Regiment>& type);
    struct CharacterSlot {
        Character* character = nullptr;
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        bool isReady = false;
        bool Ready();
    };

    void OnWake() override;
    void EngineFrame() override;
    Vector3 GetPosition(int index) const;
    void Add(Character& character);
    /// Sends every trainee taken so far to its place; later ones go straight to theirs.
    void Open();
    bool IsOpen() const { return open; }
    /// Lines the trainees up `behind` formations back until the regiment ahead, which stands on the same places, has
    /// graduated.
    void WaitFor(Regiment& ahead, int behind);
    /// Opens once the regiment ahead has graduated or gone.
    void OpenWhenClear();
    void March();
    /// Puts the regiment where its march has brought it along the path.
    void UpdateTransform();
    bool IsFull() const { return static_cast<int>(characterSlots.size()) >= rows * columns; }
    bool Marching() const { return ready; }
    const std::vector<CharacterSlot>& Slots() const { return characterSlots; }

    int rows = 3;
    int columns = 5;
    float spacing = 1.5f;
    float speed = 1;
    Ref<SplinePath> path;
    /// Gets the trigger "go" as the regiment graduates; may be absent.
    Ref<Animator> falloutAnimator;
    IWorldEconomy* economy = nullptr;
    /// Counts the graduation; may be absent.
    Ref<RegimentController> controller;

private:
    std::vector<CharacterSlot> characterSlots;
    Ref<Regiment> ahead;
    Vector3 waitingOffset{0};
    bool open = true;
    bool ready = false;
    float curDistance = 0;
};

/// Gathers trainees into regiments at its position and sends each full one on its way.
class RegimentController final : public WorldExitController {
public:
    static void Describe(TypeBuilder<RegimentController>& type);
    void EngineFrame() override;
    void OnUpgradeLevelChanged(IdleUpgrade, int) override {}
    void OnAreaUpgradeLevelChanged(IdleUpgrade, const std::string&, int) override {}
    void Add(Character& character) override;
    void CreateRegiment();
    void AddToRegiment(Character& character);
    Regiment* CurrentRegiment() const { return currentRegiment.Get(); }
    /// The regiments that have graduated and marched off.
    int Graduated() const { return graduated; }
    void CountGraduation() { ++graduated; }

    int rows = 3;
    int columns = 5;
    float spacing = 1.5f;
    float speed = 1;
    Ref<SplinePath> path;
    Ref<Animator> falloutAnimator;

private:
    Ref<Regiment> currentRegiment;
    /// Full regiments still forming up, oldest first; each new regiment waits for the last of them.
    std::vector<Ref<Regiment>> formingUp;
    std::vector<Character*> tempCharacters;
    int graduated = 0;
};

}  // namespace Game
