#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "game/game_test.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/pool_manager.h"
#include "game/register_types.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/bus.h"
#include "game/world/character.h"
#include "game/world/civilian.h"
#include "game/world/sign.h"
#include "game/world/vip_character.h"

namespace Testing {
namespace {

using namespace Game;

class IdleGameManagerTest : public GameTest {
protected:
    int FirstPlayEvents() {
        const std::vector<std::string> taken = TakeEvents();
        return static_cast<int>(std::count_if(taken.begin(), taken.end(), [](const std::string& line) {
            return line.find("0=First Play") != std::string::npos;
        }));
    }
};

TEST_F(IdleGameManagerTest, TraineesPayIntoTheStoredBalanceWhichARestartFinds) {
    IdleGameManager& manager = StartGame();
    EXPECT_FALSE(manager.IsFirstBoot());
    EXPECT_EQ(FirstPlayEvents(), 1);
    const std::int64_t firstBoot = manager.FirstBootTicks();
    EXPECT_GT(firstBoot, 0);
    EXPECT_EQ(manager.GetBuildingsController(), FindComponent<BuildingsController>());
    // The world was set up on the real economy, not on the sample's fixed one.
    EXPECT_EQ(FindComponent<Bus>()->GameManager(), &manager.WorldEconomy());
    // The manager loaded the busy overlay itself, hidden, and the template base handed the scene over.
    ASSERT_NE(manager.BusyPanel(), nullptr);
    EXPECT_FALSE(manager.BusyPanel()->Visible());
    int overlays = 0;
    for (Scene* scene : App().GetScenes().All()) {
        overlays += static_cast<int>(
            std::ranges::count_if(scene->Roots(), [](SceneObject* root) { return root->Name() == "Busy"; }));
    }
    EXPECT_EQ(overlays, 1);
    const double start = manager.Currency();

    // A full-screen menu hides the world; going back to none restores the mask found at set-up.
    Camera& camera = Require(Camera::Main());
    const std::uint32_t authored = camera.cullingMask;
    ASSERT_NE(authored, 0u);
    manager.OnMenuTransitionStart("Generic2");
    EXPECT_EQ(camera.cullingMask, authored);
    manager.OnMenuTransitionDone("Generic2");
    EXPECT_EQ(camera.cullingMask, 0u);
    manager.OnMenuTransitionDone("Settings");
    EXPECT_EQ(camera.cullingMask, 0u);
    manager.OnMenuTransitionStart("None");
    EXPECT_EQ(camera.cullingMask, authored);

    Wait(120);
    EXPECT_THAT(manager.WorldEconomy().Payments(), testing::Contains(testing::Pair("Area_Dojo", testing::Gt(0))));
    EXPECT_GT(manager.Currency(), start);
    const double earned = manager.Currency();
    EXPECT_GT(manager.Xp(), 0);

    Restart();
    RegisterGameTypes();
    IdleGameManager& again = StartGame();
    EXPECT_DOUBLE_EQ(again.Currency(), earned);
    EXPECT_EQ(again.FirstBootTicks(), firstBoot);
    EXPECT_EQ(FirstPlayEvents(), 0);
}

// The economy lists the areas in the academy's order, which is the order they are configured in, and a plot shows
// its building site while it is locked.
TEST_F(IdleGameManagerTest, TheEconomyListsTheAcademysAreasInSceneOrderAndLockedPlotsAreBuildingSites) {
    IdleGameManager& manager = StartGame();
    const BuildingsController& controller = *manager.GetBuildingsController();
    const std::vector<AreaId> order = manager.AreaIdOrder;
    EXPECT_EQ(order, controller.BuildingOrder());
    EXPECT_EQ(manager.AreaCount(), controller.BuildingsCount());
    manager.AreaIdOrder.clear();
    std::vector<AreaId> configured;
    for (int index = 0; index < manager.AreaCount(); ++index) configured.push_back(manager.GetAreaIdByIndex(index));
    manager.AreaIdOrder = order;
    EXPECT_EQ(order, configured);

    Building& shooting = Require(controller.GetBuildingById(AreaId::Area_ShootingRange));
    SceneObject& site = Require(shooting.site.Get());
    EXPECT_FALSE(shooting.GetObject().ActiveSelf());
    EXPECT_TRUE(site.ActiveSelf());
    manager.SetDebugMoney(manager.GetAreaUnlockCost("Area_ShootingRange"));
    manager.UnlockArea("Area_ShootingRange");
    Step();
    EXPECT_TRUE(shooting.GetObject().ActiveSelf());
    EXPECT_FALSE(site.ActiveSelf());
}

// An area's name board shows the area's name in the player's language, the one its menu shows, not the board's
// authored text; a locked area's board has it too.
TEST_F(IdleGameManagerTest, NameBoardsShowTheAreasLocalisedNames) {
    IdleGameManager& manager = StartGame();
    const BuildingsController& controller = *manager.GetBuildingsController();
    for (const auto& [area, shown] : {std::pair{AreaId::Area_Dojo, "Dojo"}, std::pair{AreaId::Area_Car, "Race Track"},
                                      std::pair{AreaId::Area_Language, "Language Lab"}}) {
        const Building& building = Require(controller.GetBuildingById(area));
        EXPECT_EQ(building.GetLocalisedName(), shown);
        const Game::Sign& sign = Require(building.GetComponentInChildren<Game::Sign>(true));
        EXPECT_EQ(Require(sign.GetComponentInChildren<Text>(true)).GetText(), shown) << AreaName(area);
    }
}

// A regiment's graduation pay pops up with the prefix of the world being played.
TEST_F(IdleGameManagerTest, TheWorldsEconomyShowsMoneyWithThePlayedWorldsPrefix) {
    IdleGameManager& manager = StartGame();
    EXPECT_EQ(manager.WorldEconomy().CurrencyPrefix(), "$");
    const_cast<Template::MetaDataStorageIdleWorld&>(manager.GetWorld(manager.World())).currencyPrefix = "£";
    EXPECT_EQ(manager.WorldEconomy().CurrencyPrefix(), "£");
}

// The manager reaches the scene's pool of pop-ups, and the camera pan once there is one.
TEST_F(IdleGameManagerTest, TheManagerFindsTheScenesPoolAndCameraPan) {
    IdleGameManager& manager = StartGame();
    EXPECT_EQ(manager.GetPoolManager(), FindComponent<PoolManager>(true));
    EXPECT_NE(manager.GetPoolManager(), nullptr);
    EXPECT_EQ(manager.CameraPan(), 0);
    manager.SetCameraPan(3);
    SceneObject& pan = Build(
        "{ name: Pan, components: { Animator: { controller: { parameters: [{ name: Duration, value: 0.5 }], states: "
        "[{ name: Still }] } }, PanCamera: {} } }");
    Step();
    EXPECT_FLOAT_EQ(manager.CameraPan(), 2);
    manager.SetCameraPan(4);
    EXPECT_FLOAT_EQ(pan.GetComponent<Animator>()->GetFloat("Duration"), 0.25f);
}

// A quick tap on a building's collider on layer 14 opens its menu; one on another target passes the object's name;
// a hold, a moving finger or a press that misses layer 14 open nothing.
TEST_F(IdleGameManagerTest, QuickTapsOnLayer14OpenTheMenuOfWhatTheyHit) {
    IdleGameManager& manager = StartGame();
    std::vector<std::string> opened;
    Connection recording =
        manager.OpenUpgradePanelAction.Add([&](std::string_view name) { opened.emplace_back(name); });
    Building& dojo = Require(manager.GetBuildingsController()->GetBuildingById(AreaId::Area_Dojo));
    auto target = [&](SceneObject* parent, const std::string& name, Vector3 at) {
        SceneObject& object = SceneObject::Create(name);
        if (parent) object.SetParent(parent);
        object.SetPosition(at);
        object.SetLayer(14);
        object.AddComponent<BoxCollider>().SetSize(Vector3(2));
        return at;
    };
    const Vector3 dojoAt = target(&dojo.GetObject(), "Tap", dojo.GetObject().Position() + Vector3(0, 20, 0));
    const Vector3 managementAt = target(nullptr, "Management", dojo.GetObject().Position() + Vector3(0, 30, 0));
    const Vector3 plainAt = dojo.GetObject().Position() + Vector3(0, 40, 0);
    Step();
    const Camera& camera = Require(Camera::Main());
    // The offer slots show at first, until offers that no advert can fund yet are withdrawn; they would take taps.
    const auto overUi = [&](Vector3 at) {
        PointerEventData probe;
        probe.position = Vector2(camera.WorldToScreenPoint(at));
        std::vector<RaycastResult> hits;
        Require(EventSystem::Current()).RaycastAll(probe, hits);
        return !hits.empty();
    };
    ASSERT_TRUE(StepUntil([&] { return !overUi(dojoAt) && !overUi(managementAt) && !overUi(plainAt); }, 5));
    auto pressAt = [&](Vector2 screen, int heldFrames, Vector2 move) {
        App().Service<Input>().SetTouches({{0, screen, {}, TouchPhase::Began}});
        Step();
        for (int frame = 0; frame < heldFrames; ++frame) {
            App().Service<Input>().SetTouches(
                {{0, screen, move, move == Vector2(0) ? TouchPhase::Stationary : TouchPhase::Moved}});
            Step();
        }
        App().Service<Input>().SetTouches({{0, screen, {}, TouchPhase::Ended}});
        Step();
        App().Service<Input>().SetTouches({});
        Step();
        // The menu opened covers the world; leave it, as its close button would.
        manager.CloseGenericMenu();
        Step();
    };
    auto press = [&](Vector3 at, int heldFrames, Vector2 move) {
        pressAt(Vector2(camera.WorldToScreenPoint(at)), heldFrames, move);
    };
    press(dojoAt, 3, {});
    EXPECT_EQ(opened, std::vector<std::string>{"Area_Dojo"});
    EXPECT_EQ(manager.CurrentBuilding(), &dojo);
    press(managementAt, 0, {});
    EXPECT_EQ(opened.back(), "Management");
    EXPECT_EQ(manager.CurrentBuilding(), nullptr);
    opened.clear();
    press(dojoAt, 20, {});  // A third of a second.
    press(dojoAt, 1, {7, 0});
    press(plainAt, 0, {});
    EXPECT_THAT(opened, testing::IsEmpty());

    // A quick pinch whose first finger is on the Dojo is no tap, however the second finger comes and goes.
    struct TwoFingers {
        int joins, lifts;  ///< Frames after the first finger went down; the first lifts after frame 4.
    };
    const Vector2 dojoScreen(camera.WorldToScreenPoint(dojoAt));
    for (const TwoFingers c : {TwoFingers{0, 4}, TwoFingers{1, 4}, TwoFingers{1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.joins << " " << c.lifts);
        for (int frame = 0; frame <= 5; ++frame) {
            const auto phase = [&](int down, int up) {
                return frame == down ? TouchPhase::Began : frame == up + 1 ? TouchPhase::Ended : TouchPhase::Moved;
            };
            std::vector<Touch> touches{{0, dojoScreen - Vector2(float(frame), 0), {-1, 0}, phase(0, 4)}};
            if (frame >= c.joins && frame <= c.lifts + 1) {
                touches.push_back({1, dojoScreen + Vector2(100 + float(frame), 0), {1, 0}, phase(c.joins, c.lifts)});
            }
            App().Service<Input>().SetTouches(touches);
            Step();
        }
        App().Service<Input>().SetTouches({});
        Step();
    }
    EXPECT_THAT(opened, testing::IsEmpty());

    // A touch that comes down on the interface opens nothing, even over a target that a touch beside it would hit.
    SceneObject& sheet = SceneObject::Create("Management");
    sheet.SetPosition(dojo.GetObject().Position() + Vector3(0, 10, 0));
    sheet.SetLayer(14);
    sheet.AddComponent<BoxCollider>().SetSize(Vector3(1000, 0.1f, 1000));
    Step();
    const auto buttons = FindComponents<Button>();
    const Vector2 screenSize = App().Service<Input>().ScreenSize();
    const auto onUi = std::find_if(buttons.begin(), buttons.end(), [&](Button* button) {
        auto* rect = button->GetComponent<RectTransform>();
        if (!rect || rect->ScreenRect().width <= 0) return false;
        const Vector2 centre = rect->ScreenRect().Centre();
        return centre.x > 0 && centre.y > 0 && centre.x < screenSize.x && centre.y < screenSize.y;
    });
    ASSERT_NE(onUi, buttons.end());
    pressAt((*onUi)->GetComponent<RectTransform>()->ScreenRect().Centre(), 0, {});
    EXPECT_THAT(opened, testing::IsEmpty());
    press(plainAt, 0, {});
    EXPECT_EQ(opened, std::vector<std::string>{"Management"});
}

// A damaged count of trainees to place at the start places no more than an academy could hold, and the game starts.
TEST_F(IdleGameManagerTest, AHugeStoredTraineeCountPlacesABoundedNumber) {
    Store().SetInt("num_soldiers", std::numeric_limits<int>::max());
    StartGame();
    const auto characters = FindComponents<Character>();
    const auto trainees = std::count_if(characters.begin(), characters.end(),
                                        [](const Character* one) { return !dynamic_cast<const Civilian*>(one); });
    EXPECT_GT(trainees, 100);
    EXPECT_LE(trainees, 500);
}

// Before the scene is ready there is no world to hide and no trainee to count: quitting keeps the stored count.
TEST_F(IdleGameManagerTest, BeforeTheSceneIsSetUpQuittingAndMenusChangeNothing) {
    Store().SetInt("num_soldiers", 7);
    auto& startup = StartStartup([](Initialiser& acquirer) { acquirer.AcquireManager<IdleGameManager>(); });
    IdleGameManager& manager = startup.GetManager<IdleGameManager>();
    ASSERT_FALSE(manager.SceneIsSetUp());
    manager.OnMenuTransitionStart("None");
    manager.OnMenuTransitionDone("Generic1");
    manager.OnQuitting();
    EXPECT_EQ(Store().GetInt("num_soldiers"), 7);
}

}  // namespace
}  // namespace Testing
