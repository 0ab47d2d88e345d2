#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/data_asset.h"

namespace Engine {

/// A sound in memory: 16-bit samples, interleaved when it has two channels. Loads from ".wav" (PCM of 8, 16 or 32 bits,
/// or 32-bit float) and ".ogg" (Vorbis). The audio system uploads it on first play.
class AudioClip : public DataAsset {
public:
    static void Describe(TypeBuilder<AudioClip>& type);

    AudioClip() = default;
    /// Throws `ArgumentError` for other than one or two channels, a rate that is not positive, or a partial frame.
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);

    /// Throws `FormatError` for what it cannot read.
    static std::shared_ptr<AudioClip> ReadWav(std::string_view bytes);
    static std::shared_ptr<AudioClip> ReadVorbis(std::string_view bytes);

    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    /// Per channel.
    std::int64_t Frames() const { return channels ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
    /// In seconds.
    float Length() const { return sampleRate ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0; }
    const std::vector<std::int16_t>& Samples() const { return samples; }

    void OnDisabled() override;

    /// For the audio system: its buffer for this clip, or 0.
    std::uint32_t bufferHandle = 0;

private:
    std::vector<std::int16_t> samples;
    int channels = 1;
    int sampleRate = 44100;
};

}  // namespace Engine
