#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"

namespace Engine {

/// Plays a clip from its object. Flat when `spatialBlend` is below one half, else placed in the world and heard from
/// the `AudioListener`. Its sound passes through `output` and the groups above it; none is the engine's plain output.
class AudioSource final : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> output;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;        ///< 0 to 1.
    float spatialBlend = 1;  ///< 0 flat to 1 placed.

    void Play() { PlayDelayed(0); }
    /// Starts after that many seconds of the engine's unscaled time; it counts as playing from now on. Starts over when
    /// it was playing. Nothing happens without a clip, or while it is not enabled.
    void PlayDelayed(float seconds);
    void Stop();
    /// From `Play` until the clip ends or it is stopped, the delay included.
    bool IsPlaying() const;
    /// How far into the clip it is, in seconds.
    float Time() const;
    /// The gain it is heard at before placing: its volume times its groups'.
    float EffectiveGain() const;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AudioSystem;

    enum class State { Stopped, Waiting, Playing };

    State state = State::Stopped;
    double delay = 0;
    double position = 0;  ///< Kept on the engine's clock when there is no device.
    std::uint32_t sourceHandle = 0;
    int slot = -1;
};

/// Where sounds are heard from: the first enabled one. Without one the listener stays at the origin.
class AudioListener final : public Component {
public:
    static void Describe(TypeBuilder<AudioListener>& type);

    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Engine
