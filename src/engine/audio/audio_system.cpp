/*
 * Runs sounds through OpenAL, or on a clock of its own when there is no device. Sources register
 * in a list, and a step once per frame drops removed ones, counts down delays, notices ended clips
 * and then passes gains and positions to the library. Clips are uploaded when first started and
 * share one buffer between sources. In loopback mode the step ends by mixing the frame's length of
 * sound into memory. Library calls rely on the context made current in the constructor.
 */
#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace Engine {

namespace {

ALCdevice* AsDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}

// Both functions belong to an extension, so they are looked up by name. The render function is
// handed out only once both are found.
ALCdevice* OpenLoopback(void (*&render)(void*, void*, int)) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !renderSamples) return nullptr;
    render = reinterpret_cast<void (*)(void*, void*, int)>(renderSamples);
    return open(nullptr);
}

}  // namespace

AudioSystem::AudioSystem(Output output) {
    // With no device the step is not connected here; the first source added does that.
    if (output == Output::Silent) return;
    ALCdevice* opened = output == Output::Loopback ? OpenLoopback(renderSamples) : alcOpenDevice(nullptr);
    if (!opened) {
        Log::Warning("No sound device: sounds play silently");
        return;
    }
    std::vector<ALCint> attributes;
    if (output == Output::Loopback) {
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      loopbackRate,
                      ALC_HRTF_SOFT,
                      ALC_FALSE};
    }
    // The library reads name and value pairs up to a 0. For a real device the list is just that 0,
    // which asks for the defaults.
    attributes.push_back(0);
    ALCcontext* made = alcCreateContext(opened, attributes.data());
    if (!made || !alcMakeContextCurrent(made)) {
        // The context has to go before its device can be closed.
        if (made) alcDestroyContext(made);
        alcCloseDevice(opened);
        Log::Warning("The sound device cannot be used: sounds play silently");
        renderSamples = nullptr;
        return;
    }
    device = opened;
    context = made;
    // Sounds keep full gain up to their reference distance, then fade in inverse proportion to
    // distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    stepping = App().During(Phase::Cameras, [this] { Step(); });
}

AudioSystem::~AudioSystem() {
    // Removal only blanks an entry and never resizes the list, so this loop stays valid. Sources
    // go first, then buffers, then the context that both kinds of call need.
    for (AudioSource* source : sources) {
        if (source) Remove(*source);
    }
    for (const std::weak_ptr<AudioClip>& weak : uploaded) {
        // The list holds weak references, so clips that are already gone are skipped.
        if (std::shared_ptr<AudioClip> clip = weak.lock()) Release(*clip);
    }
    if (!device) return;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(AsDevice(device));
}

void AudioSystem::SetListenerVolume(float value) {
    listenerVolume = std::clamp(value, 0.f, 1.f);
    if (device) alListenerf(AL_GAIN, listenerVolume);
}

void AudioSystem::Add(AudioSource& source) {
    // A slot of 0 or more means it is registered, so adding twice does nothing.
    if (source.slot >= 0) return;
    source.slot = static_cast<int>(sources.size());
    sources.push_back(&source);
    // Connects the step when the constructor returned early, so that delays and clip lengths are
    // still counted without a device.
    if (!stepping.Connected()) stepping = App().During(Phase::Cameras, [this] { Step(); });
    if (device && !source.sourceHandle) alGenSources(1, &source.sourceHandle);
}

void AudioSystem::Remove(AudioSource& source) {
    if (source.slot < 0) return;
    Stop(source);
    if (source.sourceHandle) {
        alDeleteSources(1, &source.sourceHandle);
        source.sourceHandle = 0;
    }
    // Blanked rather than erased, so the slots of the other sources stay right until the next step
    // closes the gaps.
    sources[static_cast<std::size_t>(source.slot)] = nullptr;
    source.slot = -1;
}

std::uint32_t AudioSystem::BufferFor(AudioClip& clip) {
    // The handle on the clip marks it as uploaded; later starts reuse the buffer.
    if (clip.bufferHandle) return clip.bufferHandle;
    alGenBuffers(1, &clip.bufferHandle);
    const std::vector<std::int16_t>& samples = clip.Samples();
    // The size is in bytes: one second of stereo at 44100 is 88200 samples, or 176400 bytes.
    alBufferData(clip.bufferHandle, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
    // Pruning here keeps the list from growing as clips come and go.
    std::erase_if(uploaded, [](const auto& weak) { return weak.expired(); });
    uploaded.push_back(std::static_pointer_cast<AudioClip>(clip.shared_from_this()));
    return clip.bufferHandle;
}

void AudioSystem::Release(AudioClip& clip) {
    if (!clip.bufferHandle) return;
    // Stops sources through their own method, which resets their state along with the device.
    for (AudioSource* source : sources) {
        if (source && source->clip.get() == &clip) source->Stop();
    }
    // A stopped source still holds its buffer, and the library refuses to delete a buffer that is
    // attached. The check asks the device, since a source's clip may have been changed after it
    // last started.
    for (AudioSource* source : sources) {
        if (source && source->sourceHandle) {
            ALint bound = 0;
            alGetSourcei(source->sourceHandle, AL_BUFFER, &bound);
            if (static_cast<ALuint>(bound) == clip.bufferHandle) alSourcei(source->sourceHandle, AL_BUFFER, 0);
        }
    }
    if (device) alDeleteBuffers(1, &clip.bufferHandle);
    clip.bufferHandle = 0;
}

void AudioSystem::Start(AudioSource& source) {
    // Set before the device check, so a source without a device still counts as playing and the
    // step advances its position.
    source.state = AudioSource::State::Playing;
    source.position = 0;
    if (!device || !source.sourceHandle || !source.clip) return;
    // The library does not let the buffer of a playing source be changed, so it is stopped first.
    alSourceStop(source.sourceHandle);
    alSourcei(source.sourceHandle, AL_BUFFER, static_cast<ALint>(BufferFor(*source.clip)));
    alSourcei(source.sourceHandle, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    // Given before playing, so the first samples are not heard at an old gain.
    alSourcef(source.sourceHandle, AL_GAIN, source.EffectiveGain());
    alSourcePlay(source.sourceHandle);
}

void AudioSystem::Stop(AudioSource& source) {
    // Only the device is touched; state and position are left to the caller.
    if (device && source.sourceHandle) alSourceStop(source.sourceHandle);
}

bool AudioSystem::IsSounding(const AudioSource& source) const {
    // If the query fails, this value stays and the source counts as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(source.sourceHandle, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double AudioSystem::Offset(const AudioSource& source) const {
    if (!device || !source.sourceHandle) return source.position;
    ALfloat seconds = 0;
    alGetSourcef(source.sourceHandle, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSystem::PlaceListener() {
    // Listeners are kept in the order they were enabled, so when the first is disabled the next
    // takes over.
    const AudioListener* listener = listeners.empty() ? nullptr : listeners.front();
    const Vector3 position = listener ? listener->GetObject().Position() : Vector3(0);
    const Vector3 forward = listener ? listener->GetObject().Forward() : Axis::forward;
    const Vector3 up = listener ? listener->GetObject().Up() : Axis::up;
    // The engine's axes are left-handed and the library's right-handed: z turns round.
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // The library takes six numbers, forward and then up.
    const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::Step() {
    const double step = App().Time().UnscaledDeltaTime();
    // Closes the gaps left by removals and renumbers: when slot 1 of 0, 1, 2 was blanked, the
    // source in slot 2 moves to 1. The loops below then need no null checks.
    std::erase(sources, nullptr);
    for (std::size_t i = 0; i < sources.size(); ++i) sources[i]->slot = static_cast<int>(i);

    for (AudioSource* source : sources) {
        if (source->state == AudioSource::State::Waiting) {
            // A delay of 0.01 with a step of 0.016 starts in this step, from the clip's beginning;
            // the excess is dropped.
            source->delay -= step;
            if (source->delay <= 0) Start(*source);
            continue;
        }
        if (source->state != AudioSource::State::Playing) continue;
        if (device) {
            // With a device, the library decides when a clip has ended. A looping source keeps
            // playing there.
            if (!IsSounding(*source)) source->state = AudioSource::State::Stopped;
            continue;
        }
        const double length = source->clip ? source->clip->Length() : 0;
        source->position += step;
        if (source->position < length) continue;
        if (source->loop && length > 0) {
            // A clip of 2 seconds that reaches 2.03 goes on at 0.03. The remainder also covers a
            // step longer than the clip, and the length check above keeps out a division by 0.
            source->position = std::fmod(source->position, length);
        } else {
            source->state = AudioSource::State::Stopped;
            source->position = 0;
        }
    }
    if (!device) return;

    PlaceListener();
    for (AudioSource* source : sources) {
        if (!source->sourceHandle) continue;
        const ALuint handle = source->sourceHandle;
        // Sent again every step, so changes to volumes, groups or looping are heard while a clip
        // plays.
        alSourcef(handle, AL_GAIN, source->EffectiveGain());
        alSourcei(handle, AL_LOOPING, source->loop ? AL_TRUE : AL_FALSE);
        // A position of 0 relative to the listener stays on the listener wherever it moves, so the
        // sound is flat.
        if (source->spatialBlend < 0.5f) {
            alSourcei(handle, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(handle, AL_POSITION, 0, 0, 0);
        } else {
            const Vector3 position = source->GetObject().Position();
            alSourcei(handle, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(handle, AL_POSITION, position.x, position.y, -position.z);
        }
    }
    if (renderSamples) Render(step);
}

void AudioSystem::Render(double seconds) {
    // A frame mixes as long as it lasted, up to a second. After a longer one, a pause or a time away, the sound goes
    // on from where it was, as a device's would, rather than mixing all that time at once into memory.
    owedFrames += std::min(seconds, 1.0) * loopbackRate;
    // Only whole frames can be mixed and the fraction is carried over. A step of 1/144 second owes
    // 333.33 frames: 333 are mixed now and 0.33 is added to the next step, so the sound keeps pace
    // with the clock.
    const int frames = static_cast<int>(owedFrames);
    if (frames <= 0) return;
    owedFrames -= frames;
    const std::size_t start = captured.size();
    // Two floats per frame. Growing may move the storage, so the write address is taken
    // afterwards.
    captured.resize(start + static_cast<std::size_t>(frames) * 2);
    renderSamples(device, captured.data() + start, frames);
}

}  // namespace Engine
