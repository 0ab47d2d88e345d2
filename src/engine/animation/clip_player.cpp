/*
 * Keeps a list of named playback states, moves the enabled ones on by game time and turns them
 * into one blended pose. Waking makes states of the loaded clips, and the player is registered
 * with AnimationSystem from OnEnabled to OnDisabled. Play picks a state by name, Advance adds
 * time, passes events and retires finished clips, and Sample rebuilds the pose from nothing out of
 * the states still enabled.
 */
#include "engine/animation/clip_player.h"

#include "engine/animation/animation_system.h"

namespace Engine {

// Goes past 1 for a looping clip, whose time is not wrapped: 5 seconds into a clip of 2 gives 2.5.
float ClipState::NormalisedTime() const {
    const float length = Length();
    return length > 0 ? static_cast<float>(time / length) : 0;
}

void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& type) {
    type.Base<Component>()
        .Field("clip", &ClipPlayer::clip)
        .Field("clips", &ClipPlayer::clips)
        .Field("playAutomatically", &ClipPlayer::playAutomatically);
}

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::SetClip(std::shared_ptr<AnimationClip> value) {
    clip = std::move(value);
    if (clip && !State(clip->Name())) AddClip(clip, clip->Name());
}

// Replacing a clip restarts its time but keeps the state's speed, weight and enabled flag. A new
// name is appended, which may move the list, so a pointer got from State must not be kept across
// it.
void ClipPlayer::AddClip(std::shared_ptr<AnimationClip> value, std::string name) {
    if (ClipState* found = State(name)) {
        found->clip = std::move(value);
        found->time = 0;
        return;
    }
    states.push_back({std::move(name), std::move(value)});
}

ClipState* ClipPlayer::State(std::string_view name) {
    for (ClipState& state : states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

bool ClipPlayer::Play() {
    if (!clip) return false;
    if (!State(clip->Name())) AddClip(clip, clip->Name());
    return Play(clip->Name());
}

bool ClipPlayer::Play(std::string_view name) {
    ClipState* chosen = State(name);
    if (!chosen || !chosen->clip) return false;
    for (ClipState& state : states) {
        // The chosen state keeps its time, so playing it again does not restart it.
        if (&state == chosen) continue;
        state.enabled = false;
        state.time = 0;
    }
    chosen->enabled = true;
    chosen->weight = 1;
    return true;
}

void ClipPlayer::Stop() {
    for (ClipState& state : states) {
        state.enabled = false;
        state.time = 0;
    }
}

void ClipPlayer::Stop(std::string_view name) {
    if (ClipState* state = State(name)) {
        state->enabled = false;
        state->time = 0;
    }
}

void ClipPlayer::Rewind() {
    for (ClipState& state : states) state.time = 0;
}

void ClipPlayer::Rewind(std::string_view name) {
    if (ClipState* state = State(name)) state->time = 0;
}

bool ClipPlayer::IsPlaying() const {
    return std::any_of(states.begin(), states.end(), [](const ClipState& state) { return state.enabled; });
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return std::any_of(states.begin(), states.end(),
                       [&](const ClipState& state) { return state.enabled && state.name == name; });
}

void ClipPlayer::Sample() {
    if (!pose) pose.emplace(GetObject());
    pose->Clear();
    for (const ClipState& state : states) {
        if (!state.enabled || !state.clip) continue;
        const float length = state.Length();
        // Time is wrapped only for the lookup: 5 seconds into a looping clip of 2 samples it at 1.
        const double time = state.clip->Loops() && length > 0 ? std::fmod(state.time, length) : state.time;
        pose->Add(state.clip, static_cast<float>(time), state.weight);
    }
    pose->Apply();
}

void ClipPlayer::OnWake() {
    if (clip) SetClip(clip);
    for (const std::shared_ptr<AnimationClip>& each : clips) {
        if (each && !State(each->Name())) AddClip(each, each->Name());
    }
    pose.emplace(GetObject());
    if (playAutomatically) Play();
}

void ClipPlayer::OnEnabled() {
    App().Service<AnimationSystem>().Add(*this);
}

void ClipPlayer::OnDisabled() {
    if (AnimationSystem* system = App().FindService<AnimationSystem>()) system->Remove(*this);
}

void ClipPlayer::Advance(float deltaTime, std::vector<PassedEvent>& passed, bool posed) {
    bool any = false;
    for (ClipState& state : states) {
        if (!state.enabled || !state.clip) continue;
        any = true;
        const double from = state.time;
        state.time += static_cast<double>(deltaTime) * state.speed;
        const double length = state.Length();
        // Comes before the time is clamped or reset, so the whole span of the step is given;
        // backward play passes no events.
        if (state.speed > 0) PassEvents(state.clip, from, state.time, GetObject(), passed);
        if (state.clip->Loops() && length > 0) continue;
        // With a length of 2, a step from 1.9 to 2.1 poses at 2, then rests at 0. Sampling has to
        // come before the flag is cleared, since Sample skips stopped states.
        if (state.time >= length || state.time < 0) {
            // It shows its last pose before it stops.
            state.time = Clamp(state.time, 0.0, length);
            if (posed) Sample();
            state.enabled = false;
            state.time = 0;
        }
    }
    // If no clip is left enabled, this weighs no channel and Apply writes nothing, so the last
    // pose stays.
    if (any && posed) Sample();
}

}  // namespace Engine
