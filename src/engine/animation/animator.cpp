/*
 * Advances a figure's state machine by a frame and blends the result into its pose. `Advance`
 * plays the current state, and during a cross-fade the previous one too, then lets
 * `TakeTransition` look for a way out, then hands the clips to the pose. Each change of state goes
 * through `Enter`, whether it comes from `Play`, `Start` or a transition. `Resolve` turns the
 * names in the controller into indices beforehand, so `Start` must fill the parameters first,
 * resolve second and enter a state last. The flag `settled` links setters and transitions: while
 * it is set, no way out is tried.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_system.h"
#include "engine/core/fetch_ahead.h"

namespace Engine {

// Registers settings only. What is playing and the parameter values are left out, since `Start`
// builds them from the controller.
void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Base<Component>()
        .Field("controller", &Animator::controller)
        .Field("bones", &Animator::bones)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("cullOutOfView", &Animator::cullOutOfView);
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<AnimatorController> value) {
    controller = std::move(value);
    // State indices belong to the old controller, so they go before anything can use them with the
    // new one. With a state of -1, `Advance` does nothing until `Start` enters a state.
    current = previous = {};
    parameters.clear();
    if (pose) pose->Unbind();
    // Before waking there is no pose yet, and `OnWake` calls `Start` itself.
    if (IsAwake()) Start();
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
    // The first of two parameters with the same name wins. The pointer holds only until the list
    // is filled again, which is why the playing states keep indices instead.
    for (const AnimatorParameter& parameter : parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

AnimatorParameter* Animator::FindParameter(std::string_view name) {
    // Casting const away is sound here, because this overload is only called on an animator that
    // is not const.
    return const_cast<AnimatorParameter*>(std::as_const(*this).FindParameter(name));
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorParameter* parameter = FindParameter(name);
    return parameter ? parameter->value : 0;
}

int Animator::GetInteger(std::string_view name) const {
    return Truncate(GetFloat(name));
}

bool Animator::GetBool(std::string_view name) const {
    return GetFloat(name) != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    AnimatorParameter* parameter = FindParameter(name);
    // Writing the same value again must not clear `settled`, or code that sets its parameters
    // every frame would have all the ways tried every frame.
    if (!parameter || parameter->value == value) return;
    parameter->value = value;
    const auto index = static_cast<std::size_t>(parameter - parameters.data());
    // A parameter that no condition reads, such as one that only drives the speed, can change
    // without waking the search for a transition. An index beyond the table counts as read.
    if (index >= inCondition.size() || inCondition[index]) settled = false;
}

void Animator::SetInteger(std::string_view name, int value) {
    SetFloat(name, static_cast<float>(value));
}

void Animator::SetBool(std::string_view name, bool value) {
    SetFloat(name, value ? 1.f : 0.f);
}

void Animator::SetTrigger(std::string_view name) {
    // Setting a trigger that is already set changes nothing, so two calls before a transition
    // count as one.
    SetFloat(name, 1);
}

void Animator::ResetTrigger(std::string_view name) {
    SetFloat(name, 0);
}

void Animator::Play(std::string_view state, int layer, float normalisedTime) {
    if (!controller) return;
    const int index = controller->FindState(state);
    // A layer other than 0 is refused even if the state exists, and the present state plays on.
    if (layer != 0 || index < 0) {
        Log::Warning(fmt::format("{}: the animator has no state \"{}\" on layer {}", GetObject().Path(), state, layer));
        return;
    }
    // A fade of 0 also drops a cross-fade that is still running. Playing the state it is already
    // in restarts it.
    Enter(index, normalisedTime, 0);
}

void Animator::Update(float seconds) {
    // Uses a list of its own, so that a call made while the system walks its animators does not
    // mix with the events gathered there. The pose is worked out even for an animator that culls.
    Advance(seconds, passedByHand, true);
    SendEvents(passedByHand);
}

std::string_view Animator::CurrentState() const {
    // The view points into the controller's own state name, so it must not outlive that
    // controller.
    if (!controller || current.state < 0) return {};
    return controller->states[current.state].name;
}

float Animator::NormalisedTime() const {
    const float length = current.clip ? current.clip->Length() : 0;
    // Laps add up: 3 seconds into a looping clip of 2 seconds gives 1.5. A clip without length
    // cannot be divided by, so it counts as 1 once ended and 0 before.
    return length > 0 ? static_cast<float>(current.time / length) : current.ended ? 1.f : 0.f;
}

SceneObject* Animator::GetBoneTransform(HumanBone bone) const {
    // The key is the enumerator's name, the same that `SetBone` writes, so renaming an enumerator
    // loses the bones stored under the old name.
    const Ref<SceneObject>* found = bones.Find(std::string(EnumName(bone)));
    return found ? found->Get() : nullptr;
}

void Animator::OnWake() {
    // The pose comes first, because a behaviour run by `Start` may call `Update`, which composes
    // only if there is a pose.
    pose.emplace(GetObject());
    Start();
}

void Animator::OnEnabled() {
    App().Service<AnimationSystem>().Add(*this);
}

void Animator::OnDisabled() {
    if (AnimationSystem* system = App().FindService<AnimationSystem>()) system->Remove(*this);
}

void Animator::Start() {
    if (!controller || controller->states.empty()) return;
    parameters.clear();
    for (const AnimatorParameterDefinition& definition : controller->parameters) {
        // Copied, because the controller is shared and each animator needs values of its own.
        parameters.push_back({definition.name, definition.type, definition.value});
    }
    // Stores indices into `parameters`, so it has to follow the loop above. It also has to precede
    // `Enter`, whose behaviours may set parameters or advance the animator.
    Resolve();
    // An unknown default state gives -1, which the next line turns into the first state.
    const int first = controller->defaultState.empty() ? 0 : controller->FindState(controller->defaultState);
    Enter(std::max(first, 0), 0, 0);
}

// Makes `state` the current one, fading from the present one if asked. The index must be valid:
// `Play` checks it, `Start` raises it to 0 and `Resolve` drops ways that lead nowhere.
void Animator::Enter(int state, float normalisedTime, float fadeSeconds) {
    if (fadeSeconds > 0 && current.state >= 0) {
        // Copied before `current` is overwritten below, with its clip and time, so that the old
        // state can play on during the fade.
        previous = current;
        fadeElapsed = 0;
        fadeLength = fadeSeconds;
    } else {
        previous = {};
    }
    // The empty clip matters: `ChooseClip` would otherwise carry the old state's share of its clip
    // over to the new one.
    current = {state, 0, nullptr, false};
    settled = false;
    const AnimatorStateDefinition& definition = controller->states[state];
    const auto indexOf = [&](const std::string& name) {
        const AnimatorParameter* found = name.empty() ? nullptr : FindParameter(name);
        return found ? static_cast<int>(found - parameters.data()) : -1;
    };
    current.speedParameter = indexOf(definition.speedParameter);
    current.variantParameter = indexOf(definition.variantParameter);
    ChooseClip(current);
    // Needs the clip chosen above: a share of 0.5 in a clip of 2 seconds starts at 1 second.
    // Without a clip the time is 0.
    current.time = static_cast<double>(normalisedTime) * (current.clip ? current.clip->Length() : 0);
    // A behaviour may change the state again, or destroy the figure.
    const std::vector<std::shared_ptr<StateBehaviour>> behaviours = controller->states[state].behaviours;
    // Copied as well, so the view passed on stays valid if a behaviour replaces the controller. If
    // one changes the state, later ones are still given the name entered here.
    const std::string name = controller->states[state].name;
    for (const std::shared_ptr<StateBehaviour>& behaviour : behaviours) {
        if (behaviour) Guarded(this, [&] { behaviour->OnStateEnter(*this, name); });
    }
}

// Runs on entering and again each time the state plays on, so a change of the variant parameter
// takes effect in the middle of a state.
void Animator::ChooseClip(Playing& playing) {
    const AnimatorStateDefinition& state = controller->states[playing.state];
    std::shared_ptr<AnimationClip> chosen = state.clip;
    if (!state.variants.empty()) {
        const int last = static_cast<int>(state.variants.size()) - 1;
        const float choice = playing.variantParameter >= 0 ? parameters[playing.variantParameter].value : 0;
        // With three variants, 1.6 picks index 2, 7 is held at 2 and -1 at 0. Without a parameter
        // the first is used.
        chosen = state.variants[Clamp(RoundToInt(choice), 0, last)];
    }
    if (chosen == playing.clip) return;
    // A new variant goes on at the same share of its clip.
    if (playing.clip && chosen && playing.clip->Length() > 0) {
        // From 3 seconds in a clip of 2 to a clip of 4 gives 6 seconds: the laps are kept, not
        // only the place within one.
        playing.time = playing.time / playing.clip->Length() * chosen->Length();
    }
    playing.clip = std::move(chosen);
}

void Animator::PlayOn(Playing& playing, float deltaTime, std::vector<PassedEvent>& passed) {
    const AnimatorStateDefinition& state = controller->states[playing.state];
    ChooseClip(playing);
    // An ended clip rests on its last moment and passes no more events.
    if (!playing.clip || playing.ended) return;
    float rate = state.speed * speed;
    // The factors multiply: a state at 1, an animator at 2 and a parameter at 0.5 play at normal
    // speed.
    if (playing.speedParameter >= 0) rate *= parameters[playing.speedParameter].value;
    // Zero and negative rates hold the clip still; it is never played backwards.
    if (rate <= 0) return;
    const double from = playing.time;
    playing.time += static_cast<double>(deltaTime) * rate;
    PassEvents(playing.clip, from, playing.time, GetObject(), passed);
    const double length = playing.clip->Length();
    if (!playing.clip->Loops() && playing.time >= length) {
        // A clip of 2 seconds at 1.9 that gets 0.2 more is held at 2, not 2.1. A looping clip is
        // not wrapped here, since exit times count laps.
        playing.time = length;
        playing.ended = true;
    }
}

void Animator::Resolve() {
    ways.clear();
    inCondition.assign(parameters.size(), false);
    // Transitions from any state come first, then those of each state, each group in authored order.
    for (bool fromAny : {true, false}) {
        for (const AnimatorTransition& transition : controller->transitions) {
            if (transition.from.empty() != fromAny) continue;
            Way way{fromAny ? -1 : controller->FindState(transition.from),
                    controller->FindState(transition.to),
                    &transition,
                    {}};
            // For a named state -1 means not found, while for any state it is the mark itself,
            // hence the test of `fromAny`.
            if (way.to < 0 || (!fromAny && way.from < 0)) continue;
            for (const AnimatorCondition& condition : transition.conditions) {
                const AnimatorParameter* parameter = FindParameter(condition.parameter);
                const int index = parameter ? static_cast<int>(parameter - parameters.data()) : -1;
                if (index >= 0) inCondition[static_cast<std::size_t>(index)] = true;
                // A condition on an unknown parameter is kept with -1, and `Holds` then fails it,
                // so its way is never taken rather than taken without the check.
                way.conditions.emplace_back(index, &condition);
            }
            ways.push_back(std::move(way));
        }
    }
    // Each state's share of that order, so that a frame tries only the ways that can leave where it is.
    const std::size_t states = controller->states.size();
    stateWays.clear();
    // Holds one entry more than there are states. Ways of 2, 0 and 3 give 0, 2, 2, 5, so the
    // middle state has the empty range from 2 to 2.
    stateWayStart.assign(1, 0);
    stateTimed.assign(states, false);
    for (std::size_t state = 0; state < states; ++state) {
        const int at = static_cast<int>(state);
        for (std::size_t index = 0; index < ways.size(); ++index) {
            const Way& way = ways[index];
            // A way from any state is listed for every state but its own target, unless it may
            // restart that one.
            if (way.from >= 0 ? way.from != at : (way.to == at && !way.transition->toSelf)) continue;
            stateWays.push_back(static_cast<std::uint16_t>(index));
            if (way.transition->exitTime) stateTimed[state] = true;
        }
        stateWayStart.push_back(static_cast<std::uint32_t>(stateWays.size()));
    }
    settled = false;
}

bool Animator::Holds(int parameter, const AnimatorCondition& condition) const {
    if (parameter < 0) return false;
    const float value = parameters[parameter].value;
    switch (condition.mode) {
        case AnimatorConditionMode::If: return value != 0;
        case AnimatorConditionMode::IfNot: return value == 0;
        case AnimatorConditionMode::Greater: return value > condition.threshold;
        case AnimatorConditionMode::Less: return value < condition.threshold;
        case AnimatorConditionMode::Equals: return value == condition.threshold;
        case AnimatorConditionMode::NotEqual: return value != condition.threshold;
    }
    return false;
}

void Animator::TakeTransition() {
    if (settled) return;
    const auto state = static_cast<std::size_t>(current.state);
    for (std::uint32_t at = stateWayStart[state]; at < stateWayStart[state + 1]; ++at) {
        const Way& way = ways[stateWays[at]];
        // Since laps add up, an exit time of 0.75 opens at 1.5 seconds in a clip of 2 and stays
        // open afterwards.
        if (way.transition->exitTime && NormalisedTime() < *way.transition->exitTime) continue;
        // Without conditions this holds at once, so such a way waits for its exit time alone, if
        // it has one.
        if (!std::all_of(way.conditions.begin(), way.conditions.end(),
                         [&](const auto& condition) { return Holds(condition.first, *condition.second); })) {
            continue;
        }
        // Only the way that is taken uses up triggers; one that failed on another condition leaves
        // them set. Clearing comes before `Enter`, so a trigger set by a behaviour there survives.
        for (const auto& [parameter, condition] : way.conditions) {
            if (parameter >= 0 && parameters[parameter].type == AnimatorParameterType::Trigger) {
                parameters[parameter].value = 0;
            }
        }
        Enter(way.to, way.transition->offset, way.transition->duration);
        // A behaviour run by `Enter` may have resolved the ways anew, so neither `way` nor the
        // loop's range may be used after it.
        return;
    }
    // What depends on time alone is tried again next frame.
    settled = !stateTimed[state];
}

void Animator::Advance(float deltaTime, std::vector<PassedEvent>& passed, bool posed) {
    if (!controller || current.state < 0 || deltaTime < 0) return;
    // Playing comes before the transitions, so that exit times see this frame's time. A state
    // entered now first moves in the next frame.
    PlayOn(current, deltaTime, passed);
    if (previous.state >= 0) {
        PlayOn(previous, deltaTime, passed);
        // The fade runs on the frame's time, untouched by the animator's or the states' speed.
        fadeElapsed += deltaTime;
        if (fadeElapsed >= fadeLength) previous = {};
    }
    // One cross-fade runs to its end before the next can start.
    if (previous.state < 0) TakeTransition();
    if (posed && pose) Compose();
}

void Animator::Prefetch(int stage) const {
    // Uses addresses only and reads no field, as the animator itself may not be in the cache yet.
    // The range ends with `pose`, so a field placed after it in the class is not fetched.
    if (stage == 0) {
        // Up to the pose, what every frame reads.
        FetchAhead(this, static_cast<std::size_t>(reinterpret_cast<const char*>(&pose + 1) -
                                                  reinterpret_cast<const char*>(this)));
        return;
    }
    if (stage == 1) __builtin_prefetch(parameters.data());
    if (pose) pose->Prefetch(stage > 1);
}

void Animator::Compose() {
    pose->Clear();
    const auto timeOf = [](const Playing& playing) {
        const double length = playing.clip->Length();
        // A looping clip of 2 seconds at 5 is sampled at 1. One that does not loop is left alone,
        // since wrapping its end would show its first moment again.
        return static_cast<float>(playing.clip->Loops() && length > 0 ? std::fmod(playing.time, length) : playing.time);
    };
    // At 0.025 of a 0.1 second fade the current state weighs 0.25 and the previous 0.75. In the
    // frame a fade starts the weight is 0, so the figure does not jump.
    const float weight = previous.state >= 0 && fadeLength > 0 ? Clamp01(fadeElapsed / fadeLength) : 1;
    if (previous.state >= 0 && previous.clip) pose->Add(previous.clip, timeOf(previous), 1 - weight);
    if (current.clip) pose->Add(current.clip, timeOf(current), weight);
    pose->Apply();
}

}  // namespace Engine
