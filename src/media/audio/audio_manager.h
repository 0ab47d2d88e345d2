#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/assets/asset_cache.h"
#include "data/assets/asset_manager.h"
#include "data/scenes/scene_initialiser.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "foundation/collections/deferred_dictionary.h"
#include "framework/engine_behaviour.h"
#include "framework/hierarchy/locators.h"
#include "framework/manager.h"
#include "framework/notifications/notification_play_audio_clip.h"

namespace Kelvane::Audio {

using AssetManagement::IAssetCacheQuerying;

/// One gradual change of one exposed mixer parameter, at a rate in decibels per second of game time.
class ParameterTransition {
public:
    ParameterTransition(float setStartValue, float setTargetValue, float transitionDeltaPerSecond,
                        std::function<void()> setOnComplete);

    float CurrentValue() const { return currentValue; }
    /// Moves towards the target by at most the rate times the step, never past it; at the target, raises the
    /// completion and reports `Finished`.
    UpdateState Update(float timeStep);

private:
    float currentValue;
    float targetValue;
    float deltaPerSecond;
    std::function<void()> onComplete;
};

/// The exposed parameters of one loaded mixer, set at once or over time.
class MixerParameterControl {
public:
    explicit MixerParameterControl(std::shared_ptr<AudioMixer> setAudioMixer);

    const std::shared_ptr<AudioMixer>& GetAudioMixer() const { return audioMixer; }
    /// Throws `ArgumentError` for a parameter that the mixer does not expose.
    float GetParameterValue(const std::string& parameter) const;
    /// Ends a transition of the parameter without its completion, then sets it.
    void SetParameterValue(const std::string& parameter, float value);
    /// Replaces any transition of the parameter, whose completion is then never raised. The mixer changes from the
    /// next frame on.
    void TransitionParameterFloat(const std::string& parameter, float floatValue, float transitionDeltaPerSecond,
                                  std::function<void()> onComplete = {});
    /// Moves every transition on by the frame's game time.
    void Update();
    /// Ends every transition where it stands, without completions.
    void StopOverridingAll();
    bool IsTransitioning(const std::string& parameter) const { return parameterTransitions.ContainsKey(parameter); }

private:
    void Write(const std::string& parameter, float value);

    std::shared_ptr<AudioMixer> audioMixer;
    std::string mixerName;
    DeferredDictionary<std::string, std::shared_ptr<ParameterTransition>> parameterTransitions;
};

class AudioManager;

/// A play that can be watched and called off.
class IAudioHandle : public IHandle {
public:
    Event<IAudioHandle&> onCancel;
    Event<IAudioHandle&> onComplete;
    /// Starts after that many seconds; it counts as playing from now on.
    virtual void Play(float delay) = 0;
    virtual bool IsPlaying() const = 0;
};

/// Loads one clip by name, puts it on an audio source and reports when the sound ends or is stopped. Cancelling before
/// the clip has arrived keeps it from ever playing.
class AudioSourceHandle final : public EngineDataAsset, public IAudioHandle {
public:
    static void Describe(TypeBuilder<AudioSourceHandle>& type) { type.Base<EngineDataAsset>(); }

    /// Takes the parent and returns the source to play on.
    using AcquireAudioSource = std::function<AudioSource*()>;

    static std::shared_ptr<AudioSourceHandle> Create(AssetManager& assetManager,
                                                     std::shared_ptr<AudioClipProperties> properties,
                                                     SceneObject& parent, float delay = 0, bool playOnLoad = true);
    static std::shared_ptr<AudioSourceHandle> Create(AssetManager& assetManager,
                                                     std::shared_ptr<AudioClipProperties> properties,
                                                     IComponentLocator& parent, float delay = 0,
                                                     bool playOnLoad = true);
    static std::shared_ptr<AudioSourceHandle> Create(const IAssetCacheQuerying& cache,
                                                     std::shared_ptr<AudioClipProperties> properties,
                                                     SceneObject& parent, float delay = 0, bool playOnLoad = true);
    static std::shared_ptr<AudioSourceHandle> Create(const IAssetCacheQuerying& cache,
                                                     std::shared_ptr<AudioClipProperties> properties,
                                                     IComponentLocator& parent, float delay = 0,
                                                     bool playOnLoad = true);

    const std::shared_ptr<AudioClipProperties>& Properties() const { return properties; }
    /// None until the clip has arrived on a parent that still exists.
    AudioSource* Source() const { return audioSource.Get(); }
    /// Whether the load ended without a sound to play: it failed, was cancelled, or the parent had gone.
    bool Failed() const { return failed; }

    void Play(float delay) override;
    bool IsPlaying() const override;
    /// Stops the source and raises `onCancel`, every time it is called.
    bool Cancel() override;
    void Dispose() override;
    UpdateState OnFrame() override;

    /// Raised once when the load ends without a sound: the clip failed to load or the parent had gone.
    Event<AudioSourceHandle&> onUnavailable;

private:
    static std::shared_ptr<AudioSourceHandle> Make(std::shared_ptr<AudioClipProperties> properties);
    void Load(AssetManager& assetManager, Ref<Object> parent, AcquireAudioSource acquire, float delay, bool playOnLoad);
    void OnClipArrived(const std::shared_ptr<AudioClip>& clip, const Ref<Object>& parent,
                       const AcquireAudioSource& acquire, float delay, bool playOnLoad);
    void GiveUp();

    std::shared_ptr<AudioClipProperties> properties;
    Ref<AudioSource> audioSource;
    std::shared_ptr<IAssetHandle> loadHandle;
    bool cancelled = false, failed = false;
};

/// Categories of sound that can be muted on their own.
enum class AudioCategory : std::int32_t { Sfx = 0, Music = 1, All = 2 };

/// A category's mute state changed; nothing in the game listens.
class NotificationUpdateAudioMuteStatus final : public BaseNotification {
public:
    NotificationUpdateAudioMuteStatus(AudioCategory updatedAudioCategory, bool updatedMute)
        : audioCategory(updatedAudioCategory), mute(updatedMute) {}

    AudioCategory audioCategory;
    bool mute;
};

/// How one music track plays: its clip, and the exposed mixer volume that fades it.
struct MusicAudioClipProperties : AudioClipProperties {
    explicit MusicAudioClipProperties(std::string setClipName = {}) : AudioClipProperties(std::move(setClipName)) {}

    std::string exposedVolumeParameter;
    float regularVolumeValue = 0;  ///< In decibels.
};

/// The game's sound: loads the mixers, keeps each category's mute reasons (the player's own choice among them, stored
/// in the preferences), plays clips asked for on the notification bus or in code, keeps pools of ready sources for
/// frequent clips, and plays and fades music. No start-up of the game acquires it.
class AudioManager : public Manager {
public:
    static void Describe(TypeBuilder<AudioManager>& type) { type.Base<Manager>(); }

    static constexpr std::string_view MasterMixerName = "MasterMixer";
    static constexpr std::string_view MasterMixerGroupName = "Master";
    static constexpr std::string_view MasterSfxMixerGroupName = "MasterSfx";
    static constexpr std::string_view MasterMusicMixerGroupName = "MasterMusic";
    static constexpr std::string_view MasterVolumeParameterKey = "MasterVolume";
    static constexpr std::string_view MasterMusicVolumeParameterKey = "MasterMusicVolume";
    static constexpr std::string_view MasterSfxVolumeParameterKey = "MasterSfxVolume";
    static constexpr float MixerMutedVolume = -80;
    static constexpr float MixerRegularVolume = 0;
    /// The reason that stands for the player's stored choice.
    static constexpr std::string_view muteReason = "PlayerPreferences";
    static constexpr std::string_view logCategory = "AudioManager";

    /// One category's reasons; it is muted while it has any.
    class MuteReasons {
    public:
        virtual ~MuteReasons() = default;
        virtual bool AddReason(const std::string& reason) { return reasons.insert(reason).second; }
        virtual bool RemoveReason(const std::string& reason) { return reasons.erase(reason) > 0; }
        bool SetReason(const std::string& reason, bool muted) {
            return muted ? AddReason(reason) : RemoveReason(reason);
        }
        bool IsMutedForReason(const std::string& reason) const { return reasons.contains(reason); }
        bool IsMuted() const { return !reasons.empty(); }

    private:
        std::unordered_set<std::string> reasons;
    };

    struct MusicSourceInfo {
        Ref<SceneObject> sourceSceneObject;
        std::shared_ptr<MusicAudioClipProperties> clipProperties;
        std::shared_ptr<IAudioHandle> audioHandle;
    };

    /// The manager initialised now, or null.
    static AudioManager* Instance() { return instance; }

    /// Adds or removes one reason; false when that changes nothing. With a manager, the category's master volume
    /// follows and the change is announced on the bus.
    static bool SetCategoryMuted(AudioCategory category, const std::string& reason, bool muted);
    static bool IsCategoryMuted(AudioCategory category);
    static bool IsCategoryMuted(AudioCategory category, const std::string& reason);
    /// Drops every reason, so that the next query reads the stored choices again, as at the program's start.
    static void ForgetMuteReasons();

    /// The player's choices: writing one stores it, changed or not.
    bool SfxMuted() const { return IsCategoryMuted(AudioCategory::Sfx, std::string(muteReason)); }
    void SetSfxMuted(bool value) { SetPlayerMuted(AudioCategory::Sfx, value); }
    bool MusicMuted() const { return IsCategoryMuted(AudioCategory::Music, std::string(muteReason)); }
    void SetMusicMuted(bool value) { SetPlayerMuted(AudioCategory::Music, value); }
    bool AllMuted() const { return IsCategoryMuted(AudioCategory::All, std::string(muteReason)); }
    void SetAllMuted(bool value) { SetPlayerMuted(AudioCategory::All, value); }

    /// Raised for each mixer that loads, the last after the mute pass.
    Event<AudioMixer&> OnMixerLoaded;

    void SetMixerParameterFloat(const std::string& mixerKey, const std::string& parameter, float floatValue);
    /// Throws `InvalidOperationError` for a negative rate.
    void SetMixerParameterFloat(const std::string& mixerKey, const std::string& parameter, float floatValue,
                                float transitionDeltaPerSecond, std::function<void()> onComplete = {});
    void SetAllMixersParameterFloat(const std::string& parameter, float floatValue, float transitionDeltaPerSecond,
                                    std::function<void()> onComplete = {});
    /// `KeyNotFoundError` for a mixer that has not loaded.
    AudioMixer& GetMixer(const std::string& mixerName) const;
    MixerParameterControl& GetControl(const std::string& mixerName) const;
    /// The group of exactly that name; `OutOfRangeError` when there is none.
    static std::shared_ptr<AudioMixerGroup> GetMixerGroup(const AudioMixer& mixer, const std::string& mixerGroupName);
    std::shared_ptr<AudioMixerGroup> GetMixerGroup(const std::string& mixerName,
                                                   const std::string& mixerGroupName) const;
    /// Whether every mixer load has answered, loaded or not.
    bool MixersLoaded() const { return mixerParameterControls && mixersAnswered == mixersWanted; }

    // Playing.

    std::shared_ptr<IAudioHandle> PlayAudioClip(std::shared_ptr<AudioClipProperties> properties, float delay = 0);
    std::shared_ptr<IAudioHandle> PlayAudioClip(std::shared_ptr<AudioClipProperties> properties, SceneObject& parent,
                                                float delay = 0);
    std::shared_ptr<IAudioHandle> PlayAudioClip(std::shared_ptr<AudioClipProperties> properties,
                                                IComponentLocator& parent, float delay = 0);
    std::shared_ptr<IAudioHandle> PlayAudioClip(const IAssetCacheQuerying& cache,
                                                std::shared_ptr<AudioClipProperties> properties, float delay = 0);
    std::shared_ptr<IAudioHandle> PlayAudioClip(const IAssetCacheQuerying& cache,
                                                std::shared_ptr<AudioClipProperties> properties, SceneObject& parent,
                                                float delay = 0);
    std::shared_ptr<IAudioHandle> PlayAudioClip(const IAssetCacheQuerying& cache,
                                                std::shared_ptr<AudioClipProperties> properties,
                                                IComponentLocator& parent, float delay = 0);
    /// The plays started and not yet ended.
    const std::vector<std::shared_ptr<IAudioHandle>>& Handles() const { return handles; }

    void WipeCache();
    void CacheClip(std::shared_ptr<AudioClipProperties> properties, int numberOfInstances);
    /// The first ready, idle source of the clip, now playing; none when all are busy or still loading.
    std::shared_ptr<AudioSourceHandle> PlayCachedClip(const std::string& clipName, float delay = 0);

    void InitialiseMusic(const std::vector<std::shared_ptr<MusicAudioClipProperties>>& tracks);
    bool IsMusicPlaying(const std::string& musicName) const;
    void PlayMusic(const std::string& musicName, bool loop = true);
    void PlayMusic(const std::string& musicName, float fadeDeltaPerSecond, bool loop = true);
    void PlayMusic(const std::string& musicName, float fromVolume, float fadeDeltaPerSecond, bool loop);
    void StopMusic(const std::string& musicName);
    virtual void StopAllMusic(const std::vector<std::string>* excludeList = nullptr);
    void StopAllMusic(float fadeDeltaPerSecond, const std::vector<std::string>* excludeList = nullptr);
    SceneObject* MusicParentObject() const { return musicParentObject.Get(); }

    ~AudioManager() override;

    void OnInitialise() override;
    void OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) override;
    UpdateState OnFrame() override;
    void OnShutdown() override;

protected:
    virtual std::vector<std::string> AudioMixerAssetNames() const { return {std::string(MasterMixerName)}; }
    virtual void OnNotificationPlayAudioClip(NotificationPlayAudioClip& notification);
    SceneInitialiser& GetSceneInitialiser() const;

private:
    static MuteReasons& ReasonsOf(AudioCategory category);
    void SetPlayerMuted(AudioCategory category, bool value);
    void OnMixerArrived(const std::string& name, std::shared_ptr<AudioMixer> mixer);
    void OnMixerMissing();
    void RunMutePass();
    void ResolveGroup(AudioClipProperties& properties) const;
    std::shared_ptr<IAudioHandle> Track(std::shared_ptr<AudioSourceHandle> handle, SceneObject* madeParent);
    MusicSourceInfo& Music(const std::string& musicName);
    const MusicSourceInfo& Music(const std::string& musicName) const;

    static inline AudioManager* instance = nullptr;

    Ref<AssetManager> assetManager;
    std::optional<OrderedMap<std::string, std::shared_ptr<MixerParameterControl>>> mixerParameterControls;
    int mixersAnswered = 0, mixersWanted = 0;
    std::vector<std::shared_ptr<IAudioHandle>> handles;
    OrderedMap<std::string, std::vector<std::shared_ptr<AudioSourceHandle>>> cachedAudioHandles;
    Ref<SceneObject> cachedAudioParent;
    Ref<SceneObject> musicParentObject;
    std::optional<OrderedMap<std::string, MusicSourceInfo>> musicSourceInfos;
};

/// The category's name, stored key, master volume parameter and master group; `ArgumentError` for another value.
std::string_view CategoryName(AudioCategory category);
std::string_view CategoryPreferenceKey(AudioCategory category);
std::string_view CategoryVolumeParameter(AudioCategory category);
std::string_view CategoryMixerGroup(AudioCategory category);

}  // namespace Kelvane::Audio
