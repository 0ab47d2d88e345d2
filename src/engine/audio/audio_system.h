#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"

namespace Engine {

class AudioClip;
class AudioListener;
class AudioSource;

/// Mixes the playing `AudioSource`s in `Phase::Cameras`. Made on first use with the system's sound device; without one
/// it runs on silently, playing every clip for its length on the engine's unscaled clock. Reach it through
/// `App().Service<AudioSystem>()`, or provide one made with another `Output` first.
class AudioSystem {
public:
    enum class Output {
        Device,    ///< The system's sound device, or silence when there is none.
        Silent,    ///< No device at all.
        Loopback,  ///< Mixed into memory each frame, as much as the frame lasted up to a second: see `Captured`.
    };

    static constexpr int loopbackRate = 48000;

    explicit AudioSystem(Output output = Output::Device);
    AudioSystem(const AudioSystem&) = delete;
    ~AudioSystem();

    /// Whether sound is mixed at all, to a device or into memory.
    bool HasDevice() const { return device != nullptr; }

    /// The gain of everything heard, 0 to 1.
    float ListenerVolume() const { return listenerVolume; }
    void SetListenerVolume(float value);

    /// With `Output::Loopback`: the stereo frames mixed so far, left and right interleaved, at `loopbackRate`.
    const std::vector<float>& Captured() const { return captured; }
    void ClearCaptured() { captured.clear(); }

    /// Frees the clip's buffer; sources playing it stop.
    void Release(AudioClip& clip);

private:
    friend class AudioListener;
    friend class AudioSource;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Start(AudioSource& source);
    void Stop(AudioSource& source);
    bool IsSounding(const AudioSource& source) const;
    double Offset(const AudioSource& source) const;
    std::uint32_t BufferFor(AudioClip& clip);
    void Step();
    void PlaceListener();
    void Render(double seconds);

    void* device = nullptr;
    void* context = nullptr;
    void (*renderSamples)(void*, void*, int) = nullptr;
    double owedFrames = 0;
    std::vector<float> captured;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::vector<std::weak_ptr<AudioClip>> uploaded;
    float listenerVolume = 1;
    Connection stepping;
};

}  // namespace Engine
