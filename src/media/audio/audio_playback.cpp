/*
 * Plays audio clips through handles that follow a play from loading to its end. A handle gets its
 * clip from an asset load or a cache, and only then acquires an AudioSource, copies the properties
 * to it and, if asked, starts it; a frame update then watches for the end. Handles given to Track
 * stay in the manager's list until a cancel, completion or failure event takes them out. Cached
 * instances and music use the same handles but keep their scene objects for later plays. WipeCache
 * has to run before CacheClip, and InitialiseMusic before a track is looked up.
 */
#include <fmt/format.h>

#include "engine/scene/application.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "media/audio/audio_manager.h"

namespace Kelvane::Audio {

namespace {

/// The group that the properties name, in their mixer or else the master mixer; none without a manager or a name.
std::shared_ptr<AudioMixerGroup> NamedGroup(const AudioClipProperties& properties) {
    AudioManager* manager = AudioManager::Instance();
    if (!manager || properties.audioMixerGroup.empty()) return nullptr;
    // This fallback has to match the one in ResolveGroup, which stores only the name of the group
    // it found and leaves an empty mixer name empty.
    const std::string mixer =
        properties.audioMixer.empty() ? std::string(AudioManager::MasterMixerName) : properties.audioMixer;
    return manager->GetMixerGroup(mixer, properties.audioMixerGroup);
}

}  // namespace

// The handle.

std::shared_ptr<AudioSourceHandle> AudioSourceHandle::Make(std::shared_ptr<AudioClipProperties> properties) {
    // The handle has to be owned by a shared pointer before Load runs, because Load calls
    // shared_from_this(). That is why building and loading are separate steps.
    auto handle = MakeAsset<AudioSourceHandle>();
    handle->properties = std::move(properties);
    handle->SetName(Require(handle->properties).clipName);
    return handle;
}

// Loads the clip through the asset manager. The parent gets its AudioSource only in the acquire
// callback, which runs once the clip has arrived, so a failed load adds no component to it.
std::shared_ptr<AudioSourceHandle> AudioSourceHandle::Create(AssetManager& assetManager,
                                                             std::shared_ptr<AudioClipProperties> properties,
                                                             SceneObject& parent, float delay, bool playOnLoad) {
    auto handle = Make(std::move(properties));
    Ref<SceneObject> object = parent;
    handle->Load(
        assetManager, Ref<Object>(parent), [object] { return &object->GetOrAddComponent<AudioSource>(); }, delay,
        playOnLoad);
    return handle;
}

// As above, for a parent known only by its interface. A locator that is not an Object casts to
// null, and the handle then gives up when the clip arrives.
std::shared_ptr<AudioSourceHandle> AudioSourceHandle::Create(AssetManager& assetManager,
                                                             std::shared_ptr<AudioClipProperties> properties,
                                                             IComponentLocator& parent, float delay, bool playOnLoad) {
    auto handle = Make(std::move(properties));
    // The lambda holds the locator by plain reference. OnClipArrived tests the Ref to the same
    // object first, so the reference is not followed once that object is gone.
    handle->Load(
        assetManager, Ref<Object>(dynamic_cast<Object*>(&parent)),
        [&parent] { return &parent.AcquireComponent<AudioSource>(); }, delay, playOnLoad);
    return handle;
}

// Takes the clip from the cache, so the outcome is settled before this returns. A clip that is not
// there makes the handle give up before a caller can listen to onUnavailable; such a caller has to
// ask Failed().
std::shared_ptr<AudioSourceHandle> AudioSourceHandle::Create(const IAssetCacheQuerying& cache,
                                                             std::shared_ptr<AudioClipProperties> properties,
                                                             SceneObject& parent, float delay, bool playOnLoad) {
    auto handle = Make(std::move(properties));
    Ref<SceneObject> object = parent;
    AudioClip* clip = cache.GetAsset<AudioClip>(handle->properties->clipName);
    handle->OnClipArrived(
        clip ? Share(*clip) : nullptr, Ref<Object>(parent),
        [object] { return &object->GetOrAddComponent<AudioSource>(); }, delay, playOnLoad);
    return handle;
}

// The cache lookup of the overload above, joined to the null cast and guarded reference of the
// locator overload.
std::shared_ptr<AudioSourceHandle> AudioSourceHandle::Create(const IAssetCacheQuerying& cache,
                                                             std::shared_ptr<AudioClipProperties> properties,
                                                             IComponentLocator& parent, float delay, bool playOnLoad) {
    auto handle = Make(std::move(properties));
    AudioClip* clip = cache.GetAsset<AudioClip>(handle->properties->clipName);
    handle->OnClipArrived(
        clip ? Share(*clip) : nullptr, Ref<Object>(dynamic_cast<Object*>(&parent)),
        [&parent] { return &parent.AcquireComponent<AudioSource>(); }, delay, playOnLoad);
    return handle;
}

// Turns each outcome of the load into one on the handle: a result goes to OnClipArrived, a failure
// or an exception to GiveUp, a cancelled load to Cancel. The callbacks hold the handle by shared
// pointer, so it lives as long as they do, even if the caller drops it.
void AudioSourceHandle::Load(AssetManager& assetManager, Ref<Object> parent, AcquireAudioSource acquire, float delay,
                             bool playOnLoad) {
    auto self = std::static_pointer_cast<AudioSourceHandle>(shared_from_this());
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<AudioClip>>>(
        [self, parent, acquire, delay, playOnLoad](std::shared_ptr<AudioClip> clip) {
            self->OnClipArrived(clip, parent, acquire, delay, playOnLoad);
        });
    operation->failedAction.Add([self](std::shared_ptr<IError> error) {
        if (error) error->Log();
        self->GiveUp();
    });
    operation->exceptionAction.Add([self](std::exception_ptr) { self->GiveUp(); });
    operation->cancelAction.Add([self] {
        // If the handle was cancelled first, its onCancel has already been raised, and a second
        // call would raise it again.
        if (!self->cancelled) self->Cancel();
    });
    loadHandle = assetManager.LoadAsset<AudioClip>(properties->clipName, operation);
}

// Both the loading and the cached path end here. A cancelled handle leaves without raising an
// event, since Cancel has raised its own. The source is fully set up before Play starts it.
void AudioSourceHandle::OnClipArrived(const std::shared_ptr<AudioClip>& clip, const Ref<Object>& parent,
                                      const AcquireAudioSource& acquire, float delay, bool playOnLoad) {
    loadHandle = nullptr;
    // Called off while the clip was on its way: it never plays.
    if (cancelled) return;
    // The parent may have been destroyed during the load. It is tested before acquire() because
    // that call goes through the parent.
    if (!parent || !clip) {
        GiveUp();
        return;
    }
    AudioSource* source = acquire();
    // Play reads the source from this field, so it has to be set before the call at the end.
    audioSource = source;
    source->clip = clip;
    source->playOnAwake = properties->playOnAwake;
    source->loop = properties->looped;
    source->spatialBlend = properties->spatialBlend;
    source->volume = properties->volume;
    // The group is looked up now, not when the play was requested. Properties that name no group
    // give a null output.
    source->output = NamedGroup(*properties);
    if (playOnLoad) Play(delay);
}

void AudioSourceHandle::GiveUp() {
    // The flag is set before the event goes out, so listeners already see the handle as failed,
    // and onUnavailable is raised at most once however many failure callbacks arrive.
    if (std::exchange(failed, true)) return;
    onUnavailable(*this);
}

// Does nothing while there is no source, that is, before the clip has arrived or after the source
// was destroyed. A delay passed here is not remembered for later.
void AudioSourceHandle::Play(float delay) {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    source->PlayDelayed(delay);
    // A handle can be played again while its frame update is still registered, as cached ones are,
    // so registration is checked first. Without the update, nothing would raise onComplete.
    if (!IsRegisteredForUpdate(UpdateType::Frame)) RegisterForUpdate(UpdateType::Frame);
}

bool AudioSourceHandle::IsPlaying() const {
    const AudioSource* source = audioSource.Get();
    return source && source->IsPlaying();
}

// Watches a started play. A source that was destroyed counts as cancelled; one that is still there
// but no longer playing counts as complete.
UpdateState AudioSourceHandle::OnFrame() {
    if (!audioSource) {
        onCancel(*this);
        return UpdateState::Finished;
    }
    if (audioSource->IsPlaying()) return UpdateState::Updating;
    onComplete(*this);
    return UpdateState::Finished;
}

// Can be called at any stage. Before the clip arrives, the flag is what keeps OnClipArrived from
// acquiring a source; afterwards the source is stopped. It raises onCancel even if nothing was
// ever heard, because Track relies on that event to let the handle go.
bool AudioSourceHandle::Cancel() {
    cancelled = true;
    if (AudioSource* source = audioSource.Get()) {
        source->Stop();
        if (properties->releaseClipOnCancel) source->clip = nullptr;
    }
    // Otherwise the next OnFrame would find the stopped source and report a completion after the
    // cancel.
    if (IsRegisteredForUpdate(UpdateType::Frame)) UnregisterForUpdate(UpdateType::Frame);
    onCancel(*this);
    return true;
}

void AudioSourceHandle::Dispose() {
    // Cancelling comes first, so that the source stops and the listeners hear of it before the
    // base class disposes of the asset.
    Cancel();
    EngineDataAsset::Dispose();
}

// Managed plays.

void AudioManager::ResolveGroup(AudioClipProperties& properties) const {
    // Fills in the default effects group when the properties name none; a name already given is
    // kept. It writes to the caller's own object, so the choice also holds for later plays with
    // the same properties.
    if (!properties.audioMixerGroup.empty()) return;
    const std::string mixer = properties.audioMixer.empty() ? std::string(MasterMixerName) : properties.audioMixer;
    // The result is dereferenced at once, so the chosen mixer has to contain the default effects
    // group.
    properties.audioMixerGroup = GetMixerGroup(mixer, std::string(MasterSfxMixerGroupName))->Name();
}

// Puts the handle under the manager's care until its play ends. madeParent is an object created
// just for this play, or null when the caller supplied the parent and it must survive.
std::shared_ptr<IAudioHandle> AudioManager::Track(std::shared_ptr<AudioSourceHandle> handle, SceneObject* madeParent) {
    // The play may end after the manager is gone, so the callback goes through a Ref and tests it.
    Ref<AudioManager> self = this;
    // The callback is stored in the handle's own events. A shared pointer in it would make the
    // handle keep itself alive.
    std::weak_ptr<AudioSourceHandle> weak = handle;
    Ref<SceneObject> made = madeParent;
    // Whichever way the play ends, the handle leaves the list, and an object made for it goes too.
    auto ended = [self, weak, made] {
        if (AudioManager* manager = self.Get()) {
            std::erase_if(manager->handles, [&](const auto& held) { return held == weak.lock(); });
        }
        if (SceneObject* object = made.Get()) Destroy(*object);
    };
    handle->onCancel.Add([ended](IAudioHandle&) { ended(); }).Detach();
    handle->onComplete.Add([ended](IAudioHandle&) { ended(); }).Detach();
    handle->onUnavailable.Add([ended](AudioSourceHandle&) { ended(); }).Detach();
    // The handle goes into the list before the failure check below, so that ended() finds it there
    // and can take it out again.
    handles.push_back(handle);
    // A load that failed at once has already ended.
    if (handle->Failed()) ended();
    return handle;
}

// Makes a scene object named after the clip to carry the source, and hands it to Track, which
// destroys it when the play ends.
std::shared_ptr<IAudioHandle> AudioManager::PlayAudioClip(std::shared_ptr<AudioClipProperties> properties,
                                                          float delay) {
    ResolveGroup(Require(properties));
    SceneObject& object = Hierarchy::HierarchyHelper::CreateSceneObject(properties->clipName);
    return Track(AudioSourceHandle::Create(Require(assetManager.Get()), properties, object, delay), &object);
}

// Plays on an object of the caller's. Track gets no made parent, so the object outlives the play
// and keeps the AudioSource for GetOrAddComponent to find next time.
std::shared_ptr<IAudioHandle> AudioManager::PlayAudioClip(std::shared_ptr<AudioClipProperties> properties,
                                                          SceneObject& parent, float delay) {
    ResolveGroup(Require(properties));
    return Track(AudioSourceHandle::Create(Require(assetManager.Get()), properties, parent, delay), nullptr);
}

// The locator's object belongs to the caller too, so nothing is handed over for destruction.
std::shared_ptr<IAudioHandle> AudioManager::PlayAudioClip(std::shared_ptr<AudioClipProperties> properties,
                                                          IComponentLocator& parent, float delay) {
    ResolveGroup(Require(properties));
    return Track(AudioSourceHandle::Create(Require(assetManager.Get()), properties, parent, delay), nullptr);
}

// A clip missing from the cache fails inside Create, before Track has added its listeners. Track's
// look at Failed() then destroys the object made here.
std::shared_ptr<IAudioHandle> AudioManager::PlayAudioClip(const IAssetCacheQuerying& cache,
                                                          std::shared_ptr<AudioClipProperties> properties,
                                                          float delay) {
    ResolveGroup(Require(properties));
    SceneObject& object = Hierarchy::HierarchyHelper::CreateSceneObject(properties->clipName);
    return Track(AudioSourceHandle::Create(cache, properties, object, delay), &object);
}

// The cached clip is played on the caller's object, which stays when the play ends or fails.
std::shared_ptr<IAudioHandle> AudioManager::PlayAudioClip(const IAssetCacheQuerying& cache,
                                                          std::shared_ptr<AudioClipProperties> properties,
                                                          SceneObject& parent, float delay) {
    ResolveGroup(Require(properties));
    return Track(AudioSourceHandle::Create(cache, properties, parent, delay), nullptr);
}

std::shared_ptr<IAudioHandle> AudioManager::PlayAudioClip(const IAssetCacheQuerying& cache,
                                                          std::shared_ptr<AudioClipProperties> properties,
                                                          IComponentLocator& parent, float delay) {
    ResolveGroup(Require(properties));
    return Track(AudioSourceHandle::Create(cache, properties, parent, delay), nullptr);
}

// A parent that was never set and one destroyed since both read as null, and the clip then plays
// on an object of its own.
void AudioManager::OnNotificationPlayAudioClip(NotificationPlayAudioClip& notification) {
    if (SceneObject* parent = notification.parent.Get()) {
        PlayAudioClip(notification.properties, *parent, notification.delay);
    } else {
        PlayAudioClip(notification.properties, notification.delay);
    }
}

// The cache.

void AudioManager::WipeCache() {
    // Drops the handles, destroys the old parent and puts a new, empty one under the manager's
    // object. This is also how the cache is first set up, since CacheClip needs the parent made
    // here.
    cachedAudioHandles.Clear();
    if (SceneObject* previous = cachedAudioParent.Get()) Destroy(*previous);
    SceneObject& parent = Hierarchy::HierarchyHelper::CreateSceneObject("CachedAudio");
    parent.SetParent(&GetObject());
    parent.SetLocalPosition(Vector3(0));
    cachedAudioParent = parent;
}

// Prepares silent instances of one clip, each with its own object, so that the clip can overlap
// itself. Two instances of "Hit" sit on CachedAudio_Hit_0 and CachedAudio_Hit_1. A further call
// for the same clip adds to its list and numbers its objects from 0 again.
void AudioManager::CacheClip(std::shared_ptr<AudioClipProperties> properties, int numberOfInstances) {
    std::vector<std::shared_ptr<AudioSourceHandle>>& list = cachedAudioHandles.GetOrAdd(Require(properties).clipName);
    for (int i = 0; i < numberOfInstances; ++i) {
        SceneObject& object = Hierarchy::HierarchyHelper::CreateSceneObject(
            fmt::format("CachedAudio_{}_{}", properties->clipName, i), Require(cachedAudioParent.Get()));
        // The last argument keeps the clip from starting on arrival. These handles do not go
        // through Track, so the end of a play neither drops them nor destroys their objects.
        list.push_back(AudioSourceHandle::Create(Require(assetManager.Get()), properties, object, 0, false));
    }
}

// Starts the first free instance. The list never grows here: with two instances cached, a third
// overlapping play returns null. Callers have to expect null as well while the clips are still
// loading.
std::shared_ptr<AudioSourceHandle> AudioManager::PlayCachedClip(const std::string& clipName, float delay) {
    for (const std::shared_ptr<AudioSourceHandle>& handle : cachedAudioHandles.At(clipName)) {
        // One whose clip has not arrived yet cannot play, and is passed over.
        if (handle->IsPlaying() || !handle->Source()) continue;
        handle->Play(delay);
        return handle;
    }
    return nullptr;
}

// Music.

void AudioManager::InitialiseMusic(const std::vector<std::shared_ptr<MusicAudioClipProperties>>& tracks) {
    // Gives each track an object of its own under "Music", so tracks can sound together and each
    // can be stopped alone.
    SceneObject& parent = Hierarchy::HierarchyHelper::CreateSceneObject("Music");
    parent.SetParent(&GetObject());
    musicParentObject = parent;
    // Until this line has run the registry is empty as an optional, which the music methods test
    // for. Running it again starts with a fresh registry.
    musicSourceInfos.emplace();
    for (const auto& track : tracks) {
        SceneObject& object = Hierarchy::HierarchyHelper::CreateSceneObject(Require(track).clipName, parent);
        // Tracks are keyed by clip name, and that is the name the music methods take. The handle
        // stays null until the first PlayMusic.
        musicSourceInfos->Add(track->clipName, MusicSourceInfo{object, track, nullptr});
    }
}

AudioManager::MusicSourceInfo& AudioManager::Music(const std::string& musicName) {
    // The const overload does the lookup. Casting the const away is allowed because this object is
    // not const here.
    return const_cast<MusicSourceInfo&>(std::as_const(*this).Music(musicName));
}

const AudioManager::MusicSourceInfo& AudioManager::Music(const std::string& musicName) const {
    // Before InitialiseMusic, a name is reported as an unknown key instead of the empty optional
    // being read.
    if (!musicSourceInfos) Engine::Detail::ThrowKeyNotFound(musicName);
    return musicSourceInfos->At(musicName);
}

// False for a track that has not been played yet; the name itself has to be registered.
bool AudioManager::IsMusicPlaying(const std::string& musicName) const {
    const MusicSourceInfo& info = Music(musicName);
    return info.audioHandle && info.audioHandle->IsPlaying();
}

void AudioManager::PlayMusic(const std::string& musicName, bool loop) {
    MusicSourceInfo& info = Music(musicName);
    // Has to come before the play, because OnClipArrived copies looped from these same properties
    // to the source.
    info.clipProperties->looped = loop;
    info.audioHandle = PlayAudioClip(info.clipProperties, Require(info.sourceSceneObject.Get()), 0);
}

// Starts the track at once while its mixer parameter moves from wherever it stands to the track's
// regular volume.
void AudioManager::PlayMusic(const std::string& musicName, float fadeDeltaPerSecond, bool loop) {
    const MusicAudioClipProperties& properties = *Music(musicName).clipProperties;
    SetMixerParameterFloat(properties.audioMixer, properties.exposedVolumeParameter, properties.regularVolumeValue,
                           fadeDeltaPerSecond);
    PlayMusic(musicName, loop);
}

void AudioManager::PlayMusic(const std::string& musicName, float fromVolume, float fadeDeltaPerSecond, bool loop) {
    MusicAudioClipProperties& properties = *Music(musicName).clipProperties;
    properties.looped = loop;
    // This call passes no fade rate. It sets the starting point, from which the overload called
    // next fades to the regular volume.
    SetMixerParameterFloat(properties.audioMixer, properties.exposedVolumeParameter, fromVolume);
    PlayMusic(musicName, fadeDeltaPerSecond, loop);
}

void AudioManager::StopMusic(const std::string& musicName) {
    if (!musicSourceInfos) {
        throw NullReferenceError("Trying to stop music: " + musicName +
                                 " but AudioManager.InitialiseMusic() has not been called yet");
    }
    // A registered track that was never played has no handle, and stopping it does nothing.
    if (const std::shared_ptr<IAudioHandle>& handle = Music(musicName).audioHandle) handle->Cancel();
}

// Stops tracks without a fade. A null list excludes nothing; otherwise the names in it are left
// alone.
void AudioManager::StopAllMusic(const std::vector<std::string>* excludeList) {
    if (!musicSourceInfos) {
        throw NullReferenceError("Trying to stop all music but AudioManager.InitialiseMusic() has not been called yet");
    }
    for (const auto& [name, info] : *musicSourceInfos) {
        if (!info.audioHandle) continue;
        if (!excludeList) {
            if (info.audioHandle->IsPlaying()) info.audioHandle->Cancel();
        } else if (std::find(excludeList->begin(), excludeList->end(), name) == excludeList->end()) {
            info.audioHandle->Cancel();
        }
    }
}

// Fades each track that is not excluded to the muted volume, and stops it from the callback given
// to the fade. A track that never played goes through this too; StopMusic then finds no handle to
// cancel.
void AudioManager::StopAllMusic(float fadeDeltaPerSecond, const std::vector<std::string>* excludeList) {
    if (!musicSourceInfos) {
        throw NullReferenceError(
            "Trying to fade and stop all music but AudioManager.InitialiseMusic() has not been called yet");
    }
    for (const auto& [name, info] : *musicSourceInfos) {
        if (excludeList && std::find(excludeList->begin(), excludeList->end(), name) != excludeList->end()) continue;
        // The callback can outlive both this loop and the manager, so it takes a Ref to the
        // manager and its own copy of the name.
        Ref<AudioManager> self = this;
        SetMixerParameterFloat(info.clipProperties->audioMixer, info.clipProperties->exposedVolumeParameter,
                               MixerMutedVolume, fadeDeltaPerSecond, [self, track = name] {
                                   if (AudioManager* manager = self.Get()) manager->StopMusic(track);
                               });
    }
}

}  // namespace Kelvane::Audio
