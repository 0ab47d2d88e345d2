/*
 * Runs tutorial states one at a time and remembers finished ones in the preferences. Setup must
 * come first: it gives the states their controller and picks the current one, which the late frame
 * callback then checks, finishes and replaces.
 */
#include "game/menus/tutorial.h"

#include "engine/platform/preferences.h"
#include "engine/scene/application.h"

namespace Game {

void TutorialState::Describe(TypeBuilder<TutorialState>& type) {
    type.Base<DataAsset>()
        .Field("id", &TutorialState::id)
        .Field("conditions", &TutorialState::conditions)
        .Field("actions", &TutorialState::actions);
}

void TutorialState::Setup(TutorialController& controller) {
    tutorialController = controller;
}

bool TutorialState::GetIsDone() const {
    // A key that was never stored reads as 0, so a new state counts as not done.
    return App().Service<Preferences>().GetInt(PreferenceKey(), 0) == 1;
}

bool TutorialState::GetIsComplete() {
    if (GetIsDone()) return true;
    bool verified = true;
    for (const std::shared_ptr<TutorialCondition>& condition : conditions) {
        if (condition && tutorialController && !condition->GetIsVerified(*tutorialController)) verified = false;
    }
    return verified;
}

// The flag is written after the actions, so a run cut short in between repeats them next time.
void TutorialState::ExecuteActions() {
    for (const std::shared_ptr<TutorialAction>& action : actions) {
        if (action && tutorialController) action->Execute(*tutorialController);
    }
    Preferences& store = App().Service<Preferences>();
    store.SetInt(PreferenceKey(), 1);
    store.Save();
}

void TutorialController::Describe(TypeBuilder<TutorialController>& type) {
    type.Base<Component>().Field("states", &TutorialController::states);
}

void TutorialController::Setup(IdleGameManager& manager) {
    gameManager = &manager;
    for (const std::shared_ptr<TutorialState>& state : states) {
        if (state) state->Setup(*this);
    }
    GetNextState();
}

// Takes the first state in list order that is neither done nor blocked. With none the controller
// disables itself, and a state that becomes startable later waits until this is called again.
void TutorialController::GetNextState() {
    // Only the stored flag skips a state: one whose conditions already hold must still have its actions run.
    currentState = nullptr;
    for (const std::shared_ptr<TutorialState>& state : states) {
        if (state && !state->GetIsDone() && state->GetCanStart()) {
            currentState = state;
            break;
        }
    }
    SetEnabled(currentState != nullptr);
}

void TutorialController::EngineLateFrame() {
    if (!currentState) return;
    if (currentState->GetIsComplete()) currentState->ExecuteActions();
    // Picks again even when nothing was finished, so an earlier state that has become startable
    // takes over. At most one state is finished per frame.
    GetNextState();
}

}  // namespace Game
