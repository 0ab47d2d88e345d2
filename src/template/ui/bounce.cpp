/*
 * Carries a bounce request from a data node to a clip player on the element. Trigger raises a flag
 * on the node, and a routine lowers it a frame later. Refresh compares the requested animation
 * with the last one it acted on, plays or stops, then polls the player to report a finished clip
 * and set its pace, so both depend on Refresh running during playback.
 */
#include "template/ui/bounce.h"

#include "engine/core/enumeration.h"
#include "engine/core/text.h"
#include "engine/scene/resources.h"
#include "ui/model/ui_manager.h"

namespace Template {

void UiDataStorageNodeBounce::Trigger() {
    if (restartCoroutine.IsRunning()) return;
    UiManager& manager = Require(Manager());
    restart = true;
    restartCoroutine = manager.StartRoutine(ResetRestart(this));
}

Routine UiDataStorageNodeBounce::ResetRestart(Ref<UiDataStorageNodeBounce> node) {
    co_await NextFrame();
    // The node may have gone during the wait, so the reference is checked again after it.
    if (!node) co_return;
    node->restart = false;
    node->restartCoroutine = {};
}

std::string UiBouncePopulator::ClipName(BounceAnimation animation) {
    return "animation_bounce_" + ToLowerAscii(EnumName(animation));
}

bool UiBouncePopulator::Setup() {
    if (!node) return false;
    ClipPlayer& player = GetObject().AddComponent<ClipPlayer>();
    player.SetPlaysAutomatically(false);
    animationBehaviour = &player;
    animationMap.Clear();
    for (const Enumerator& member : Enumerators<BounceAnimation>()) {
        const auto animation = static_cast<BounceAnimation>(member.value);
        const std::string name = ClipName(animation);
        std::shared_ptr<AnimationClip> clip = LoadResource<AnimationClip>("Animation/" + name);
        if (clip) player.AddClip(clip, name);
        // A missing clip is still entered, as null; Play treats that as a stop, which is how
        // `None` halts a running bounce.
        animationMap.Add(animation, std::move(clip));
    }
    return true;
}

void UiBouncePopulator::Refresh() {
    UiDataStorageNodeBounce& data = Require(node.Get());
    if (data.animation.Assigned()) {
        const BounceAnimation requested = data.animation.Value();
        if (!currentAnimation || requested != *currentAnimation || data.Restart()) {
            currentAnimation = requested;
            Play(requested);
        }
    } else {
        // Forgotten, so that assigning the same animation again plays it afresh.
        currentAnimation.reset();
        Stop();
    }

    ClipPlayer* player = animationBehaviour.Get();
    if (!player) return;
    // A clip replaced by another in mid-play gets no report of its own, as the player is still
    // playing here.
    if (startedPlaying && !player->IsPlaying()) {
        startedPlaying = false;
        data.OnFinished();
    }
    // The player runs on game time; its speed makes that UI time, and at a time scale of 0 nothing moves.
    const float frameTime = App().Time().DeltaTime();
    const UiManager* manager = data.Manager();
    if (player->IsPlaying() && frameTime > 0 && manager) {
        // With a UI step of 0.02 s and a game step of 0.01 s the speed is 2.
        if (ClipState* state = player->State(playingName)) state->speed = manager->DeltaTime() / frameTime;
    }
}

void UiBouncePopulator::Play(BounceAnimation animation) {
    const std::shared_ptr<AnimationClip>* clip = animationMap.Find(animation);
    ClipPlayer* player = animationBehaviour.Get();
    if (!clip || !*clip || !player) {
        Stop();
        return;
    }
    playingName = ClipName(animation);
    // Rewound first, so that a restart in mid-clip begins at the first frame.
    player->Rewind(playingName);
    player->Play(playingName);
    startedPlaying = true;
}

void UiBouncePopulator::Stop() {
    ClipPlayer* player = animationBehaviour.Get();
    if (!player || !player->IsPlaying()) return;
    player->Rewind();
    // Applies the rewound pose before the player stops; `startedPlaying` stays set, so Refresh
    // reports the end.
    player->Sample();
    player->Stop();
}

void UiBouncePopulator::OnDisabled() {
    UiPopulatorOf::OnDisabled();
    ClipPlayer* player = animationBehaviour.Get();
    wasPlaying = player && player->IsPlaying();
}

void UiBouncePopulator::OnEnabled() {
    // Resumed before the base call, so that a refresh made there would not take the clip for
    // finished.
    if (ClipPlayer* player = animationBehaviour.Get(); player && wasPlaying) player->Play(playingName);
    UiPopulatorOf::OnEnabled();
}

void RegisterBounceTypes() {
    Register<UiDataStorageNodeBounceAnimationValue, UiDataStorageNodeBounce, UiBouncePopulator>();
}

}  // namespace Template
