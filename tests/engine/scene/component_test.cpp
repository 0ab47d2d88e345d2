/*
 * Runs components through waking, frames, pausing, destruction, copying, searching and
 * reparenting, and checks what they were told and in which order. Recorder components push
 * "label:callback" strings into one static journal, which the fixture empties before a test body
 * starts. Adding a component to an active object calls back at once, while first-frame and
 * per-frame callbacks wait for Step(), so tests clear the journal between phases to look at one of
 * them alone.
 */
#include <gtest/gtest.h>

#include "engine/scene/scenes.h"
#include "support/engine_test.h"

namespace SceneProbe {

using namespace Engine;

/// Writes every callback it receives into a shared journal.
class Recorder : public Component {
public:
    // The copying test expects label and partner to arrive in the copy, so both have to be
    // described to the engine here.
    static void Describe(TypeBuilder<Recorder>& type) {
        type.Base<Component>().Field("label", &Recorder::label).Field("partner", &Recorder::partner);
    }

    // Being a function-local static, the journal is shared by Recorder and Initialiser alike and
    // outlives a single test.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

    void OnWake() override { Note("wake"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstFrame() override { Note("first"); }
    void EngineFrame() override { Note("frame"); }
    void EngineLateFrame() override { Note("late"); }
    void OnDisabled() override { Note("disabled"); }
    // Reads the world position during the callback, so it also shows that the object can still be
    // asked for its pose while it is being destroyed.
    void OnDestroyed() override { Note(fmt::format("destroyed@{}", GetObject().Position().x)); }
    void OnPausing(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnQuitting() override { Note("quitting"); }

    void Note(const std::string& what) { Journal().push_back(label + ":" + what); }

    // Stays "?" for callbacks that run inside AddComponent, before the caller has had a chance to
    // assign a label.
    std::string label = "?";
    Ref<Recorder> partner;
};

/// Has no per-frame callback, so the frame loop never visits it.
class Quiet final : public Component {};

class Thrower final : public Component {
public:
    void EngineFrame() override { throw InvalidOperationError("broken every frame"); }
};

// The negative order puts its first frame ahead of plain Recorders even when it is added last. As
// a Recorder itself, it is also found by searches for that class.
class Initialiser final : public Recorder {
public:
    int FirstFrameOrder() const override { return -100; }
};

}  // namespace SceneProbe

namespace {

using namespace Engine;
using namespace SceneProbe;
using testing::ElementsAre;

class ComponentTest : public Testing::EngineTest {
protected:
    ComponentTest() {
        Register<Recorder, Quiet, Thrower, Initialiser>();
        Journal().clear();
    }

    static std::vector<std::string>& Journal() { return Recorder::Journal(); }

    // The label is set after AddComponent returns. On an active object waking is therefore
    // journaled as "?:wake"; on an inactive one waking comes later and carries the real label.
    static Recorder& Add(SceneObject& object, std::string label) {
        auto& recorder = object.AddComponent<Recorder>();
        recorder.label = std::move(label);
        return recorder;
    }
};

TEST_F(ComponentTest, WakesAtOnceThenHasFirstFramesBeforeAnyFrame) {
    SceneObject& object = SceneObject::Create("A");
    Add(object, "a");
    Add(object, "b");
    // Added last on purpose: its order of -100 must move it from third place when waking to first
    // place in the frame.
    object.AddComponent<Initialiser>().label = "init";
    EXPECT_THAT(Journal(), ElementsAre("?:wake", "?:enabled", "?:wake", "?:enabled", "?:wake", "?:enabled"));
    Journal().clear();
    Step();
    // Frame callbacks follow the order of the first frames.
    EXPECT_THAT(Journal(), ElementsAre("init:first", "a:first", "b:first", "init:frame", "a:frame", "b:frame",
                                       "init:late", "a:late", "b:late"));
}

TEST_F(ComponentTest, InactiveObjectsWakeOnActivationParentFirst) {
    SceneObject& parent = SceneObject::Create("Parent");
    parent.SetActive(false);
    SceneObject& child = SceneObject::Create("Child", &parent);
    Add(parent, "parent");
    Recorder& late = Add(child, "child");
    // This second Recorder on the parent is added after the child's and keeps the label "?". It
    // still wakes before the child's, so the order follows the hierarchy and not the time of
    // adding.
    late.partner = &parent.AddComponent<Recorder>();
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_THAT(Journal(),
                ElementsAre("parent:wake", "parent:enabled", "?:wake", "?:enabled", "child:wake", "child:enabled"));
    Journal().clear();
    // Deactivating the parent disables the child's component too, although the child's own active
    // flag stays set.
    parent.SetActive(false);
    EXPECT_THAT(Journal(), ElementsAre("parent:disabled", "?:disabled", "child:disabled"));
}

TEST_F(ComponentTest, DestructionWaitsForTheEndOfTheFrameAndCascades) {
    SceneObject& parent = SceneObject::Create("Parent");
    parent.SetLocalPosition({3, 0, 0});
    SceneObject& child = SceneObject::Create("Child", &parent);
    Add(parent, "parent");
    Add(child, "child");
    Step();
    Journal().clear();

    // A Ref does not keep the object alive: once the object is gone it tests false, equals nullptr
    // and throws when followed.
    Ref<SceneObject> kept = child;
    // Only schedules the destruction. Both objects still count and still get their frame and late
    // callbacks in the next Step(), after which the parent is torn down before the child.
    Destroy(parent);
    EXPECT_TRUE(kept);
    EXPECT_EQ(app->GetScenes().ObjectCount(), 2);
    Step();
    // The child has no offset of its own, so its x of 3 comes from the parent. It still reads 3
    // although the parent's destroyed callback has already run.
    EXPECT_THAT(Journal(), ElementsAre("parent:frame", "child:frame", "parent:late", "child:late", "parent:disabled",
                                       "parent:destroyed@3", "child:disabled", "child:destroyed@3"));
    EXPECT_FALSE(kept);
    EXPECT_EQ(kept, nullptr);
    EXPECT_THAT([&] { kept->Name(); }, Testing::Fails<NullReferenceError>("destroyed"));
    EXPECT_EQ(app->GetScenes().ObjectCount(), 0);
}

// Covers changes made while the engine is in the middle of calling the component: destruction from
// the first frame, and deactivation from within AddComponent.
TEST_F(ComponentTest, ACallbackMayDestroyOrDeactivateItsOwnObject) {
    struct SelfDestroying final : Component {
        void OnFirstFrame() override { DestroyImmediate(GetObject()); }
    };
    struct SelfHiding final : Component {
        void OnEnabled() override { GetObject().SetActive(false); }
    };
    Register<SelfDestroying, SelfHiding>();
    SceneObject& doomed = SceneObject::Create("Doomed");
    doomed.AddComponent<SelfDestroying>();
    // After the step the plain reference to the doomed object must not be used, so a Ref watches
    // it instead.
    Ref<SceneObject> watch = doomed;
    SceneObject& hidden = SceneObject::Create("Hidden");
    Recorder& recorder = Add(hidden, "hidden");
    // OnEnabled runs inside this call, so the object is already inactive on the next line and the
    // Recorder added earlier is switched off with it.
    hidden.AddComponent<SelfHiding>();
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_FALSE(recorder.IsActiveAndEnabled());
    Step(2);
    EXPECT_FALSE(watch);
}

TEST_F(ComponentTest, ExceptionsAreLoggedWithThePathAndDoNotFlood) {
    SceneObject& parent = SceneObject::Create("Academy");
    SceneObject::Create("Broken", &parent).AddComponent<Thrower>();
    Add(parent, "after");
    Step(8);
    // Logged at the 1st, 2nd, 4th and 8th time.
    EXPECT_EQ(Testing::TakeErrors("Academy/Broken (Thrower): broken every frame"), 1);
    // Eight throws leave four log entries. The check above takes the one with the full path and
    // text, which leaves three for this shorter text.
    EXPECT_EQ(Testing::TakeErrors("broken every frame"), 3);
    // The neighbour gets all eight frames, so an exception in one component does not cut the frame
    // short for others.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "after:frame"), 8);
}

TEST_F(ComponentTest, PauseAndQuitReachEveryAwakeComponent) {
    SceneObject& object = SceneObject::Create("A");
    Recorder& disabled = Add(object, "off");
    // Disabled but already awake, so it still hears of pausing and quitting. The component on the
    // inactive object has not woken and hears nothing.
    disabled.SetEnabled(false);
    SceneObject& never = SceneObject::Create("Never");
    never.SetActive(false);
    Add(never, "asleep");
    int suspended = 0;
    Connection connection = app->Suspended.Add([&] { ++suspended; });
    Journal().clear();
    app->SetPaused(true);
    // Repeating the current state tells nobody again: the five calls here give three journal
    // entries and raise Suspended twice.
    app->SetPaused(true);
    app->SetPaused(false);
    app->Quit();
    app->Quit();
    EXPECT_THAT(Journal(), ElementsAre("off:paused", "off:resumed", "off:quitting"));
    EXPECT_EQ(suspended, 2);
}

TEST_F(ComponentTest, InstantiateCopiesDeeplyAndRemapsReferencesInside) {
    SceneObject& outside = SceneObject::Create("Outside");
    Recorder& outer = Add(outside, "outer");
    SceneObject& original = SceneObject::Create("Original");
    original.SetActive(false);
    SceneObject& child = SceneObject::Create("Child", &original);
    child.SetLocalPosition({0, 2, 0});
    Recorder& top = Add(original, "top");
    Recorder& below = Add(child, "below");
    // One reference points inside the copied tree and the other outside it. The first must lead to
    // the copied child, the second must still lead to the same outer component.
    top.partner = below;
    below.partner = outer;
    below.SetEnabled(false);

    // The original is inactive and so is its copy, which means nothing in the copy wakes until
    // SetActive(true) below.
    SceneObject& copy = Instantiate(original, Vector3(5, 0, 0), Quaternion());
    EXPECT_EQ(copy.Name(), "Original");
    EXPECT_FALSE(copy.ActiveSelf());
    auto* copiedTop = copy.GetComponent<Recorder>();
    auto* copiedBelow = copy.Child(0).GetComponent<Recorder>();
    ASSERT_TRUE(copiedTop && copiedBelow);
    EXPECT_EQ(copiedTop->partner.Get(), copiedBelow);
    EXPECT_EQ(copiedBelow->partner.Get(), &outer);
    EXPECT_FALSE(copiedBelow->Enabled());
    // The given position applies to the copied root. The child keeps its local (0, 2, 0) and ends
    // up at (5, 2, 0).
    EXPECT_FLOAT_EQ(copy.Child(0).Position().x, 5);
    EXPECT_FLOAT_EQ(copy.Child(0).Position().y, 2);

    Journal().clear();
    copy.SetActive(true);
    // The copy of "below" is disabled, so it wakes with its object but is not enabled.
    EXPECT_THAT(Journal(), ElementsAre("top:wake", "top:enabled", "below:wake"));
}

TEST_F(ComponentTest, FindsComponentsByClassInParentsChildrenAndScenes) {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& middle = SceneObject::Create("Middle", &root);
    SceneObject& hidden = SceneObject::Create("Hidden", &middle);
    hidden.SetActive(false);
    Recorder& deep = Add(hidden, "deep");
    Recorder& initialiser = root.AddComponent<Initialiser>();
    EXPECT_EQ(middle.GetComponentInParent<Recorder>(), &initialiser);
    EXPECT_EQ(root.GetComponentInChildren<Quiet>(), nullptr);
    // Searches skip inactive objects unless passed true, so the Recorder on the hidden object
    // shows up in the next check only.
    EXPECT_EQ(middle.GetComponentsInChildren<Recorder>().size(), 0u);
    EXPECT_EQ(middle.GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{&deep}));
    Quiet& quiet = middle.AddComponent<Quiet>();
    middle.SetActive(false);
    EXPECT_EQ(hidden.GetComponentInParent<Quiet>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInParent<Quiet>(true), &quiet);
    // An inactive object on the way up does not end the search: middle is passed over, and the
    // active root above it still matches.
    EXPECT_EQ(hidden.GetComponentInParent<Initialiser>(), &initialiser);
    middle.SetActive(true);
    EXPECT_EQ(FindComponent<Recorder>(), &initialiser);
    EXPECT_EQ(FindComponents<Recorder>(true).size(), 2u);
    // A path from a known object reaches inactive children, whereas FindObject below passes over
    // them.
    EXPECT_EQ(root.Find("Middle/Hidden"), &hidden);
    EXPECT_EQ(hidden.Path(), "Root/Middle/Hidden");
    EXPECT_EQ(app->GetScenes().FindObject("Middle"), &middle);
    EXPECT_EQ(app->GetScenes().FindObject("Hidden"), nullptr);
}

TEST_F(ComponentTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    SceneObject& a = SceneObject::Create("A");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalRotation(AngleAxis(90, Axis::up));
    SceneObject& b = SceneObject::Create("B");
    b.SetLocalPosition({1, 2, 3});
    // Keeps the world pose by default, so b stays at (1, 2, 3) although its new parent is moved
    // and turned.
    b.SetParent(&a);
    EXPECT_NEAR(b.Position().x, 1, 1e-5);
    EXPECT_NEAR(b.Position().z, 3, 1e-5);
    b.SetParent(nullptr, Keep::LocalPose);
    b.SetLocalPosition({1, 2, 3});
    // Now the local values are kept and read in a's space. The turn of 90 degrees about up takes
    // (1, 2, 3) to (3, 2, -1), and a's x of 10 makes that (13, 2, -1).
    b.SetParent(&a, Keep::LocalPose);
    const Vector3 moved = b.Position();
    EXPECT_NEAR(moved.x, 10 + 3, 1e-5);
    EXPECT_NEAR(moved.z, -1, 1e-5);
    // b is already a child of a, so this would close a loop in the hierarchy and is refused.
    EXPECT_THAT([&] { a.SetParent(&b); }, Testing::Fails<InvalidOperationError>());
    // Moving an ancestor must change the version of b as well, even though b's own local values
    // stay the same.
    const auto version = b.PoseVersion();
    a.SetLocalPosition({0, 0, 0});
    EXPECT_NE(b.PoseVersion(), version);
}

}  // namespace
