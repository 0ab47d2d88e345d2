#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace Engine {

class Animator;

enum class AnimatorParameterType { Float, Integer, Bool, Trigger };
BOOST_DESCRIBE_ENUM(AnimatorParameterType, Float, Integer, Bool, Trigger)

struct AnimatorParameterDefinition {
    static void Describe(TypeBuilder<AnimatorParameterDefinition>& type);

    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;  ///< The starting value; a flag or trigger is set when it is not 0.
};

/// Something a state does when the animator enters it. Content names a derived class with a tag.
class StateBehaviour {
public:
    static void Describe(TypeBuilder<StateBehaviour>&) {}
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, std::string_view /*state*/) {}
};

struct AnimatorStateDefinition {
    static void Describe(TypeBuilder<AnimatorStateDefinition>& type);

    std::string name;
    std::shared_ptr<AnimationClip> clip;
    /// In place of `clip`: the one at the index that `variantParameter` holds, rounded and kept within the list.
    std::vector<std::shared_ptr<AnimationClip>> variants;
    std::string variantParameter;
    float speed = 1;
    /// A float parameter that multiplies the speed, when named.
    std::string speedParameter;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
BOOST_DESCRIBE_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

/// `If` holds for a set flag or trigger, `IfNot` for a clear one; the others compare a number with `threshold`.
struct AnimatorCondition {
    static void Describe(TypeBuilder<AnimatorCondition>& type);

    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

/// A way from one state to another, taken once all its conditions hold (and, with an exit time, once the state has
/// played that share of its clip). Triggers among the conditions are used up. `from` left empty means any state.
struct AnimatorTransition {
    static void Describe(TypeBuilder<AnimatorTransition>& type);

    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    float duration = 0.1f;  ///< Of the cross-fade, in seconds.
    float offset = 0;       ///< Where the new state starts, as a share of its clip.
    bool toSelf = false;    ///< Whether a transition from any state may restart the state it is in.
};

/// A state machine of clips, as content, shared by every `Animator` that uses it. An animator reads its states and
/// transitions when it is given the controller, so changes made after that reach it at its next `SetController`.
class AnimatorController final : public DataAsset {
public:
    static void Describe(TypeBuilder<AnimatorController>& type);

    /// Shown in this order.
    std::vector<AnimatorParameterDefinition> parameters;
    std::vector<AnimatorStateDefinition> states;
    std::vector<AnimatorTransition> transitions;
    /// The state it starts in; the first when empty.
    std::string defaultState;

    /// The index of a state, or -1.
    int FindState(std::string_view name) const;
};

}  // namespace Engine
