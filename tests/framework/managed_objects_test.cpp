/*
 * Checks how long objects bound to a manager live and who may end them. The fixture starts a scene
 * that acquires Owner and OtherOwner; tests then bind workers, behaviours or data assets to a
 * manager and, in several cases, start further scenes to hand the manager over or let it shut
 * down. The test's own shared pointers keep disposed workers alive, so their counters can still be
 * read afterwards.
 */
#include <gmock/gmock.h>

#include "framework/managed/managed_object.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;

struct Ping final : BaseNotification {};

class Owner final : public Manager {
public:
    static void Describe(TypeBuilder<Owner>& type) { type.Base<Manager>(); }
};

class OtherOwner final : public Manager {
public:
    static void Describe(TypeBuilder<OtherOwner>& type) { type.Base<Manager>(); }
};

class ITagged {
public:
    virtual ~ITagged() = default;
};

/// Counts its disposals and frames.
class Worker : public ManagedObject<Owner> {
public:
    explicit Worker(std::string name = {}) : name(std::move(name)) {}
    void OnShutdown() override {
        // Counted before the base call, which unbinds the manager. Once unbound, a further
        // shutdown adds nothing, so a count of 1 means one real disposal.
        if (GetManager()) ++disposed;
        ManagedObject::OnShutdown();
    }
    UpdateState OnFrame() override {
        ++frames;
        return UpdateState::Updating;
    }
    std::string name;
    int disposed = 0, frames = 0;
};

class TaggedWorker final : public Worker, public ITagged {
public:
    using Worker::Worker;
};

// Bound to the base Manager type, so Owner and OtherOwner both accept it as far as types go, and
// the refusal tested below comes at run time.
class AnyManagerWorker final : public ManagedObject<Manager> {
public:
    void OnShutdown() override {
        if (GetManager()) ++disposed;
        ManagedObject::OnShutdown();
    }
    int disposed = 0;
};

class Panel final : public ManagedBehaviour<Owner> {
public:
    static void Describe(TypeBuilder<Panel>& type) { type.Base<ManagedBehaviour<Owner>>(); }
};

class Record final : public ManagedDataAsset<Owner> {
public:
    static void Describe(TypeBuilder<Record>& type) { type.Base<ManagedDataAsset<Owner>>(); }
};

class ManagedObjects : public FrameworkTest {
protected:
    TestInitialiser& initialiser = StartScene("first", [](Initialiser& acquirer) {
        acquirer.AcquireManager<Owner>();
        acquirer.AcquireManager<OtherOwner>();
    });
    // Members are initialised in declaration order, so the scene has run and the managers exist by
    // now.
    Owner& owner = initialiser.GetManager<Owner>();
    OtherOwner& other = initialiser.GetManager<OtherOwner>();
};

TEST_F(ManagedObjects, SceneScopedObjectsEndWithTheSceneAndPersistentOnesWithTheManager) {
    auto scoped = owner.CreateManagedObject<Owner, Worker>("scoped");
    auto persistent = owner.CreateManagedObject<Owner, TaggedWorker>("persistent");
    owner.PersistManagedObject(*persistent);
    // Repeating the call adds nothing: the count stays at 2, one for each object.
    owner.PersistManagedObject(*persistent);
    EXPECT_EQ(owner.ManagedCount(), 2);
    EXPECT_EQ(&scoped->GetInitialiser(), &initialiser);
    auto tagged = owner.GetManagedObjects<ITagged>();
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0], dynamic_cast<ITagged*>(persistent.get()));

    // Acquiring Owner again hands it over, which ends the scene-scoped worker and spares the
    // persistent one. The third scene acquires no Owner, so the manager shuts down and takes the
    // persistent worker with it.
    StartScene("second", [](Initialiser& acquirer) { acquirer.AcquireManager<Owner>(); });
    EXPECT_EQ(scoped->disposed, 1);
    EXPECT_EQ(scoped->GetManager(), nullptr);
    EXPECT_EQ(persistent->disposed, 0);
    StartScene("third");
    EXPECT_EQ(persistent->disposed, 1) << "the manager was shut down";
}

TEST_F(ManagedObjects, ReleasingChecksOwnershipFirst) {
    auto worker = owner.CreateManagedObject<Owner, Worker>();
    EXPECT_THAT([&] { other.ReleaseManagedObject(*worker); },
                Fails<InvalidOperationError>("Object is not owned by this manager. Ensure OtherOwner."));
    EXPECT_EQ(worker->disposed, 0) << "another manager's object is left alone";
    EXPECT_THAT([&] { other.PersistManagedObject(*worker); },
                Fails<InvalidOperationError>("Managed object cannot be found."));
    EXPECT_EQ(other.ManagedCount(), 0) << "a refused persist changes nothing";

    owner.PersistManagedObject(*worker);
    owner.ReleaseManagedObject(*worker);
    EXPECT_EQ(worker->disposed, 1);
    EXPECT_EQ(owner.ManagedCount(), 0);
    EXPECT_THAT([&] { owner.ReleaseManagedObject(*worker); },
                Fails<InvalidOperationError>("Object is not owned by this manager. Ensure Owner."));
    worker->Dispose();
    EXPECT_EQ(worker->disposed, 1) << "disposing twice does nothing";
}

TEST_F(ManagedObjects, ASecondBindingIsRefusedAndNotKept) {
    auto shared = std::make_shared<AnyManagerWorker>();
    owner.RegisterManagedObject<Manager>(shared);
    // Without this the scene change below would dispose the worker as scene-scoped, and the zero
    // count could not show that OtherOwner left it alone.
    owner.PersistManagedObject(*shared);
    EXPECT_THAT([&] { other.RegisterManagedObject<Manager>(shared); },
                Fails<InvalidOperationError>("Object has already been registered with a manager"));
    EXPECT_EQ(other.ManagedCount(), 0);
    EXPECT_EQ(shared->GetManager(), &owner);

    StartScene("second", [](Initialiser& acquirer) { acquirer.AcquireManager<Owner>(); });
    EXPECT_EQ(shared->disposed, 0) << "the manager that was refused does not dispose it when it shuts down";
    EXPECT_EQ(shared->GetManager(), &owner);
}

TEST_F(ManagedObjects, AManagedObjectRunsItsFramesUntilDisposed) {
    auto worker = owner.CreateManagedObject<Owner, Worker>();
    worker->RegisterForUpdate(UpdateType::Frame);
    Step(2);
    EXPECT_EQ(worker->frames, 2);
    owner.ReleaseManagedObject(*worker);
    // Release also ends the frame updates, so the count stays at 2 instead of reaching 4.
    Step(2);
    EXPECT_EQ(worker->frames, 2);
    EXPECT_FALSE(worker->IsRegisteredForUpdate(UpdateType::Frame));
    EXPECT_THROW(worker->Trigger(Ping()), InvalidOperationError) << "no manager once disposed";
}

TEST_F(ManagedObjects, BehavioursAndDataAssetsStopListening) {
    auto& panel = SceneObject::Create("Panel").AddComponent<Panel>();
    owner.RegisterManagedBehaviour<Owner>(&panel);
    auto record = MakeAsset<Record>();
    owner.RegisterManagedDataAsset<Owner>(record);
    int heard = 0;
    // Adding 1 here and 10 below tells the listeners apart: 11 means both heard once. After the
    // disposal, 12 would mean that the panel still listens and 21 that the record does.
    panel.Listen<Ping>(&panel, [&](Ping&) { heard += 1; });
    record->Listen<Ping>(record.get(), [&](Ping&) { heard += 10; });
    owner.Trigger(Ping());
    EXPECT_EQ(heard, 11);

    Destroy(panel.GetObject());
    record->Dispose();
    // Destruction completes with the frame, so one has to pass before the second trigger.
    Step();
    owner.Trigger(Ping());
    EXPECT_EQ(heard, 11) << "a destroyed component and a disposed asset are not called";
    StartScene("second", [](Initialiser& acquirer) { acquirer.AcquireManager<Owner>(); });
    // The first scene is not unloaded, so its initialiser can still be asked, and Owner was handed
    // over rather than ended.
    EXPECT_EQ(initialiser.GetManager<Owner>().ManagedCount(), 0);
}

TEST_F(ManagedObjects, DisposingABehaviourDestroysTheComponentOnly) {
    auto& object = SceneObject::Create("Panel");
    // The Ref turns false once the component is destroyed, which a plain reference could not show.
    Ref<Panel> panel = &object.AddComponent<Panel>();
    owner.RegisterManagedBehaviour<Owner>(panel.Get());
    owner.ReleaseManagedObject(*panel);
    Step();
    EXPECT_FALSE(panel);
    EXPECT_FALSE(object.IsDestroyed());
}

}  // namespace
}  // namespace Kelvane::Testing
