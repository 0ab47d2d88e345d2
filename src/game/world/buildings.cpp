/*
 * Turns the economy's unlocks and upgrade levels into visible buildings, then uses what is visible
 * to choose where trainees go. The controller's Setup connects to the economy, collects the
 * buildings beneath it and sets each one up; only then does it list the unlocked ones and place
 * the stored trainees. Later economy events lead to RefreshMetadata, which shows levels, gathers
 * stations and queues again and resizes them. The searches for a destination draw on
 * unlockedBuildings, so that list has to be rebuilt after an unlock. At shutdown a share of the
 * trainee count is stored, and the next Setup reads it back.
 */
#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "game/world/activity.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/bus_stop.h"
#include "game/world/character.h"
#include "game/world/character_spawner.h"
#include "game/world/civilian.h"
#include "game/world/entrance.h"
#include "game/world/idle_controller.h"
#include "game/world/queue.h"
#include "game/world/sign.h"
#include "game/world/world_exit_controller.h"

namespace Game {

namespace {

bool Contains(const std::vector<AreaId>& list, AreaId item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void IdleController::Describe(TypeBuilder<IdleController>& type) {
    type.Base<Component>();
}

// Keeps a pointer to the economy, not a copy, so the economy must outlive this controller's use of
// it. The handlers are virtual, so the events reach the overrides of the derived controller.
void IdleController::Setup(IWorldEconomy& economy) {
    manager = &economy;
    connections += economy.UpgradeHasChangedLevel.Add(
        [this](IdleUpgrade upgrade, int level) { OnUpgradeLevelChanged(upgrade, level); });
    connections +=
        economy.AreaUpgradeHasChangedLevel.Add([this](IdleUpgrade upgrade, const std::string& area, int level) {
            OnAreaUpgradeLevelChanged(upgrade, area, level);
        });
}

void BuildingLevel::Describe(TypeBuilder<BuildingLevel>& type) {
    type.Field("enableList", &BuildingLevel::enableList).Field("disableList", &BuildingLevel::disableList);
}

// Enables first and disables second, so an object in both lists ends up hidden. Empty references
// are skipped.
void BuildingLevel::Activate() const {
    for (const Ref<SceneObject>& object : enableList) {
        if (object) object->SetActive(true);
    }
    for (const Ref<SceneObject>& object : disableList) {
        if (object) object->SetActive(false);
    }
}

void BuildingExit::Describe(TypeBuilder<BuildingExit>& type) {
    type.Base<Component>();
}

void WalkAwayPoint::Describe(TypeBuilder<WalkAwayPoint>& type) {
    type.Base<Component>();
}

void Sign::Describe(TypeBuilder<Sign>& type) {
    type.Base<Component>();
}

void Sign::OnWake() {
    for (Canvas* canvas : GetComponentsInChildren<Canvas>(true)) {
        // A canvas that already has a camera keeps it; only the others get the main one.
        if (!canvas->WorldCamera()) canvas->SetWorldCamera(Camera::Main());
    }
}

void Sign::Refresh(const Building& building) {
    const std::string name = building.GetLocalisedName();
    // Without a name the text that the scene gave the sign stays as it is.
    if (name.empty()) return;
    if (Text* text = GetComponentInChildren<Text>(true)) text->SetText(name);
}

// Building

void Building::Describe(TypeBuilder<Building>& type) {
    type.Base<Component>()
        .Field("areaId", &Building::areaId)
        .Field("levels", &Building::levels)
        .Field("idleUpgrades", &Building::idleUpgrades)
        .Field("site", &Building::site);
}

void Building::OnWake() {
    GetComponents();
    // This member is the building's own animator; the owner that runs all buildings is
    // buildingsController.
    controller = GetComponent<Animator>();
}

// Wires hidden queues too, because GetComponents gathers them as well. A queue that a later level
// shows therefore already has its handler.
void Building::OnFirstFrame() {
    for (Queue* queue : queues) {
        queue->onWaitDone = [this](Queue& line, Character*& character) { return Queue_OnWaitDone(line, character); };
    }
}

// The owner is stored before the check because Initialised reads it. RefreshMetadata is virtual,
// so an Entrance runs its own version from here.
void Building::Setup(BuildingsController& owner) {
    buildingsController = &owner;
    if (!Initialised()) return;
    RefreshMetadata();
    if (Sign* sign = GetComponentInChildren<Sign>(true)) sign->Refresh(*this);
}

std::string Building::GetLocalisedName() const {
    return Initialised() ? buildingsController->GameManager()->Localise(std::string(EnumName(areaId)), "buildings")
                         : std::string();
}

void Building::GetComponents() {
    activities = GetComponentsInChildren<Activity>(true);
    queues = GetComponentsInChildren<Queue>(true);
    exit = GetComponentInChildren<BuildingExit>();
    // activeQueues is a snapshot of the queues shown at this moment. Code that shows or hides
    // queues has to call GetComponents again, as ShowLevels does, or GetAvailableQueue may fall
    // back on an outdated list.
    activeQueues.clear();
    for (Queue* queue : queues) {
        if (queue->GetObject().ActiveInHierarchy()) activeQueues.push_back(queue);
    }
}

bool Building::Initialised() const {
    return buildingsController && buildingsController->GameManager();
}

// The number of trainee places that SetLevel shares among the stations; 1 until the economy is
// known.
int Building::ProcessingCapacity1() const {
    return Initialised()
               ? buildingsController->GameManager()->GetAreaProcessingCapacity(IdleUpgrade::ProcessingCapacity1, areaId)
               : 1;
}

// The size given to each queue of the area, not a total over all of them; 5 until the economy is
// known.
int Building::ProcessingCapacity2() const {
    return Initialised()
               ? buildingsController->GameManager()->GetAreaProcessingCapacity(IdleUpgrade::ProcessingCapacity2, areaId)
               : 5;
}

// Needs the economy and does not check for it, so call it only once Initialised holds. Setup makes
// that check before its own call.
void Building::RefreshMetadata() {
    IWorldEconomy& economy = *buildingsController->GameManager();
    unlocked = economy.GetAreaUnlocked(areaId);
    // The building site and the building take turns: exactly one of them is switched on for a
    // given unlock state.
    if (SceneObject* plot = site.Get()) plot->SetActive(!unlocked);
    if (!unlocked) {
        GetObject().SetActive(false);
        return;
    }
    // Has to come before SetLevel. Stations under a hidden building are not active in the
    // hierarchy, so SetLevel would pass over them and hand out no places.
    GetObject().SetActive(true);
    // One upgrade plays two parts: its level picks the look, and the capacity the economy derives
    // from it gives the places to share.
    SetLevel(economy.GetAreaUpgradeLevel(IdleUpgrade::ProcessingCapacity1, areaId), ProcessingCapacity1());
    const int size = ProcessingCapacity2();
    // Runs after SetLevel because that call refills the queue list. Hidden queues are sized too.
    for (Queue* queue : queues) queue->SetSize(size);
}

// Applies the levels in ascending order, so a later level can hide what an earlier one showed.
// With three levels, a request for 5 is cut to index 2 and applies 0, 1 and 2. A negative level
// applies none but still gathers the components. A building without levels keeps the lists it
// gathered on waking.
void Building::ShowLevels(int level) {
    if (levels.empty()) return;
    const int last = std::min(level, static_cast<int>(levels.size()) - 1);
    for (int index = 0; index <= last; ++index) levels[static_cast<std::size_t>(index)].Activate();
    GetComponents();
}

// Gives one place to each shown station first, then deals the rest in turn to the stations that
// are not solo. With capacity 7 and shown stations A, B (solo) and C, the first pass leaves 4
// places; these go to A, C, A, C, which ends at 3, 1 and 3.
void Building::SetLevel(int visualLevel, int capacity) {
    ShowLevels(visualLevel);
    if (activities.empty()) return;
    std::vector<Activity*> groups;
    for (Activity* activity : activities) {
        if (!activity->GetObject().ActiveInHierarchy()) continue;
        if (!activity->IsSolo()) groups.push_back(activity);
        activity->SetNumberOfCharactersRequired(1);
        // Stops once the places run out, which can be before the last shown station. A capacity of
        // 0 still gives the first shown station its one place.
        if (--capacity < 1) break;
    }
    // If all shown stations are solo, groups is empty and the remaining places go unused. Testing
    // for that first also keeps the modulo from dividing by zero.
    for (std::size_t next = 0; !groups.empty() && capacity >= 1; --capacity, next = (next + 1) % groups.size()) {
        groups[next]->SetNumberOfCharactersRequired(groups[next]->NumberOfCharactersRequired() + 1);
    }
}

// Picks at random among the shown stations that are not busy, or returns null if there are none.
// Nothing is reserved, so a second call may return the same station.
Activity* Building::GetNextAvailableActivity() const {
    std::vector<Activity*> free;
    for (Activity* activity : activities) {
        if (activity->GetObject().ActiveInHierarchy() && !activity->Busy()) free.push_back(activity);
    }
    if (free.empty()) return nullptr;
    return free[static_cast<std::size_t>(App().GetRandom().Range(0, static_cast<int>(free.size())))];
}

Queue* Building::GetAvailableQueue(const Vector3* from) const {
    Queue* best = nullptr;
    // Reads best without a null check. The condition below tests !best first, so this runs only
    // when there is a queue to compare with.
    const auto nearer = [&](const Queue& queue) {
        return from &&
               glm::distance(queue.GetObject().Position(), *from) < glm::distance(best->GetObject().Position(), *from);
    };
    for (Queue* queue : queues) {
        if (!queue->GetObject().ActiveInHierarchy() || queue->Spaces() < 1) continue;
        if (!best || queue->Spaces() > best->Spaces() || (queue->Spaces() == best->Spaces() && nearer(*queue))) {
            best = queue;
        }
    }
    // When no shown queue has room, a random shown one is returned although it is full. Callers
    // that need a place must therefore check Spaces themselves, as Eligible does; null means that
    // no queue was shown when the lists were last gathered.
    if (best || activeQueues.empty()) return best;
    return activeQueues[static_cast<std::size_t>(App().GetRandom().Range(0, static_cast<int>(activeQueues.size())))];
}

// Answers yes when some station is free at this moment. Neither the queue nor the trainee affects
// the answer, and the station is not claimed here.
bool Building::Queue_OnWaitDone(Queue&, Character*&) {
    return GetNextAvailableActivity() != nullptr;
}

// Multiplies the area's time by the average of the trainees' class multipliers, so group size
// alone does not change the result. With a time of 20 and multipliers of 1.0 and 0.5 the run lasts
// 20 * 0.75 = 15 seconds.
float Building::GetProcessingSpeed(const std::vector<Character*>& characters) const {
    // Without the economy a station runs for the length its animations were made for.
    if (!Initialised() || characters.empty()) {
        return activities.empty() ? 30.f : activities.front()->activityDuration;
    }
    IWorldEconomy& economy = *buildingsController->GameManager();
    const double time = economy.GetTime(IdleUpgrade::ProcessingRate, areaId);
    double sum = 0;
    for (const Character* character : characters) sum += economy.GetSoldierClassRateMultiplier(character->ClassId());
    return static_cast<float>(time * (sum / static_cast<double>(characters.size())));
}

int Building::TotalActivities() const {
    return static_cast<int>(std::count_if(activities.begin(), activities.end(), [](const Activity* activity) {
        return activity->GetObject().ActiveInHierarchy();
    }));
}

int Building::AvailableActivities() const {
    return static_cast<int>(std::count_if(activities.begin(), activities.end(), [](const Activity* activity) {
        return activity->GetObject().ActiveInHierarchy() && !activity->Busy();
    }));
}

// Without an exit this gives the origin, which could also be a real position; HasExit tells the
// two apart.
Vector3 Building::ExitPosition() const {
    return exit ? exit->GetObject().Position() : Vector3(0);
}

Quaternion Building::ExitRotation() const {
    return exit ? exit->GetObject().Rotation() : Quaternion(1, 0, 0, 0);
}

// Entrance and bus stop

void Entrance::Describe(TypeBuilder<Entrance>& type) {
    type.Base<Building>();
}

// Takes the place of the base version, so the entrance's queues call OnQueueDone and do not wait
// for a free station. Booths are matched to queues by position in their lists, so the two must
// stand in the same order in the scene.
void Entrance::OnFirstFrame() {
    for (Queue* queue : queues) {
        queue->onWaitDone = [this](Queue& line, Character*& character) { return OnQueueDone(line, character); };
    }
    booths = GetComponentsInChildren<Animator>(true);
    walkAwayPoints = GetComponentsInChildren<WalkAwayPoint>();
}

void Entrance::Setup(BuildingsController& owner) {
    Building::Setup(owner);
    // Replaces the list that the scene or the default supplied, so editing it in the scene has no
    // effect on an entrance after set-up.
    idleUpgrades = {IdleUpgrade::Input3Modifier, IdleUpgrade::Input3Capacity1, IdleUpgrade::Input3Rate};
}

// The entrance counts as unlocked whatever the economy says, and its look follows the global gate
// upgrade, not an area's level. ShowLevels comes before the loop because it refills queues.
void Entrance::RefreshMetadata() {
    IWorldEconomy& economy = *buildingsController->GameManager();
    unlocked = true;
    const int gates = economy.GetUpgradeLevel(IdleUpgrade::Input3Modifier);
    ShowLevels(gates);
    for (std::size_t index = 0; index < queues.size(); ++index) {
        // The gates' ids follow one another; an entrance has at most eight.
        if (index >= 8) break;
        // The queue's place in the list decides its gate: the third queue, index 2, takes its size
        // and wait time from the id two after Gate_01. Reordering the queues in the scene thus
        // moves upgrades from one gate to another.
        const auto gate = static_cast<AreaId>(static_cast<int>(AreaId::Gate_01) + static_cast<int>(index));
        queues[index]->SetSize(economy.GetAreaProcessingCapacity(IdleUpgrade::Input3Capacity1, gate));
        queues[index]->SetWaitTime(static_cast<float>(economy.GetTime(IdleUpgrade::Input3Rate, gate)));
    }
}

bool Entrance::OnQueueDone(Queue& queue, Character*& character) {
    const auto index = static_cast<std::size_t>(std::find(queues.begin(), queues.end(), &queue) - queues.begin());
    if (index < booths.size()) booths[index]->SetTrigger("Open");
    // The trainee is passed by reference, so the caller carries on with the soldier that replaces
    // the civilian. Characters of another kind pass through unchanged.
    if (auto* civilian = dynamic_cast<Civilian*>(character)) character = &civilian->BecomeSoldier();
    return true;
}

SceneObject& Entrance::GetWalkAwayPoint() const {
    // With no points in the scene the entrance itself serves as the target, so callers always get
    // an object.
    if (walkAwayPoints.empty()) return GetObject();
    const int pick = App().GetRandom().Range(0, static_cast<int>(walkAwayPoints.size()));
    return walkAwayPoints[static_cast<std::size_t>(pick)]->GetObject();
}

void BusStop::Describe(TypeBuilder<BusStop>& type) {
    type.Base<Building>();
}

void BusStop::Setup(BuildingsController& owner) {
    Building::Setup(owner);
    // As with the entrance, this overrides whatever upgrade list the scene supplied.
    idleUpgrades = {IdleUpgrade::InputRate, IdleUpgrade::InputCapacity1};
}

// The controller

void BuildingsController::Describe(TypeBuilder<BuildingsController>& type) {
    type.Base<IdleController>()
        .Field("initialCharactersPrefab", &BuildingsController::initialCharactersPrefab)
        .Field("enableSoldierClasses", &BuildingsController::enableSoldierClasses)
        .Field("buildingThemes", &BuildingsController::buildingThemes);
}

void BuildingsController::BuildingTheme::Describe(TypeBuilder<BuildingTheme>& type) {
    type.Field("name", &BuildingTheme::name)
        .Field("themeIcon", &BuildingTheme::themeIcon)
        .Field("primaryColour", &BuildingTheme::primaryColour)
        .Field("secondaryColour", &BuildingTheme::secondaryColour)
        .Field("buildingIDs", &BuildingTheme::buildingIDs);
}

const BuildingsController::BuildingTheme& BuildingsController::GetBuildingTheme(AreaId areaId) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const BuildingTheme plain;
    if (buildingThemes.empty()) return plain;
    for (const BuildingTheme& theme : buildingThemes) {
        if (Contains(theme.buildingIDs, areaId)) return theme;
    }
    return buildingThemes.front();
}

void BuildingsController::Setup(IWorldEconomy& economy) {
    // Comes first because the buildings set up below ask this controller for the economy.
    IdleController::Setup(economy);
    // Whether trainees carry a class comes first: the trainees placed below draw theirs.
    enableSoldierClasses = economy.SoldierClassesOn();
    // Inactive buildings are included, since a locked building is hidden and must still be found
    // when its area unlocks.
    buildings = GetComponentsInChildren<Building>(true);
    // Runs from back to front so that erasing the bus stop does not shift entries still to be
    // visited. The pointer is read before the erase, so the bus stop is set up like the rest. The
    // entrance stays in the list.
    for (std::size_t index = buildings.size(); index-- > 0;) {
        Building* building = buildings[index];
        if (auto* found = dynamic_cast<Entrance*>(building)) entrance = found;
        if (auto* found = dynamic_cast<BusStop*>(building)) {
            busStop = found;
            buildings.erase(buildings.begin() + static_cast<std::ptrdiff_t>(index));
        }
        building->Setup(*this);
    }
    // Has to follow the loop: it reads which buildings and stations are shown, and that is settled
    // only by their Setup.
    RefreshUnlockedBuildings();
    unlockedSoldierClasses = economy.GetSoldierClassUnlockedIds();
    connections += economy.AreaHasUnlocked.Add([this](const std::string& area) { OnAreaHasUnlocked(area); });
    worldExit = FindComponent<WorldExitController>();

    const auto boxes = GetObject().GetComponents<BoxCollider>();
    // No academy holds this many trainees: a larger stored count is damage, which would otherwise keep the start
    // placing trainees for ever.
    constexpr int mostStoredTrainees = 500;
    // With nothing stored the count is 0, and a negative value places nobody because the loop does
    // not start.
    const int stored = std::min(App().Service<Preferences>().GetInt("num_soldiers", 0), mostStoredTrainees);
    // The test for boxes is required, as RandomGroundPoint picks one without checking that any
    // exist.
    if (!boxes.empty() && !initialCharactersPrefab.empty() && initialCharactersPrefab.front()) {
        Random& random = App().GetRandom();
        for (int index = 0; index < stored; ++index) {
            // A trainee whose ground point is off the walkable surface is not placed: it could never walk.
            const auto point = App().Service<Navigation>().SamplePosition(RandomGroundPoint(), 1);
            const Quaternion turn = AngleAxis(static_cast<float>(random.Range(0, 360)), Axis::up);
            if (!point) continue;
            Character& trainee =
                CharacterSpawner::Spawn(*initialCharactersPrefab.front(), *point, turn, this, worldExit, nullptr);
            trainee.SearchNextBuilding();
        }
    }
    if (SceneObject* classes = GetObject().Find("SoldierClasses")) classes->SetActive(enableSoldierClasses);
}

// A building with no shown stations is left out even if its area is unlocked. The bus stop cannot
// appear, since Setup removed it from buildings. Scene order is kept, and
// GetBuildingWithQueueSpaces relies on it for its preference.
void BuildingsController::RefreshUnlockedBuildings() {
    unlockedBuildings.clear();
    for (Building* building : buildings) {
        if (building->GetObject().ActiveInHierarchy() && building->TotalActivities() > 0) {
            unlockedBuildings.push_back(building);
        }
    }
}

void BuildingsController::RefreshBuildingData(std::string_view areaId) {
    if (auto area = ParseEnum<AreaId>(areaId)) RefreshBuildingData(*area);
}

void BuildingsController::RefreshBuildingData(AreaId areaId) {
    if (Building* building = GetBuildingById(areaId)) building->RefreshMetadata();
}

void BuildingsController::OnUpgradeLevelChanged(IdleUpgrade upgrade, int) {
    // These three upgrades are the global ones the entrance follows; others leave the buildings as
    // they are.
    if ((upgrade == IdleUpgrade::Input3Rate || upgrade == IdleUpgrade::Input3Capacity1 ||
         upgrade == IdleUpgrade::Input3Modifier) &&
        entrance) {
        entrance->RefreshMetadata();
    }
}

void BuildingsController::OnAreaUpgradeLevelChanged(IdleUpgrade, const std::string& areaId, int) {
    RefreshBuildingData(areaId);
}

void BuildingsController::OnAreaHasUnlocked(const std::string& areaId) {
    // The building must be refreshed first: until then it is still hidden, and the rebuild on the
    // next line would leave it out.
    RefreshBuildingData(areaId);
    RefreshUnlockedBuildings();
    if (manager) unlockedSoldierClasses = manager->GetSoldierClassUnlockedIds();
}

// An empty list sets no limit, whichever of the two it is. An area named in both lists is refused,
// because the exclusion is tested first.
bool BuildingsController::Eligible(const Building& building, const std::vector<AreaId>& excludeList,
                                   const std::vector<AreaId>& areasToVisit) const {
    if (!excludeList.empty() && Contains(excludeList, building.GetAreaId())) return false;
    if (!areasToVisit.empty() && !Contains(areasToVisit, building.GetAreaId())) return false;
    const Queue* queue = building.GetAvailableQueue();
    // The queue returned may be a full one chosen as a fallback, so its free places are checked
    // again.
    return queue && queue->Spaces() >= 1;
}

// With classes on, the route limits the choice and the first building in scene order with room
// wins. With classes off, the route is ignored: random draws spread the trainees, and a full scan
// follows because the draws can miss a building that has room.
Building* BuildingsController::GetNextAvailableBuilding(const std::vector<AreaId>& excludeList,
                                                        const std::vector<AreaId>& areasToVisit) {
    if (enableSoldierClasses) return GetBuildingWithQueueSpaces(excludeList, areasToVisit);
    if (Building* found = GetRandomBuilding(excludeList, {})) return found;
    return GetBuildingWithQueueSpaces(excludeList, {});
}

Building* BuildingsController::GetRandomBuilding(const std::vector<AreaId>& excludeList,
                                                 const std::vector<AreaId>& areasToVisit) {
    if (unlockedBuildings.empty()) return nullptr;
    Random& random = App().GetRandom();
    // Draws may repeat, so null does not prove that nothing is eligible. If one building in ten
    // qualifies, all ten draws miss it about 35 times in 100 (0.9 to the tenth power).
    for (int draw = 0; draw < 10; ++draw) {
        Building* building =
            unlockedBuildings[static_cast<std::size_t>(random.Range(0, static_cast<int>(unlockedBuildings.size())))];
        if (Eligible(*building, excludeList, areasToVisit)) return building;
    }
    return nullptr;
}

// Counts free stations and ignores queues, so it can choose a building that Eligible would refuse
// for lack of queue places.
Building* BuildingsController::GetMostAvailableBuilding(const std::vector<AreaId>& excludeList,
                                                        const std::vector<AreaId>& areasToVisit) const {
    Building* best = nullptr;
    for (Building* building : unlockedBuildings) {
        if (!excludeList.empty() && Contains(excludeList, building->GetAreaId())) continue;
        if (!areasToVisit.empty() && !Contains(areasToVisit, building->GetAreaId())) continue;
        const int free = building->AvailableActivities();
        if (free >= 1 && (!best || free > best->AvailableActivities())) best = building;
    }
    return best;
}

Building* BuildingsController::GetBuildingWithQueueSpaces(const std::vector<AreaId>& excludeList,
                                                          const std::vector<AreaId>& areasToVisit) const {
    for (Building* building : unlockedBuildings) {
        if (Eligible(*building, excludeList, areasToVisit)) return building;
    }
    return nullptr;
}

Building* BuildingsController::GetBuildingById(AreaId areaId) const {
    // The bus stop is no longer in buildings, so the loop below could not find it.
    if (areaId == AreaId::Entrance) return entrance;
    if (areaId == AreaId::BusStop) return busStop;
    for (Building* building : buildings) {
        if (building->GetAreaId() == areaId) return building;
    }
    // Gates are not buildings of their own. An area whose name starts with "gate", in any case,
    // leads to the entrance, so an upgrade to one gate refreshes the entrance as a whole.
    std::string lower(EnumName(areaId));
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with("gate") ? entrance : nullptr;
}

std::string BuildingsController::GetRandomClassId() {
    if (!enableSoldierClasses || unlockedSoldierClasses.empty()) return "";
    const int pick = App().GetRandom().Range(0, static_cast<int>(unlockedSoldierClasses.size()));
    return unlockedSoldierClasses[static_cast<std::size_t>(pick)];
}

// An empty route means no limit once it reaches Eligible, so trainees without a route may go to
// any building with room.
std::vector<AreaId> BuildingsController::GetAreasToVisit(const std::string& classId) const {
    if (!enableSoldierClasses || classId.empty() || !manager) return {};
    return manager->GetSoldierClassRoute(classId);
}

Vector3 BuildingsController::RandomGroundPoint() {
    const auto boxes = GetObject().GetComponents<BoxCollider>();
    Random& random = App().GetRandom();
    // Chooses the box first, each with the same chance whatever its size. A 10 by 10 box and a 2
    // by 2 box get half the points each, so the small one is far more crowded.
    const Bounds bounds =
        boxes[static_cast<std::size_t>(random.Range(0, static_cast<int>(boxes.size())))]->WorldBounds();
    const Vector3 low = bounds.Min(), high = bounds.Max();
    return {random.Range(low.x, high.x), 0.01f, random.Range(low.z, high.z)};
}

Vector3 BuildingsController::GetRandomPointOnNavmesh(Vector3 fallback) {
    if (GetObject().GetComponents<BoxCollider>().empty()) return fallback;
    const Vector3 point = RandomGroundPoint();
    if (auto found = App().Service<Navigation>().SamplePosition(point, 1)) return *found;
    // If the navigation finds no spot nearby, the raw point is returned, so the result may lie off
    // the walkable surface. Setup, in contrast, drops such points.
    return point;
}

std::vector<AreaId> BuildingsController::BuildingOrder() const {
    std::vector<AreaId> order;
    for (const Building* building : buildings) {
        if (building != entrance && building != busStop) order.push_back(building->GetAreaId());
    }
    return order;
}

void BuildingsController::SetBuildingOrder() {
    if (manager) manager->SetAreaIdOrder(BuildingOrder());
}

// Halves go to the even number under the default rounding mode: 5 trainees give 3.5 and keep 4,
// while 15 give 10.5 and keep 10.
int BuildingsController::TraineesToKeep(int trainees) {
    return static_cast<int>(std::nearbyint(static_cast<float>(trainees) * 0.7f));
}

void BuildingsController::OnShutdown() {
    int trainees = 0;
    for (const Character* character : FindComponents<Character>()) {
        // Civilians are characters too, but those who have not yet become soldiers are not
        // counted.
        if (!dynamic_cast<const Civilian*>(character)) ++trainees;
    }
    Preferences& settings = App().Service<Preferences>();
    settings.SetInt("num_soldiers", TraineesToKeep(trainees));
    for (std::size_t index = 0; index < buildings.size(); ++index) {
        // The index is the position in buildings, so the entrance takes a number and the bus stop
        // does not.
        settings.SetString(fmt::format("buildingPos_{}", index), EnumName(buildings[index]->GetAreaId()));
    }
    settings.Save();
}

}  // namespace Game
