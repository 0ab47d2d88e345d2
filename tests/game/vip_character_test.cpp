/*
 * Checks how the camera follows a VIP and frames its work, how a bus brings the VIP only once, how
 * a camera pan sets its length, and how animator states stop a walking figure. The scene with the
 * main camera, the free camera and its target is built for each test before its body runs. People
 * are then instantiated from numbered templates, and a frame is stepped after each change so that
 * it can take effect.
 */
#include <gmock/gmock.h>

#include "engine/scene/scenes.h"
#include "game/register_types.h"
#include "game/world/activity.h"
#include "game/world/bus.h"
#include "game/world/character.h"
#include "game/world/character_spawner.h"
#include "game/world/vip_character.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Game;

// Keeps the free camera's drag controller and zoom at hand; both sit on one object and belong to
// the scene.
class VipCharacterTest : public EngineTest {
protected:
    VipCharacterTest() {
        RegisterGameTypes();
        Build(R"(
objects:
  - { name: Main Camera, tag: MainCamera, rotation: [40, 45, 0], components: { Camera: { orthographicSize: 10 }, CameraBrain: {} } }
  - { name: Target, position: [0, 0, 0] }
  - name: Free Camera
    rotation: [40, 45, 0]
    components:
      VirtualCamera: { follow: Target, offset: [-20, 24, -20], lens: { orthographicSize: 10 } }
      FollowZoom: { width: 10, minimumWidth: 5, maximumWidth: 20, damping: 0.1 }
      DragCameraController: { useRaycasting: false }
)");
        Step();
        drag = FindComponent<DragCameraController>();
        zoom = drag->GetComponent<FollowZoom>();
    }

    /// A person, made from a template as the spawner makes them: people move to the scene's "Characters" at once.
    SceneObject& Person(std::string yaml) {
        // The counter goes up here and the next line reads the same number, so several people in
        // one test never share a template name.
        AddFile(fmt::format("person_{}.yaml", ++people), std::move(yaml));
        SceneObject& person = Instantiate(*app->GetResources().Load<SceneObject>(fmt::format("person_{}", people)));
        Step();
        return person;
    }

    int people = 0;
    DragCameraController* drag = nullptr;
    FollowZoom* zoom = nullptr;
};

TEST_F(VipCharacterTest, TheCameraFollowsTheVipFramingItsWorkAndTakesItsOwnTargetBackWhereTheVipLeft) {
    SceneObject& vip = Person(R"(
name: Vip
position: [4, 0, 6]
components: { NavAgent: {}, VIPCharacter: { walkZoom: 15, activityZoom: 7, zoomDamping: 10 } }
)");
    // Read while the camera already follows the VIP: MainFollow still gives the camera's own
    // target, which it must return to.
    SceneObject* own = drag->MainFollow();
    EXPECT_EQ(drag->Following(), &vip);
    EXPECT_FLOAT_EQ(zoom->Width(), 15);
    EXPECT_FLOAT_EQ(zoom->Damping(), 10);

    SceneObject& station = SceneObject::Create("Station");
    auto& activity = station.AddComponent<Activity>();
    auto& character = *vip.GetComponent<VIPCharacter>();
    character.StartActivity(activity);
    // Starting work changes the width from walkZoom 15 to activityZoom 7 without a frame in
    // between.
    EXPECT_FLOAT_EQ(zoom->Width(), 7);

    // Raised to 1.5 on purpose: the target is later expected at (8, 0, -2), so it takes over the
    // place on the ground but not the height.
    vip.SetPosition({8, 1.5f, -2});
    Step();
    Destroy(vip);
    Step();
    EXPECT_EQ(drag->Following(), own);
    EXPECT_NEAR(glm::distance(own->Position(), Vector3(8, 0, -2)), 0, 1e-4);
    // Back to the damping authored on FollowZoom; the VIP's 10 must not outlast it.
    EXPECT_FLOAT_EQ(zoom->Damping(), 0.1f);
}

TEST_F(VipCharacterTest, TheVipLeavesTheFirstBusFirstAndOnlyOnce) {
    AddFile("passenger.yaml", "name: Passenger\ncomponents: { NavAgent: {}, Character: {} }\n");
    AddFile("vip.yaml", "name: Vip\ncomponents: { NavAgent: {}, VIPCharacter: {} }\n");
    SceneObject& bus = Build(R"(
name: Bus
components: { CharacterSpawner: { numberToSpawn: 3, initialSpawnDelay: 0, spawnDelay: 0.1, spawnTransforms: [Door], characterPrefabs: [passenger], VIPCharacter: vip } }
children: [{ name: Door, position: [2, 0, 0] }]
)");
    Step();
    auto& spawner = *bus.GetComponent<CharacterSpawner>();
    // Runs one whole unloading, waiting until the spawner is done, so that the counts after it are
    // final. With 0.1 seconds between people, three of them fit easily into the limit of 2
    // seconds.
    const auto unload = [&] {
        spawner.Spawn();
        EXPECT_TRUE(StepUntil([&] { return !spawner.Spawning(); }, 2));
        Step();
    };
    unload();
    EXPECT_EQ(FindComponents<Character>().size(), 3u);
    ASSERT_EQ(FindComponents<VIPCharacter>().size(), 1u);
    EXPECT_EQ(drag->Following(), &FindComponents<VIPCharacter>().front()->GetObject());
    unload();
    // The second unloading brings the characters from 3 to 6 while the number of VIPs stays at 1.
    EXPECT_EQ(FindComponents<Character>().size(), 6u);
    EXPECT_EQ(FindComponents<VIPCharacter>().size(), 1u);
}

TEST_F(VipCharacterTest, APanLastsTheDurationItIsGivenAndStarts) {
    SceneObject& pan = Build(R"(
name: Pan
components:
  Animator: { controller: { parameters: [{ name: Duration, value: 1 }, { name: Play, type: Trigger }], states: [{ name: Still }] } }
  PanCamera: {}
)");
    Step();
    auto& camera = *pan.GetComponent<PanCamera>();
    EXPECT_FLOAT_EQ(camera.Duration(), 1);
    camera.SetDuration(4);
    EXPECT_FLOAT_EQ(camera.Duration(), 4);
    // The Duration parameter holds a playing speed, the inverse of the seconds: 4 seconds give 1 /
    // 4 = 0.25. At the authored value of 1 the two are equal.
    EXPECT_FLOAT_EQ(pan.GetComponent<Animator>()->GetFloat("Duration"), 0.25f);
    EXPECT_TRUE(pan.GetComponent<Animator>()->GetBool("Play"));
}

// One trigger toggles between Walk, where pauseAgent is false, and Talk, where it is true,
// beginning in Walk.
TEST_F(VipCharacterTest, AStateThatPausesWalkingStopsAVisibleFigureOnlyWhenItSaysSoAndAHiddenOneAlways) {
    SceneObject& figure = Person(R"(
name: Figure
components:
  NavAgent: {}
  Animator:
    controller:
      parameters: [{ name: Go, type: Trigger }]
      states:
        - { name: Walk, behaviours: [!PauseNavmeshAgentStateBehaviour { pauseAgent: false }] }
        - { name: Talk, behaviours: [!PauseNavmeshAgentStateBehaviour { pauseAgent: true }] }
      transitions: [{ from: Walk, to: Talk, conditions: [{ parameter: Go }], duration: 0 }, { from: Talk, to: Walk, conditions: [{ parameter: Go }], duration: 0 }]
  Character: { toHide: [Body:MeshRenderer] }
children: [{ name: Body, components: { MeshRenderer: {} } }]
)");
    auto& animator = *figure.GetComponent<Animator>();
    auto& agent = *figure.GetComponent<NavAgent>();
    auto& character = *figure.GetComponent<Character>();
    // The transitions have a duration of 0, so one frame is enough to enter the other state.
    const auto enter = [&] {
        animator.SetTrigger("Go");
        Step();
    };
    enter();
    EXPECT_TRUE(agent.IsStopped()) << "talking";
    enter();
    EXPECT_FALSE(agent.IsStopped()) << "walking";
    character.SetVisible(false);
    enter();
    // Talk was entered by the call before, so this one enters Walk. That state would let a visible
    // figure go on, and only being hidden explains the stopped agent.
    enter();
    EXPECT_TRUE(agent.IsStopped()) << "hidden";
}

}  // namespace
}  // namespace Testing
