#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/canvas/text.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_source.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/input.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "game/register_types.h"
#include "game/world/activity.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/bus.h"
#include "game/world/character.h"
#include "game/world/character_spawner.h"
#include "game/world/entrance.h"
#include "game/world/queue.h"
#include "game/world/regiment.h"
#include "game/world/regiment_controller.h"
#include "game/world/sign.h"
#include "game/world/stations.h"
#include "game/world/vehicle_activity.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Game;

class WorldTest : public EngineTest {
protected:
    WorldTest() { RegisterGameTypes(); }

    /// A training area under its controller, set up on `economy`: a queue and the stations the text lists, as
    /// "solo" or "group".
    BuildingsController& Area(const std::vector<std::string>& stations, std::string extra = {}) {
        std::string yaml = "name: Controller\ncomponents: { BuildingsController: {} " + extra +
                           " }\nchildren:\n  - name: Dojo\n    components: { Building: { areaId: Area_Dojo } }\n"
                           "    children:\n      - { name: Queue, position: [0, 0, 0], components: { Queue: {} } }\n";
        for (std::size_t index = 0; index < stations.size(); ++index) {
            yaml += fmt::format(
                "      - {{ name: Station {}, position: [{}, 0, 3], components: {{ Activity: {{ "
                "numberOfCharactersRequired: {}, activityDuration: 2 }} }} }}\n",
                index + 1, index * 2, stations[index] == "group" ? 2 : 1);
        }
        SceneObject& root = Build(yaml);
        Step();
        auto& controller = *root.GetComponent<BuildingsController>();
        controller.Setup(economy);
        return controller;
    }

    std::vector<int> Required(const Building& building) {
        std::vector<int> counts;
        for (const Activity* activity : building.Activities()) counts.push_back(activity->NumberOfCharactersRequired());
        return counts;
    }

    Character& Trainee(Vector3 at, BuildingsController* controller) {
        SceneObject& object = SceneObject::Create("Trainee");
        object.SetPosition(at);
        object.AddComponent<NavAgent>();
        auto& character = object.AddComponent<Character>();
        if (controller) character.SetBuildingsController(*controller);
        return character;
    }

    /// A parade ground of rows x columns places, 1.5 apart, whose regiments march off along z; and trainees sent to
    /// it from those points, which it walks from the last.
    std::pair<RegimentController*, std::vector<Character*>> ParadeGround(int rows, int columns,
                                                                         std::initializer_list<Vector3> from) {
        SceneObject& root = Build(fmt::format(R"(
name: Regiments
components: {{ RegimentController: {{ rows: {}, columns: {}, spacing: 1.5, speed: 2, path: March:SplinePath }} }}
children:
  - {{ name: March, components: {{ SplinePath: {{ points: [[0, 0, 0], [0, 0, 40]] }} }} }}
)",
                                              rows, columns));
        auto* regiments = root.GetComponent<RegimentController>();
        std::vector<Character*> trainees;
        for (Vector3 at : from) {
            Character& trainee = Trainee(at, nullptr);
            trainee.SetWorldExitController(regiments);
            trainee.JoinWorldExit();
            trainees.push_back(&trainee);
        }
        return {regiments, trainees};
    }

    FixedWorldEconomy economy;
};

// On a phone's window at the first zoom, every area's name board reads: the longest name fits it, at a size no
// smaller than the interface's smallest text, 24 of the 1334 pixels it is laid out for.
TEST_F(WorldTest, EveryNameBoardReadsAtTheFirstZoomOnAPhone) {
    constexpr Vector2 screen(540, 960);
    App().Service<Input>().SetScreen(screen, 160);
    ASSERT_NE(app->GetScenes().Load("academy"), nullptr);
    Step(2);
    // "Sign" alone is also the maths function.
    const std::vector<class Game::Sign*> signs = FindComponents<class Game::Sign>();
    ASSERT_EQ(signs.size(), 19u);
    const Camera& camera = Require(Camera::Main());
    for (class Game::Sign* sign : signs) {
        auto& text = Require(Require(sign->GetObject().Find("Label/Text")).GetComponent<DistanceFieldText>());
        text.SetText("Parachute Tower");
        Step();
        const TextLayout& layout = text.LastLayout();
        const float pixels = layout.size * text.GetObject().LossyScale().y * screen.y / (2 * camera.orthographicSize);
        EXPECT_TRUE(layout.fits) << sign->GetObject().Path();
        EXPECT_GE(pixels, 24 * screen.y / 1334) << sign->GetObject().Path();
    }
}

// The sample runs as the academy does: the bus, the gates, the areas and the parade ground.
TEST_F(WorldTest, InTheAcademyEveryTraineeTrainsIsPaidAndGraduatesInARegimentThatMarchesOff) {
    Scene* scene = app->GetScenes().Load("academy");
    ASSERT_NE(scene, nullptr);
    Step(2);
    auto* setup = FindComponent<WorldSetup>();
    auto* regiments = FindComponent<RegimentController>();
    auto* controller = FindComponent<BuildingsController>();
    ASSERT_TRUE(setup && regiments && controller);
    EXPECT_EQ(
        controller->BuildingOrder(),
        (std::vector<AreaId>{AreaId::Area_Dojo, AreaId::Area_ShootingRange, AreaId::Area_Jetpack, AreaId::Area_Baddies,
                             AreaId::Area_Car, AreaId::Area_BombDefusal, AreaId::Area_Charm, AreaId::Area_Language,
                             AreaId::Area_HatThrowing, AreaId::Area_Bar, AreaId::Area_Casino, AreaId::Area_Gadgets,
                             AreaId::Area_Golf, AreaId::Area_Parkour, AreaId::Area_Train, AreaId::Area_Tank,
                             AreaId::Area_Motorbike, AreaId::Area_Tailor, AreaId::Area_Parachute}));
    EXPECT_EQ(controller->GetEntrance()->Queues().size(), 8u);

    // Whoever stands still out of every line, station and formation for half a minute was left behind.
    std::map<const Character*, std::pair<Vector3, double>> still;
    std::vector<std::string> stranded;
    Ref<Regiment> marching;
    bool seen = false, marchedOff = false;
    for (int second = 0; second < 200 && !marchedOff; ++second) {
        Step(60);
        for (Character* character : FindComponents<Character>()) {
            auto [entry, added] = still.try_emplace(character, character->GetObject().Position(), 0);
            const auto state = character->CurrentState();
            const bool waiting = state == Character::State::Queueing || state == Character::State::Training ||
                                 state == Character::State::WaitingForOrders;
            if (added || waiting || glm::distance(entry->second.first, character->GetObject().Position()) > 0.2f) {
                entry->second = {character->GetObject().Position(), 0};
            } else if ((entry->second.second += 1) == 30) {
                stranded.push_back(character->Name());
            }
        }
        if (!seen && regiments->Graduated() > 0) {
            for (Regiment* regiment : FindComponents<Regiment>()) {
                if (regiment->IsFull()) marching = regiment;
            }
            seen = true;
        }
        if (marching && marching->Marching()) {
            for (const auto& slot : marching->Slots())
                EXPECT_TRUE(slot.character->GetObject().IsChildOf(marching->GetObject()));
        }
        marchedOff = seen && !marching;
    }
    EXPECT_TRUE(marchedOff) << "no regiment graduated and left in 200 seconds";
    EXPECT_THAT(stranded, testing::IsEmpty());
    FixedWorldEconomy& economy = setup->Economy();
    for (const char* area : {"Area_Dojo", "Area_ShootingRange", "Area_Jetpack", "Area_Baddies", "Area_Car"}) {
        EXPECT_GT(economy.payments[area], 0) << area << " paid no trainee";
    }
    // Runs paid, and one regiment's earnings paid again, twice over.
    int runs = 0;
    for (const auto& [area, count] : economy.payments) runs += count;
    EXPECT_GE(economy.currency, runs * economy.productValue + 15 * economy.productValue * 2 - 1e-9);
}

// What the stations' code takes for granted of the shipped academy.
TEST_F(WorldTest, TheAcademysStationsAreAuthoredAsTheirKindsNeed) {
    ASSERT_NE(app->GetScenes().Load("academy"), nullptr);
    Step(2);
    int kinds = 0;
    for (Activity* station : FindComponents<Activity>(true)) {
        SCOPED_TRACE(station->GetObject().Path());
        if (auto* show = dynamic_cast<AnimatorActivity*>(station)) {
            ASSERT_TRUE(show->animator && show->characterPosition);
            const auto parameters = show->animator->Parameters();
            ASSERT_FALSE(parameters.empty());
            EXPECT_EQ(parameters.front().type, AnimatorParameterType::Trigger) << "the first parameter starts the show";
            EXPECT_GE(show->characterPosition->ChildCount(), station->NumberOfCharactersRequired());
            kinds |= 1;
        } else if (auto* vehicle = dynamic_cast<VehicleActivity*>(station)) {
            ASSERT_TRUE(vehicle->path && vehicle->vehicle);
            EXPECT_TRUE(vehicle->path->Loops());
            kinds |= 2;
        } else if (auto* walking = dynamic_cast<NavMeshActivity*>(station)) {
            EXPECT_TRUE(walking->movementArea);
            kinds |= 4;
        } else {
            EXPECT_TRUE(station->IsSolo()) << "plain, trigger and shooting stations take one trainee";
            if (auto* shooting = dynamic_cast<ShootingActivity*>(station)) {
                ASSERT_TRUE(shooting->weaponPrefab);
                EXPECT_NE(shooting->weaponPrefab->GetComponent<Weapon>(), nullptr);
                kinds |= 8;
            }
        }
    }
    EXPECT_EQ(kinds, 15) << "every kind of station is in the academy";
}

TEST_F(WorldTest, TraineePlacesAreSharedOutOverTheStationsShown) {
    struct Case {
        std::vector<std::string> stations;
        int capacity;
        std::vector<int> required;
    };
    const std::vector<Case> cases = {
        {{"solo", "group", "group"}, 7, {1, 3, 3}},
        {{"solo", "solo", "solo"}, 2, {1, 1, 1}},  // the third keeps what it had
        {{"group"}, 5, {5}},
        {{"solo", "solo", "solo"}, 3, {1, 1, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.capacity);
        Building& building = *Area(test.stations).Buildings().front();
        building.SetLevel(0, test.capacity);
        EXPECT_EQ(Required(building), test.required);
    }
}

TEST_F(WorldTest, AQueueLinesUpAlongItsForwardDirectionAndCountsThoseOnTheirWay) {
    Building& building = *Area({"solo"}).Buildings().front();
    Queue& queue = *building.Queues().front();
    queue.spacing = 1.5f;
    queue.SetSize(5);
    EXPECT_NEAR(glm::distance(queue.GetPosition(2), queue.GetObject().Position()), 3, 1e-4);
    EXPECT_NEAR(glm::distance(queue.GetEntryPosition(), queue.GetObject().Position()), 7.5, 1e-4);
    std::vector<Character*> line;
    for (int index = 0; index < 5; ++index) line.push_back(&Trainee({20, 0, 20 + index}, nullptr));
    for (Character* character : line) queue.Enqueue(*character);
    EXPECT_EQ(queue.Spaces(), 0);
    EXPECT_FALSE(queue.HasSpace());
    // One that leaves for good frees its place.
    Destroy(line.back()->GetObject());
    Step();
    EXPECT_EQ(queue.Spaces(), 1);
    // In position means within half a unit of one's own place; those on their way hold none.
    Character& first = Trainee(queue.GetPosition(0), nullptr);
    queue.EnqueueInternal(first);
    EXPECT_TRUE(queue.GetIsInPosition(first));
    first.GetObject().SetPosition(queue.GetPosition(0) + Vector3(0.6f, 0, 0));
    EXPECT_FALSE(queue.GetIsInPosition(0));
    EXPECT_FALSE(queue.GetIsInPosition(*line.front()));
    // One that goes from the line of a queue switched off meanwhile leaves it too.
    queue.GetObject().SetActive(false);
    Destroy(first.GetObject());
    Step();
    queue.GetObject().SetActive(true);
    EXPECT_FALSE(queue.Holds(first));
    Step();
    EXPECT_EQ(queue.Spaces(), 1);
}

TEST_F(WorldTest, AGroupThatLosesPlacesWhileGatheringStartsRatherThanOverfilling) {
    BuildingsController& controller = Area({"group"});
    Building& building = *controller.Buildings().front();
    building.SetLevel(0, 3);
    Activity& station = *building.Activities().front();
    ASSERT_EQ(station.NumberOfCharactersRequired(), 3);
    // Someone stands in the queue, so the group waits to fill.
    building.Queues().front()->SetWaitTime(100);
    Character& waiting = Trainee(building.Queues().front()->GetObject().Position(), &controller);
    waiting.JoinQueue(*building.Queues().front());
    Step(30);
    Character& first = Trainee({0, 0, 3}, &controller);
    Character& second = Trainee({0, 0, 3}, &controller);
    first.EngageInActivity(&station);
    EXPECT_FALSE(station.Busy());
    building.SetLevel(0, 1);  // an upgrade takes a place away mid-gathering
    second.EngageInActivity(&station);
    EXPECT_TRUE(station.Busy());
    EXPECT_EQ(station.CurrentCharacters().size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return station.Started(); }, 5));
    ASSERT_TRUE(StepUntil([&] { return !station.Busy(); }, 5 + Activity::restSeconds));
    EXPECT_EQ(economy.payments["Area_Dojo"], 2);
    EXPECT_TRUE(first.IsVisible());
}

TEST_F(WorldTest, AFailedSearchLeavesOneRetryThatJoiningAQueueCancels) {
    BuildingsController& controller = Area({"solo"});
    Building& building = *controller.Buildings().front();
    Queue& queue = *building.Queues().front();
    queue.SetSize(0);  // no room anywhere: the search fails and a retry is set
    Character& trainee = Trainee({5, 0, 5}, &controller);
    trainee.SearchNextBuilding();
    trainee.SearchNextBuilding();  // a second failure replaces the retry rather than adding one
    EXPECT_EQ(trainee.CurrentState(), Character::State::Idle);
    // Without ground boxes the trainee waits where it stands rather than picking from nothing.
    EXPECT_NEAR(glm::distance(trainee.Agent()->Destination(), Vector3(5, 0, 5)), 0, 0.01);
    queue.SetSize(5);
    queue.SetWaitTime(100);
    ASSERT_TRUE(trainee.JoinQueue(queue));
    Wait(6);
    EXPECT_EQ(trainee.SearchRetries(), 0);
    EXPECT_EQ(trainee.CurrentState(), Character::State::Queueing);
    EXPECT_EQ(queue.Spaces(), 4);
}

TEST_F(WorldTest, AFormationOfOneRowOrOneColumnStandsOnItsCentreLine) {
    SceneObject& object = SceneObject::Create("Regiment");
    auto& regiment = object.AddComponent<Regiment>();
    regiment.spacing = 1.5f;
    // Three rows of five span 6 across and 3 deep, the front-left corner first.
    EXPECT_NEAR(glm::distance(regiment.GetPosition(0), Vector3(-3, 0, 1.5)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(regiment.GetPosition(4), Vector3(3, 0, 1.5)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(regiment.GetPosition(14), Vector3(3, 0, -1.5)), 0, 1e-4);
    regiment.rows = 1;
    regiment.columns = 1;
    const Vector3 only = regiment.GetPosition(0);
    EXPECT_TRUE(std::isfinite(only.x) && std::isfinite(only.z));
    EXPECT_NEAR(glm::length(only), 0, 1e-5);
    regiment.columns = 4;
    EXPECT_NEAR(regiment.GetPosition(3).z, 0, 1e-5);
}

TEST_F(WorldTest, TheMostAvailableBuildingHasAFreeStationAndAStationsIconIsTheFirstWordOfItsName) {
    BuildingsController& controller = Area({"solo", "solo"});
    Building& dojo = *controller.Buildings().front();
    EXPECT_EQ(controller.GetMostAvailableBuilding({}, {}), &dojo);
    EXPECT_EQ(controller.GetMostAvailableBuilding({AreaId::Area_Dojo}, {}), nullptr);
    EXPECT_EQ(controller.GetMostAvailableBuilding({}, {AreaId::Area_Golf}), nullptr);
    for (Activity* station : dojo.Activities()) station->CharacterEngaged(Trainee({0, 0, 0}, &controller));
    EXPECT_EQ(controller.GetMostAvailableBuilding({}, {}), nullptr) << "every station is taken";

    for (auto [name, icon] : std::vector<std::pair<std::string, std::string>>{
             {"Bench_02 (1)", "Bench"}, {"Mat", "Mat"}, {"Punch bag_3", "Punch"}, {"_x", ""}}) {
        dojo.Activities().front()->GetObject().SetName(name);
        EXPECT_EQ(dojo.Activities().front()->GetIconName(), icon) << name;
    }
}

TEST_F(WorldTest, AGraduatingRegimentSendsItsFalloutAnimatorGo) {
    SceneObject& object = SceneObject::Create("Regiment");
    auto& regiment = object.AddComponent<Regiment>();
    regiment.rows = regiment.columns = 1;
    SceneObject& flags = SceneObject::Create("Flags");
    auto& fallout = flags.AddComponent<Animator>();
    auto controller = MakeAsset<AnimatorController>();
    controller->parameters = {{"go", AnimatorParameterType::Trigger}};
    controller->states = {{.name = "Still"}};
    fallout.SetController(controller);
    regiment.falloutAnimator = &fallout;
    Character& trainee = Trainee({0, 0, 0}, nullptr);
    regiment.Add(trainee);
    regiment.March();
    Step();
    EXPECT_TRUE(regiment.Marching());
    EXPECT_TRUE(fallout.GetBool("go"));
}

// Every regiment forms on the same places: the next one lines up behind until the one ahead has graduated, so
// that neither takes the other's places, and only a graduation counts, with those of its trainees never paid.
TEST_F(WorldTest, TheNextRegimentLinesUpBehindUntilTheOneAheadHasGraduated) {
    // Walked from the last, the far pair joins the first regiment and the near pair the next.
    auto [ground, trainees] = ParadeGround(1, 2, {{-1, 0, -3}, {1, 0, -3}, {-4, 0, -9}, {4, 0, -9}});
    RegimentController& regiments = *ground;
    trainees[3]->AddGraduationMoney(10);
    const auto distance = [](const Character* trainee, Vector3 to) {
        return glm::distance(trainee->GetObject().Position(), to);
    };
    const Vector3 left(-0.75f, 0, 0), right(0.75f, 0, 0), behind(0, 0, -1.5f);
    Step();
    Ref<Regiment> first = FindComponents<Regiment>().front();
    ASSERT_TRUE(first->IsFull());
    float nearest = 1e9f;
    for (int frame = 0; !first->Marching(); ++frame) {
        ASSERT_LT(frame, 600) << "the first regiment never stood complete";
        EXPECT_EQ(regiments.Graduated(), 0);
        for (const Character* waiting : {trainees[0], trainees[1]})
            nearest = std::min({nearest, distance(waiting, left), distance(waiting, right)});
        Step();
    }
    EXPECT_GT(nearest, 1.0) << "the next regiment stepped onto the places of the one ahead";
    EXPECT_EQ(regiments.Graduated(), 1);
    EXPECT_EQ(regiments.Unpaid(), 1);
    EXPECT_LT(distance(trainees[1], left + behind), 0.3f);
    EXPECT_LT(distance(trainees[0], right + behind), 0.3f);
    Wait(8);
    EXPECT_EQ(regiments.Graduated(), 2);
    EXPECT_EQ(regiments.Unpaid(), 3);
}

// A regiment waiting behind others steps up as each one ahead of it graduates: one that kept the distance it was given
// when the line was long would have the longer walk to its places the more regiments had waited ahead of it.
TEST_F(WorldTest, AWaitingRegimentStepsUpAsTheOnesAheadGraduate) {
    // Walked from the last, each trainee fills a regiment of one: the first stands on the place, the second one depth
    // behind it and the third two.
    auto [ground, trainees] = ParadeGround(1, 1, {{-1, 0, -4}, {1, 0, -4}, {0, 0, -1}});
    RegimentController& regiments = *ground;
    Step();
    const auto destination = [](const Character* trainee) { return trainee->Agent()->Destination(); };
    EXPECT_LT(glm::distance(destination(trainees[0]), Vector3(0, 0, -3)), 1e-3f);
    EXPECT_LT(glm::distance(destination(trainees[1]), Vector3(0, 0, -1.5f)), 1e-3f);
    for (int frame = 0; regiments.Graduated() == 0; ++frame) {
        ASSERT_LT(frame, 600) << "the first regiment never stood complete";
        Step();
    }
    Step();
    EXPECT_EQ(regiments.Graduated(), 1);
    EXPECT_LT(glm::distance(destination(trainees[0]), Vector3(0, 0, -1.5f)), 1e-3f)
        << "the last regiment kept its distance while the one ahead of it stepped up";
    EXPECT_LT(glm::distance(destination(trainees[1]), Vector3(0, 0, 0)), 1e-3f);
    Wait(8);
    EXPECT_EQ(regiments.Graduated(), 3);
}

TEST_F(WorldTest, SevenInTenTraineesAreKeptAtQuit) {
    for (auto [present, kept] : std::vector<std::pair<int, int>>{{10, 7}, {1, 1}, {0, 0}, {5, 4}, {15, 10}}) {
        EXPECT_EQ(BuildingsController::TraineesToKeep(present), kept) << present;
    }
}

// The trainees stored at quit come back on the ground boxes, but only where the ground can be walked.
TEST_F(WorldTest, StoredTraineesArePlacedOnlyWhereTheGroundBoxesMeetTheWalkableSurface) {
    SceneObject& ground = SceneObject::Create("Ground");
    ground.AddComponent<NavMeshSurface>();
    SceneObject& floor = SceneObject::Create("Floor", &ground);
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    floor.AddComponent<NavMeshSource>().SetWalkable(true);

    SceneObject& prefab = SceneObject::Create("Template");
    prefab.AddComponent<NavAgent>();
    prefab.AddComponent<Character>();
    prefab.SetActive(false);
    App().Service<Preferences>().SetInt("num_soldiers", 3);

    const auto placed = [&](Vector3 at) {
        SceneObject& object = SceneObject::Create("Controller");
        object.SetPosition(at);
        object.AddComponent<BoxCollider>().SetSize({4, 1, 4});
        auto& controller = object.AddComponent<BuildingsController>();
        controller.initialCharactersPrefab = {Ref<SceneObject>(prefab)};
        const std::vector<Character*> before = FindComponents<Character>(true);
        controller.Setup(economy);
        std::vector<Vector3> positions;
        for (const Character* character : FindComponents<Character>(true)) {
            if (std::find(before.begin(), before.end(), character) == before.end())
                positions.push_back(character->GetObject().Position());
        }
        return positions;
    };
    const std::vector<Vector3> onFloor = placed({0, 0, 0});
    ASSERT_EQ(onFloor.size(), 3u);
    for (const Vector3& at : onFloor)
        EXPECT_TRUE(std::abs(at.x) <= 2.01f && std::abs(at.z) <= 2.01f) << at.x << " " << at.z;
    EXPECT_TRUE(placed({60, 0, 60}).empty());  // off the surface: nobody is placed where nobody could walk
}

TEST_F(WorldTest, BuyingAGateOpensTheNextGateQueueWithItsSizeAndWait) {
    SceneObject& root = Build(R"(
name: Controller
components: { BuildingsController: {} }
children:
  - name: Entrance
    components: { Entrance: { levels: [{ enableList: [Gate 1] }, { enableList: [Gate 2] }, { enableList: [Gate 3] }] } }
    children:
      - { name: Gate 1, position: [0, 0, 0], components: { Queue: {} } }
      - { name: Gate 2, position: [3, 0, 0], active: false, components: { Queue: {} } }
      - { name: Gate 3, position: [6, 0, 0], active: false, components: { Queue: {} } }
)");
    Step();
    economy.Set("Input3Capacity1", 8);
    economy.Set("Input3Rate/Gate_02", 4);
    auto& controller = *root.GetComponent<BuildingsController>();
    controller.Setup(economy);
    Entrance& entrance = *controller.GetEntrance();
    const auto open = [&] {
        int count = 0;
        for (const Queue* queue : entrance.Queues()) count += queue->GetObject().ActiveInHierarchy();
        return count;
    };
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(controller.GetBuildingById(AreaId::Gate_02), &entrance);
    economy.Set("level:Input3Modifier", 1);
    economy.UpgradeHasChangedLevel(IdleUpgrade::Input3Modifier, 1);
    EXPECT_EQ(open(), 2);
    EXPECT_EQ(entrance.Queues()[1]->Size(), 8);
    EXPECT_FLOAT_EQ(entrance.Queues()[1]->WaitTime(), 4);
    // A bus upgrade, a class's upgrade and an area without a building change nothing.
    economy.UpgradeHasChangedLevel(IdleUpgrade::InputRate, 3);
    economy.AreaUpgradeHasChangedLevel(IdleUpgrade::SoldierClassRate, "Recruit", 2);
    EXPECT_EQ(controller.GetBuildingById(AreaId::Area_Golf), nullptr);
    EXPECT_EQ(open(), 2);
}

TEST_F(WorldTest, ANewcomerTakesTheNearestOfTheRoomiestGatesAndWalksRoundToTheBackOfItsLine) {
    // Three gates whose lines run towards the road, as in the academy: places 1.5 apart, four to a line.
    SceneObject& root = Build(R"(
name: Controller
components: { BuildingsController: {} }
children:
  - name: Entrance
    components: { Entrance: { levels: [{ enableList: [Gate 1, Gate 2, Gate 3] }] } }
    children:
      - { name: Gate 1, position: [0, 0, 0], rotation: [0, 180, 0], components: { Queue: {} } }
      - { name: Gate 2, position: [3, 0, 0], rotation: [0, 180, 0], components: { Queue: {} } }
      - { name: Gate 3, position: [6, 0, 0], rotation: [0, 180, 0], components: { Queue: {} } }
)");
    Step();
    economy.Set("Input3Capacity1", 4);
    economy.Set("Input3Rate", 100);
    auto& controller = *root.GetComponent<BuildingsController>();
    controller.Setup(economy);
    Entrance& entrance = *controller.GetEntrance();
    const std::vector<Queue*>& gates = entrance.Queues();
    const Vector3 door(7, 0, -12);
    EXPECT_EQ(entrance.GetAvailableQueue(), gates[0]);
    EXPECT_EQ(entrance.GetAvailableQueue(&door), gates[2]);

    // From behind the first gate's line, across the others', to the last gate.
    Character& newcomer = Trainee({-3, 0, -12}, nullptr);
    newcomer.JoinQueue(*gates[2]);
    EXPECT_EQ(entrance.GetAvailableQueue(&door), gates[1]);
    bool arrived = false;
    for (int frame = 0; frame < 900 && !arrived; ++frame) {
        Step();
        const Vector3 at = newcomer.GetObject().Position();
        for (float line : {0.f, 3.f}) {
            ASSERT_FALSE(std::abs(at.x - line) < 0.75f && at.z > -6.5f)
                << "crossed the line at x " << line << " at " << at.x << ", " << at.z;
        }
        arrived = newcomer.GetHasReachedTheDestination() && gates[2]->GetIsInPosition(newcomer);
    }
    EXPECT_TRUE(arrived);
    EXPECT_LT(glm::distance(newcomer.GetObject().Position(), gates[2]->GetPosition(0)), 0.05f);
}

// From each of the bus's doors a newcomer walks to the back of a gate's line, short or long, and up it to the gate,
// each as straight as the line between: nothing stands in the way on the forecourt, and no way winds out through the
// gaps between the booths and back in across the other lines.
TEST_F(WorldTest, FromTheBusDoorsTheWayToEveryGateRunsStraightOverTheForecourt) {
    ASSERT_NE(app->GetScenes().Load("academy"), nullptr);
    Step(2);
    const auto* bus = FindComponent<Bus>();
    const auto* spawner = FindComponent<CharacterSpawner>();
    const auto* controller = FindComponent<BuildingsController>();
    const NavMesh* mesh = App().Service<Navigation>().Mesh();
    ASSERT_TRUE(bus && spawner && controller && mesh);
    const auto length = [&](Vector3 from, Vector3 to) {
        const auto start = mesh->Nearest(from, {1, 2, 1}), end = mesh->Nearest(to, {1, 2, 1});
        if (!start || !end) return std::numeric_limits<float>::infinity();
        const NavRoute route = mesh->FindRoute(*start, *end);
        float walked = 0;
        Vector3 at = from;
        for (Vector3 corner : route.corners) walked += glm::distance(at, corner), at = corner;
        return route.complete ? walked : std::numeric_limits<float>::infinity();
    };
    // Where the doors open once the bus stands at its stop.
    const Vector3 parked = bus->stopPosition->Position() - bus->busModel->Position();
    for (const Ref<SceneObject>& door : spawner->spawnTransforms) {
        const Vector3 out = door->Position() + parked;
        for (const Queue* gate : controller->GetEntrance()->Queues()) {
            const Vector3 head = gate->GetObject().Position();
            for (int places : {1, 8}) {
                SCOPED_TRACE(fmt::format("{} to {}, {} places", door->Name(), gate->GetObject().Name(), places));
                const Vector3 back = head + gate->GetObject().Forward() * (gate->spacing * static_cast<float>(places));
                EXPECT_LT(length(out, back), glm::distance(out, back) + 0.2f);
                EXPECT_LT(length(back, head), glm::distance(back, head) + 0.2f);
            }
        }
    }
}

}  // namespace
}  // namespace Testing
