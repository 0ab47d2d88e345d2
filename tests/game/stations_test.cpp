/*
 * Runs training stations, a thrown grenade, blob shadows and progress meters in small scenes
 * written as YAML, and reads the results from animators, agents, particles and payments. The usual
 * order is to build one station on a fixed economy, spawn trainees with its controller, engage
 * them, wait for the start, then step through the run and the rest. ProcessingRate is the length
 * of a run in seconds and activityDuration the authored length, so their ratio gives the playing
 * speed. Listener methods are called by hand where a clip's events would call them.
 */
#include <gmock/gmock.h>

#include "engine/render/blob_shadow.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scenes.h"
#include "game/register_types.h"
#include "game/world/activity.h"
#include "game/world/animation_trigger_activity.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/character.h"
#include "game/world/character_spawner.h"
#include "game/world/progress_meter.h"
#include "game/world/queue.h"
#include "game/world/stations.h"
#include "game/world/vehicle_activity.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Game;

/// A trainee with a right hand holding a grip, and the triggers and flag the stations below use.
constexpr std::string_view traineeYaml = R"(
name: Trainee
components:
  NavAgent: { speed: 2, acceleration: 0 }
  Animator:
    bones: { RightHand: Body/Hand }
    controller:
      parameters: [{ name: Aim, type: Trigger }, { name: Fire, type: Trigger }, { name: Stop, type: Trigger },
                   { name: Idle, type: Trigger }, { name: Stalking, type: Bool }, { name: Speed Multiplier, value: 1 }]
      states: [{ name: Idle }]
  Character: { toHide: [Body:MeshRenderer] }
children:
  - { name: Body, components: { MeshRenderer: {} }, children: [{ name: Hand, position: [0.3, 1, 0], children: [{ name: Grip }] }] }
)";

// Holds the economy and controller that the helpers share. Station() has to come before Trainee()
// when the trainee is to know the controller, because only Station() sets it.
class StationsTest : public EngineTest {
protected:
    // Types are registered before any scene text is built, since that text refers to components by
    // their registered names.
    StationsTest() {
        RegisterGameTypes();
        // With a rate of 0 the flash emits nothing by itself, so particles seen later come from a
        // shot, and the limit of 5 gives the tests an exact number to expect.
        AddFile("rifle.yaml", R"(
name: Rifle
components: { Rifle: { flash: Flash } }
children: [{ name: Flash, components: { ParticleSystem: { rate: 0, maxParticles: 5 } } }]
)");
        AddFile("trainee.yaml", std::string(traineeYaml));
    }

    /// One station of that component, written in full, in an area with an exit, set up on the fixed economy.
    template <class T>
    T& Station(const std::string& station, const std::string& extra = {}) {
        // Doubled braces are fmt's escape for single ones, so the Station entry ends up with the
        // station's text inside one pair of braces. The extra text follows Station in the same
        // child list and must bring its own six spaces of indentation, or it lands at another
        // level of the YAML.
        SceneObject& root = Build(fmt::format(R"(
name: Controller
components: {{ BuildingsController: {{}} }}
children:
  - name: Range
    components: {{ Building: {{ areaId: Area_ShootingRange }} }}
    children:
      - {{ name: Queue, position: [0, 0, -5], components: {{ Queue: {{}} }} }}
      - {{ name: Exit, position: [10, 0, 0], components: {{ BuildingExit: {{}} }} }}
      - {{ name: Station, position: [0, 0, 0], components: {{ {} }} }}
{})",
                                              station, extra));
        Step();
        controller = root.GetComponent<BuildingsController>();
        controller->Setup(economy);
        // T has to match the component named in the station text, because the pointer found is
        // dereferenced at once.
        return *root.Find("Range/Station")->GetComponent<T>();
    }

    // Goes through CharacterSpawner rather than building the object directly, so that the trainee
    // is handed the controller. One frame passes before the test gets it.
    Character& Trainee(Vector3 at) {
        Character& trainee = CharacterSpawner::Spawn(*app->GetResources().Load<SceneObject>("trainee"), at,
                                                     Quaternion(1, 0, 0, 0), controller, nullptr, nullptr);
        Step();
        return trainee;
    }

    /// Engages the trainees and runs until the station has started.
    void Run(Activity& station, const std::vector<Character*>& trainees) {
        for (Character* trainee : trainees) trainee->EngageInActivity(&station);
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper: the calling test carries on. The limit of 10 seconds includes the trainees' walk
        // to the station.
        ASSERT_TRUE(StepUntil([&] { return station.Started(); }, 10));
    }

    // Setup keeps working on this very object, so a rate set after Station() still counts and
    // payments can be read here after a run.
    FixedWorldEconomy economy;
    // Null until Station() has run; the scene owns the object.
    BuildingsController* controller = nullptr;
};

// The run lasts 2 seconds, the same as the authored length, so it plays at normal speed. The
// trainee starts on the station's own position and has no distance to walk.
TEST_F(StationsTest, AShooterFiresEveryFrameOfItsRunWithAWeaponItsEventsRaiseAndLowerThatTheStationClearsAtRest) {
    economy.Set("ProcessingRate", 2);
    auto& station = Station<ShootingActivity>(
        "ShootingActivity: { animationTrigger: Aim, fireTrigger: Fire, weaponTransformName: Grip, weaponPrefab: "
        "rifle, activityDuration: 2 }");
    Character& trainee = Trainee({0, 0, 0});
    Run(station, {&trainee});
    auto* animator = trainee.GetComponent<Animator>();
    auto* listener = trainee.GetObject().GetComponent<ShootingActivityEventListener>();
    ASSERT_NE(listener, nullptr);
    // The trainee's controller has a single state and no transitions, so nothing consumes a
    // trigger: once set it reads as true until it is reset.
    EXPECT_TRUE(animator->GetBool("Aim"));
    for (int frame = 0; frame < 30; ++frame) {
        // Clearing the trigger by hand before each frame proves that the station sets it again
        // every time, not just once at the start. The 30 frames fit well inside the 2 second run.
        animator->ResetTrigger("Fire");
        Step();
        ASSERT_TRUE(animator->GetBool("Fire")) << "frame " << frame;
    }

    // As the clip events would: fire with nothing in hand, raise, fire, raise again.
    listener->OnFire();
    // The shot before this line had no weapon to fire and must pass without effect; the weapon
    // exists only from the first raise on.
    listener->OnWeaponUp();
    Weapon* rifle = station.GetWeapon();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->GetObject().Parent(), trainee.GetObject().Find("Body/Hand/Grip"));
    listener->OnFire();
    // The flash has a rate of 0, so its 5 particles, the most it can hold, come from the shot.
    EXPECT_EQ(rifle->GetObject().Find("Flash")->GetComponent<ParticleSystem>()->Particles().size(), 5u);
    listener->OnWeaponUp();
    // A frame passes before counting, so that an object destroyed by the second raise would be
    // gone from the grip.
    Step();
    EXPECT_EQ(trainee.GetObject().Find("Body/Hand/Grip")->ChildCount(), 1) << "one weapon in hand at a time";

    // A second shooting station's listener on the same trainee outlives this station's rest.
    trainee.GetObject().AddComponent<ShootingActivityEventListener>();
    // Busy() stays true through the rest that follows the run, so this waits for both.
    ASSERT_TRUE(StepUntil([&] { return !station.Busy(); }, 10));
    EXPECT_FALSE(animator->GetBool("Fire"));
    EXPECT_EQ(station.GetWeapon(), nullptr);
    Step();
    // The frame before this lets the removal of the station's own listener take effect.
    const auto listeners = trainee.GetObject().GetComponents<ShootingActivityEventListener>();
    ASSERT_EQ(listeners.size(), 1u);
    // The survivor is the one added by hand, which was never given an activity. A station that
    // removed every listener of this type, or the wrong one, would fail here.
    EXPECT_FALSE(listeners.front()->activity);
    EXPECT_EQ(economy.payments["Area_ShootingRange"], 1);
}

// Firing hides the held grenade and sends off a copy. The copy must have its own burst, and the
// burst must outlive the grenade, then go too.
TEST_F(StationsTest, AThrownGrenadeFliesUpAndForwardAtItsSpeedAndBurstsLeavingNothingBehind) {
    // The ground box is 1 high and centred at -0.5, so its top lies at y 0, with the grenade held
    // 1.5 above it.
    Build(R"(
name: Thrower
components: { Character: {} }
children:
  - name: Grenade
    position: [0, 1.5, 0]
    components: { RigidBody: { kinematic: true }, Grenade: { velocityMultiplier: 10, explosion: Burst } }
    children: [{ name: Burst, active: false, components: { ParticleSystem: { rate: 0, lifetime: 2, maxParticles: 4 } } }]
  - { name: Ground, components: { BoxCollider: { centre: [0, -0.5, 0], size: [200, 1, 200] } } }
)");
    Step();
    auto& held = *FindComponent<Grenade>();
    held.Fire();
    EXPECT_FALSE(held.GetObject().ActiveSelf());
    Step();
    std::vector<Grenade*> flying;
    for (Grenade* grenade : FindComponents<Grenade>()) {
        // The held grenade is told apart by address, so the count is right whether or not the
        // search returns inactive objects.
        if (grenade != &held) flying.push_back(grenade);
    }
    ASSERT_EQ(flying.size(), 1u);
    auto* body = flying.front()->GetComponent<RigidBody>();
    // The held grenade is kinematic; its copy has to be freed from that, or its velocity would not
    // carry it.
    ASSERT_FALSE(body->IsKinematic());
    const Vector3 velocity = body->Velocity();
    EXPECT_GT(velocity.y, 0);
    EXPECT_GT(velocity.z, 0);
    EXPECT_LT(velocity.x, 0) << "a little to the left";
    EXPECT_GE(glm::length(velocity), 7.5f);
    EXPECT_LE(glm::length(velocity), 12.1f);
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. The
    // burst is taken now because it cannot be reached through the grenade later.
    Ref<Grenade> thrown = flying.front();
    const Ref<SceneObject> burst = thrown->explosion;
    ASSERT_TRUE(held.explosion);
    ASSERT_TRUE(burst);
    // If the copy shared the held grenade's burst, the first throw would use it up.
    EXPECT_NE(burst, held.explosion);
    Wait(1.9);
    EXPECT_TRUE(thrown);
    // 1.9 + 1.3 makes 3.2 seconds since the throw, just past the latest moment for the burst.
    Wait(1.3);
    EXPECT_FALSE(thrown) << "burst within 3.1 seconds";
    ASSERT_TRUE(burst);
    // The grenade was still whole at 1.9 seconds, so the burst is at most about 1.3 seconds old
    // here and its particles, which live for 2, are all present.
    EXPECT_EQ(burst->GetComponent<ParticleSystem>()->Particles().size(), 4u);
    // Longer than the 2 second lifetime of the particles, so the burst has faded and must have
    // removed itself.
    Wait(3);
    EXPECT_FALSE(burst) << "the burst goes once faded";
}

// Follows three riders from their seats to the exit, with the show's events raised by hand, and
// then checks that events arriving after the run do nothing.
TEST_F(StationsTest, AnInstallationCarriesItsRidersOnAnchorsAndLetsThemOffInALineBesideTheExit) {
    auto& station = Station<AnimatorActivity>(
        "AnimatorActivity: { numberOfCharactersRequired: 3, activityDuration: 4, animator: Show:Animator, "
        "characterPosition: Show/Seats }",
        R"(      - name: Show
        position: [0, 0, 3]
        components: { Animator: { controller: { parameters: [{ name: Go, type: Trigger }, { name: characters, type: Integer }, { name: speed_multiplier }], states: [{ name: Rest }] } } }
        children:
          - { name: Seats, children: [{ name: Seat 1, position: [1, 2, 0] }, { name: Seat 2, position: [2, 2, 0] }, { name: Seat 3, position: [3, 2, 0] }] })");
    // Set after the station was built, yet it still counts: 4 authored seconds played in 8 give
    // the speed_multiplier of 0.5 expected below.
    economy.Set("ProcessingRate", 8);
    std::vector<Character*> riders;
    for (int index = 0; index < 3; ++index) riders.push_back(&Trainee({float(index), 0, -2}));
    Run(station, riders);
    auto& show = *station.animator;
    // The station's text names no trigger. Go is the first parameter of the show's controller, and
    // that is the one set at the start.
    EXPECT_TRUE(show.GetBool("Go"));
    EXPECT_EQ(show.GetInteger("characters"), 3);
    EXPECT_FLOAT_EQ(show.GetFloat("speed_multiplier"), 0.5f);
    auto* listener = show.GetObject().GetComponent<AnimatorActivityEventListener>();
    ASSERT_NE(listener, nullptr);
    Step();
    for (int index = 0; index < 3; ++index) {
        EXPECT_FALSE(riders[index]->IsVisible());
        // The agent is off while a rider is held, otherwise it would steer against the anchor.
        EXPECT_FALSE(riders[index]->AgentActive());
        // Show stands at z 3 and the seats at x 1, 2 and 3 and y 2 within it, so rider 1 is
        // expected at (2, 2, 3).
        EXPECT_NEAR(glm::distance(riders[index]->GetObject().Position(), Vector3(1 + index, 2, 3)), 0, 1e-4);
    }
    listener->OnSpawn();
    for (Character* rider : riders) EXPECT_TRUE(rider->IsVisible());
    for (int index = 0; index < 3; ++index) {
        // Each call lets off the next rider in seat order, so the loop needs no index to say which
        // one.
        listener->OnDisableNextTracking();
        Step();
        EXPECT_FALSE(station.Tracking(index));
        EXPECT_TRUE(riders[index]->AgentActive());
        // Places in the line are 0.8 apart, counted back from the exit at x 10: 10, 9.2 and 8.4.
        EXPECT_NEAR(glm::distance(riders[index]->Agent()->Destination(), Vector3(10 - 0.8f * index, 0, 0)), 0, 0.05);
    }
    listener->OnDisableNextTracking();  // nobody is left to let off
    ASSERT_TRUE(StepUntil([&] { return riders[0]->CurrentState() != Character::State::Training; }, 10));
    // A late event of the show, after the run, finds nobody held.
    listener->OnDisableNextTracking();
    // Turning tracking on again after the run must not catch a rider who has already left.
    listener->OnEnableTracking();
    Step();
    EXPECT_FALSE(station.Tracking(0));
    // Payment is per rider, not per run: one run with three riders gives 3.
    EXPECT_EQ(economy.payments["Area_ShootingRange"], 3);
}

// No event of the show is raised here, so the end of the run alone has to release the rider.
TEST_F(StationsTest, RidersStillHeldAtTheEndAreShownAndWalkAgain) {
    auto& station = Station<AnimatorActivity>(
        "AnimatorActivity: { activityDuration: 2, animator: Show:Animator, characterPosition: Show }",
        "      - { name: Show, position: [0, 0, 3], components: { Animator: {} } }");
    economy.Set("ProcessingRate", 1);
    Character& rider = Trainee({0, 0, -2});
    Run(station, {&rider});
    Step();
    // Show has no seats below it, so the rider is held at the position of Show itself.
    EXPECT_NEAR(glm::distance(rider.GetObject().Position(), Vector3(0, 0, 3)), 0, 1e-4);
    ASSERT_TRUE(StepUntil([&] { return rider.AgentActive(); }, 3));
    EXPECT_TRUE(rider.IsVisible());
    EXPECT_TRUE(StepUntil([&] { return rider.CurrentState() == Character::State::WaitingForOrders; }, 20));
}

// The authored 6 seconds are played in 3, so everything runs at double speed. The fixture's agent
// has a speed of 2, which makes 4 during the run.
TEST_F(StationsTest, AWalkerPausesTurnsToATargetInFrontStopsAndFiresAndWalksFasterOnlyForAFastRun) {
    economy.Set("ProcessingRate", 3);
    auto& station = Station<NavMeshActivity>(
        "NavMeshActivity: { activityDuration: 6, animatorState: Stalking, stopTrigger: Stop, minStopDelay: 1, "
        "stopDelay: 2, movementArea: Area:BoxCollider, targets: [Target], equipment: [{ itemPrefab: rifle, "
        "parentTransform: RightHand, childTransformName: Grip }] }",
        "      - { name: Area, components: { BoxCollider: { size: [6, 0.1, 6] } } }\n"
        "      - { name: Target, position: [0, 0, 4], rotation: [0, 180, 0] }");
    Character& walker = Trainee({0, 0, 0});
    Run(station, {&walker});
    auto* animator = walker.GetComponent<Animator>();
    EXPECT_TRUE(animator->GetBool("Stalking"));
    EXPECT_FLOAT_EQ(walker.AgentSpeed(), 4) << "twice its speed for a run twice as fast";
    // RightHand is the bone mapped to Body/Hand; the item hangs from the child named Grip below
    // it.
    EXPECT_NE(walker.GetObject().Find("Body/Hand/Grip/Rifle"), nullptr);
    EXPECT_NE(walker.GetObject().GetComponent<NavMeshActivityEventListener>(), nullptr);
    ASSERT_EQ(station.ActivityData().size(), 1u);
    // Drawn between minStopDelay and stopDelay, so only the range from 1 to 2 can be checked.
    const float pause = station.ActivityData().front().pauseTime;
    EXPECT_GE(pause, 1);
    EXPECT_LE(pause, 2);

    // It stands in front of the target: it turns for half a second, then stops and fires once.
    Wait(0.4);
    EXPECT_FALSE(animator->GetBool("Stop"));
    // The target is turned by 180 degrees and faces the walker. The walker must look towards it,
    // along positive z, not copy the way it faces.
    EXPECT_GT(glm::dot(walker.GetObject().Forward(), Axis::forward), 0.1f);
    // 0.4 + 0.2 seconds is just past the half second the turn takes, so the stop trigger and the
    // shot have now come.
    Wait(0.2);
    EXPECT_TRUE(animator->GetBool("Stop"));
    auto* flash = walker.GetObject().Find("Body/Hand/Grip/Rifle/Flash")->GetComponent<ParticleSystem>();
    EXPECT_EQ(flash->Particles().size(), 5u);
    // After the pause it walks off within the area.
    ASSERT_TRUE(StepUntil([&] { return !walker.GetHasReachedTheDestination(); }, 2));
    const Vector3 next = walker.Agent()->Destination();
    // The area is 6 wide around the origin, so a destination lies within 3 on either axis; the
    // 0.01 allows for rounding.
    EXPECT_LE(std::abs(next.x), 3.01f);
    EXPECT_LE(std::abs(next.z), 3.01f);

    ASSERT_TRUE(StepUntil([&] { return walker.CurrentState() != Character::State::Training; }, 5));
    // The speed belongs to the walker, not the station, so it has to be put back or the trainee
    // would stay fast afterwards.
    EXPECT_FLOAT_EQ(walker.AgentSpeed(), 2);
    EXPECT_FALSE(animator->GetBool("Stalking"));
    // The equipment is gone only after another frame.
    Step();
    EXPECT_EQ(walker.GetObject().Find("Body/Hand/Grip/Rifle"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !station.Busy(); }, 5));
    Step();
    EXPECT_EQ(walker.GetObject().GetComponent<NavMeshActivityEventListener>(), nullptr);
}

// A ride of 10 seconds round 100 metres ramps up over its first second, slows over its last two, and so cruises at
// 85/7 metres a second; it covers the path within the run, with its hidden rider on board.
TEST_F(StationsTest, AVehicleRampsUpCruisesAndSlowsDownToCoverItsPathWithinTheRun) {
    economy.Set("ProcessingRate", 10);
    auto& station = Station<VehicleActivity>(
        "VehicleActivity: { activityDuration: 10, vehicle: Car, path: Track:SplinePath }",
        "      - { name: Car }\n"
        "      - { name: Track, components: { SplinePath: { points: [[0, 0, 0], [100, 0, 0]] } } }");
    Character& rider = Trainee({0, 0, -2});
    Run(station, {&rider});
    EXPECT_FLOAT_EQ(station.InitialTime(), 1);
    EXPECT_FLOAT_EQ(station.FinalTime(), 2);
    // Cruising lasts 10 - 1 - 2 = 7 seconds and covers 85 of the 100 metres. The ramp at half
    // speed covers about 6.1, which leaves about 8.9 for slowing down.
    EXPECT_NEAR(station.Speed(), 85.f / 7, 1e-4f);
    SceneObject& car = *station.vehicle;
    Wait(1);
    // Half the cruising speed over the ramp.
    EXPECT_NEAR(car.Position().x, 85.f / 14, 0.3f);
    EXPECT_FALSE(rider.IsVisible());
    EXPECT_LT(glm::distance(rider.GetObject().Position(), car.Position()), 1e-4f);
    // The rider is shown again only when the ride is over, so this moment also serves to check
    // where the car stopped.
    ASSERT_TRUE(StepUntil([&] { return rider.IsVisible(); }, 10));
    EXPECT_NEAR(car.Position().x, 100, 0.5f);
    EXPECT_TRUE(rider.AgentActive());
}

// A station that hides its people, on board a vehicle or inside, must not leave their shadows on the ground.
TEST_F(StationsTest, APersonsBlobShadowIsHiddenAndShownWithItsFigure) {
    // These are the game's own people, not the fixture's template, which has no blob shadow. No
    // station is built, so the controller passed on is null.
    for (const char* name : {"people/civilian_a", "people/trainee_a"}) {
        SCOPED_TRACE(name);
        Character& person = CharacterSpawner::Spawn(*app->GetResources().Load<SceneObject>(name), {0, 0, 0},
                                                    Quaternion(1, 0, 0, 0), controller, nullptr, nullptr);
        Step();
        auto* blob = person.GetObject().GetComponent<BlobShadow>();
        ASSERT_NE(blob, nullptr);
        EXPECT_TRUE(blob->Enabled());
        person.SetVisible(false);
        // No frame is stepped after SetVisible: the shadow has to change in the same call.
        EXPECT_FALSE(blob->Enabled());
        EXPECT_FALSE(person.IsVisible());
        person.SetVisible(true);
        EXPECT_TRUE(blob->Enabled());
        EXPECT_TRUE(person.IsVisible());
    }
}

// Uses the game's own trainee, since the fixture's template names no meter.
TEST_F(StationsTest, ATraineesMeterFillsAboveItWhileItTrainsAndPopsItsPayWithCoinsThatDoNotPileUp) {
    economy.Set("ProcessingRate", 1);
    auto& station = Station<AnimationTriggerActivity>("AnimationTriggerActivity: { activityDuration: 1 }");
    // Build adds to the scene, so the station built before it stays.
    Build("{ name: Main Camera, tag: MainCamera, rotation: [40, 45, 0], components: { Camera: {} } }");
    Character& trainee = CharacterSpawner::Spawn(*app->GetResources().Load<SceneObject>("people/trainee_a"), {0, 0, 0},
                                                 Quaternion(1, 0, 0, 0), controller, nullptr, nullptr);
    Step();
    ProgressMeter* meter = trainee.GetProgressMeter();
    ASSERT_NE(meter, nullptr);
    // The meter hangs from a root shared by all meters, so it has to follow its trainee by itself
    // and does not go automatically when the trainee is destroyed.
    EXPECT_FALSE(meter->GetObject().IsChildOf(trainee.GetObject()));
    EXPECT_FALSE(meter->GetObject().ActiveSelf()) << "hidden until used";
    Run(station, {&trainee});
    Wait(0.5);
    EXPECT_TRUE(meter->GetObject().ActiveSelf());
    // Half a second into a run of 1 second; the tolerance covers a few frames.
    EXPECT_NEAR(meter->Progress(), 0.5f, 0.05f);
    EXPECT_NEAR(meter->GetObject().Position().y, trainee.GetObject().Position().y + 2.05f, 0.01f)
        << "as high above as authored";
    ASSERT_TRUE(StepUntil([&] { return trainee.CurrentState() != Character::State::Training; }, 2));
    EXPECT_EQ(meter->coins->GetText(), "$10");
    EXPECT_TRUE(meter->animation->GetObject().ActiveSelf());
    // One child of the root is the meter itself, so the rest are coin bursts.
    const auto bursts = [&] { return ProgressMeter::ProgressRoot().ChildCount() - 1; };
    EXPECT_EQ(bursts(), 1);
    Wait(2);
    // A burst that stayed behind would add one more object with each payment.
    EXPECT_EQ(bursts(), 0);
    EXPECT_FALSE(meter->animation->GetObject().ActiveSelf()) << "the pop is over";
    // The meter goes with its trainee.
    Ref<SceneObject> kept = &meter->GetObject();
    // The Ref taken before this shows whether the meter went too, which it must do although it is
    // no child of the trainee.
    Destroy(trainee.GetObject());
    Step();
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace Testing
