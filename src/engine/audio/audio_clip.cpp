/*
 * Turns WAV and Ogg Vorbis bytes into clips of interleaved 16-bit samples in one or two channels.
 * Describe ties each reader to a file extension; both readers reduce their input to that one form
 * and end in MakeAsset, while the constructor holds the limits on channels, rate and whole frames.
 * Disabling a clip hands its audio buffer back to the AudioSystem.
 */
#include "engine/audio/audio_clip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/errors.h"
#include "engine/scene/application.h"
#include "engine/scene/resources.h"

namespace Engine {

void AudioClip::Describe(TypeBuilder<AudioClip>& type) {
    type.Base<DataAsset>()
        .Property("channels", &AudioClip::Channels, nullptr)
        .Property("sampleRate", &AudioClip::SampleRate, nullptr)
        .Property("length", &AudioClip::Length, nullptr)
        .Loads(".wav", [](const ResourceFile& file) { return ReadWav(file.ReadAll()); })
        .Loads(".ogg", [](const ResourceFile& file) { return ReadVorbis(file.ReadAll()); });
}

AudioClip::AudioClip(std::vector<std::int16_t> setSamples, int setChannels, int setSampleRate)
    : samples(std::move(setSamples)), channels(setChannels), sampleRate(setSampleRate) {
    // The channel count is checked first because the frame check below divides by it.
    if (channels != 1 && channels != 2) throw ArgumentError(fmt::format("A clip cannot have {} channels", channels));
    if (sampleRate <= 0) throw ArgumentError(fmt::format("A clip cannot play {} samples a second", sampleRate));
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw ArgumentError("A clip's samples must fill whole frames");
    }
}

namespace {

/// Reads little-endian values from a byte range, refusing to run past its end.
class ByteReader {
public:
    explicit ByteReader(std::string_view setBytes) : bytes(setBytes) {}

    std::string_view Take(std::size_t count) {
        // The offset never passes the end, so the subtraction cannot wrap, and a huge count is
        // refused without being added to anything.
        if (count > bytes.size() - offset) throw FormatError("The WAV file ends early");
        const std::string_view taken = bytes.substr(offset, count);
        offset += count;
        return taken;
    }
    std::uint32_t U32() { return Little(Take(4)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(Take(2))); }
    bool AtEnd() const { return offset >= bytes.size(); }

    static std::uint32_t Little(std::string_view from) {
        std::uint32_t value = 0;
        // Goes from the last byte to the first, so the bytes 34 12 in hexadecimal give 0x1234. The
        // cast to unsigned keeps bytes above 127 from spreading their sign. Up to four bytes fit.
        for (std::size_t i = from.size(); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(from[i]);
        return value;
    }

private:
    std::string_view bytes;
    std::size_t offset = 0;
};

// Expects exactly the bytes of one sample, in a width that ReadWav has already accepted.
std::int16_t ToSixteen(std::string_view sample, int bits, bool isFloat) {
    if (isFloat) {
        float value = 0;
        // Copied, since the sample may lie at an address not aligned for a float.
        std::memcpy(&value, sample.data(), sizeof value);
        // Louder values are clamped before scaling, as they would not fit in 16 bits: 1.5 becomes
        // 32767 and -1 becomes -32767.
        return static_cast<std::int16_t>(std::clamp(value, -1.f, 1.f) * 32767);
    }
    const std::uint32_t raw = ByteReader::Little(sample);
    switch (bits) {
        // Eight-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
        // and 255 becomes 32512.
        case 8: return static_cast<std::int16_t>((static_cast<int>(raw) - 128) * 256);
        case 16: return static_cast<std::int16_t>(raw);
        // Keeps the upper 16 bits, which carry the sign, so no sign extension is needed: 0xFFFF00
        // becomes 0xFFFF, which is -1.
        case 24: return static_cast<std::int16_t>(raw >> 8);
        default: return static_cast<std::int16_t>(raw >> 16);
    }
}

}  // namespace

// Walks the chunks up to the first data chunk, skipping kinds it does not know. The format has to
// come before the data, because nothing after the data is read.
std::shared_ptr<AudioClip> AudioClip::ReadWav(std::string_view bytes) {
    ByteReader reader(bytes);
    if (reader.Take(4) != "RIFF") throw FormatError("Not a WAV file: it does not start with RIFF");
    // The overall size is passed over; the length of the bytes given sets the limit instead.
    reader.U32();
    if (reader.Take(4) != "WAVE") throw FormatError("Not a WAV file: it is no WAVE");
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::string_view data;
    bool haveData = false;
    while (!reader.AtEnd() && !haveData) {
        const std::string_view id = reader.Take(4);
        const std::uint32_t size = reader.U32();
        // A view into the caller's bytes, not a copy. A chunk that claims more than is left throws
        // here.
        const std::string_view body = reader.Take(size);
        // Chunks of odd size are padded to an even one. A pad byte missing at the very end is
        // accepted.
        if (size % 2 && !reader.AtEnd()) reader.Take(1);
        if (id == "fmt ") {
            ByteReader chunk(body);
            format = chunk.U16();
            channels = chunk.U16();
            rate = static_cast<int>(chunk.U32());
            // Steps over the byte rate and the block size, which follow from the other values.
            chunk.U32();
            chunk.U16();
            bits = chunk.U16();
            if (format == 0xFFFE) {  // The extensible form names its real format in the first two bytes of its GUID.
                // Steps over the extension's size, the valid bits and the channel mask to reach
                // the GUID.
                chunk.U16();
                chunk.U16();
                chunk.U32();
                format = chunk.U16();
            }
        } else if (id == "data") {
            data = body;
            haveData = true;
        }
    }
    if (!format) throw FormatError("The WAV file has no format");
    if (!haveData) throw FormatError("The WAV file has no samples");
    const bool isFloat = format == 3;
    // Whole-number samples may have any of four widths, floating-point ones only 32 bits. This and
    // the channel check must precede the divisions below, which rely on neither divisor being 0.
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(isFloat && bits == 32)) {
        throw FormatError(fmt::format("WAV samples of format {} and {} bits cannot be read", format, bits));
    }
    if (channels != 1 && channels != 2) throw FormatError(fmt::format("A WAV file of {} channels", channels));
    const std::size_t width = static_cast<std::size_t>(bits) / 8;
    // Rounds down to whole frames, as the constructor demands: 10 bytes of 16-bit stereo hold 5
    // samples, of which 4 are kept.
    std::vector<std::int16_t> samples(data.size() / width / static_cast<std::size_t>(channels) *
                                      static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = ToSixteen(data.substr(i * width, width), bits, isFloat);
    return MakeAsset<AudioClip>(std::move(samples), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::ReadVorbis(std::string_view bytes) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) throw FormatError("Not an Ogg Vorbis file, or a damaged one");
    // The decoder counts frames, each with one sample for every channel, so the two are multiplied
    // for the full length. The samples are copied because the decoder allocated its output with
    // malloc, and it is freed next.
    std::vector<std::int16_t> samples(output, output + static_cast<std::ptrdiff_t>(frames) * channels);
    std::free(output);
    // The constructor refuses more than two channels, so the first two samples of each frame are
    // kept: with 6 channels, frame 2 gives samples 12 and 13.
    if (channels > 2) {  // Keeps the front pair of a surround stream.
        std::vector<std::int16_t> pairs;
        pairs.reserve(static_cast<std::size_t>(frames) * 2);
        for (int frame = 0; frame < frames; ++frame) {
            pairs.push_back(samples[static_cast<std::size_t>(frame * channels)]);
            pairs.push_back(samples[static_cast<std::size_t>(frame * channels + 1)]);
        }
        samples = std::move(pairs);
        channels = 2;
    }
    return MakeAsset<AudioClip>(std::move(samples), channels, rate);
}

void AudioClip::OnDisabled() {
    // A clip without a buffer has nothing to give back.
    if (!bufferHandle) return;
    // The current application is tested before App() is used, so a clip disabled while there is
    // none, or no AudioSystem, skips the release.
    if (AudioSystem* system = Application::Current() ? App().FindService<AudioSystem>() : nullptr) {
        system->Release(*this);
    }
}

}  // namespace Engine
