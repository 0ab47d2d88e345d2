/*
 * Touches box colliders in a built scene and checks which touchable objects answer, and by which
 * route. The fixture builds a small world, gives the touch manager a ray camera and registers the
 * world; a test then turns a world point into a screen point, sends the touch frames and lets the
 * manager find the object. Answers arrive as a typed notice, a call on the touch interface or just
 * a flag on the general tap notice, and listeners collect the notices in one list. Objects built
 * later count only once registered.
 */
#include "ui/model/input/touchable_object.h"
#include "data/scenes/scene_notifications.h"
#include "engine/platform/input.h"
#include "ui/model/ui_manager_test.h"

namespace Kelvane::Ui::Testing {

/// A behaviour that touchables tell through notices.
class TouchLamp : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<TouchLamp>& type) { type.Base<EngineBehaviour>(); }
};

/// One that implements the touch interface itself.
class TouchBell final : public TouchLamp, public ITouchableBehaviour {
public:
    static void Describe(TypeBuilder<TouchBell>& type) { type.Base<TouchLamp>(); }
    void OnTouched() override { ++rings; }
    int rings = 0;
};

namespace {

using testing::ElementsAre;

class TouchableObjectTest : public UiModelTest {
protected:
    TouchableObjectTest() {
        Register<Kelvane::Testing::TestInitialiser, TouchLamp, TouchBell>();
        App().Service<Input>().SetScreen({400, 800}, 160);
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& initialiser = SceneObject::Create("Initialiser", scene).AddComponent<Kelvane::Testing::TestInitialiser>();
        initialiser.acquire = [this](Initialiser& acquirer) { touch = &acquirer.AcquireManager<TouchManager>(); };
        Step();
        // Only the parent class is registered; Bell's notices arrive typed as TouchLamp too.
        TouchableObject::RegisterNotices<TouchLamp>();
        // The three boxes follow different rules: Lamp needs two taps, Bell answers on Began and
        // implements the interface, and Rock links no behaviour. Their centres lie 4 units apart
        // and each box is 2 wide, so a tap at a centre meets one of them.
        SceneObject& world = Build(R"(
name: World
children:
  - { name: Eye, position: [0, 0, -10], components: { Camera: {} } }
  - name: Lamp
    components:
      BoxCollider: { size: [2, 2, 2] }
      TouchLamp: {}
      TouchableObject: { linkedBehaviour: ., colliders: [.], requiresDoubleTap: true }
  - name: Bell
    position: [4, 0, 0]
    components:
      BoxCollider: { size: [2, 2, 2] }
      TouchBell: {}
      TouchableObject: { linkedBehaviour: ., colliders: [.], castEventToParentClass: true, validTouchPhase: Began }
  - name: Rock
    position: [-4, 0, 0]
    components:
      BoxCollider: { size: [2, 2, 2] }
      TouchableObject: { colliders: [.] }
)");
        // The camera must be set before any tap, since At asks the manager for it.
        touch->SetRayCamera(Require(world.Find("Eye")).GetComponent<Camera>());
        touch->RegisterAsset(world);
        touch->Listen<NotificationTouchDownOnTouchableObject<TouchLamp>>(
            &listener, std::function([this](NotificationTouchDownOnTouchableObject<TouchLamp>& notice) {
                heard.push_back("down on " + notice.TouchLinkedBehaviour.GetObject().Name());
            }));
        touch->Listen<NotificationTouchableObjectTouched<TouchLamp>>(
            &listener, std::function([this](NotificationTouchableObjectTouched<TouchLamp>& notice) {
                heard.push_back("touched " + notice.TouchLinkedBehaviour.GetObject().Name());
            }));
        touch->Listen<NotificationSingleTouchAndLift>(
            &listener, std::function([this](NotificationSingleTouchAndLift& tap) {
                heard.push_back(tap.TouchedObjectOrUi ? "tap on object" : "tap");
            }));
    }

    /// Where a point of the world is on the screen.
    Vector2 At(Vector3 world) { return Vector2(touch->GetCamera()->WorldToScreenPoint(world)); }
    // A tap takes three frames: the finger lands, lifts, and is then gone from the input.
    void Tap(Vector2 position) {
        for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            App().Service<Input>().SetTouches({{0, position, {}, phase, 0}});
            Step();
        }
        App().Service<Input>().SetTouches({});
        Step();
    }

    TouchManager* touch = nullptr;
    struct : INotificationListener {
    } listener;
    std::vector<std::string> heard;
};

TEST_F(TouchableObjectTest, ADoubleTapArmsThenTellsItsBehaviourThroughANotice) {
    Wait(1);
    Tap(At({0, 0, 0}));
    EXPECT_THAT(heard, ElementsAre("down on Lamp", "tap on object")) << "the first tap arms it";
    heard.clear();
    // This tap follows within the double tap time, so the armed touchable now tells its behaviour,
    // between the down notice and the general tap.
    Tap(At({0, 0, 0}));
    EXPECT_THAT(heard, ElementsAre("down on Lamp", "touched Lamp", "tap on object"));
    heard.clear();
    // Half a second is longer than the armed state lasts.
    Wait(0.5);
    Tap(At({0, 0, 0}));
    EXPECT_THAT(heard, ElementsAre("down on Lamp", "tap on object")) << "too late: armed again";
}

TEST_F(TouchableObjectTest, ABehaviourHearsThroughItsInterfaceAndATouchableWithoutOneStillCounts) {
    Tap(At({4, 0, 0}));
    // The tap brings both a Began and an Ended frame, yet the bell rings once, for the phase it
    // names as valid. The interface call takes the place of the touched notice, so only the down
    // notice is heard.
    EXPECT_EQ(Require(Require(app->GetScenes().FindObject("Bell")).GetComponent<TouchBell>()).rings, 1);
    EXPECT_THAT(heard, ElementsAre("down on Bell", "tap on object")) << "its notices are typed by its parent class";
    heard.clear();
    Tap(At({-4, 0, 0}));
    EXPECT_THAT(heard, ElementsAre("tap on object"));
    // No box reaches this point, so the tap is reported without an object.
    Tap(At({0, 5, 0}));
    EXPECT_THAT(heard, ElementsAre("tap on object", "tap"));
}

TEST_F(TouchableObjectTest, ATouchableGathersTheCollidersBelowItThatNoNearerTouchableOwns) {
    // Lid sits at world height 7, above the crate's own box, which ends at 6.5; a tap at 7
    // therefore meets the lid alone. Hinge is inactive and still gathered, while Pin belongs to
    // Latch, the nearer touchable.
    SceneObject& crate = Build(R"(
name: Crate
position: [0, 6, 0]
components: { BoxCollider: { size: [1, 1, 1] }, TouchableObject: {} }
children:
  - { name: Lid, position: [0, 1, 0], components: { BoxCollider: { size: [1, 1, 1] } } }
  - { name: Hinge, active: false, components: { BoxCollider: {} } }
  - name: Latch
    position: [2, 0, 0]
    components: { BoxCollider: {}, TouchableObject: {} }
    children: [{ name: Pin, components: { BoxCollider: {} } }]
)");
    auto& touchable = Require(crate.GetComponent<TouchableObject>());
    touchable.CacheAllChildColliders();
    std::vector<std::string> linked;
    for (const auto& collider : touchable.Colliders()) linked.push_back(collider->GetObject().Name());
    EXPECT_THAT(linked, ElementsAre("Crate", "Lid", "Hinge"));
    EXPECT_EQ(touchable.colliders.size(), 3u) << "and the author's list with them";

    touch->RegisterAsset(crate);
    Tap(At({0, 7, 0}));
    touchable.EnableColliders(false);
    Tap(At({0, 7, 0}));
    touchable.EnableColliders(true);
    // The colliders are on again at this point, so the miss that follows comes from the removed
    // links.
    touchable.RemoveAllColliderLinks();
    Tap(At({0, 7, 0}));
    EXPECT_THAT(heard, ElementsAre("tap on object", "tap", "tap")) << "switched off, then no longer linked";
}

TEST_F(TouchableObjectTest, ADragIsNoTouchOfALiftTouchableButTellsOneThatWaitsForMovement) {
    // Gate names no touch phase and waits for the lift, while Slide answers to movement.
    SceneObject& yard = Build(R"(
name: Yard
children:
  - name: Gate
    position: [0, -4, 0]
    components:
      BoxCollider: { size: [2, 2, 2] }
      TouchLamp: {}
      TouchableObject: { linkedBehaviour: ., colliders: [.] }
  - name: Slide
    position: [0, 4, 0]
    components:
      BoxCollider: { size: [2, 2, 2] }
      TouchLamp: {}
      TouchableObject: { linkedBehaviour: ., colliders: [.], validTouchPhase: Moved }
)");
    touch->RegisterAsset(yard);
    bool continuedOnObject = false;
    // Each notice overwrites the flag, so the check at the end speaks of the last drag, the one on
    // Slide.
    touch->Listen<NotificationSingleTouchContinues>(&listener,
                                                    std::function([&](NotificationSingleTouchContinues& notice) {
                                                        continuedOnObject = notice.TouchedObjectsInfo.hasTouchedObject;
                                                    }));
    // Ten pixels at 160 dots an inch is more than the twentieth of an inch a tap may move.
    const auto drag = [&](Vector2 from) {
        // The finger stays 10 pixels off when it lifts, so only the middle frame moves it.
        for (const auto& [phase, offset] :
             {std::pair{TouchPhase::Began, 0.f}, {TouchPhase::Moved, 10.f}, {TouchPhase::Ended, 10.f}}) {
            App().Service<Input>().SetTouches({{0, from + Vector2(offset, 0), {}, phase, 0}});
            Step();
        }
        App().Service<Input>().SetTouches({});
        Step();
    };
    drag(At({0, -4, 0}));
    EXPECT_THAT(heard, ElementsAre("down on Gate")) << "a moved touch is no tap of the touchable it began on";
    heard.clear();
    drag(At({0, 4, 0}));
    EXPECT_THAT(heard, ElementsAre("down on Slide", "touched Slide"));
    EXPECT_TRUE(continuedOnObject) << "the held touch is tested against the touchables";
}

/// An asset scene of one root.
struct OneRootScene final : IScene {
    // The root is only pointed to, so it must outlive the scene; the methods that would change the
    // scene leave it as it is.
    explicit OneRootScene(SceneObject& root) : root(&root) {}
    std::string Name() const override { return "Annex"; }
    std::vector<SceneObject*> RootSceneObjectList() const override { return {root}; }
    void TransferRootSceneObjects(std::span<SceneObject* const>) override {}
    SceneObject& CreateSceneObject(std::string) override { return *root; }
    void Unload(bool) override {}
    void Persist() override {}
    void SetActive(bool) override {}
    SceneObject* root;
};

TEST_F(TouchableObjectTest, TheTouchablesOfAnAssetSceneJoinAsItLands) {
    SceneObject& annex = Build(R"(
name: Annex
children:
  - name: Post
    position: [0, -4, 0]
    components:
      BoxCollider: { size: [2, 2, 2] }
      TouchLamp: {}
      TouchableObject: { linkedBehaviour: ., colliders: [.] }
)");
    Tap(At({0, -4, 0}));
    EXPECT_THAT(heard, ElementsAre("tap")) << "not yet registered";
    heard.clear();
    OneRootScene scene(annex);
    // The notice is triggered by hand and the scene offers its one root, so Post joins without a
    // call of RegisterAsset here.
    touch->Trigger(NotificationAssetSceneLoaded(scene));
    Tap(At({0, -4, 0}));
    EXPECT_THAT(heard, ElementsAre("down on Post", "touched Post", "tap on object"));
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
