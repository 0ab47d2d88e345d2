#pragma once

#include <functional>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/event.h"

namespace Engine {

class Animator;
class ClipPlayer;

/// Plays every enabled `Animator` and `ClipPlayer` on in `Phase::Animation`, then sends the events their clips passed,
/// in order. Reach it through `App().Service<AnimationSystem>()`.
class AnimationSystem {
public:
    AnimationSystem();

    /// Whether a figure can be seen, so that the pose of an animator that culls is worth working out; none for all.
    /// Animators out of view still play on, take transitions and pass events. The renderer provides it.
    void SetInView(std::function<bool(const SceneObject&)> test) { inView = std::move(test); }

private:
    friend class Animator;
    friend class ClipPlayer;

    template <class T>
    static void AddTo(std::vector<T*>& list, T& item, int& slot);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, int& slot, bool walking);
    template <class T>
    static void CloseGaps(std::vector<T*>& list);

    void Step();
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ClipPlayer& player);
    void Remove(ClipPlayer& player);

    std::vector<Animator*> animators;
    std::vector<ClipPlayer*> players;
    std::vector<PassedEvent> passed;
    std::function<bool(const SceneObject&)> inView;
    bool walking = false;
    Connection stepping;
};

}  // namespace Engine
