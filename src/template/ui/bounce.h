#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/animation/clip_player.h"
#include "engine/scene/routine.h"
#include "ui/model/values/data_value.h"
#include "ui/widgets/base/populator.h"

namespace Template {

using namespace Kelvane::Ui;

/// A canned animation that draws the eye to an element. Each but `None` has a clip, "animation/animation_bounce_" and
/// its name in lower case.
enum class BounceAnimation : std::int32_t { None, Default, Alert, Highlight, Attract, Wiggle, SassyWiggle };
BOOST_DESCRIBE_ENUM(BounceAnimation, None, Default, Alert, Highlight, Attract, Wiggle, SassyWiggle)

/// A bounce animation that many holders can share.
class UiDataStorageNodeBounceAnimationValue final : public UiDataStorageNodeEnumerationValue<BounceAnimation> {};
class BounceAnimationValue final : public EnumerationValue<BounceAnimation, UiDataStorageNodeBounceAnimationValue> {};

/// Asks the element's bounce populator for an animation: the one `animation` names keeps playing (a one-shot clip
/// once) until it changes; `Trigger` plays it again from the start. Unassigned, nothing plays.
class UiDataStorageNodeBounce final : public UiDataStorageNode {
public:
    using Animation = BounceAnimation;
    using AnimationValue = BounceAnimationValue;

    static void Describe(TypeBuilder<UiDataStorageNodeBounce>& type) {
        type.Base<UiDataStorageNode>().Field("animation", &UiDataStorageNodeBounce::animation);
    }

    /// Restarts the animation on every element that shows this node, once: `Restart` stays raised for one frame, and
    /// further triggers within it are ignored. The node must be live in a panel.
    void Trigger();
    void OnFinished() { finishedAction(); }

    bool Restart() const { return restart; }
    void SetRestart(bool value) { restart = value; }

    AnimationValue animation;
    /// Raised when a started clip has played to its end, or was stopped.
    Event<> finishedAction;

private:
    static Routine ResetRestart(Ref<UiDataStorageNodeBounce> node);

    RoutineHandle restartCoroutine;
    bool restart = false;
};

/// Plays its node's bounce on the element with a clip player that it adds, in UI time, so that a bounce keeps its
/// pace whatever the game's time scale, and freezes when the game's time stands still. A clip cut short by disabling
/// the element goes on when it is enabled again.
///
///     UiBouncePopulator: { bounceData: balance_bounce }
class UiBouncePopulator final : public UiPopulatorOf<UiDataStorageNodeBounce> {
public:
    static void Describe(TypeBuilder<UiBouncePopulator>& type) {
        type.Base<UiPopulatorOf<UiDataStorageNodeBounce>>().Field("bounceData", &UiBouncePopulator::node);
    }

    static std::string ClipName(BounceAnimation animation);

    void OnEnabled() override;
    void OnDisabled() override;
    void Refresh() override;

    ClipPlayer* AnimationBehaviour() const { return animationBehaviour.Get(); }
    std::optional<BounceAnimation> CurrentAnimation() const { return currentAnimation; }

protected:
    bool Setup() override;

private:
    void Play(BounceAnimation animation);
    /// Back to the first frame, which is the element at rest.
    void Stop();

    Ref<ClipPlayer> animationBehaviour;
    std::optional<BounceAnimation> currentAnimation;
    OrderedMap<BounceAnimation, std::shared_ptr<AnimationClip>> animationMap;
    std::string playingName;
    bool startedPlaying = false, wasPlaying = false;
};

void RegisterBounceTypes();

}  // namespace Template
