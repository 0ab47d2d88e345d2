#pragma once

#include "engine/scene/routine.h"
#include "framework/engine_behaviour.h"
#include "template/incremental/meta_game_manager.h"
#include "template/startup/base_template_initialiser.h"

namespace Template::Incremental {

enum class GameState { Idle, MidGame, EndGame };
BOOST_DESCRIBE_ENUM(GameState, Idle, MidGame, EndGame)

/// The mini-game's round: a tap outside the UI starts it, the score grows by `scorePerSecond` of game time, a second
/// tap stops it, and two seconds later (or at a further tap) the meta layer is told the score. It starts disabled and
/// is enabled once the meta layer is ready.
class IncrementalGameManager : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<IncrementalGameManager>& type);

    static constexpr float scorePerSecond = 20, endDelay = 2;

    void EngineFrame() override;
    /// Back to idle; a pending end is dropped.
    void Reset();
    IncrementalCoinCollector& GetCoinCollector();

    IMetaGameManager* MetaGameManager() const { return metaGameManager; }
    void SetMetaGameManager(IMetaGameManager* value) { metaGameManager = value; }
    GameState State() const { return gameState; }
    float CurrentScore() const { return currentScore; }

    virtual void LevelUpPanelDismissed() {}
    virtual void UpdateUpgade(UpgradeId /*upgrade*/, int /*upgradeLevel*/) {}
    virtual void PlayerLevelUp(const LevelUpInfo& /*levelUpInfo*/) {}

    int currentLocalMultiplier = 1;

private:
    bool GetTouchData() const;
    void StartGame();
    void EndGame();
    void MetaGameEndGame();

    IMetaGameManager* metaGameManager = nullptr;
    GameState gameState = GameState::Idle;
    bool hasTapped = false;
    float currentScore = 0;
    RoutineHandle pendingEnd;
};

/// The start-up of a scene of the mini-game: the template's start-up, then, once the asset scene has loaded, the
/// round's manager and the meta layer found in it and tied together; the splash goes when the meta layer is ready.
class IncrementalGameTemplateInitialiser : public BaseTemplateInitialiser {
public:
    static void Describe(TypeBuilder<IncrementalGameTemplateInitialiser>& type) {
        type.Base<BaseTemplateInitialiser>();
    }

    /// Throws `NullReferenceError` when the asset scene lacks either component.
    void OnAssetSceneLoaded(IScene& scene, std::shared_ptr<IAssetHandle> parentHandle) override;

private:
    Routine WaitUntilReady(Ref<Incremental::MetaGameManager> metaManager, Ref<IncrementalGameManager> gameManager);
};

}  // namespace Template::Incremental
