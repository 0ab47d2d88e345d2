/*
 * Plays clips from the request to the sound in the mix and on to the clean-up, by four routes: the
 * bus, the manager directly, cached clips and music tracks. Clips arrive some frames after they
 * are asked for, so many checks turn on what happens between the request and the arrival. The
 * manager lists the handles of running direct plays, and an empty list is how the tests see that a
 * play has ended. Sound is judged by the measured level, above 0.01 for heard and below 0.0001 for
 * silent.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "media_test.h"

namespace Kelvane::Testing {
namespace {

using Audio::AudioManager;
using Audio::IAudioHandle;
using Audio::MusicAudioClipProperties;
using ::Testing::Fails;
using ::Testing::TakeErrors;

// Makes new properties on each call, with only the name set, so that a test can change one play's
// settings without touching another's.
std::shared_ptr<AudioClipProperties> Clip(std::string name) {
    auto properties = std::make_shared<AudioClipProperties>();
    properties->clipName = std::move(name);
    return properties;
}

class AudioPlaybackTest : public MediaTest {
protected:
    // The lengths, in seconds, set the waits in the tests: a click is over after 0.3, and a track
    // still plays after 1 but has ended after 2.2.
    AudioPlaybackTest() {
        AddTone("sounds/click", 0.2f);
        AddTone("sounds/theme", 2);
        AddTone("sounds/other", 2);
    }

    // The exposed parameter is the volume that this track's fades move, and it belongs to the
    // group the track plays through.
    std::shared_ptr<MusicAudioClipProperties> Track(std::string name) {
        auto track = std::make_shared<MusicAudioClipProperties>(std::move(name));
        track->audioMixer = "MasterMixer";
        track->audioMixerGroup = "MasterMusic";
        track->exposedVolumeParameter = "MasterMusicVolume";
        return track;
    }
};

TEST_F(AudioPlaybackTest, AButtonsSoundReachesTheMixThroughTheBusUntilMuted) {
    AudioManager& manager = StartAudio();
    auto properties = Clip("sounds/click");
    manager.ReachableBus().Trigger(NotificationPlayAudioClip(properties, nullptr, 0));
    ASSERT_EQ(manager.Handles().size(), 1u);
    EXPECT_EQ(properties->audioMixerGroup, "MasterSfx");
    // The concrete handle is needed to reach the source. Holding it here also keeps the handle
    // alive after the manager has dropped it.
    auto handle = std::dynamic_pointer_cast<Audio::AudioSourceHandle>(manager.Handles()[0]);
    EXPECT_GT(Heard(3), 0.01);
    ASSERT_TRUE(handle->Source());
    // This reference does not keep the object alive; it turns false once the object is destroyed,
    // which is what the check after the wait relies on.
    Ref<SceneObject> made = handle->Source()->GetObject();
    EXPECT_EQ(made->Name(), "sounds/click");
    EXPECT_EQ(handle->Source()->output, manager.GetMixerGroup("MasterMixer", "MasterSfx"));

    // Once it has ended, neither the handle nor the object made for it is kept.
    Wait(0.3);
    EXPECT_TRUE(manager.Handles().empty());
    EXPECT_FALSE(made);

    manager.SetSfxMuted(true);
    // Muting does not refuse the play; the request goes through as before and the group's volume
    // keeps it from being heard.
    manager.ReachableBus().Trigger(NotificationPlayAudioClip(properties, nullptr, 0));
    EXPECT_LT(Heard(3), 1e-4);
    EXPECT_EQ(Utilities::PlayerPreferences::GetInt("muteSfxKey"), 1);
}

TEST_F(AudioPlaybackTest, APlayThatCannotSoundLeavesNothingBehind) {
    AudioManager& manager = StartAudio();
    // Called off before the clip arrives: it never plays.
    std::shared_ptr<IAudioHandle> cancelled = manager.PlayAudioClip(Clip("sounds/click"));
    int cancels = 0;
    cancelled->onCancel.Add([&](IAudioHandle&) { ++cancels; }).Detach();
    // No frame has run since the request, so the cancel comes before the clip does. The later
    // arrival must not start the sound.
    cancelled->Cancel();
    EXPECT_LT(Heard(), 1e-4);
    EXPECT_FALSE(cancelled->IsPlaying());
    EXPECT_EQ(cancels, 1);

    // A clip that does not load.
    manager.PlayAudioClip(Clip("sounds/missing"));
    Step(3);
    TakeErrors("sounds/missing");
    EXPECT_TRUE(manager.Handles().empty());

    // A parent that went while the clip was on its way.
    SceneObject& parent = Hierarchy::HierarchyHelper::CreateSceneObject("Speaker");
    manager.PlayAudioClip(Clip("sounds/click"), parent);
    // The parent is destroyed at once, before the first step, so the clip arrives to find nowhere
    // to make its source.
    DestroyImmediate(parent);
    Step(3);
    EXPECT_TRUE(manager.Handles().empty());

    // With no mixer group to be found, nothing is made.
    auto elsewhere = Clip("sounds/click");
    elsewhere->audioMixer = "OtherMixer";
    // The mixer is looked up during the call itself, so the failure reaches the caller directly
    // and not some frames later.
    EXPECT_THAT([&] { manager.PlayAudioClip(elsewhere); }, Fails<KeyNotFoundError>());
}

TEST_F(AudioPlaybackTest, CancellingOrLosingTheSourceEndsAPlay) {
    AudioManager& manager = StartAudio();
    SceneObject& parent = Hierarchy::HierarchyHelper::CreateSceneObject("Speaker");
    auto released = Clip("sounds/theme");
    released->releaseClipOnCancel = true;
    auto handle = std::dynamic_pointer_cast<Audio::AudioSourceHandle>(manager.PlayAudioClip(released, parent));
    ASSERT_TRUE(StepUntil([&] { return handle->IsPlaying(); }, 1));
    handle->Cancel();
    // Cancelling with the release option empties the source's clip but leaves the source in place,
    // as the parent it plays on still exists.
    EXPECT_EQ(handle->Source()->clip, nullptr);
    EXPECT_TRUE(manager.Handles().empty());

    auto kept = manager.PlayAudioClip(Clip("sounds/theme"), parent);
    ASSERT_TRUE(StepUntil([&] { return kept->IsPlaying(); }, 1));
    int cancels = 0;
    kept->onCancel.Add([&](IAudioHandle&) { ++cancels; }).Detach();
    // Destroying the parent takes the source with it. The next step notices the loss and ends the
    // play as a cancel, which listeners hear of once.
    DestroyImmediate(parent);
    Step();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(manager.Handles().empty());
}

TEST_F(AudioPlaybackTest, CachedClipsServeAsManyPlaysAsTheyHaveSources) {
    AudioManager& manager = StartAudio();
    manager.CacheClip(Clip("sounds/click"), 3);
    // Not ready until the clip has arrived.
    EXPECT_EQ(manager.PlayCachedClip("sounds/click"), nullptr);
    Step(3);
    int started = 0;
    // Three sources serve three overlapping plays; the fourth request finds none free and gets
    // null instead of cutting one off. These plays are not entered in the manager's list of
    // handles.
    for (int i = 0; i < 4; ++i) started += manager.PlayCachedClip("sounds/click") != nullptr;
    EXPECT_EQ(started, 3);
    EXPECT_TRUE(manager.Handles().empty());
    Wait(0.3);
    EXPECT_NE(manager.PlayCachedClip("sounds/click"), nullptr);
    // A name that was not cached throws, whereas a cached clip that is still loading or has no
    // free source gives null.
    EXPECT_THAT([&] { manager.PlayCachedClip("sounds/never"); }, Fails<KeyNotFoundError>());
}

TEST_F(AudioPlaybackTest, MusicPlaysFadesAndStops) {
    AudioManager& manager = StartAudio();
    EXPECT_THAT([&] { manager.StopMusic("theme"); }, Fails<NullReferenceError>("InitialiseMusic() has not been"));
    manager.InitialiseMusic({Track("sounds/theme"), Track("sounds/other")});
    EXPECT_EQ(manager.MusicParentObject()->Parent(), &manager.GetObject());
    EXPECT_FALSE(manager.IsMusicPlaying("sounds/theme"));

    // With false the track plays once: its two seconds are running at the first check and over at
    // the second.
    manager.PlayMusic("sounds/theme", false);
    Wait(1);
    EXPECT_TRUE(manager.IsMusicPlaying("sounds/theme"));
    EXPECT_GT(Heard(), 0.01);
    Wait(1.2);
    EXPECT_FALSE(manager.IsMusicPlaying("sounds/theme"));

    // A fade up from silence.
    manager.PlayMusic("sounds/theme", -80.f, 40.f, true);
    EXPECT_EQ(Parameter(manager, "MasterMusicVolume"), -80);
    Wait(1);
    EXPECT_NEAR(Parameter(manager, "MasterMusicVolume"), -40, 1.5);
    Wait(1.2);
    EXPECT_EQ(Parameter(manager, "MasterMusicVolume"), 0);

    // Stopped before its clip arrives, a track stays silent.
    manager.StopAllMusic();
    manager.PlayMusic("sounds/other");
    manager.StopMusic("sounds/other");
    Wait(0.5);
    EXPECT_FALSE(manager.IsMusicPlaying("sounds/other"));
    EXPECT_LT(Heard(), 1e-4);

    // A list spares its tracks; a fade to silence stops the rest when it gets there.
    manager.PlayMusic("sounds/theme");
    manager.PlayMusic("sounds/other");
    Step(3);
    const std::vector<std::string> spared = {"sounds/theme"};
    manager.StopAllMusic(&spared);
    EXPECT_TRUE(manager.IsMusicPlaying("sounds/theme"));
    EXPECT_FALSE(manager.IsMusicPlaying("sounds/other"));
    const std::vector<std::string> others = {"sounds/other"};
    // The list now spares the track that is already stopped, so the fade acts on the theme. From 0
    // at 80 per second it needs one second to reach -80: the theme still plays after 0.5 and has
    // stopped by 1.1.
    manager.StopAllMusic(80.f, &others);
    Wait(0.5);
    EXPECT_TRUE(manager.IsMusicPlaying("sounds/theme"));
    Wait(0.6);
    EXPECT_FALSE(manager.IsMusicPlaying("sounds/theme"));
}

}  // namespace
}  // namespace Kelvane::Testing
