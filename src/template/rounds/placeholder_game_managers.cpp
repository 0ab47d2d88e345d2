/*
 * Gives the standalone start-up and its game manager typed access to one another, and defines the
 * hooks of a round-based manager as stubs that throw NotImplementedError with a text saying what
 * belongs there.
 */
#include "template/rounds/placeholder_game_managers.h"

#include "engine/core/errors.h"

namespace Template {

void StandaloneTemplateInitialiser::OnInitialise() {
    BaseTemplateInitialiser::OnInitialise();
    gameManager = &AcquireManager<Game::StandaloneGameManager>();
}

Game::StandaloneGameManager& StandaloneTemplateInitialiser::GameManager() const {
    return Require(gameManager.Get());
}

StandaloneTemplateInitialiser& StandaloneTemplateGameManager::TemplateInitialiser() const {
    // A pointer cast gives null for a start-up of another type, where a reference cast would throw
    // std::bad_cast; the null is then reported as the engine's own error.
    auto* startup = dynamic_cast<StandaloneTemplateInitialiser*>(&BasicTemplateGameManager::TemplateInitialiser());
    if (!startup) throw InvalidCastError("Specified cast is not valid.");
    return *startup;
}

}  // namespace Template

namespace Game {

void GameManager::AddExtraLife() {
    throw NotImplementedError("Add an extra life to the game here");
}

bool GameManager::ContinueGameAllowed() {
    throw NotImplementedError("Return 'true' if the game is allowed to show the continue button");
}

void GameManager::LoadAssets(std::shared_ptr<IAssetHandle> /*parentHandle*/) {
    throw NotImplementedError("Load assets here that do not depend on what's in the scene");
}

void GameManager::LoadAssetsAfterScene(IScene& /*scene*/, std::shared_ptr<IAssetHandle> /*parentHandle*/) {
    throw NotImplementedError("Load assets here that depend on what's in the scene");
}

void GameManager::SetupScene(IScene* /*scene*/) {
    throw NotImplementedError("Set up any objects in the scene here before the game is ready to start rendering");
}

void GameManager::StartGame(StartGameReason /*reason*/) {
    throw NotImplementedError("Start playing the game (interactive)");
}

void GameManager::StopGame(StopGameReason reason, const std::string& description) {
    // The base class's stop has already run when the error is thrown, so a caller that catches it
    // finds the manager's own part of the stop done.
    TemplateGameManager::StopGame(reason, description);
    throw NotImplementedError("Stop playing the game (leaving interactive state)");
}

void GameManager::ResetGame() {
    throw NotImplementedError("Reset the state of the game back to the start");
}

}  // namespace Game
