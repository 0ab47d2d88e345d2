/*
 * Keeps the play state of a source and hands the device work to the audio system. Enabling
 * registers a source or listener with that system and disabling takes it out again. Play requests
 * go through one delayed start, which either starts at once or leaves the source waiting for the
 * system's step to count the delay down.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/application.h"

namespace Engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("output", &AudioSource::output)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("spatialBlend", &AudioSource::spatialBlend);
}

void AudioListener::Describe(TypeBuilder<AudioListener>& type) {
    type.Base<Component>();
}

void AudioListener::OnEnabled() {
    App().Service<AudioSystem>().listeners.push_back(this);
}

void AudioListener::OnDisabled() {
    // Looks the system up without asking for one to be made, as there may be none left during
    // shutdown.
    if (AudioSystem* system = App().FindService<AudioSystem>()) std::erase(system->listeners, this);
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::PlayDelayed(float seconds) {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioSystem& system = App().Service<AudioSystem>();
    // This silences the device but leaves the state alone, so the lines below set up the restart
    // themselves.
    system.Stop(*this);
    state = State::Waiting;
    // A negative delay counts as 0 and starts within this call.
    delay = std::max(0.f, seconds);
    position = 0;
    if (delay == 0) system.Start(*this);
}

void AudioSource::Stop() {
    if (state == State::Stopped) return;
    if (AudioSystem* system = App().FindService<AudioSystem>()) system->Stop(*this);
    state = State::Stopped;
    position = 0;
}

bool AudioSource::IsPlaying() const {
    return state != State::Stopped;
}

float AudioSource::Time() const {
    if (state != State::Playing) return 0;
    const AudioSystem* system = App().FindService<AudioSystem>();
    return static_cast<float>(system ? system->Offset(*this) : position);
}

float AudioSource::EffectiveGain() const {
    // A volume of 0.5 into a group at -20 decibels gives 0.5 * 0.1 = 0.05. A volume of 3 counts as
    // 1.
    return std::clamp(volume, 0.f, 1.f) * (output ? output->Gain() : 1.f);
}

void AudioSource::OnWake() {}

void AudioSource::OnEnabled() {
    // Registering comes first because it makes the device source, without which a start is silent.
    App().Service<AudioSystem>().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisabled() {
    // Resets state and position as well, which removal alone would not do.
    Stop();
    if (AudioSystem* system = App().FindService<AudioSystem>()) system->Remove(*this);
}

}  // namespace Engine
