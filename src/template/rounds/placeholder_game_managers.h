#pragma once

#include "framework/notifications/notification.h"
#include "services/adverts/advert_platform.h"
#include "template/game_managers/basic_template_game_manager.h"
#include "template/rounds/template_game_manager.h"
#include "template/rounds/template_initialiser.h"

namespace Template {

/// Posted by the round-based flow when an advert has loaded.
class NotificationAdvertLoaded final : public BaseNotification {
public:
    explicit NotificationAdvertLoaded(AdType type) : advertType(type) {}
    AdType AdvertType() const { return advertType; }

private:
    AdType advertType;
};

/// Posted by the round-based flow when its store closes having changed something.
class NotificationStoreChange final : public BaseNotification {};

class StandaloneTemplateGameManager;

}  // namespace Template

namespace Game {
class StandaloneGameManager;
}

namespace Template {

/// The smallest start-up: the template's, and one advert-serving game manager.
class StandaloneTemplateInitialiser : public BaseTemplateInitialiser {
public:
    static void Describe(TypeBuilder<StandaloneTemplateInitialiser>& type) { type.Base<BaseTemplateInitialiser>(); }
    void OnInitialise() override;
    /// Throws until `OnInitialise` has acquired it.
    Game::StandaloneGameManager& GameManager() const;

private:
    Ref<Game::StandaloneGameManager> gameManager;
};

class StandaloneTemplateGameManager : public BasicTemplateGameManager {
public:
    static void Describe(TypeBuilder<StandaloneTemplateGameManager>& type) { type.Base<BasicTemplateGameManager>(); }
    std::string GameManagerKey() const override { return "StandaloneGameManager"; }
    /// Throws `InvalidCastError` under a start-up of another kind.
    StandaloneTemplateInitialiser& TemplateInitialiser() const;
};

}  // namespace Template

namespace Game {

/// The standalone start-up's manager, for a game to fill in.
class StandaloneGameManager final : public Template::StandaloneTemplateGameManager {
public:
    static void Describe(TypeBuilder<StandaloneGameManager>& type) {
        type.Base<Template::StandaloneTemplateGameManager>();
    }
};

/// The round-based manager as a new game starts from it: each hook says what the game is to do there.
class GameManager final : public Template::TemplateGameManager {
public:
    static void Describe(TypeBuilder<GameManager>& type) { type.Base<Template::TemplateGameManager>(); }

    Game::GameExperimentManager& GameExperimentManager() const {
        return Template::TemplateGameManager::GameExperimentManager();
    }
    void StopGame(StopGameReason reason, const std::string& description) override;
    void AddExtraLife() override;
    bool ContinueGameAllowed() override;
    void LoadAssets(std::shared_ptr<IAssetHandle> parentHandle) override;
    void LoadAssetsAfterScene(IScene& scene, std::shared_ptr<IAssetHandle> parentHandle) override;
    void SetupScene(IScene* scene) override;
    void StartGame(StartGameReason reason) override;
    void ResetGame() override;
};

/// The round-based start-up as a new game starts from it.
class GameTemplateInitialiser final : public Template::TemplateInitialiser {
public:
    static void Describe(TypeBuilder<GameTemplateInitialiser>& type) { type.Base<Template::TemplateInitialiser>(); }

    using ExperimentMode = Game::ExperimentMode;

protected:
    Template::TemplateGameManager& AcquireGameManager() override { return AcquireManager<Game::GameManager>(); }
};

}  // namespace Game
