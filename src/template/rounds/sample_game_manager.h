#pragma once

#include "template/rounds/template_game_manager.h"
#include "template/rounds/template_initialiser.h"
#include "template/store/sample_store_manager.h"

namespace Game {

/// The least game on the round-based flow that runs it, for its sample: a round scores `pointsPerSecond` of game
/// time until the player stops it, failed or finished (when the next round starts by itself), on its panel
/// "rounds/uiscene_game", which can also pause it.
class SampleGameManager final : public Template::TemplateGameManager {
public:
    static void Describe(TypeBuilder<SampleGameManager>& type) {
        type.Base<Template::TemplateGameManager>()
            .Field("pointsPerSecond", &SampleGameManager::pointsPerSecond)
            .Field("restartDelay", &SampleGameManager::restartDelay);
    }

    static constexpr std::string_view PanelName = "rounds/uiscene_game";

    void EngineFrame() override;
    bool Playing() const { return GameState() == State::Started; }
    int ExtraLives() const { return extraLives; }

    float pointsPerSecond = 10;
    /// Seconds on the menu after a finished level before the next round starts by itself.
    float restartDelay = 2;

protected:
    void AddExtraLife() override { ++extraLives; }
    bool ContinueGameAllowed() override { return true; }
    void LoadAssets(std::shared_ptr<IAssetHandle> parentHandle) override;
    void LoadAssetsAfterScene(IScene& /*scene*/, std::shared_ptr<IAssetHandle> /*parentHandle*/) override {}
    void SetupScene(IScene* scene) override;
    void StartGame(StartGameReason reason) override;
    void ResetGame() override;

private:
    void ShowPanel(bool shown);
    void Stop(StopGameReason reason, const std::string& description);
    void TogglePause();

    std::shared_ptr<Kelvane::Ui::UiManager::Panel> panel;
    float points = 0;
    int extraLives = 0;
    bool paused = false;
    Connections buttons;
};

/// The sample's start-up, with the store that sells its catalogue.
class SampleTemplateInitialiser final : public Template::TemplateInitialiser {
public:
    static void Describe(TypeBuilder<SampleTemplateInitialiser>& type) {
        type.Base<Template::TemplateInitialiser>().Field("storeCatalogue", &SampleTemplateInitialiser::storeCatalogue);
    }

    std::shared_ptr<SampleStoreCatalogue> storeCatalogue;

protected:
    Template::TemplateGameManager& AcquireGameManager() override { return AcquireManager<SampleGameManager>(); }
    Template::TemplateStoreManager& AcquireStoreManager() override {
        auto& store = AcquireManager<SampleStoreManager>();
        store.SetCatalogue(storeCatalogue);
        return store;
    }
};

}  // namespace Game
