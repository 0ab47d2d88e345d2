/*
 * Checks how components and data objects bind to a scene's notification bus, listen through it and
 * let go of it again. A component gets its bus from the initialiser passed to Setup, registers its
 * handler there, and loses it on Shutdown or destruction. The tests post on the bus and read a
 * counter in the handler, so a missing or doubled registration shows as a wrong number. Wrong call
 * orders are checked by their exceptions or logged errors.
 */
#include <gmock/gmock.h>

#include "framework/hierarchy/hierarchy_helper.h"
#include "framework/notifications/notification_behaviour.h"
#include "framework/notifications/notification_manager.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using ::Testing::Fails;
using ::Testing::TakeErrors;

struct Ping final : BaseNotification {};

class Listening final : public BaseNotificationBehaviour {
public:
    static void Describe(TypeBuilder<Listening>& type) { type.Base<BaseNotificationBehaviour>(); }
    void Setup(IInitialiser& initialiser) override {
        // The base call comes first because Listen takes no bus argument and relies on the
        // initialiser bound here.
        BaseNotificationBehaviour::Setup(initialiser);
        TheJournal().Write("setup " + Name());
        Listen<Ping>(this, [this](Ping&) { ++heard; });
    }
    int heard = 0;
};

class Proxied final : public BaseNotificationBehaviourOf<std::string> {
public:
    static void Describe(TypeBuilder<Proxied>& type) { type.Base<BaseNotificationBehaviourOf<std::string>>(); }
};

class ListeningObject final : public BaseNotificationObject {
public:
    static void Describe(TypeBuilder<ListeningObject>& type) { type.Base<BaseNotificationObject>(); }
};

class NotificationComponents : public FrameworkTest {
protected:
    // Must stay above bus, which is initialised from it; members are initialised in declaration
    // order.
    TestInitialiser& initialiser = StartScene("scene");
    NotificationManager& bus = *initialiser.GetNotificationManager();
};

TEST_F(NotificationComponents, SetUpOnceAndValidatedInTheFirstFrame) {
    auto& listening = SceneObject::Create("Listening").AddComponent<Listening>();
    listening.Setup(initialiser);
    EXPECT_THAT([&] { listening.Setup(initialiser); },
                Fails<InvalidOperationError>("Cannot call Setup() more than once for Kelvane.Testing."));
    // Left without Setup on purpose, so that the next frame reports it exactly once.
    auto& forgotten = SceneObject::Create("Forgotten").AddComponent<Listening>();
    (void)forgotten;
    Step();
    EXPECT_EQ(TakeErrors("Setup() hasn't been called for Kelvane.Testing."), 1);
    // TakeErrors removes what it counts. The name belongs to the same error, already taken by the
    // line before, so nothing is left to find.
    EXPECT_EQ(TakeErrors("with name scene:Forgotten."), 0) << "claimed above";
    bus.Trigger(Ping());
    EXPECT_EQ(listening.heard, 1);
}

// SetupBehaviours must reach a child whose parent is inactive. The component then wakes in a later
// frame, already set up, and the single Ping is heard once.
TEST_F(NotificationComponents, AnInactiveComponentSetUpBeforeItWakesPassesLater) {
    auto& parent = SceneObject::Create("Parent");
    parent.SetActive(false);
    auto& child = SceneObject::Create("Child", &parent);
    auto& listening = child.AddComponent<Listening>();
    Hierarchy::HierarchyHelper::SetupBehaviours(initialiser, parent);
    Step();
    parent.SetActive(true);
    Step();
    bus.Trigger(Ping());
    EXPECT_EQ(listening.heard, 1);
}

TEST_F(NotificationComponents, DestructionAndShutdownStopListening) {
    auto& destroyed = SceneObject::Create("Destroyed").AddComponent<Listening>();
    destroyed.Setup(initialiser);
    auto& shut = SceneObject::Create("Shut").AddComponent<Listening>();
    shut.Setup(initialiser);
    Step();
    Destroy(destroyed.GetObject());
    shut.Shutdown();
    EXPECT_THAT([&] { shut.Shutdown(); }, Fails<InvalidOperationError>("Cannot call Shutdown() while not initialised"));
    // A frame passes before the post, so the destroyed component is gone by then; its reference
    // must not be used after this.
    Step();
    bus.Trigger(Ping());
    EXPECT_EQ(shut.heard, 0) << "a shut-down component is not called";
    EXPECT_FALSE(bus.IsListening<Ping>(&shut));

    // A component that goes away before any Setup has nothing to shut down, and its destruction
    // must not fail for that.
    auto& never = SceneObject::Create("Never").AddComponent<Listening>();
    DestroyImmediate(never.GetObject());
    Step();
}

// Shutdown is what permits a second Setup; without it the call would throw. The new initialiser's
// bus then reaches the component, and the count of 1 shows a single registration there.
TEST_F(NotificationComponents, SetupAgainBindsToAnotherBus) {
    auto& listening = SceneObject::Create("Listening").AddComponent<Listening>();
    listening.Setup(initialiser);
    Step();
    listening.Shutdown();
    Scene& otherScene = app->GetScenes().Create("other");
    auto& otherInitialiser = SceneObject::Create("Initialiser", otherScene).AddComponent<TestInitialiser>();
    Step();
    listening.Setup(otherInitialiser);
    EXPECT_EQ(listening.GetInitialiser(), &otherInitialiser);
    otherInitialiser.GetNotificationManager()->Trigger(Ping());
    EXPECT_EQ(listening.heard, 1);
}

TEST_F(NotificationComponents, ProxyComponentsNeedTheirProxy) {
    auto& proxied = SceneObject::Create("Proxied").AddComponent<Proxied>();
    EXPECT_THAT([&] { proxied.Setup(initialiser); },
                Fails<InvalidOperationError>("Incorrect version of Setup() called on Kelvane.Testing."));
    // The refused Setup leaves the component unbound, so setting it up with a proxy still
    // succeeds.
    Hierarchy::HierarchyHelper::SetupBehaviours(initialiser, std::string("carried"), proxied.GetObject());
    EXPECT_EQ(proxied.Proxy(), "carried");

    auto& plain = SceneObject::Create("Plain").AddComponent<Listening>();
    Hierarchy::HierarchyHelper::SetupBehaviours(initialiser, std::string("ignored"), plain.GetObject());
    EXPECT_TRUE(plain.IsSetUp()) << "without a proxy form the plain set-up runs";
}

TEST_F(NotificationComponents, DataObjects) {
    auto object = BaseNotificationObject::Create<ListeningObject>(initialiser);
    int heard = 0;
    object->Listen<Ping>(object.get(), [&](Ping&) { ++heard; });
    object->Trigger(Ping());
    // Reset drops the handler but keeps the bus: the next Trigger does not throw, and heard stays
    // at 1.
    object->Reset();
    object->Trigger(Ping());
    EXPECT_EQ(heard, 1);

    // An object that was not given an initialiser accepts Reset and Dispose, but cannot post.
    auto loose = MakeAsset<ListeningObject>();
    loose->Reset();
    loose->Dispose();
    EXPECT_THROW(loose->Trigger(Ping()), InvalidOperationError) << "no bus before Setup";
}

}  // namespace
}  // namespace Kelvane::Testing
