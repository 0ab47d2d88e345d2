/*
 * Builds WAV bytes and sine tones in memory, then checks how clips are read, how mixer groups
 * combine their volumes and how sources play over time. The loopback output captures the mixed
 * samples, so tests step the engine and measure the loudness of what was captured; the silent
 * output has no device and leaves only the clock to check. Clearing the capture between steps
 * confines a measurement to the frames that follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/errors.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

// Writes the lowest byte first, as WAV fields need: Little(0x1234, 2) gives 0x34, then 0x12. Bytes
// beyond the count are dropped, so a 16-bit -1 can be passed as 0xFFFF.
std::string Little(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// Joins a 16-byte fmt chunk (2 + 2 + 4 + 4 + 2 + 2) and a data chunk. The arguments are not
// checked against each other or the data, which lets tests build headers that the reader must
// refuse. The RIFF size counts what follows it, "WAVE" included.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    const std::string fmt =
        Little(static_cast<std::uint32_t>(format), 2) + Little(static_cast<std::uint32_t>(channels), 2) +
        Little(static_cast<std::uint32_t>(rate), 4) +
        Little(static_cast<std::uint32_t>(rate * channels * bits / 8), 4) +
        Little(static_cast<std::uint32_t>(channels * bits / 8), 2) + Little(static_cast<std::uint32_t>(bits), 2);
    const std::string body =
        "WAVEfmt " + Little(16, 4) + fmt + "data" + Little(static_cast<std::uint32_t>(data.size()), 4) + data;
    return "RIFF" + Little(static_cast<std::uint32_t>(body.size()), 4) + body;
}

/// A tone of a tenth of full scale.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 48000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(3276 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    }
    return MakeAsset<AudioClip>(std::move(samples), 1, rate);
}

// Root mean square of the samples from the given index on. A full sine of amplitude 0.1 measures
// about 0.07, which the thresholds in these tests stay well below. An empty range gives 0 instead
// of dividing by zero, and so reads as silence.
double Loudness(const std::vector<float>& frames, std::size_t from = 0) {
    double sum = 0;
    for (std::size_t i = from; i < frames.size(); ++i) sum += static_cast<double>(frames[i]) * frames[i];
    return frames.size() > from ? std::sqrt(sum / static_cast<double>(frames.size() - from)) : 0;
}

class AudioTest : public Testing::EngineTest {
protected:
    // Installs the system as the app's service. Tests call it before they create a source.
    AudioSystem& Provide(AudioSystem::Output output) {
        return app->Provide<AudioSystem>(std::make_shared<AudioSystem>(output));
    }

    // Automatic play is off so that clip and output are in place before a test starts the sound. A
    // null output leaves the source without a mixer group.
    AudioSource& Source(std::shared_ptr<AudioClip> clip, std::shared_ptr<AudioMixerGroup> output = nullptr) {
        SceneObject& object =
            Build("name: Speaker\ncomponents: { AudioSource: { playOnAwake: false, spatialBlend: 0 } }\n");
        AudioSource& source = *object.GetComponent<AudioSource>();
        source.clip = std::move(clip);
        source.output = std::move(output);
        return source;
    }

    // Both children hang from Master, so its volume reaches them too. MasterMusic is not exposed,
    // which leaves its -3 fixed while tests change the others by name.
    static constexpr const char* mixerText = R"(!AudioMixer
rows:
  Master: !AudioMixerGroup {}
  MasterSfx: !AudioMixerGroup { parent: Master }
  MasterMusic: !AudioMixerGroup { parent: Master, volume: -3 }
exposed:
  - { name: MasterVolume, group: Master }
  - { name: MasterSfxVolume, group: MasterSfx }
)";
};

TEST_F(AudioTest, ReadsWavSamplesOfEachWidthAndRefusesDamage) {
    // 8-bit stereo: 255 and 0 are the loudest of either sign.
    auto eight = AudioClip::ReadWav(Wav(1, 2, 8000, 8, std::string("\xFF\x00\x80\x80", 4)));
    EXPECT_EQ(eight->Channels(), 2);
    EXPECT_EQ(eight->Frames(), 2);
    // Unsigned bytes are centred on 128 and scaled by 256: (255 - 128) * 256 = 32512 and (0 - 128)
    // * 256 = -32768, while 0x80 is silence.
    EXPECT_EQ(eight->Samples(), (std::vector<std::int16_t>{32512, -32768, 0, 0}));
    auto sixteen = AudioClip::ReadWav(Wav(1, 1, 22050, 16, Little(0x1234, 2) + Little(0xFFFF, 2)));
    EXPECT_EQ(sixteen->Samples(), (std::vector<std::int16_t>{0x1234, -1}));
    EXPECT_FLOAT_EQ(sixteen->Length(), 2.f / 22050);
    float half = 0.5f;
    auto floating = AudioClip::ReadWav(Wav(3, 1, 8000, 32, std::string(reinterpret_cast<char*>(&half), 4)));
    // Half of 32767 is 16383.5, and the fraction is dropped.
    EXPECT_EQ(floating->Samples(), (std::vector<std::int16_t>{16383}));

    const std::string good = Wav(1, 1, 8000, 16, Little(1, 2));
    // The chunk sizes still promise two bytes of samples, but only one is left.
    EXPECT_THAT([&] { AudioClip::ReadWav(good.substr(0, good.size() - 1)); },
                Testing::Fails<FormatError>("ends early"));
    EXPECT_THAT([] { AudioClip::ReadWav("RIFX...."); }, Testing::Fails<FormatError>("RIFF"));
    EXPECT_THAT([] { AudioClip::ReadWav(Wav(2, 1, 8000, 4, "ab")); }, Testing::Fails<FormatError>("cannot be read"));
    EXPECT_THAT([] { AudioClip::ReadWav(Wav(1, 6, 8000, 16, "")); }, Testing::Fails<FormatError>("6 channels"));
    EXPECT_THAT([] { AudioClip::ReadVorbis("OggS but not really"); }, Testing::Fails<FormatError>("Vorbis"));
}

TEST_F(AudioTest, LoadsClipsAndMixersFromContent) {
    AddFile("sounds/blip.wav", Wav(1, 1, 8000, 16, Little(7, 2) + Little(8, 2)));
    AddFile("sounds/mixer.yaml", mixerText);
    auto clip = app->GetResources().Load<AudioClip>("sounds/blip");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 2);

    auto mixer = app->GetResources().Load<AudioMixer>("sounds/mixer");
    ASSERT_TRUE(mixer);
    std::vector<std::string> paths;
    // The slash keeps Master itself out, as its own path has none; the children come in the order
    // of the text.
    for (const auto& group : mixer->FindMatchingGroups("Master/")) paths.push_back(group->Path());
    EXPECT_THAT(paths, testing::ElementsAre("Master/MasterSfx", "Master/MasterMusic"));
    EXPECT_EQ(mixer->GetFloat("MasterVolume"), 0.f);
    EXPECT_EQ(mixer->GetFloat("Nothing"), std::nullopt);
    EXPECT_FALSE(mixer->SetFloat("Nothing", 1));
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6));
    const auto music = mixer->FindMatchingGroups("MasterMusic").at(0);
    // Decibels add up along the parents: -6 from Master and -3 of its own make -9.
    EXPECT_NEAR(music->Gain(), DecibelsToGain(-9), 1e-6);
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -80));
    // At -80 the group is fully silent. By the plain decibel formula the sum of -83 would still
    // leave a gain of about 0.00007.
    EXPECT_EQ(music->Gain(), 0);
}

TEST_F(AudioTest, MixesThroughGroupsAndTheListener) {
    AudioSystem& system = Provide(AudioSystem::Output::Loopback);
    ASSERT_TRUE(system.HasDevice());
    AddFile("sounds/mixer.yaml", mixerText);
    auto mixer = app->GetResources().Load<AudioMixer>("sounds/mixer");
    AudioSource& source = Source(Tone(10), mixer->FindMatchingGroups("MasterSfx").at(0));
    source.loop = true;
    source.Play();

    const auto heard = [&] {
        Step(2);  // The first frame after a change may still hold the old gain's fade.
        system.ClearCaptured();
        Step(6);
        return Loudness(system.Captured());
    };
    // Later levels are compared with this one as ratios, so the test does not depend on the exact
    // loudness of the tone.
    const double full = heard();
    EXPECT_GT(full, 0.02);
    mixer->SetFloat("MasterSfxVolume", -6);
    EXPECT_NEAR(heard() / full, DecibelsToGain(-6), 0.02);
    mixer->SetFloat("MasterVolume", -80);
    EXPECT_LT(heard(), 1e-4);
    mixer->SetFloat("MasterVolume", 0);
    mixer->SetFloat("MasterSfxVolume", 0);
    // Both groups are back at 0 decibels, so the silence can only come from the listener.
    system.SetListenerVolume(0);
    EXPECT_LT(heard(), 1e-4);
    system.SetListenerVolume(1);
    // A ratio of 1 also shows that the looping source played on through the silent stretches.
    EXPECT_NEAR(heard() / full, 1, 0.02);
    source.Stop();
    EXPECT_LT(heard(), 1e-4);
}

TEST_F(AudioTest, AFrameAfterATimeAwayMixesASecondAtMostAndTheSoundGoesOn) {
    AudioSystem& system = Provide(AudioSystem::Output::Loopback);
    AudioSource& source = Source(Tone(2));
    source.loop = true;
    source.Play();
    Step(1, 30.0);
    // The 30-second frame yields one second of sound: two channels of loopbackRate samples each.
    EXPECT_EQ(system.Captured().size(), 2u * AudioSystem::loopbackRate);
    system.ClearCaptured();
    Step(1, 0.1);
    EXPECT_EQ(system.Captured().size(), 2u * AudioSystem::loopbackRate / 10);
    EXPECT_GT(Loudness(system.Captured()), 0.01);
}

TEST_F(AudioTest, PlaysAfterItsDelayAndCountsAsPlayingThroughIt) {
    AudioSystem& system = Provide(AudioSystem::Output::Loopback);
    AudioSource& source = Source(Tone(0.2f));
    // The tone should sound from 0.5 to 0.7 seconds. The checks fall at 0.4 (waiting), 0.65
    // (sounding) and 0.85 (over).
    source.PlayDelayed(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    Wait(0.4);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(Loudness(system.Captured()), 1e-4);
    system.ClearCaptured();
    // This window runs from 0.4 to 0.65 seconds, so it holds 0.1 of silence and 0.15 of tone.
    Wait(0.25);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Loudness(system.Captured()), 0.01);
    Wait(0.2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, WithoutADeviceClipsLastTheirLengthOnTheEngineClock) {
    AudioSystem& system = Provide(AudioSystem::Output::Silent);
    EXPECT_FALSE(system.HasDevice());
    AudioSource& once = Source(Tone(0.5f));
    AudioSource& looped = Source(Tone(0.5f));
    looped.loop = true;
    once.PlayDelayed(0.25f);
    looped.Play();
    // At 0.6 seconds the delayed clip has 0.15 left, as it ends at 0.25 + 0.5 = 0.75, and the
    // looped one is 0.1 into its second round.
    Wait(0.6);
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_NEAR(looped.Time(), 0.1, 0.02);
    Wait(0.2);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looped.IsPlaying());
    // A source whose object goes stops, and a later play of another still works.
    DestroyImmediate(looped.GetObject());
    once.Play();
    Step();
    EXPECT_TRUE(once.IsPlaying());
}

}  // namespace
