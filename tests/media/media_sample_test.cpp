/*
 * Plays the media sample scene into a loopback output and judges it by what the mix contains. The
 * theme is measured while it fades in and after music is muted. Then the scene's own buttons are
 * pressed to hear an effect and to mute it.
 */
#include <gtest/gtest.h>

#include "engine/canvas/controls.h"
#include "engine/scene/scene_object.h"
#include "media_test.h"

namespace Kelvane::Testing {
namespace {

using Audio::AudioManager;

class MediaSampleTest : public MediaTest {
protected:
    // Returns the first match in root order and throws with the name when there is none, so a
    // missing button fails the test by name.
    Button& FindButton(Scene& scene, std::string_view name) {
        for (SceneObject* root : scene.Roots()) {
            for (Button* button : root->GetComponentsInChildren<Button>(true)) {
                if (button->Name() == name) return *button;
            }
        }
        throw KeyNotFoundError(std::string(name));
    }
};

TEST_F(MediaSampleTest, TheButtonIsHeardUntilMutedAndTheThemeFadesIn) {
    // Set before the scene loads, and kept in the fixture's pointer because Heard reads the
    // captured samples through it.
    system = &app->Provide<Engine::AudioSystem>(
        std::make_shared<Engine::AudioSystem>(Engine::AudioSystem::Output::Loopback));
    Scene* scene = app->GetScenes().Load("media");
    ASSERT_TRUE(scene);
    app->GetScenes().SetActive(*scene);
    ASSERT_TRUE(StepUntil(
        [] {
            const AudioManager* audio = AudioManager::Instance();
            return audio && audio->MusicParentObject() && audio->IsMusicPlaying("sounds/theme");
        },
        5));
    AudioManager& audio = *AudioManager::Instance();

    // The theme starts silent and fades in at 40 decibels a second, on a volume of its own: muting music while it
    // fades silences it all the same.
    EXPECT_LT(Parameter(audio, "TracksVolume"), -70);
    // 1.5 seconds add 60 decibels, enough to be heard. With the 0.7 seconds below, 2.2 seconds
    // allow 88, so the fade has ended at 0.
    Wait(1.5);
    EXPECT_GT(Heard(3), 1e-3);
    audio.SetMusicMuted(true);
    Wait(0.7);
    EXPECT_EQ(Parameter(audio, "TracksVolume"), 0);
    EXPECT_EQ(Parameter(audio, "MasterMusicVolume"), -80);
    EXPECT_LT(Heard(3), 1e-4);

    // Music is already silent here, so what is heard comes from the effect alone.
    FindButton(*scene, "Play").Press();
    EXPECT_GT(Heard(3), 0.005);
    Wait(0.3);
    FindButton(*scene, "Mute").Press();
    EXPECT_TRUE(audio.SfxMuted());
    EXPECT_EQ(Utilities::PlayerPreferences::GetInt("muteSfxKey"), 1);
    FindButton(*scene, "Play").Press();
    EXPECT_LT(Heard(3), 1e-4);
}

}  // namespace
}  // namespace Kelvane::Testing
