/*
 * Covers the placeholder game managers in two ways. One test runs the standalone start-up for a
 * frame and checks the order in which it acquires its managers and the link between it and its
 * game manager. The other calls the round hooks directly and expects each to throw an error whose
 * text tells what belongs there.
 */
#include "template/rounds/placeholder_game_managers.h"

#include <gmock/gmock.h>

#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using ::Testing::Fails;

class PlaceholderGameManagersTest : public TemplateTest {};

TEST_F(PlaceholderGameManagersTest, TheStandaloneStartUpAcquiresItsGameManagerLastAndIsItsTypedInitialiser) {
    Scene& scene = app->GetScenes().Create("Main");
    app->GetScenes().SetActive(scene);
    auto& startup = SceneObject::Create("Initialiser", scene).AddComponent<Template::StandaloneTemplateInitialiser>();
    // The start-up gets a frame to run before its managers are listed.
    Step();

    std::vector<std::string> names;
    // typeid on the dereferenced pointer gives the class of the actual manager, not BaseManager.
    for (BaseManager* manager : startup.AcquiredManagers()) names.push_back(NameOf(typeid(*manager)));
    // Asserted first, because end() - 2 below needs at least two elements.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "DebugLoggingConfigurationManager");
    EXPECT_THAT(std::vector(names.end() - 2, names.end()),
                testing::ElementsAre("TemplateAdvertManager", "StandaloneGameManager"));

    Game::StandaloneGameManager& game = startup.GameManager();
    EXPECT_EQ(startup.AcquiredManagers().back(), &game);
    // Checked by the compiler: the accessor returns the concrete start-up type, so callers need no
    // cast.
    static_assert(std::is_same_v<decltype(game.TemplateInitialiser()), Template::StandaloneTemplateInitialiser&>);
    EXPECT_EQ(&game.TemplateInitialiser(), &startup);
    EXPECT_EQ(game.GameManagerKey(), "StandaloneGameManager");
}

TEST_F(PlaceholderGameManagersTest, EachRoundHookOfTheGamesManagerSaysWhatTheGameIsToDoThere) {
    // Off, so that it does not look for a start-up component that this test has none of.
    SceneObject& holder = SceneObject::Create("Game");
    holder.SetActive(false);
    auto& game = holder.AddComponent<Game::GameManager>();
    using Reason = Template::TemplateGameManager::StartGameReason;
    const std::pair<std::function<void()>, std::string> hooks[] = {
        {[&] { game.LoadAssets(nullptr); }, "Load assets here that do not depend on what's in the scene"},
        {[&] { game.SetupScene(nullptr); },
         "Set up any objects in the scene here before the game is ready to start rendering"},
        {[&] { game.StartGame(Reason::NewGame); }, "Start playing the game (interactive)"},
        {[&] { game.ResetGame(); }, "Reset the state of the game back to the start"},
        {[&] { game.ContinueGameAllowed(); }, "Return 'true' if the game is allowed to show the continue button"},
        {[&] { game.AddExtraLife(); }, "Add an extra life to the game here"},
    };
    // The hooks throw, so the null callbacks passed above are enough.
    for (const auto& [call, text] : hooks) EXPECT_THAT(call, Fails<NotImplementedError>(text));
    // The base's own stop runs first, and refuses outside a round.
    EXPECT_THAT([&] { game.StopGame(Template::TemplateGameManager::StopGameReason::Failed, ""); },
                Fails<InvalidOperationError>("Game cannot be stopped in the: Reset: state"));
}

}  // namespace
}  // namespace Kelvane::Testing
