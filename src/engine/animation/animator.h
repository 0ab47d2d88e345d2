#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/pose.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"

namespace Engine {

/// The parts of a figure that code can ask an animator for by role.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};
BOOST_DESCRIBE_ENUM(HumanBone, Hips, Spine, Chest, Neck, Head, LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand,
                    RightShoulder, RightUpperArm, RightLowerArm, RightHand, LeftUpperLeg, LeftLowerLeg, LeftFoot,
                    RightUpperLeg, RightLowerLeg, RightFoot)

/// One parameter's present value. A flag or trigger is set when `value` is not 0; an integer is held exactly.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;
};

/// Runs a state machine of clips from an `AnimatorController` on the objects at and below its own, in
/// `Phase::Animation`: cross-fades between states as its parameters decide. Setting or reading a parameter it does
/// not have does nothing and gives 0. Triggers stay set until a transition uses them or they are reset. Its clips'
/// events reach the components of its own object in order, exactly once, whatever the length of the frames, also
/// while its figure is out of view and its pose is not worked out.
class Animator final : public Component {
public:
    static void Describe(TypeBuilder<Animator>& type);
    Animator();
    ~Animator() override;

    const std::shared_ptr<AnimatorController>& Controller() const { return controller; }
    /// Starts again in the new controller's default state, with its parameters.
    void SetController(std::shared_ptr<AnimatorController> value);

    /// In the controller's order.
    std::span<const AnimatorParameter> Parameters() const { return parameters; }
    bool HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Goes to the state at once, without a cross-fade, at that share of its clip. Only layer 0 exists.
    void Play(std::string_view state, int layer = 0, float normalisedTime = 0);
    /// Plays on by that much time now, as a frame would, events included.
    void Update(float seconds);

    /// Empty before it has a state.
    std::string_view CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    /// How far the present state has played, in laps of its clip.
    float NormalisedTime() const;
    bool IsInTransition() const { return previous.state >= 0; }

    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    bool UsesUnscaledTime() const { return unscaledTime; }
    void SetUsesUnscaledTime(bool value) { unscaledTime = value; }
    /// Whether it spares working out its pose while its figure is out of view (`AnimationSystem::SetInView`). Its
    /// states, transitions and events go on regardless. Off by default, for what the interface animates.
    bool CullsOutOfView() const { return cullOutOfView; }
    void SetCullsOutOfView(bool value) { cullOutOfView = value; }

    /// Null for a role the figure does not name.
    SceneObject* GetBoneTransform(HumanBone bone) const;
    void SetBone(HumanBone bone, SceneObject* object) { bones.Set(std::string(EnumName(bone)), object); }

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AnimationSystem;

    struct Playing {
        int state = -1;
        double time = 0;  ///< Seconds into the clip, beyond its length after laps.
        std::shared_ptr<AnimationClip> clip;
        bool ended = false;  ///< A clip that does not loop has reached its end.
        int speedParameter = -1, variantParameter = -1;
    };

    const AnimatorParameter* FindParameter(std::string_view name) const;
    AnimatorParameter* FindParameter(std::string_view name);
    void Start();
    void Enter(int state, float normalisedTime, float fadeSeconds);
    void ChooseClip(Playing& playing);
    void PlayOn(Playing& playing, float deltaTime, std::vector<PassedEvent>& passed);
    /// Finds the states and parameters that the transitions name, once for the controller.
    void Resolve();
    bool Holds(int parameter, const AnimatorCondition& condition) const;
    void TakeTransition();
    void Advance(float deltaTime, std::vector<PassedEvent>& passed, bool posed);
    /// Fetches ahead what the next `Advance` reads, in stages from 0 (the animator itself) through 1 (its lists) to 2
    /// (what they point to).
    void Prefetch(int stage) const;
    void Compose();

    // What every frame reads comes first, side by side after the component's own fields, so that a figure's
    // animator spans as few lines as it can: thousands of them are played each frame.
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;
    bool cullOutOfView = false;
    /// No way out of the current state held when last tried, and no parameter that a condition reads has changed
    /// since: until one does, or the state changes, none will.
    bool settled = false;
    float fadeElapsed = 0, fadeLength = 0;
    Playing current, previous;
    std::vector<AnimatorParameter> parameters;
    std::optional<Pose> pose;  ///< Held in place: every frame reads it.

    OrderedMap<std::string, Ref<SceneObject>> bones;
    /// A transition with the states and parameters it names found.
    struct Way {
        int from, to;  ///< `from` is -1 for any state.
        const AnimatorTransition* transition;
        std::vector<std::pair<int, const AnimatorCondition*>> conditions;
    };

    std::vector<Way> ways;
    /// For each state, the ways that may leave it, in the order they are tried: `stateWays` from
    /// `stateWayStart[state]` to `stateWayStart[state + 1]`. A state is timed when one of them waits for an exit time.
    std::vector<std::uint16_t> stateWays;
    std::vector<std::uint32_t> stateWayStart;
    std::vector<bool> stateTimed;
    /// By parameter: whether a transition's condition reads it.
    std::vector<bool> inCondition;
    std::vector<PassedEvent> passedByHand;
    int slot = -1;
};

}  // namespace Engine
