/*
 * Checks the order in which managers are initialised, registered, activated, handed over and shut
 * down as scenes come and go, along with pausing, the application root and the terminate handler.
 * Managers A, B, C and T write their hooks to the journal; an initialiser acquires them when its
 * scene starts, and a later scene keeps those it acquires again and ends the rest. Where earlier
 * steps have written lines, a test empties the journal first. The Nesting service must be set
 * before StartScene, since A reads it inside its hooks.
 */
#include <gmock/gmock.h>

#include <cstdio>

#include "framework/execution/execution_manager.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "framework/logging/debug_logging_configuration.h"
#include "framework/notifications/notification_manager.h"
#include "framework_test.h"

namespace Kelvane::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;
using ::Testing::TakeErrors;

class IMarked {
public:
    virtual ~IMarked() = default;
};

/// How a manager acquires another inside its hooks, set by the test.
struct Nesting {
    bool inInitialise = false;
    bool inRegister = false;
};

class ManagerB final : public RecordingManager, public IMarked {
public:
    // Names Manager as the base and steps over RecordingManager, which has no Describe of its own.
    static void Describe(TypeBuilder<ManagerB>& type) { type.Base<Manager>(); }
    std::string Label() const override { return "B"; }
};

class ManagerA final : public RecordingManager {
public:
    static void Describe(TypeBuilder<ManagerA>& type) { type.Base<Manager>(); }
    std::string Label() const override { return "A"; }
    void OnInitialise() override {
        // Written before the nested acquisition, so the journal shows the hooks of B falling
        // between this line and "A initialise".
        TheJournal().Write("A initialise begins");
        if (App().Service<Nesting>().inInitialise) GetInitialiser()->AcquireManager<ManagerB>();
        RecordingManager::OnInitialise();
    }
    void OnRegister() override {
        RecordingManager::OnRegister();
        if (App().Service<Nesting>().inRegister) GetInitialiser()->AcquireManager<ManagerB>();
    }
};

class ManagerC final : public RecordingManager, public IMarked {
public:
    static void Describe(TypeBuilder<ManagerC>& type) { type.Base<Manager>(); }
    std::string Label() const override { return "C"; }
};

/// Stands in for the scene manager: only the scene "managed" is loaded through it.
class LoadTracker final : public RecordingManager, public IManagedSceneLoads {
public:
    static void Describe(TypeBuilder<LoadTracker>& type) { type.Base<Manager>(); }
    std::string Label() const override { return "T"; }
    bool IsManagedSceneLoad(std::string_view sceneName) const override { return sceneName == "managed"; }
};

using ManagerLifecycle = FrameworkTest;

TEST_F(ManagerLifecycle, AnInitialiserAcquiresTheBaseThreeThenItsOwn) {
    auto& initialiser = StartScene("first", [](Initialiser& acquirer) { acquirer.AcquireManager<ManagerA>(); });

    std::vector<std::string> names;
    for (BaseManager* manager : initialiser.AcquiredManagers()) names.push_back(manager->Name());
    EXPECT_THAT(names,
                ElementsAre("DebugLoggingConfigurationManager", "ExecutionManager", "NotificationManager", "ManagerA"));
    EXPECT_EQ(&initialiser.GetManager<ManagerA>(), initialiser.TryGetManager<ManagerA>());
    EXPECT_NE(initialiser.GetNotificationManager(), nullptr);
    EXPECT_EQ(initialiser.TryGetManager<ManagerB>(), nullptr);
    EXPECT_THROW(initialiser.GetManager<ManagerB>(), KeyNotFoundError);

    auto& managerA = initialiser.GetManager<ManagerA>();
    EXPECT_EQ(managerA.GetObject().Parent()->Name(), "ManagerRoot");
    EXPECT_EQ(managerA.GetObject().Parent()->Parent()->Name(), "Kelvane");
    EXPECT_THAT(TheJournal().Take(),
                ElementsAre("A initialise begins", "A initialise", "A register", "A activate new", "first activate"));
    // By now OnInitialise has returned, so a late acquisition is refused with an error.
    EXPECT_THAT([&] { initialiser.AcquireManager<ManagerB>(); },
                Fails<InvalidOperationError>("AcquireManager may only be called from the OnInitialise method"));
}

TEST_F(ManagerLifecycle, AManagerAcquiredInsideInitialiseIsActivatedFirst) {
    App().Service<Nesting>().inInitialise = true;
    StartScene("first", [](Initialiser& acquirer) {
        acquirer.AcquireManager<ManagerA>();
        // Acquiring the same type again repeats no hook: the journal below shows each line of A
        // once.
        acquirer.AcquireManager<ManagerA>();
    });
    // B is acquired while A is still initialising, so B finishes its registration first and takes
    // the earlier place in the activation order.
    EXPECT_THAT(TheJournal().Take(), ElementsAre("A initialise begins", "B initialise", "B register", "A initialise",
                                                 "A register", "B activate new", "A activate new", "first activate"));
}

TEST_F(ManagerLifecycle, AManagerAcquiredInsideRegisterIsActivatedAfter) {
    App().Service<Nesting>().inRegister = true;
    StartScene("first", [](Initialiser& acquirer) { acquirer.AcquireManager<ManagerA>(); });
    // Here A has already registered when it acquires B, so A keeps the earlier place and is
    // activated first.
    EXPECT_THAT(TheJournal().Take(), ElementsAre("A initialise begins", "A initialise", "A register", "B initialise",
                                                 "B register", "A activate new", "B activate new", "first activate"));
}

TEST_F(ManagerLifecycle, ASceneChangeHandsOverWhatIsAcquiredAndEndsTheRest) {
    auto& first = StartScene("first", [](Initialiser& acquirer) {
        acquirer.AcquireManager<ManagerA>();
        acquirer.AcquireManager<ManagerB>();
        acquirer.AcquireManager<ManagerC>();
    });
    // Refs, because A and B are destroyed with the scene change and the test then checks that they
    // are gone.
    Ref<ManagerA> managerA = &first.GetManager<ManagerA>();
    Ref<ManagerB> managerB = &first.GetManager<ManagerB>();
    Ref<NotificationManager> bus = first.GetNotificationManager();
    Scene& firstScene = first.GetObject().GetScene();
    TheJournal().Take();

    auto& second = StartScene("second", [](Initialiser& acquirer) { acquirer.AcquireManager<ManagerC>(); });
    // The old scene is deactivated as a whole before C is registered with the new initialiser. C
    // gets no second initialise line and no "new", while A and B are shut down after the hand-over
    // and before the second initialiser is activated.
    EXPECT_THAT(TheJournal().Take(),
                ElementsAre("A deactivate", "B deactivate", "C deactivate", "first deactivate", "C register",
                            "C activate", "A shutdown", "A disabled", "B shutdown", "B disabled", "second activate"));
    EXPECT_EQ(second.GetNotificationManager(), bus.Get()) << "the bus is handed over";
    EXPECT_FALSE(managerA) << "dropped managers are destroyed at the end of the frame";
    EXPECT_FALSE(managerB);
    // The first scene is no longer active but still loaded, so its initialiser can be asked until
    // the Unload below.
    EXPECT_TRUE(first.GetManager<ManagerC>().Enabled());

    app->GetScenes().Unload(firstScene);
    Step();
    // B implements IMarked too but was dropped, so C alone is listed.
    std::vector<IMarked*> marked = second.GetManagerImplementerList<IMarked>();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0], dynamic_cast<IMarked*>(&second.GetManager<ManagerC>()));
}

TEST_F(ManagerLifecycle, ManagersHandedOverReachTheBusAfterTheirInitialiserIsGone) {
    auto& first = StartScene("first", [](Initialiser& acquirer) {
        acquirer.AcquireManager<ManagerA>();
        acquirer.AcquireManager<ManagerB>();
    });
    auto& managerA = first.GetManager<ManagerA>();
    int heard = 0;
    managerA.Listen<BaseNotification>(&managerA, [&](BaseNotification&) { ++heard; });
    // Fetched before the unload, because the initialiser goes with its scene and must not be used
    // after it.
    Ref<NotificationManager> bus = first.GetNotificationManager();
    app->GetScenes().Unload(first.GetObject().GetScene());
    Step();

    // The previous initialiser is gone: the hand-over reaches the bus through what the managers saw last.
    StartScene("second", [](Initialiser& acquirer) { acquirer.AcquireManager<ManagerB>(); });
    bus->Trigger(BaseNotification());
    EXPECT_EQ(heard, 0) << "the dropped manager stopped listening";
}

TEST_F(ManagerLifecycle, ImplementerListsAreCachedUntilTheNextAcquisition) {
    std::vector<std::size_t> seen;
    StartScene("first", [&](Initialiser& acquirer) {
        acquirer.AcquireManager<ManagerB>();
        seen.push_back(acquirer.GetManagerImplementerList<IMarked>().size());
        acquirer.AcquireManager<ManagerC>();
        seen.push_back(acquirer.GetManagerImplementerList<IMarked>().size());
    });
    // C implements IMarked as well, yet the second size is 1 and not 2: the list made by the first
    // call is reused, and acquiring C in the same callback does not rebuild it.
    EXPECT_THAT(seen, ElementsAre(1, 1));
}

TEST_F(ManagerLifecycle, PauseAndQuitReportOnePauseEach) {
    // Each case is paired with the expected list at the same index. Pausing twice reports once and
    // quitting adds nothing more; quitting unpaused reports a pause of its own; after a resume,
    // quitting pauses again.
    const std::vector<std::vector<bool>> cases = {{true, true}, {}, {true, false}};
    const std::vector<std::vector<std::string>> expected = {
        {"A pause"}, {"A pause"}, {"A pause", "A resume", "A pause"}};
    for (std::size_t index = 0; index < cases.size(); ++index) {
        StartScene("scene", [](Initialiser& acquirer) { acquirer.AcquireManager<ManagerA>(); });
        TheJournal().Take();
        for (bool paused : cases[index]) app->SetPaused(paused);
        app->Quit();
        std::vector<std::string> pauses;
        for (const auto& line : TheJournal().Take()) {
            if (line.find("pause") != std::string::npos || line.find("resume") != std::string::npos) {
                pauses.push_back(line);
            }
        }
        EXPECT_EQ(pauses, expected[index]) << "case " << index;
        // Quit has ended the application, so the next case needs a new one.
        Restart();
    }
}

TEST_F(ManagerLifecycle, OneRootPerApplication) {
    auto& root = Hierarchy::HierarchyHelper::GetKelvaneRoot();
    EXPECT_EQ(&Hierarchy::HierarchyHelper::GetKelvaneRoot(), &root);
    EXPECT_EQ(root.GetObject().Name(), "Kelvane");

    auto& second = SceneObject::Create("Second");
    second.AddComponent<Hierarchy::KelvaneRoot>();
    EXPECT_EQ(TakeErrors("You can only ever instantiate one KelvaneRoot."), 1);
    Destroy(second);
    Step();
    EXPECT_EQ(Hierarchy::KelvaneRoot::Instance(), &root) << "destroying the refused root leaves the first";

    Scene& next = app->GetScenes().Create("next");
    app->GetScenes().Unload(app->GetScenes().Active());
    app->GetScenes().SetActive(next);
    Step();
    EXPECT_EQ(Hierarchy::KelvaneRoot::Instance(), &root) << "the root survives scene changes";
}

TEST_F(ManagerLifecycle, ASceneLoadedRoundTheSceneManagerWithoutAnInitialiserEndsEveryManager) {
    StartScene("first", [](Initialiser& acquirer) { acquirer.AcquireManager<ManagerA>(); });
    auto& root = Hierarchy::HierarchyHelper::GetChildOfKelvaneRoot<Hierarchy::ManagerRoot>();
    const Ref<Hierarchy::ManagerRoot> kept = &root;
    TheJournal().Take();
    // No LoadTracker has been acquired yet, so a scene without an initialiser goes unnoticed.
    root.OnSceneLoaded(app->GetScenes().Create("early"));
    Step(2);
    EXPECT_THAT(TheJournal().Take(), ElementsAre()) << "without a scene manager nothing is watched";

    StartScene("second", [](Initialiser& acquirer) {
        acquirer.AcquireManager<ManagerA>();
        acquirer.AcquireManager<LoadTracker>();
    });
    Scene& own = app->GetScenes().Create("own");
    SceneObject& sleeper = SceneObject::Create("Initialiser", own);
    // Inactive, so it acquires nothing and writes nothing, yet its presence marks the scene as
    // having an initialiser.
    sleeper.SetActive(false);
    sleeper.AddComponent<TestInitialiser>();
    root.OnSceneLoaded(app->GetScenes().Create("managed"));
    root.OnSceneLoaded(own);
    TheJournal().Take();
    // Two frames, since the reaction to a load comes one frame after it, as the next check shows.
    Step(2);
    EXPECT_THAT(TheJournal().Take(), ElementsAre()) << "a managed load, or a scene with its own initialiser";

    // Neither exempt by name nor holding an initialiser, this scene ends the managers, but not
    // until the following frame.
    root.OnSceneLoaded(app->GetScenes().Create("plain"));
    EXPECT_THAT(TheJournal().Take(), ElementsAre()) << "a frame later";
    Step();
    // Both managers are deactivated before either is shut down, in the order they were acquired.
    // The initialiser writes no line of its own.
    EXPECT_THAT(TheJournal().Take(),
                ElementsAre("A deactivate", "T deactivate", "A shutdown", "A disabled", "T shutdown", "T disabled"));
    Step();
    EXPECT_FALSE(kept) << "the manager root goes too";
}

TEST(UnhandledExceptionHandler, ListensWhileItLivesAndHandsOn) {
    const std::terminate_handler before = std::get_terminate();
    UnhandledExceptionHandler outer;
    const std::terminate_handler installed = std::get_terminate();
    EXPECT_NE(installed, before);
    // The second handler shares the installation: disposing it leaves the first one listening, and
    // the earlier terminate handler comes back when the last one is disposed.
    UnhandledExceptionHandler inner;
    inner.Dispose();
    EXPECT_EQ(std::get_terminate(), installed) << "the outer one still listens";
    outer.Dispose();
    EXPECT_EQ(std::get_terminate(), before);
    outer.Dispose();
    EXPECT_EQ(std::get_terminate(), before);

    // The statement runs in a child process, so ending it and replacing the terminate handler do
    // not touch the test run.
    EXPECT_EXIT(
        {
            std::set_terminate([] {
                std::fputs("handed on", stderr);
                // Ends the process at once without running destructors, as a terminate handler may
                // not return; 3 is the exit code checked below.
                std::_Exit(3);
            });
            UnhandledExceptionHandler first;
            UnhandledExceptionHandler second;
            std::terminate();
        },
        testing::ExitedWithCode(3), "handed on");
}

TEST_F(ManagerLifecycle, ChildrenOfTheRootAreFoundOnlyWhenActive) {
    auto& first = Hierarchy::HierarchyHelper::GetChildOfKelvaneRoot<Hierarchy::ManagerRoot>();
    EXPECT_EQ(&Hierarchy::HierarchyHelper::GetChildOfKelvaneRoot<Hierarchy::ManagerRoot>(), &first);
    // An inactive child is passed over and a new one made. The old one still exists, so the two
    // addresses cannot be equal by chance.
    first.GetObject().SetActive(false);
    EXPECT_NE(&Hierarchy::HierarchyHelper::GetChildOfKelvaneRoot<Hierarchy::ManagerRoot>(), &first);
}

}  // namespace
}  // namespace Kelvane::Testing
