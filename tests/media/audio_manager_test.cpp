/*
 * Checks how the audio manager turns mute reasons and volume requests into mixer parameters.
 * Stored choices and reasons set beforehand are applied when the manager starts, and later changes
 * reach the mixer through the same manager and are announced on its bus. Gradual volume changes
 * are followed over time by waiting, with completion callbacks counted to show which requests
 * ended normally. A muted volume reads -80 here and an open one 0.
 */
#include <gtest/gtest.h>

#include "media_test.h"

namespace Kelvane::Testing {
namespace {

using Audio::AudioCategory;
using Audio::AudioManager;
using ::Testing::Fails;
using ::Testing::TakeErrors;
using Utilities::PlayerPreferences;

class AudioManagerTest : public MediaTest {};

TEST_F(AudioManagerTest, StoredChoicesMuteTheirVolumesOnceTheMixerLoads) {
    // The choices are stored before the manager starts, since what is checked is that starting
    // picks them up.
    PlayerPreferences::SetInt("muteMusicKey", 1);
    PlayerPreferences::SetInt("muteSfxKey", 0);
    AudioManager& manager = StartAudio();
    EXPECT_EQ(Parameter(manager, "MasterMusicVolume"), -80);
    EXPECT_EQ(Parameter(manager, "MasterSfxVolume"), 0);
    EXPECT_EQ(Parameter(manager, "MasterVolume"), 0);
    EXPECT_TRUE(manager.MusicMuted());
    EXPECT_FALSE(manager.SfxMuted());
    EXPECT_FALSE(manager.AllMuted());
}

TEST_F(AudioManagerTest, ACategoryStaysMutedWhileAnyReasonIsLeft) {
    // Muting before any manager exists changes only the reasons.
    EXPECT_TRUE(AudioManager::SetCategoryMuted(AudioCategory::Music, "Advert", true));
    AudioManager& manager = StartAudio();
    EXPECT_EQ(Parameter(manager, "MasterMusicVolume"), -80);

    int announced = 0;
    manager.ReachableBus().Listen<Audio::NotificationUpdateAudioMuteStatus>(
        &manager, [&](Audio::NotificationUpdateAudioMuteStatus&) { ++announced; });
    manager.SetMusicMuted(true);
    EXPECT_TRUE(AudioManager::SetCategoryMuted(AudioCategory::Music, "Advert", false));
    EXPECT_TRUE(AudioManager::IsCategoryMuted(AudioCategory::Music));
    EXPECT_EQ(Parameter(manager, "MasterMusicVolume"), -80);
    manager.SetMusicMuted(false);
    EXPECT_EQ(Parameter(manager, "MasterMusicVolume"), 0);
    // Each of the three changes of reason since listening began is announced, also the middle one,
    // which left the category muted.
    EXPECT_EQ(announced, 3);

    // The stored choice is written every time; a second, unchanged mute is not announced.
    manager.SetSfxMuted(true);
    // With the key removed, finding 1 again proves that the second call wrote it.
    PlayerPreferences::DeleteKey("muteSfxKey");
    manager.SetSfxMuted(true);
    EXPECT_EQ(PlayerPreferences::GetInt("muteSfxKey"), 1);
    EXPECT_EQ(announced, 4);
    // The player's own choice is kept as a reason called "PlayerPreferences", so adding that
    // reason again changes nothing and returns false.
    EXPECT_FALSE(AudioManager::SetCategoryMuted(AudioCategory::Sfx, "PlayerPreferences", true));

    // All touches only its own volume, so that the others' states survive it.
    manager.SetAllMuted(true);
    EXPECT_EQ(Parameter(manager, "MasterVolume"), -80);
    manager.SetAllMuted(false);
    EXPECT_EQ(Parameter(manager, "MasterVolume"), 0);
    EXPECT_EQ(Parameter(manager, "MasterSfxVolume"), -80);

    EXPECT_THAT([] { AudioManager::IsCategoryMuted(static_cast<AudioCategory>(7)); },
                Fails<ArgumentError>("Invalid category=7"));
}

TEST_F(AudioManagerTest, AFailedMixerLoadStillLetsTheMutePassRun) {
    TestAudioManager::extraMixers = {"NoSuchMixer"};
    PlayerPreferences::SetInt("muteAllKey", 1);
    AudioManager& manager = StartAudio();
    TakeErrors("NoSuchMixer");  // However the missing mixer is reported, the pass runs.
    EXPECT_EQ(Parameter(manager, "MasterVolume"), -80);
}

TEST_F(AudioManagerTest, GradualSetsReachTheirTargetAndCompleteOnce) {
    AudioManager& manager = StartAudio();
    int completions = 0;
    // The fourth argument is a speed in units per second: from 0 to -80 at 40 takes two seconds.
    // After one second the value is near -40, with some room for the length of a frame, and after
    // 2.1 seconds it is exactly on the target.
    manager.SetMixerParameterFloat("MasterMixer", "MasterVolume", -80, 40, [&] { ++completions; });
    Wait(1);
    EXPECT_NEAR(Parameter(manager, "MasterVolume"), -40, 1.5);
    EXPECT_EQ(completions, 0);
    Wait(1.1);
    EXPECT_EQ(Parameter(manager, "MasterVolume"), -80);
    EXPECT_EQ(completions, 1);

    // A direct set ends a gradual one; its completion never runs.
    manager.SetMixerParameterFloat("MasterMixer", "MasterVolume", 0, 10, [&] { completions += 10; });
    Step();
    manager.SetMixerParameterFloat("MasterMixer", "MasterVolume", -20);
    Wait(1);
    EXPECT_EQ(Parameter(manager, "MasterVolume"), -20);

    // A second set of the same parameter replaces the first.
    manager.SetMixerParameterFloat("MasterMixer", "MasterVolume", 0, 100, [&] { completions += 100; });
    manager.SetMixerParameterFloat("MasterMixer", "MasterVolume", -10, 100, [&] { completions += 1000; });
    Wait(0.5);
    EXPECT_EQ(Parameter(manager, "MasterVolume"), -10);
    EXPECT_EQ(completions, 1001);

    // A negative rate changes nothing, and a running transition goes on.
    manager.SetMixerParameterFloat("MasterMixer", "MasterSfxVolume", -30, 30);
    // The speed is refused before the running transition is touched. That one goes from 0 to -30
    // at 30 per second, so it needs one second and has arrived after 1.2.
    EXPECT_THAT([&] { manager.SetMixerParameterFloat("MasterMixer", "MasterSfxVolume", 0, -1); },
                Fails<InvalidOperationError>("delta speed of less than '0'"));
    Wait(1.2);
    EXPECT_EQ(Parameter(manager, "MasterSfxVolume"), -30);

    EXPECT_THAT([&] { manager.SetMixerParameterFloat("MasterMixer", "Nothing", 0); },
                Fails<ArgumentError>("Trying to set float on parameter: 'Nothing'"));
    // A gradual set first reads the value it starts from, so an unknown parameter fails on the
    // get, while the direct set above fails on the set.
    EXPECT_THAT([&] { manager.SetMixerParameterFloat("MasterMixer", "Nothing", 0, 1); },
                Fails<ArgumentError>("Trying to get float from parameter: 'Nothing'"));
    EXPECT_THAT([&] { manager.GetMixer("Other"); }, Fails<KeyNotFoundError>());
    // Groups are found by their own name; a path through the parent group does not match.
    EXPECT_THAT([&] { manager.GetMixerGroup("MasterMixer", "Master/MasterSfx"); },
                Fails<OutOfRangeError>("Cannot find mixer-group Master/MasterSfx"));
    EXPECT_EQ(manager.GetMixerGroup("MasterMixer", "MasterSfx")->Name(), "MasterSfx");
}

TEST_F(AudioManagerTest, ATransitionStartedByACompletionRunsOn) {
    AudioManager& manager = StartAudio();
    bool second = false;
    // The completion starts a new transition on the very parameter whose transition is just
    // ending. Clearing away the finished one must not take the new one with it, or the volume
    // would stay at -10 and the second completion would be lost.
    manager.SetMixerParameterFloat("MasterMixer", "MasterVolume", -10, 100, [&] {
        manager.SetMixerParameterFloat("MasterMixer", "MasterVolume", 0, 100, [&] { second = true; });
    });
    Wait(0.5);
    EXPECT_TRUE(second);
    EXPECT_EQ(Parameter(manager, "MasterVolume"), 0);
}

}  // namespace
}  // namespace Kelvane::Testing
