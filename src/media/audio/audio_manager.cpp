/*
 * Keeps the mute state of three sound categories and drives the exposed parameters of loaded
 * mixers, either at once or as fades over game time. The mute reasons live in a table that belongs
 * to the program, not to a manager, so they can be changed and queried while no manager exists.
 * `OnInitialise` publishes the manager through `instance`, and `OnLoadSceneAssets` starts the
 * mixer loads and counts their answers. The last answer runs the mute pass, which brings the
 * master mixer in line with the table; from then on `SetCategoryMuted` writes changes through
 * directly. `OnFrame` moves the running fades of every control forward.
 */
#include "media/audio/audio_manager.h"

#include <fmt/format.h>

#include "data/preferences/player_preferences.h"
#include "data/scenes/scene_initialiser.h"
#include "engine/scene/application.h"
#include "framework/hierarchy/hierarchy_helper.h"

namespace Kelvane::Audio {

using Utilities::PlayerPreferences;

namespace {

struct CategoryRow {
    std::string_view name, key, parameter, group;
};

// The enum value is the index, so the rows must stay in the order Sfx = 0, Music = 1, All = 2. A
// new category needs a row, a higher limit in the check, and a place in `categoriesByValue` and in
// the list in `ReasonsOf`. A value cast from -1 or 3 throws instead of reading outside the table.
const CategoryRow& Row(AudioCategory category) {
    static const CategoryRow rows[] = {
        {"Sfx", "muteSfxKey", AudioManager::MasterSfxVolumeParameterKey, AudioManager::MasterSfxMixerGroupName},
        {"Music", "muteMusicKey", AudioManager::MasterMusicVolumeParameterKey, AudioManager::MasterMusicMixerGroupName},
        {"All", "muteAllKey", AudioManager::MasterVolumeParameterKey, AudioManager::MasterMixerGroupName},
    };
    const auto index = static_cast<std::int32_t>(category);
    if (index < 0 || index > 2) throw ArgumentError(fmt::format("Invalid category={}", index));
    return rows[index];
}

constexpr AudioCategory categoriesByValue[] = {AudioCategory::Sfx, AudioCategory::Music, AudioCategory::All};

}  // namespace

std::string_view CategoryName(AudioCategory category) {
    return Row(category).name;
}
std::string_view CategoryPreferenceKey(AudioCategory category) {
    return Row(category).key;
}
std::string_view CategoryVolumeParameter(AudioCategory category) {
    return Row(category).parameter;
}
std::string_view CategoryMixerGroup(AudioCategory category) {
    return Row(category).group;
}

// Transitions.

ParameterTransition::ParameterTransition(float setStartValue, float setTargetValue, float transitionDeltaPerSecond,
                                         std::function<void()> setOnComplete)
    : currentValue(setStartValue),
      targetValue(setTargetValue),
      deltaPerSecond(transitionDeltaPerSecond),
      onComplete(std::move(setOnComplete)) {}

// Going from 0 to -80 at 40 per second with a step of 0.5, the stride is 20 and the first call
// yields -20; the fourth reaches -80 and finishes. A start equal to the target finishes on the
// first call.
UpdateState ParameterTransition::Update(float timeStep) {
    const float stride = deltaPerSecond * timeStep;
    currentValue = currentValue < targetValue ? std::min(currentValue + stride, targetValue)
                                              : std::max(currentValue - stride, targetValue);
    // Exact comparison of floats works here because `std::min` and `std::max` return the target
    // itself once the stride would reach or pass it.
    if (currentValue != targetValue) return UpdateState::Updating;
    if (onComplete) onComplete();
    return UpdateState::Finished;
}

// The name is read through the member because the parameter has already been moved from, which
// needs `audioMixer` to stay declared before `mixerName`.
MixerParameterControl::MixerParameterControl(std::shared_ptr<AudioMixer> setAudioMixer)
    : audioMixer(std::move(setAudioMixer)), mixerName(Require(audioMixer).Name()) {}

float MixerParameterControl::GetParameterValue(const std::string& parameter) const {
    const std::optional<float> value = audioMixer->GetFloat(parameter);
    if (!value) {
        throw ArgumentError("Trying to get float from parameter: '" + parameter + "' on mixer: '" + mixerName +
                            "' but the parameter doesn't exist / isn't exposed");
    }
    return *value;
}

void MixerParameterControl::Write(const std::string& parameter, float value) {
    if (!audioMixer->SetFloat(parameter, value)) {
        throw ArgumentError("Trying to set float on parameter: '" + parameter + "' on mixer: '" + mixerName +
                            "' but the parameter doesn't exist / isn't exposed");
    }
}

void MixerParameterControl::SetParameterValue(const std::string& parameter, float value) {
    // Without this, the next `Update` would write the fade's value over the one set here.
    parameterTransitions.Remove(parameter);
    Write(parameter, value);
}

void MixerParameterControl::TransitionParameterFloat(const std::string& parameter, float floatValue,
                                                     float transitionDeltaPerSecond, std::function<void()> onComplete) {
    // Reading the start from the mixer lets a fade that replaces another continue from the value
    // last written, without a jump. It also makes an unexposed parameter throw before any
    // transition is stored.
    const float start = GetParameterValue(parameter);
    parameterTransitions.Set(parameter, std::make_shared<ParameterTransition>(
                                            start, floatValue, transitionDeltaPerSecond, std::move(onComplete)));
}

void MixerParameterControl::Update() {
    const float step = App().Time().DeltaTime();
    auto walk = parameterTransitions.Keys();
    for (const std::string& parameter : walk) {
        // Completions run inside this loop and may end transitions whose keys are still to come,
        // so each key is looked up again.
        const std::shared_ptr<ParameterTransition>* found = parameterTransitions.TryGetValue(parameter);
        if (!found) continue;
        // This copy keeps the transition alive while its own completion runs, even if that
        // completion replaces or removes the entry.
        const std::shared_ptr<ParameterTransition> transition = *found;
        const UpdateState state = transition->Update(step);
        Write(parameter, transition->CurrentValue());
        if (state != UpdateState::Finished) continue;
        // A completion may have started a new transition of the same parameter, which stays.
        const std::shared_ptr<ParameterTransition>* now = parameterTransitions.TryGetValue(parameter);
        if (now && *now == transition) parameterTransitions.Remove(parameter);
    }
}

void MixerParameterControl::StopOverridingAll() {
    auto walk = parameterTransitions.Keys();
    for (const std::string& parameter : walk) parameterTransitions.Remove(parameter);
}

// Mute reasons.

namespace {

// Null means that the stored choices have not been read yet; `ReasonsOf` fills the table on first
// use and `ForgetMuteReasons` empties it again. References from `ReasonsOf` must not be kept
// across that reset.
std::unique_ptr<OrderedMap<AudioCategory, AudioManager::MuteReasons>>& ReasonTable() {
    static std::unique_ptr<OrderedMap<AudioCategory, AudioManager::MuteReasons>> table;
    return table;
}

}  // namespace

AudioManager::MuteReasons& AudioManager::ReasonsOf(AudioCategory category) {
    // Called only for its check: an invalid category throws here, so the lookup at the end always
    // finds an entry.
    Row(category);
    auto& table = ReasonTable();
    if (!table) {
        table = std::make_unique<OrderedMap<AudioCategory, MuteReasons>>();
        for (AudioCategory each : {AudioCategory::All, AudioCategory::Music, AudioCategory::Sfx}) {
            MuteReasons& reasons = table->Add(each, MuteReasons());
            const std::string_view key = Row(each).key;
            // With no stored choice the category starts without reasons, and so unmuted.
            if (!PlayerPreferences::HasKey(key)) continue;
            if (PlayerPreferences::GetInt(key) != 0) {
                reasons.AddReason(std::string(muteReason));
            } else {
                reasons.RemoveReason(std::string(muteReason));
            }
        }
    }
    return *table->Find(category);
}

void AudioManager::ForgetMuteReasons() {
    ReasonTable().reset();
}

bool AudioManager::SetCategoryMuted(AudioCategory category, const std::string& reason, bool muted) {
    MuteReasons& reasons = ReasonsOf(category);
    // A reason already in the wanted state ends the call here, with no write to the mixer and no
    // notification.
    if (reasons.IsMutedForReason(reason) == muted) return false;
    const bool changed = reasons.SetReason(reason, muted);
    if (instance) {
        // The state comes from all reasons together, not from `muted`. With two reasons held,
        // removing one still gives true, so the muted volume is written again; only removing the
        // last one restores the regular volume.
        const bool state = reasons.IsMuted();
        // Until the master mixer has arrived only the table changes, and `RunMutePass` applies the
        // result later.
        if (instance->mixerParameterControls) {
            if (const auto* control = instance->mixerParameterControls->Find(std::string(MasterMixerName))) {
                (*control)->SetParameterValue(std::string(Row(category).parameter),
                                              state ? MixerMutedVolume : MixerRegularVolume);
            }
        }
        if (instance->TryReachableBus()) instance->Trigger(NotificationUpdateAudioMuteStatus(category, state));
    }
    return changed;
}

bool AudioManager::IsCategoryMuted(AudioCategory category) {
    return ReasonsOf(category).IsMuted();
}

bool AudioManager::IsCategoryMuted(AudioCategory category, const std::string& reason) {
    return ReasonsOf(category).IsMutedForReason(reason);
}

// Only the player's own reason is touched, so taking the choice back leaves the category muted
// while another reason holds.
void AudioManager::SetPlayerMuted(AudioCategory category, bool value) {
    PlayerPreferences::SetInt(Row(category).key, value ? 1 : 0);
    SetCategoryMuted(category, std::string(muteReason), value);
}

// Life.

SceneInitialiser& AudioManager::GetSceneInitialiser() const {
    // The pointer form of the cast gives null both for a missing initialiser and for one of
    // another type, and both end in the same error.
    auto* initialiser = dynamic_cast<SceneInitialiser*>(GetInitialiser());
    if (!initialiser) throw InvalidCastError("Specified cast is not valid.");
    return *initialiser;
}

void AudioManager::OnInitialise() {
    Manager::OnInitialise();
    instance = this;
    assetManager = &GetSceneInitialiser().GetAssetManager();
    WipeCache();
    Listen<NotificationPlayAudioClip>(
        this, [this](NotificationPlayAudioClip& notification) { OnNotificationPlayAudioClip(notification); });
    RegisterForUpdate(UpdateType::Frame);
}

// Also when the application ends without shutting its managers down.
AudioManager::~AudioManager() {
    if (instance == this) instance = nullptr;
}

void AudioManager::OnShutdown() {
    // The comparison protects a manager initialised later: if B has replaced A, shutting A down
    // leaves `instance` at B. Clearing it before the base shutdown keeps `SetCategoryMuted` from
    // reaching this manager during that shutdown.
    if (instance == this) instance = nullptr;
    Manager::OnShutdown();
}

void AudioManager::OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) {
    // The optional doubles as the "loads started" flag, so later scenes do not load the mixers
    // again, even if a load failed.
    if (mixerParameterControls) return;
    mixerParameterControls.emplace();
    mixersAnswered = 0;
    const std::vector<std::string> names = AudioMixerAssetNames();
    // The full count is set before the first load starts, so an early answer cannot pass for the
    // last one. With no names, no answer comes and `MixersLoaded` is true at once.
    mixersWanted = static_cast<int>(names.size());
    for (const std::string& name : names) {
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<AudioMixer>>>(
            [this, name](std::shared_ptr<AudioMixer> mixer) {
                if (mixer) {
                    OnMixerArrived(name, std::move(mixer));
                } else {
                    OnMixerMissing();
                }
            });
        // A failed load is logged as usual, and counts, so that the mute pass still runs.
        operation->failedAction.Add([this](std::shared_ptr<IError> error) {
            if (error) error->Log();
            OnMixerMissing();
        });
        operation->cancelAction.Add([this] { OnMixerMissing(); });
        Require(assetManager.Get()).LoadAsset<AudioMixer>(name, operation, parentHandle);
    }
}

// The control is stored before the answer is counted, so that a mute pass started here can find
// it. The pointer is copied into the control, not moved, because the event below still needs the
// mixer.
void AudioManager::OnMixerArrived(const std::string& name, std::shared_ptr<AudioMixer> mixer) {
    mixerParameterControls->Set(name, std::make_shared<MixerParameterControl>(mixer));
    if (++mixersAnswered == mixersWanted) RunMutePass();
    OnMixerLoaded(*mixer);
}

void AudioManager::OnMixerMissing() {
    if (++mixersAnswered == mixersWanted) RunMutePass();
}

// Writes only the muted categories; the others keep the value the mixer came with. If the master
// mixer did not load, there is nothing to set.
void AudioManager::RunMutePass() {
    const auto* master = mixerParameterControls->Find(std::string(MasterMixerName));
    if (!master) return;
    for (AudioCategory category : categoriesByValue) {
        if (IsCategoryMuted(category))
            (*master)->SetParameterValue(std::string(Row(category).parameter), MixerMutedVolume);
    }
}

UpdateState AudioManager::OnFrame() {
    if (mixerParameterControls) {
        for (const auto& [name, control] : *mixerParameterControls) control->Update();
    }
    return UpdateState::Updating;
}

// Mixers.

MixerParameterControl& AudioManager::GetControl(const std::string& mixerName) const {
    // Before any load has started there is no map to search, so this raises the same kind of error
    // as an unknown mixer.
    if (!mixerParameterControls) Engine::Detail::ThrowKeyNotFound(mixerName);
    return *mixerParameterControls->At(mixerName);
}

AudioMixer& AudioManager::GetMixer(const std::string& mixerName) const {
    return *GetControl(mixerName).GetAudioMixer();
}

void AudioManager::SetMixerParameterFloat(const std::string& mixerKey, const std::string& parameter, float floatValue) {
    GetControl(mixerKey).SetParameterValue(parameter, floatValue);
}

void AudioManager::SetMixerParameterFloat(const std::string& mixerKey, const std::string& parameter, float floatValue,
                                          float transitionDeltaPerSecond, std::function<void()> onComplete) {
    // A negative rate would move away from the target: from -80 towards 0 at -10 per second, a
    // step of 0.1 gives -81. Zero is accepted, but such a transition ends only if the value
    // already equals the target.
    if (transitionDeltaPerSecond < 0) {
        throw InvalidOperationError(
            "Cannot transition audio mixer parameter with a delta speed of less than '0'. The value will not change. "
            "Mixer: " +
            mixerKey + ". Parameter: " + parameter);
    }
    GetControl(mixerKey).TransitionParameterFloat(parameter, floatValue, transitionDeltaPerSecond,
                                                  std::move(onComplete));
}

void AudioManager::SetAllMixersParameterFloat(const std::string& parameter, float floatValue,
                                              float transitionDeltaPerSecond, std::function<void()> onComplete) {
    if (!mixerParameterControls) return;
    // The completion is copied for each mixer, so with two mixers it runs twice, once as each fade
    // ends.
    for (const auto& [name, control] : *mixerParameterControls) {
        SetMixerParameterFloat(name, parameter, floatValue, transitionDeltaPerSecond, onComplete);
    }
}

std::shared_ptr<AudioMixerGroup> AudioManager::GetMixerGroup(const AudioMixer& mixer,
                                                             const std::string& mixerGroupName) {
    // The search may return groups that merely resemble the name, so each is compared exactly:
    // asking for "Master" must not yield "MasterSfx".
    for (const auto& group : mixer.FindMatchingGroups(mixerGroupName)) {
        if (group->Name() == mixerGroupName) return group;
    }
    throw OutOfRangeError("Cannot find mixer-group " + mixerGroupName + " (Parameter 'mixerGroupName')");
}

std::shared_ptr<AudioMixerGroup> AudioManager::GetMixerGroup(const std::string& mixerName,
                                                             const std::string& mixerGroupName) const {
    return GetMixerGroup(GetMixer(mixerName), mixerGroupName);
}

}  // namespace Kelvane::Audio
