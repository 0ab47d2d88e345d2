#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"

namespace Engine {

template <class T>
void AnimationSystem::AddTo(std::vector<T*>& list, T& item, int& slot) {
    slot = static_cast<int>(list.size());
    list.push_back(&item);
}

// While the lists are walked, a removal leaves a gap, closed afterwards.
template <class T>
void AnimationSystem::RemoveFrom(std::vector<T*>& list, int& slot, bool walking) {
    if (slot < 0) return;
    if (walking) {
        list[slot] = nullptr;
    } else {
        list[slot] = list.back();
        if (list[slot]) list[slot]->slot = slot;
        list.pop_back();
    }
    slot = -1;
}

template <class T>
void AnimationSystem::CloseGaps(std::vector<T*>& list) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->slot = static_cast<int>(i);
}

AnimationSystem::AnimationSystem() {
    stepping = App().During(Phase::Animation, [this] { Step(); });
}

void AnimationSystem::Add(Animator& animator) {
    AddTo(animators, animator, animator.slot);
}

void AnimationSystem::Remove(Animator& animator) {
    RemoveFrom(animators, animator.slot, walking);
}

void AnimationSystem::Add(ClipPlayer& player) {
    AddTo(players, player, player.slot);
}

void AnimationSystem::Remove(ClipPlayer& player) {
    RemoveFrom(players, player.slot, walking);
}

void AnimationSystem::Step() {
    const FrameTime& time = App().Time();
    // A pose or a state's behaviour may switch objects off, and with them other animators.
    walking = true;
    for (std::size_t i = 0; i < animators.size(); ++i) {
        Animator* animator = animators[i];
        // Figures lie all over memory; the next ones are fetched while this one plays, each a step deeper as it
        // comes closer: the animator, then its lists, then the objects it poses.
        if (i + 6 < animators.size() && animators[i + 6]) animators[i + 6]->Prefetch(0);
        if (i + 4 < animators.size() && animators[i + 4]) animators[i + 4]->Prefetch(1);
        if (i + 2 < animators.size() && animators[i + 2]) animators[i + 2]->Prefetch(2);
        if (!animator) continue;
        const float deltaTime = animator->unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
        const bool posed = !inView || !animator->cullOutOfView || inView(animator->GetObject());
        Guarded(animator, [&] { animator->Advance(deltaTime, passed, posed); });
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        ClipPlayer* player = players[i];
        if (!player) continue;
        // Players mostly move the interface, which no camera of the world sees.
        Guarded(player, [&] { player->Advance(time.DeltaTime(), passed, true); });
    }
    walking = false;
    CloseGaps(animators);
    CloseGaps(players);
    SendEvents(passed);
}

}  // namespace Engine
