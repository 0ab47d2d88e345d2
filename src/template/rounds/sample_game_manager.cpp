/*
 * Runs a round whose score grows with game time, and ties its panel to it. Loading the panel
 * connects its buttons, StartGame shows it, EngineFrame adds to the score while the round is being
 * played, and both ending buttons go through Stop. `points` keeps the running score with its
 * fraction, while the base class is given whole numbers.
 */
#include "template/rounds/sample_game_manager.h"

#include "engine/core/maths.h"
#include "template/ui/template_ui_manager.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/selector_nodes.h"

namespace Game {

using Kelvane::Ui::UiDataStorageNodeButton;

void SampleGameManager::LoadAssets(std::shared_ptr<IAssetHandle> parentHandle) {
    Ref<SampleGameManager> self(this);
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<Kelvane::Ui::UiManager::Panel>>>(
        [self](std::shared_ptr<Kelvane::Ui::UiManager::Panel> loaded) {
            if (!self || !loaded) return;
            self->panel = std::move(loaded);
            const std::pair<const char*, std::function<void()>> wiring[] = {
                {"fail", [self] { self->Stop(StopGameReason::Failed, "Gave up"); }},
                {"finish", [self] { self->Stop(StopGameReason::LevelComplete, "Finished"); }},
                {"pause", [self] { self->TogglePause(); }}};
            for (const auto& [name, action] : wiring) {
                // A button that the panel lacks is skipped, and the others still work.
                if (auto* button = self->panel->FindDataStorageNode<UiDataStorageNodeButton>(name)) {
                    self->buttons += button->pressedAction.Add(action);
                }
            }
            // The panel stays out of sight until StartGame shows it.
            self->ShowPanel(false);
        });
    UiManager().Kelvane::Ui::UiManager::Load<Kelvane::Ui::UiManager::Panel>(std::string(PanelName), operation, false,
                                                                            std::move(parentHandle));
}

void SampleGameManager::SetupScene(IScene* /*scene*/) {
    // A first launch tells the player what the rounds are about.
    if (FirstPlay()) ShowStreakTips();
}

void SampleGameManager::ShowPanel(bool shown) {
    // A call made before the panel has loaded does nothing.
    if (!panel) return;
    if (auto* canvas = panel->FindDataStorageNode<Kelvane::Ui::UiDataStorageNodeCanvas>("canvas")) {
        canvas->disabled.SetValue(!shown);
    }
}

void SampleGameManager::StartGame(StartGameReason reason) {
    // A continued round goes on from its score.
    if (reason != StartGameReason::Continuation) points = 0;
    paused = false;
    ShowPanel(true);
}

void SampleGameManager::EngineFrame() {
    TemplateGameManager::EngineFrame();
    if (!Playing() || !panel) return;
    // The fraction has to be kept between frames: at 10 points a second, a frame of 0.016 s adds
    // 0.16, which would be lost if the truncated score were the running one.
    points += Time().DeltaTime() * pointsPerSecond;
    SetScore(Truncate(points));
    if (auto* shown = panel->FindDataStorageNode<Kelvane::Ui::UiDataStorageNodeNumberText>("score")) {
        shown->SetNumber(Score());
    }
}

void SampleGameManager::TogglePause() {
    if (!Playing()) return;
    paused = !paused;
    PauseGame(paused);
    // Sets the toggle to match `paused`, since Stop also comes here without a press of the button.
    if (auto* selector = panel->FindDataStorageNode<Kelvane::Ui::UiDataStorageNodeSelectorToggle>("paused")) {
        selector->SetCurrentState(paused ? Kelvane::Ui::ToggleState::On : Kelvane::Ui::ToggleState::Off);
    }
}

void SampleGameManager::Stop(StopGameReason reason, const std::string& description) {
    if (!Playing()) return;
    // TogglePause works only while a round is being played, so a pause has to be lifted before
    // StopGame ends the round.
    if (paused) TogglePause();
    ShowPanel(false);
    StopGame(reason, description);
    // A finished level goes straight on to the next round after a moment on the menu.
    if (reason == StopGameReason::LevelComplete && CanAutoRestartGame()) AutoRestartGame(restartDelay);
}

void SampleGameManager::ResetGame() {
    points = 0;
    extraLives = 0;
}

}  // namespace Game
