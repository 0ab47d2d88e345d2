/*
 * Runs a training station from the first trainee's arrival to the rest after a run.
 * CharacterEngaged enables the component and collects trainees; EngineFrame then waits for the
 * group, starts the run, advances it and ends it once currentTime reaches currentDuration. Start,
 * update and end are virtual, and the derived stations wrap them with an animator trigger or a
 * ride along a path. currentCharacters is not emptied when the run ends but by BecomeAvailable,
 * after the rest.
 */
#include <algorithm>

#include "engine/scene/application.h"
#include "game/world/activity.h"
#include "game/world/animation_trigger_activity.h"
#include "game/world/building.h"
#include "game/world/character.h"
#include "game/world/queue.h"
#include "game/world/vehicle_activity.h"

namespace Game {

void Activity::Describe(TypeBuilder<Activity>& type) {
    type.Base<Component>()
        .Field("activityDuration", &Activity::activityDuration)
        .Field("numberOfCharactersRequired", &Activity::numberOfCharactersRequired)
        .Field("progressMeterExtraOffset", &Activity::progressMeterExtraOffset);
}

// An idle station stays disabled until CharacterEngaged wakes it. solo is settled here once, so a
// later SetNumberOfCharactersRequired changes the group size but not solo.
void Activity::OnWake() {
    SetEnabled(false);
    building = GetComponentInParent<Building>(true);
    currentDuration = activityDuration;
    solo = numberOfCharactersRequired == 1;
}

// A solo station is busy from its first trainee on. A group station hides each arrival and turns
// busy when the count is reached or no queue of the building has anybody in range: with 3 required
// and 2 engaged, it goes ahead if the queues report nobody. Without a building, nobody stays true
// and one arrival is enough.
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

// Before the start, losing the last trainee frees the station and disables it again. Once started
// is true, the list may run empty and the run still goes on until its time is up.
void Activity::Forget(Character& character) {
    std::erase(currentCharacters, &character);
    if (currentCharacters.empty() && !started) {
        busy = false;
        SetEnabled(false);
    }
}

void Activity::EngineFrame() {
    if (!started) {
        // all_of is true for an empty list, so the empty check keeps a run from starting with
        // nobody.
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
    // The floor keeps the divisions by currentDuration defined. An activityDuration of 30 run in
    // 15 seconds gives an animation multiplier of 2.
    if (currentDuration <= 0) currentDuration = 0.001f;
    for (Character* character : currentCharacters) {
        character->GetObject().SetParent(&GetObject(), Keep::WorldPose);
        character->SetAnimationSpeedMultiplier(activityDuration / currentDuration);
        character->StartActivity(*this);
    }
}

void Activity::UpdateActivity() {
    // Progress is taken before the clock advances, so the first frame reports 0. The first trainee
    // gets it even when hidden, the others only at a group station and while visible.
    const float progress = std::clamp(currentTime / currentDuration, 0.f, 1.f);
    for (Character* character : currentCharacters) {
        if (character == FirstCharacter() || (!solo && character->IsVisible())) {
            character->UpdateActivityProgress(progress);
        }
    }
    currentTime += Time().DeltaTime();
}

void Activity::EndActivity() {
    if (Character* first = FirstCharacter()) first->UpdateActivityProgress(1);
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

std::string Activity::GetIconName() const {
    std::string name = GetObject().Name();
    name = name.substr(0, name.find(' '));
    return name.substr(0, name.find('_'));
}

// The hook runs with busy already false and the last run's trainees still listed.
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

// Takes back the trigger and the agent change before the base call, since a trainee may leave once
// told that the run is over.
void AnimationTriggerActivity::EndActivity() {
    if (Character* first = FirstCharacter()) {
        first->ResetTrigger(animationTrigger);
        first->ResetAgentPosition();
        first->SetAgentActive(true);
    }
    Activity::EndActivity();
}

void VehicleActivity::Describe(TypeBuilder<VehicleActivity>& type) {
    type.Base<Activity>()
        .Field("vehicle", &VehicleActivity::vehicle)
        .Field("path", &VehicleActivity::path)
        .Field("startTimeRatio", &VehicleActivity::startTimeRatio)
        .Field("endTimeRatio", &VehicleActivity::endTimeRatio);
}

void VehicleActivity::StartActivity() {
    Activity::StartActivity();
    for (Character* character : currentCharacters) {
        character->SetVisible(false);
        character->SetAgentActive(false);
        character->SetProgressExtraOffset(progressMeterExtraOffset);
    }
    const float duration = currentDuration;
    currentSpeed = 0;
    // startTimeRatio and endTimeRatio are points in the run where speeding up ends and slowing
    // down begins. With duration 10 and ratios 0.2 and 0.8, both ramps last 2 seconds and cruise
    // is 6; a length of 100 then gives a speed of (100 - 10 - 10) / 6, about 13.3.
    initialTime = duration * startTimeRatio;
    finalTime = duration - duration * endTimeRatio;
    const float length = path ? path->Length() : 0;
    const float cruise = duration - initialTime - finalTime;
    speed = cruise > 0
                ? (length - 0.5f * (length / duration) * initialTime - 0.5f * (length / duration) * finalTime) / cruise
                : length / duration;
}

void VehicleActivity::UpdateActivity() {
    Activity::UpdateActivity();
    const float t = currentTime, duration = currentDuration;
    currentSpeed = speed;
    // The base call has already advanced currentTime. With duration 10 and ramps of 2 seconds, t =
    // 0.5 gives a quarter of speed, and t = 9 gives (9 - 10 + 2) / 2, half of it.
    if (t <= initialTime) {
        currentSpeed = initialTime > 0 ? glm::mix(0.f, speed, std::clamp(t / initialTime, 0.f, 1.f)) : speed;
    } else if (t >= duration - finalTime) {
        currentSpeed =
            finalTime > 0 ? glm::mix(speed, 0.f, std::clamp((t - duration + finalTime) / finalTime, 0.f, 1.f)) : 0;
    }
    curDistance += currentSpeed * Time().DeltaTime();
    if (!vehicle || !path) return;
    // At length 40, a curDistance of 95 gives 15 on a loop and 40 on an open path.
    const float length = path->Length();
    // A looping path goes round again; an open one holds at its end.
    const float along = path->Loops() && length > 0 ? std::fmod(curDistance, length) : std::min(curDistance, length);
    vehicle->SetPosition(path->PositionAt(along));
    vehicle->SetRotation(path->RotationAt(along));
    for (Character* character : currentCharacters) {
        character->GetObject().SetPosition(vehicle->Position());
        character->GetObject().SetRotation(vehicle->Rotation());
    }
}

void VehicleActivity::EndActivity() {
    Activity::EndActivity();
    // The riders are still listed until the station has rested.
    for (Character* character : currentCharacters) {
        character->GetObject().SetPosition(GetObject().Position());
        character->SetVisible(true);
        character->ResetAgentPosition();
        character->SetAgentActive(true);
    }
}

}  // namespace Game
