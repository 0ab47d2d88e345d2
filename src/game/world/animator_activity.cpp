/*
 * Lets an animated show steer a station's run. Events of the show reach the listener on the
 * animator's object, which passes them to the linked AnimatorActivity or sends a trigger straight
 * to its character. tracking holds one flag per rider, in the order of currentCharacters:
 * StartActivity raises them, UpdateActivity goes by them when it copies anchor poses to riders,
 * events raise or lower them, and EndActivity clears them after releasing whoever is still held.
 */
#include "engine/scene/application.h"
#include "game/world/activity.h"
#include "game/world/building.h"
#include "game/world/character.h"
#include "game/world/stations.h"

namespace Game {

void AnimatorActivityEventListener::Describe(TypeBuilder<AnimatorActivityEventListener>& type) {
    using Listener = AnimatorActivityEventListener;
    type.Base<Component>()
        .Field("characterController", &Listener::characterController)
        .Method("OnEnableTracking", &Listener::OnEnableTracking)
        .Method("OnDisableTracking", &Listener::OnDisableTracking)
        .Method("OnDisableNextTracking", &Listener::OnDisableNextTracking)
        .Method("OnGotoExit", &Listener::OnGotoExit)
        .Method("OnSpawn", &Listener::OnSpawn)
        .Method("OnSetTrigger", &Listener::OnSetTrigger)
        .Method("OnPauseAgent", &Listener::OnPauseAgent)
        .Method("OnEnableAgent", &Listener::OnEnableAgent);
}

void AnimatorActivityEventListener::OnEnableTracking() {
    if (activity) activity->SetTracking(true);
}

void AnimatorActivityEventListener::OnDisableTracking() {
    if (activity) activity->SetTracking(false);
}

void AnimatorActivityEventListener::OnDisableNextTracking() {
    if (activity) activity->DisableNextTracking();
}

void AnimatorActivityEventListener::OnGotoExit() {
    if (activity) activity->GotoExit();
}

void AnimatorActivityEventListener::OnSpawn() {
    if (activity) activity->Spawn();
}

void AnimatorActivityEventListener::OnSetTrigger(const std::string& trigger) {
    if (characterController) characterController->SetTrigger(trigger);
}

void AnimatorActivityEventListener::OnPauseAgent() {
    if (activity) activity->SetAgentsPaused(true);
}

void AnimatorActivityEventListener::OnEnableAgent() {
    if (activity) activity->SetAgentsPaused(false);
}

void AnimatorActivity::Describe(TypeBuilder<AnimatorActivity>& type) {
    type.Base<Activity>()
        .Field("animator", &AnimatorActivity::animator)
        .Field("characterPosition", &AnimatorActivity::characterPosition);
}

// The base call comes first because SpeedMultiplier divides by the currentDuration that it sets.
void AnimatorActivity::StartActivity() {
    Activity::StartActivity();
    if (animator) {
        SceneObject& show = animator->GetObject();
        // A listener left from an earlier run is reused and pointed at this station again.
        auto* listener = show.GetComponent<AnimatorActivityEventListener>();
        if (!listener) listener = &show.AddComponent<AnimatorActivityEventListener>();
        listener->activity = this;
    }
    tracking.assign(currentCharacters.size(), true);
    const Vector3 held = characterPosition ? characterPosition->Position() : GetObject().Position();
    for (Character* rider : currentCharacters) {
        rider->ResetAgentPosition();
        rider->SetVisible(false);
        rider->SetAgentActive(false);
        rider->GetObject().SetPosition(held);
        rider->SetProgressExtraOffset(progressMeterExtraOffset);
    }
    if (!animator) return;
    const auto parameters = animator->Parameters();
    // The animator's first parameter serves as the trigger that starts the show, so the order of
    // its parameters matters.
    if (!parameters.empty()) animator->SetTrigger(parameters.front().name);
    animator->SetInteger("characters", static_cast<int>(currentCharacters.size()));
    animator->SetFloat("speed_multiplier", SpeedMultiplier());
}

void AnimatorActivity::UpdateActivity() {
    Activity::UpdateActivity();
    if (!characterPosition) return;
    const SceneObject& anchors = *characterPosition;
    // Forget can shorten currentCharacters during a run while tracking keeps its length; the
    // smaller size keeps index valid in both.
    const std::size_t held = std::min(tracking.size(), currentCharacters.size());
    for (std::size_t index = 0; index < held; ++index) {
        if (!tracking[index]) continue;
        if (anchors.ChildCount() == 0) {
            for (Character* rider : currentCharacters) {
                rider->GetObject().SetPosition(anchors.Position());
                rider->GetObject().SetRotation(anchors.Rotation());
            }
            continue;
        }
        // An installation with fewer anchors than riders holds the rest on its last.
        const SceneObject& anchor = anchors.Child(std::min(static_cast<int>(index), anchors.ChildCount() - 1));
        // With two anchors, the rider at index 2 takes min(2, 1), the anchor at index 1.
        currentCharacters[index]->GetObject().SetPosition(anchor.Position());
        currentCharacters[index]->GetObject().SetRotation(anchor.Rotation());
    }
}

void AnimatorActivity::EndActivity() {
    Activity::EndActivity();
    for (Character* rider : currentCharacters) {
        // A rider whose agent is active has already been released, so its walk is left alone.
        if (rider->AgentActive()) continue;
        rider->SetVisible(true);
        rider->ResetAgentPosition();
        rider->SetAgentActive(true);
    }
    // Events of the show that come after the run find nobody held.
    tracking.clear();
}

void AnimatorActivity::SetTracking(bool track) {
    std::fill(tracking.begin(), tracking.end(), track);
}

// Lets riders off one at a time in list order: the first flag still up picks the rider, who is
// shown at once and freed by LetOff a frame later. After EndActivity there are no flags, so a late
// event does nothing.
void AnimatorActivity::DisableNextTracking() {
    const auto next = std::find(tracking.begin(), tracking.end(), true);
    if (next == tracking.end()) return;
    const auto index = static_cast<std::size_t>(next - tracking.begin());
    if (index >= currentCharacters.size()) return;
    Character& rider = *currentCharacters[index];
    rider.SetVisible(true);
    StartRoutine(LetOff(&rider, index));
}

// During the one-frame wait the run may end or the rider may go. That is why index is checked
// against tracking again and the Ref is read only after the wait.
Routine AnimatorActivity::LetOff(Ref<Character> rider, std::size_t index) {
    co_await NextFrame{};
    if (index < tracking.size()) tracking[index] = false;
    Character* still = rider.Get();
    if (!still) co_return;
    still->ResetAgentPosition();
    still->SetAgentActive(true);
    // Riders line up beside the exit, 0.8 apart.
    const Vector3 place = building ? building->ExitPosition() - Vector3(0.8f * static_cast<float>(index), 0, 0)
                                   : still->GetObject().Position();
    // Index 2 is sent 1.6 from the exit toward negative x. Without a building the destination is
    // the spot where the rider stands.
    still->SetDestination(place, building ? building->ExitRotation() : still->GetObject().Rotation());
}

// Sends riders whose agent is still off to one shared exit point. Those already walking keep their
// destination, and without an exit nothing changes.
void AnimatorActivity::GotoExit() {
    if (!building || !building->HasExit()) return;
    for (Character* rider : currentCharacters) {
        if (rider->AgentActive()) continue;
        rider->ResetAgentPosition();
        rider->SetAgentActive(true);
        rider->SetDestination(building->ExitPosition(), building->ExitRotation());
    }
}

// Shows the riders but leaves agents and flags as they are, so tracked riders go on following
// their anchors.
void AnimatorActivity::Spawn() {
    for (Character* rider : currentCharacters) {
        rider->ResetAgentPosition();
        rider->SetVisible(true);
    }
}

// Applies to the entire list, including riders already let off.
void AnimatorActivity::SetAgentsPaused(bool paused) {
    for (Character* rider : currentCharacters) {
        rider->ResetAgentPosition();
        rider->SetAgentActive(!paused);
    }
}

}  // namespace Game
