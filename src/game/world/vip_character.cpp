/*
 * The camera-followed trainee borrows the scene's camera: it starts the following on its first
 * frame, changes the framed width as activities start and finish, and gives the camera back when
 * destroyed. The camera and zoom are held as references that may be empty, and each use checks
 * them. The other components time a camera pan through an animator, stop or start walking on
 * animator states, and switch an object off on waking.
 */
#include "game/world/vip_character.h"

#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "game/world/activity.h"
#include "game/world/building.h"
#include "game/world/character.h"

namespace Game {

void VIPCharacter::Describe(TypeBuilder<VIPCharacter>& type) {
    type.Base<Character>()
        .Field("walkZoom", &VIPCharacter::walkZoom)
        .Field("activityZoom", &VIPCharacter::activityZoom)
        .Field("zoomDamping", &VIPCharacter::zoomDamping);
}

void VIPCharacter::OnFirstFrame() {
    Character::OnFirstFrame();
    cameraController = FindComponent<DragCameraController>();
    if (!cameraController) return;
    zoom = cameraController->GetComponent<FollowZoom>();
    if (zoom) {
        // The old damping has to be read before it is overwritten, since OnDestroyed puts it back.
        oldZoomDamping = zoom->Damping();
        zoom->SetDamping(zoomDamping);
    }
    cameraController->FollowTransform(GetObject(), false);
    Frame(walkZoom);
}

void VIPCharacter::Frame(float width) {
    if (FollowZoom* rig = zoom.Get()) rig->SetWidth(std::clamp(width, rig->MinimumWidth(), rig->MaximumWidth()));
}

void VIPCharacter::StartActivity(Activity& activity) {
    Character::StartActivity(activity);
    Frame(activityZoom);
}

void VIPCharacter::FinishedActivity(Building& building, Activity& activity) {
    Character::FinishedActivity(building, activity);
    Frame(walkZoom);
}

void VIPCharacter::OnDestroyed() {
    Character::OnDestroyed();
    if (FollowZoom* rig = zoom.Get()) rig->SetDamping(oldZoomDamping);
    DragCameraController* camera = cameraController.Get();
    // If the camera follows something else by now, that following is left alone.
    if (camera && camera->Following() == &GetObject()) camera->StopFollowing();
}

void PanCamera::Describe(TypeBuilder<PanCamera>& type) {
    type.Base<Component>();
}

Animator* PanCamera::GetAnimator() {
    if (!animator) animator = GetComponent<Animator>();
    return animator.Get();
}

float PanCamera::Duration() {
    Animator* pan = GetAnimator();
    const float speed = pan ? pan->GetFloat("Duration") : 0;
    // The parameter is a speed, so 0.25 reads as 4 seconds. Zero, also used when there is no
    // animator, gives 0 instead of a division by zero.
    return speed != 0 ? 1 / speed : 0;
}

void PanCamera::SetDuration(float seconds) {
    Animator* pan = GetAnimator();
    if (!pan || seconds <= 0) return;
    // The speed is set before the trigger, so the pan starts at its new pace.
    pan->SetFloat("Duration", 1 / seconds);
    pan->SetTrigger("Play");
}

}  // namespace Game

namespace Game {

void PauseNavmeshAgentStateBehaviour::Describe(TypeBuilder<PauseNavmeshAgentStateBehaviour>& type) {
    type.Base<StateBehaviour>().Field("pauseAgent", &PauseNavmeshAgentStateBehaviour::pauseAgent);
}

void PauseNavmeshAgentStateBehaviour::OnStateEnter(Animator& animator, std::string_view) {
    const auto* character = animator.GetComponent<Character>();
    auto* agent = animator.GetComponent<NavAgent>();
    if (!character || !agent) return;
    // A hidden figure is being moved by its station, so it never walks off on its own.
    agent->SetStopped(!character->IsVisible() || pauseAgent);
}

void NavmeshRoot::Describe(TypeBuilder<NavmeshRoot>& type) {
    type.Base<Component>();
}

void NavmeshRoot::OnWake() {
    GetObject().SetActive(false);
}

}  // namespace Game
