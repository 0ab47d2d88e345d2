#pragma once

#include "engine/scene/scenes.h"
#include "game/manager/idle_game_manager.h"
#include "game/register_types.h"
#include "template/template_test.h"

namespace Testing {

/// The game's types over the template's fixture, and the game's own start.
class GameTest : public Kelvane::Testing::TemplateTest {
protected:
    GameTest() { Game::RegisterGameTypes(); }

    /// The game's start scene, run until the academy is set up.
    Game::IdleGameManager& StartGame() {
        Engine::Scene* scene = app->GetScenes().Load("game");
        EXPECT_NE(scene, nullptr);
        app->GetScenes().SetActive(*scene);
        for (int frame = 0; frame < 600; ++frame) {
            Step();
            auto* manager = Engine::FindComponent<Game::IdleGameManager>(true);
            if (manager && manager->SceneIsSetUp()) return *manager;
        }
        throw Engine::InvalidOperationError("The academy was not set up.");
    }
};

}  // namespace Testing
