#include <algorithm>

#include "engine/scene/application.h"
#include "game/world/academy.h"

namespace Game {

void Activity::Describe(TypeBuilder<Activity>& type) {
    type.Base<Component>()
        .Field("activityDuration", &Activity::activityDuration)
        .Field("numberOfCharactersRequired", &Activity::numberOfCharactersRequired)
        .Field("progressMeterExtraOffset", &Activity::progressMeterExtraOffset);
}

void Activity::OnWake() {
    SetEnabled(false);
    building = GetComponentInParent<Building>(true);
    currentDuration = activityDuration;
    solo = numberOfCharactersRequired == 1;
}

void Activity::CharacterEngaged(Character& character) {
    SetEnabled(true);
    started = false;
    currentTime = 0;
    currentCharacters.push_back(&character);
    if (solo) {
        busy = true;
        return;
    }
    bool nobody = true;
    if (building) {
        for (Queue* queue : building->Queues()) {
            nobody = queue->NobodyInRange() && nobody;
            queue->OverrideTargetActivity(*this);
        }
    }
    character.SetVisible(false);
    // At least: an upgrade can lower the count while the group gathers.
    busy = static_cast<int>(currentCharacters.size()) >= numberOfCharactersRequired || nobody;
}

void Activity::Forget(Character& character) {
    std::erase(currentCharacters, &character);
    if (currentCharacters.empty() && !started) {
        busy = false;
        SetEnabled(false);
    }
}

void Activity::EngineFrame() {
    if (!started) {
        if (busy && !currentCharacters.empty() &&
            std::all_of(currentCharacters.begin(), currentCharacters.end(), [](const Character* character) {
                return character->CurrentState() == Character::State::Training;
            })) {
            StartActivity();
        }
        return;
    }
    if (currentTime >= currentDuration) {
        EndActivity();
        return;
    }
    UpdateActivity();
    if (building && building->Controller()) building->Controller()->SetBool("on", true);
}

void Activity::StartActivity() {
    started = true;
    currentDuration = building ? building->GetProcessingSpeed(currentCharacters) : activityDuration;
    if (currentDuration <= 0) currentDuration = 0.001f;
    for (Character* character : currentCharacters) {
        character->GetObject().SetParent(&GetObject(), Keep::WorldPose);
        character->SetAnimationSpeedMultiplier(activityDuration / currentDuration);
        character->StartActivity(*this);
    }
}

void Activity::UpdateActivity() {
    currentTime += Time().DeltaTime();
}

void Activity::EndActivity() {
    SetEnabled(false);
    // The trainees may leave for good while they are told, so walk a copy.
    const std::vector<Character*> finished = currentCharacters;
    for (Character* character : finished) {
        character->GetObject().SetParent(&Character::CharactersRoot(), Keep::WorldPose);
        character->SetAnimationSpeedMultiplier(1);
        character->FinishedActivity(*building, *this);
    }
    if (building && building->Controller()) building->Controller()->SetBool("on", false);
    CallAfter(restSeconds, [this] { BecomeAvailable(); });
}

void Activity::BecomeAvailable() {
    busy = false;
    BecameAvailable();
    currentCharacters.clear();
}

void AnimationTriggerActivity::Describe(TypeBuilder<AnimationTriggerActivity>& type) {
    type.Base<Activity>().Field("animationTrigger", &AnimationTriggerActivity::animationTrigger);
}

void AnimationTriggerActivity::StartActivity() {
    Activity::StartActivity();
    Character* first = FirstCharacter();
    if (!first) return;
    first->SetTrigger(animationTrigger);
    first->ResetTrigger("Idle");
    first->SetAgentActive(false);
    first->GetObject().SetPosition(GetObject().Position());
    first->GetObject().SetRotation(GetObject().Rotation());
}

void AnimationTriggerActivity::EndActivity() {
    if (Character* first = FirstCharacter()) {
        first->ResetTrigger(animationTrigger);
        first->ResetAgentPosition();
        first->SetAgentActive(true);
    }
    Activity::EndActivity();
}

}  // namespace Game
