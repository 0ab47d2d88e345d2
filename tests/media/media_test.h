#pragma once

#include <cmath>

#include "data/data_test.h"
#include "data/preferences/player_preferences.h"
#include "engine/audio/audio_system.h"
#include "media/audio/audio_manager.h"
#include "media/register_types.h"

namespace Kelvane::Testing {

/// An audio manager that can be asked for further mixers.
class TestAudioManager final : public Audio::AudioManager {
public:
    static void Describe(TypeBuilder<TestAudioManager>& type) { type.Base<AudioManager>(); }

    static inline std::vector<std::string> extraMixers;

protected:
    std::vector<std::string> AudioMixerAssetNames() const override {
        std::vector<std::string> names = AudioManager::AudioMixerAssetNames();
        names.insert(names.end(), extraMixers.begin(), extraMixers.end());
        return names;
    }
};

/// Sound mixed into memory, and a scene whose initialiser acquires the audio manager.
class MediaTest : public DataTest {
protected:
    MediaTest() {
        RegisterMediaTypes();
        Register<TestAudioManager>();
        TestAudioManager::extraMixers.clear();
        Audio::AudioManager::ForgetMuteReasons();
    }
    ~MediaTest() override { Audio::AudioManager::ForgetMuteReasons(); }

    /// Starts the scene and waits for the mixers.
    Audio::AudioManager& StartAudio() {
        system = &app->Provide<Engine::AudioSystem>(
            std::make_shared<Engine::AudioSystem>(Engine::AudioSystem::Output::Loopback));
        Audio::AudioManager* manager = nullptr;
        StartSceneWithAssets("Sound", "", [&](SceneInitialiser& initialiser) {
            manager = &initialiser.AcquireManager<TestAudioManager>();
        });
        EXPECT_TRUE(StepUntil([&] { return manager->MixersLoaded(); }, 5));
        return *manager;
    }

    /// A mono WAV tone of that length at a tenth of full scale.
    void AddTone(const std::string& name, float seconds) {
        const int rate = 48000;
        const auto frames = static_cast<std::uint32_t>(seconds * rate);
        std::string data;
        for (std::uint32_t i = 0; i < frames; ++i) {
            const auto sample = static_cast<std::int16_t>(3276 * std::sin(2 * 3.14159265 * 440 * i / rate));
            data.push_back(static_cast<char>(sample & 0xFF));
            data.push_back(static_cast<char>((sample >> 8) & 0xFF));
        }
        const auto little = [](std::uint32_t value, int bytes) {
            std::string out;
            for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
            return out;
        };
        const std::string format =
            little(1, 2) + little(1, 2) + little(rate, 4) + little(rate * 2, 4) + little(2, 2) + little(16, 2);
        const std::string body = "WAVEfmt " + little(16, 4) + format + "data" + little(frames * 2, 4) + data;
        AddFile(name + ".wav", "RIFF" + little(static_cast<std::uint32_t>(body.size()), 4) + body);
    }

    /// How loud the mix was over the next frames, after one frame for a change of volume to settle.
    double Heard(int frames = 6) {
        Step();
        system->ClearCaptured();
        Step(frames);
        double sum = 0;
        for (float sample : system->Captured()) sum += static_cast<double>(sample) * sample;
        return system->Captured().empty() ? 0 : std::sqrt(sum / static_cast<double>(system->Captured().size()));
    }

    float Parameter(Audio::AudioManager& manager, const std::string& name) {
        return *manager.GetMixer("MasterMixer").GetFloat(name);
    }

    Engine::AudioSystem* system = nullptr;
};

}  // namespace Kelvane::Testing
