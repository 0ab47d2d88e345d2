#include <gmock/gmock.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "game/manager/idle_game_manager.h"
#include "game/register_types.h"
#include "game/world/academy.h"
#include "template/template_test.h"

namespace Testing {
namespace {

using namespace Game;
using Kelvane::Testing::TemplateTest;

class IdleGameManagerTest : public TemplateTest {
protected:
    IdleGameManagerTest() { RegisterGameTypes(); }

    /// The game's start scene, run until the academy is set up.
    IdleGameManager& StartGame() {
        Scene* scene = app->GetScenes().Load("game");
        EXPECT_NE(scene, nullptr);
        app->GetScenes().SetActive(*scene);
        for (int frame = 0; frame < 600; ++frame) {
            Step();
            auto* manager = FindComponent<IdleGameManager>(true);
            if (manager && manager->SceneIsSetUp()) return *manager;
        }
        throw InvalidOperationError("The academy was not set up.");
    }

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
