/*
 * Runs the mini-game's round as a three-state loop driven by taps, and ties it to the meta layer
 * when the asset scene loads. A tap outside the UI moves Idle to MidGame, where the score grows
 * and is passed on each frame; the next tap moves to EndGame, where a timer or a further tap
 * reports the result. The state returns to Idle through Reset, which the meta layer calls after
 * the payout. Start-up keeps the game manager disabled until the meta layer is ready, so earlier
 * taps do nothing.
 */
#include "template/incremental/incremental_game_manager.h"

#include <fmt/format.h>

#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/errors.h"
#include "engine/core/maths.h"
#include "engine/core/random.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "template/incremental/collect_dialogue.h"

namespace Template::Incremental {

void IncrementalGameManager::Describe(TypeBuilder<IncrementalGameManager>& type) {
    type.Base<EngineBehaviour>().Field("currentLocalMultiplier", &IncrementalGameManager::currentLocalMultiplier);
}

bool IncrementalGameManager::GetTouchData() const {
    const std::span<const Touch> touches = App().Service<Input>().Touches();
    // Just the first touch counts, and in the frame it begins, so a finger held down is one tap
    // and cannot run through several states.
    if (touches.empty() || touches.front().phase != TouchPhase::Began) return false;
    EventSystem* events = EventSystem::Current();
    // Without an event system there is no UI to hit, so the tap belongs to the game.
    if (!events) return true;
    PointerEventData data;
    data.pointerId = touches.front().fingerId;
    data.position = touches.front().position;
    std::vector<RaycastResult> hits;
    events->RaycastAll(data, hits);
    return hits.empty();
}

void IncrementalGameManager::EngineFrame() {
    hasTapped = GetTouchData();
    switch (gameState) {
        case GameState::Idle:
            if (hasTapped) StartGame();
            break;
        case GameState::MidGame:
            // The sum stays a float because a frame adds less than a point: at 60 frames a second
            // it is 20 / 60, or 0.33, which truncation would lose each time.
            currentScore += Time().DeltaTime() * scorePerSecond;
            if (metaGameManager) metaGameManager->UpdateCurrentScore(Truncate(currentScore));
            if (hasTapped) EndGame();
            break;
        case GameState::EndGame:
            if (hasTapped) MetaGameEndGame();
            break;
    }
}

void IncrementalGameManager::StartGame() {
    if (metaGameManager) (void)metaGameManager->StartMiniGame(App().GetRandom().Range(0.f, 1.f));
    gameState = GameState::MidGame;
}

void IncrementalGameManager::EndGame() {
    gameState = GameState::EndGame;
    pendingEnd = CallAfter(endDelay, [this] { MetaGameEndGame(); });
}

// The state stays EndGame until Reset, so further taps come here again;
// MetaGameManager::EndMiniGame ignores them because its round is already closed.
void IncrementalGameManager::MetaGameEndGame() {
    // Whichever end comes first counts; the other must not cut the next round short.
    pendingEnd.Stop();
    if (metaGameManager) metaGameManager->EndMiniGame(Truncate(currentScore), currentLocalMultiplier, {});
    currentScore = 0;
}

void IncrementalGameManager::Reset() {
    pendingEnd.Stop();
    gameState = GameState::Idle;
}

IncrementalCoinCollector& IncrementalGameManager::GetCoinCollector() {
    SceneObject& holder = SceneObject::Create("Coin Collector");
    holder.AddComponent<RectTransform>();
    return holder.AddComponent<IncrementalCoinCollector>();
}

void IncrementalGameTemplateInitialiser::OnAssetSceneLoaded(IScene& scene, std::shared_ptr<IAssetHandle> parentHandle) {
    BaseTemplateInitialiser::OnAssetSceneLoaded(scene, std::move(parentHandle));
    IncrementalGameManager* gameManager = nullptr;
    Incremental::MetaGameManager* metaManager = nullptr;
    for (SceneObject* root : scene.RootSceneObjectList()) {
        if (!gameManager) gameManager = root->GetComponentInChildren<IncrementalGameManager>();
        if (!metaManager) metaManager = root->GetComponentInChildren<Incremental::MetaGameManager>();
    }
    if (!gameManager || !metaManager) {
        throw NullReferenceError(fmt::format("IncrementalGameManager={}; MetaGameManager={};",
                                             gameManager ? gameManager->GetObject().Name() : "",
                                             metaManager ? metaManager->GetObject().Name() : ""));
    }
    gameManager->SetEnabled(false);
    metaManager->Initialise(*this, *gameManager, AnalyticsManager());
    StartRoutine(WaitUntilReady(metaManager, gameManager));
}

// Both handles are tested after the wait, as either object may be gone by then; the splash is
// unloaded in that case too.
Routine IncrementalGameTemplateInitialiser::WaitUntilReady(Ref<Incremental::MetaGameManager> metaManager,
                                                           Ref<IncrementalGameManager> gameManager) {
    while (metaManager && !metaManager->Ready()) co_await NextFrame();
    UnloadLogoSplash();
    if (gameManager) gameManager->SetEnabled(true);
}

}  // namespace Template::Incremental
