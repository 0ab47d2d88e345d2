/*
 * Registers the fields of a controller and its parts under their names, and finds states by name
 * for the animators that share it. Transitions name their states as text, so `FindState` is what
 * turns them into indices.
 */
#include "engine/animation/animator_controller.h"

namespace Engine {

void AnimatorParameterDefinition::Describe(TypeBuilder<AnimatorParameterDefinition>& type) {
    type.Field("name", &AnimatorParameterDefinition::name)
        .Field("type", &AnimatorParameterDefinition::type)
        .Field("value", &AnimatorParameterDefinition::value);
}

void AnimatorStateDefinition::Describe(TypeBuilder<AnimatorStateDefinition>& type) {
    type.Field("name", &AnimatorStateDefinition::name)
        .Field("clip", &AnimatorStateDefinition::clip)
        .Field("variants", &AnimatorStateDefinition::variants)
        .Field("variantParameter", &AnimatorStateDefinition::variantParameter)
        .Field("speed", &AnimatorStateDefinition::speed)
        .Field("speedParameter", &AnimatorStateDefinition::speedParameter)
        .Field("behaviours", &AnimatorStateDefinition::behaviours);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& type) {
    type.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

// An empty `from` and an unset `exitTime` both carry meaning, namely any state and no waiting, so
// neither is a missing value.
void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& type) {
    type.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("offset", &AnimatorTransition::offset)
        .Field("toSelf", &AnimatorTransition::toSelf);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.Base<DataAsset>()
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState);
}

int AnimatorController::FindState(std::string_view name) const {
    // The first match wins, so a second state of the same name cannot be reached by name.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    // Callers rely on -1 for a missing state: `Animator::Play` warns and stays,
    // `Animator::Resolve` drops the transition and `Animator::Start` falls back to the first
    // state.
    return -1;
}

}  // namespace Engine
