/*
 * Takes loading screens through being shown, hidden and disposed, first as bare screens made with
 * LoadingScreen::Create and then through a manager that holds a default one. The fixture provides
 * the YAML that a screen loads, and its listeners append start, visible and hidden to a shared
 * recorder, so the tests can check order as well as outcome. Each test acts on a screen, advances
 * the application with Step and then reads the recorder, the canvas or the manager.
 */
#include "ui/model/loading_screen.h"

#include "ui_manager_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;
using Flags = LoadingScreen::DisplayFlags;

class TestLoadingScreenManager final : public LoadingScreenManager {
public:
    static void Describe(TypeBuilder<TestLoadingScreenManager>& type) { type.Base<LoadingScreenManager>(); }
    // Matches the scene file that the fixture adds, so the manager's default screen is built from
    // the same YAML as the bare screens.
    std::string LoadingScreenSceneName() const override { return "ui/loading"; }
    UiManager& AcquireUiManager() override { return Require(GetInitialiser()).AcquireManager<UiManager>(); }
};

class LoadingScreens : public UiManagerTest {
protected:
    LoadingScreens() {
        Register<TestLoadingScreenManager>();
        // The root row ties the panel to its parts by row name: fade is the transition whose
        // length the tests set, and canvas is the node whose disabled value CanvasHidden reads.
        AddFile("ui/loading_nodes.yaml", R"(
!UiDataStorageAsset
rows:
  root: !UiDataPanelLoadingScreen { mainLoadingTransition: fade, canvas: canvas, tipText: tip }
  fade: !Animate {}
  canvas: !Canvas {}
  tip: !Text {}
)");
        AddFile("ui/loading.yaml", R"(
name: Loading
components:
  UiPanel: { dataStorage: ., eventSystem: Events }
  UiDataStorage: ui/loading_nodes
children:
  - { name: Events, components: { EventSystem: {} } }
)");
        manager->Listen<NotificationLoadingScreenStart>(
            &recorder, std::function([this](NotificationLoadingScreenStart&) { recorder.lines.push_back("start"); }));
        manager->Listen<NotificationOnLoadingScreenFullyVisible>(
            &recorder,
            std::function([this](NotificationOnLoadingScreenFullyVisible&) { recorder.lines.push_back("visible"); }));
        manager->Listen<NotificationOnLoadingScreenFullyHidden>(
            &recorder,
            std::function([this](NotificationOnLoadingScreenFullyHidden&) { recorder.lines.push_back("hidden"); }));
    }

    // Returns a loaded, hidden screen with a clean journal. One step is enough for the load. The
    // transition is set to 0.25 seconds, so at sixty steps a second the Step(30) used by the tests
    // covers 0.5 seconds, twice what a fade needs.
    std::shared_ptr<LoadingScreen> Screen(std::string name = "ui/loading") {
        auto screen = LoadingScreen::Create(Require(manager->GetInitialiser()), *manager, std::move(name), nullptr);
        Step();
        EXPECT_TRUE(screen->Ready());
        Require(screen->PanelData()->mainLoadingTransition).SetAnimationTimeValues(0.25f);
        recorder.lines.clear();
        return screen;
    }
    bool CanvasHidden(const LoadingScreen& screen) { return screen.PanelData()->canvas->disabled.Value(); }
};

TEST_F(LoadingScreens, AScreenPlaysInThenOutAndCallsBackOnce) {
    auto screen = Screen();
    EXPECT_TRUE(CanvasHidden(*screen));
    int visible = 0;
    screen->Display(Flags::None, [&](LoadingScreen&) { ++visible; });
    // The canvas is enabled inside Display itself, before any step, while the visible callback has
    // to wait for the transition.
    EXPECT_FALSE(CanvasHidden(*screen));
    Step(30);
    EXPECT_EQ(visible, 1);
    // Writes to the same recorder as the listeners, which proves that the callback of Hide runs
    // before the hidden notification.
    screen->Hide([&](LoadingScreen&) { recorder.lines.push_back("callback"); });
    Step(30);
    EXPECT_THAT(recorder.lines, ElementsAre("start", "visible", "callback", "hidden"));
    EXPECT_TRUE(CanvasHidden(*screen));

    // Passes no callback. If the screen had kept the one from the first display, visible would now
    // reach 2.
    screen->Display(Flags::None);
    Step(30);
    EXPECT_EQ(visible, 1) << "a callback runs for one display only";
}

TEST_F(LoadingScreens, AnInstantDisplayReportsAtOnceAndAScreenCanGoWhenHidden) {
    auto screen = Screen();
    int visible = 0;
    // No step follows this call, so the start and visible notifications and the callback must all
    // have happened by the time Display returns.
    screen->Display(Flags::Instant | Flags::DisposeWhenHidden, [&](LoadingScreen&) { ++visible; });
    EXPECT_EQ(visible, 1);
    EXPECT_THAT(recorder.lines, ElementsAre("start", "visible"));
    screen->Hide();
    Step(30);
    EXPECT_FALSE(manager->IsOpen("ui/loading")) << "disposed once hidden";

    // Disposed while it loads: the load is cancelled, which the caller hears, and the panel never opens.
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<LoadingScreen>>>(
        [this](std::shared_ptr<LoadingScreen>) { recorder.lines.push_back("loaded"); });
    operation->cancelAction.Add([this] { recorder.lines.push_back("cancelled"); });
    recorder.lines.clear();
    auto early = LoadingScreen::Create(Require(manager->GetInitialiser()), *manager, "ui/loading", operation);
    // No step has run since Create, so the load is still pending when the screen goes. The steps
    // that follow would let a late load show itself as a "loaded" line, an open panel, blocked
    // input or a leftover scene.
    early->Dispose();
    EXPECT_THAT(recorder.lines, ElementsAre("cancelled"));
    Step(3);
    EXPECT_FALSE(manager->IsOpen("ui/loading"));
    EXPECT_FALSE(manager->InputBlocked());
    EXPECT_EQ(app->GetScenes().Find("ui/loading"), nullptr);
    EXPECT_THAT(recorder.lines, ElementsAre("cancelled"));
}

TEST_F(LoadingScreens, TheManagerShowsOneScreenAtATime) {
    TestLoadingScreenManager* loadingManager = nullptr;
    Scene& second = app->GetScenes().Create("Second");
    app->GetScenes().SetActive(second);
    auto& initialiser = SceneObject::Create("Initialiser", second).AddComponent<Kelvane::Testing::TestInitialiser>();
    // Runs during the Step below, not here. Until then loadingManager is null, which is why the
    // test asserts on it before going on.
    initialiser.acquire = [&](Initialiser& acquirer) {
        acquirer.AcquireManager<SceneManager>();
        acquirer.AcquireManager<UiManager>();
        loadingManager = &acquirer.AcquireManager<TestLoadingScreenManager>();
    };
    Step();
    ASSERT_NE(loadingManager, nullptr);
    // A marker that is neither null nor a real screen, so that reading null afterwards proves the
    // callback ran. It is only compared, never dereferenced.
    LoadingScreen* hiddenWith = reinterpret_cast<LoadingScreen*>(1);
    loadingManager->Hide([&](LoadingScreen* screen) { hiddenWith = screen; });
    EXPECT_EQ(hiddenWith, nullptr) << "nothing shown: at once";

    loadingManager->Initialise(true);
    // The load begun by the first call is still under way here, and a second Initialise is refused
    // rather than starting another.
    EXPECT_THROW(loadingManager->Initialise(true), InvalidOperationError);
    Step();
    ASSERT_TRUE(loadingManager->Ready());
    LoadingScreen* shown = loadingManager->CurrentScreen();
    EXPECT_EQ(shown, loadingManager->DefaultScreen()) << "shown once loaded";
    Require(shown->PanelData()->mainLoadingTransition).SetAnimationTimeValues(0.25f);
    // Lets the fade in finish, so that the Hide below starts from a fully shown screen.
    Step(30);

    loadingManager->Hide([&](LoadingScreen* screen) { hiddenWith = screen; });
    Step(30);
    // The callback receives the screen that was hidden, whereas it got null when nothing was
    // shown. The manager has no current screen afterwards.
    EXPECT_EQ(hiddenWith, shown);
    EXPECT_EQ(loadingManager->CurrentScreen(), nullptr);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
