/*
 * Runs the idle manager's life from start-up to shutdown and keeps its player settings and day
 * stamps in preferences. Initialising builds the tables and applies the stored settings, while
 * registering acquires the two helper managers that each frame then checks. Setting up the scene
 * settles pending money and opens the gate that the frame and pause handlers test. Day numbers are
 * local calendar days, from which the review prompt is decided.
 */
#include "idle/idle_template_game_manager.h"

#include "data/preferences/player_preferences.h"
#include "data/preferences/preference_store_helper.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/application.h"
#include "foundation/time/monotonic_time.h"
#include "idle/idle_economy_detail.h"
#include "idle/idle_template_cross_promotion_manager.h"
#include "template/startup/idle_template_initialiser.h"
#include "ui/model/input/haptic_feedback.h"

namespace Template {

using namespace IdleEconomyDetail;
using Helper::PreferenceStoreHelper;
using Utilities::PlayerPreferences;

void IdleTemplateGameManager::Describe(TypeBuilder<IdleTemplateGameManager>& type) {
    type.Base<BasicTemplateGameManager>().Field("AreaIdOrder", &IdleTemplateGameManager::AreaIdOrder);
}

// Lifecycle.

void IdleTemplateGameManager::OnInitialise() {
    BasicTemplateGameManager::OnInitialise();
    // With another kind of start-up, or storage of another type, no tables are built here and
    // `IsSetUp` stays false unless `SetupData` is called separately.
    if (auto* startup = dynamic_cast<IdleTemplateInitialiser*>(GetInitialiser())) {
        if (auto asset = std::dynamic_pointer_cast<DataManagement::DataStorageAsset>(startup->MetaDataStorage())) {
            SetupData(std::move(asset));
        }
    }
    SetSoundEnabled(SoundEnabled());
    SetHapticEnabled(HapticEnabled());
    // The getter stores today when no day is stored yet, so the first run fixes the day and later
    // runs write the same one back.
    SetFirstLaunchDay(FirstLaunchDay());
    videoRewardAvailability =
        VideoRewardAvailabilityHasChanged.Add([this](bool available) { OnVideoRewardAvailabilityChanged(available); });
}

void IdleTemplateGameManager::OnRegister() {
    BasicTemplateGameManager::OnRegister();
    if (auto* startup = GetInitialiser(); startup && dynamic_cast<IdleTemplateInitialiser*>(startup)) {
        SetOpportunityManager(&startup->AcquireManager<IdleTemplateOpportunityManager>());
        SetCrossPromotionManager(&startup->AcquireManager<IdleTemplateCrossPromotionManager>());
    }
}

void IdleTemplateGameManager::OnShutdown() {
    // Both sets of handlers are let go before the base shuts down.
    opportunityConnections.Clear();
    videoRewardAvailability = {};
    BasicTemplateGameManager::OnShutdown();
}

void IdleTemplateGameManager::EngineFrame() {
    BasicTemplateGameManager::EngineFrame();
    if (!sceneSetUp) return;
    if (auto* offers = OpportunityManager()) offers->Check();
    if (auto* promotion = CrossPromotionManager()) promotion->Check();
}

void IdleTemplateGameManager::SetupScene(IScene* /*scene*/) {
    if (auto* manager = OpportunityManager()) manager->Check();
    // This must come before `Online`: an offline reward also waits in the deferred balance, and
    // applying that afterwards would pay it out before the player collects it.
    ApplyDeferredCurrency();
    if (mainMenuLoading) {
        onlineWaitsForMainMenu = true;
    } else {
        Online();
    }
    // Set even when the offline pay still waits for the main menu; from here on frames run the
    // checks and pauses are recorded.
    sceneSetUp = true;
}

void IdleTemplateGameManager::OnPause(bool paused) {
    BasicTemplateGameManager::OnPause(paused);
    if (!sceneSetUp) return;
    if (paused) {
        LogAccumulatedProduct();
        SetOfflineTime(EpochSeconds());
    } else {
        Online();
    }
}

// Settings and days.

bool IdleTemplateGameManager::SoundEnabled() const {
    return PreferenceStoreHelper::GetBoolean(GameManagerSoundEnabledKey, true);
}

void IdleTemplateGameManager::SetSoundEnabled(bool value) {
    PreferenceStoreHelper::SetBoolean(GameManagerSoundEnabledKey, value);
    // Without an audio system the choice is still stored, and the next initialising applies it.
    if (auto* audio = App().FindService<AudioSystem>()) audio->SetListenerVolume(value ? 1.0f : 0.0f);
}

bool IdleTemplateGameManager::HapticEnabled() const {
    return PreferenceStoreHelper::GetBoolean(GameManagerHapticKey, true);
}

void IdleTemplateGameManager::SetHapticEnabled(bool value) {
    // Comes before the comparison, because at start-up the value passed is the stored one: the
    // device must still be told, though nothing is written and nothing buzzes.
    Kelvane::HapticFeedback::SetEnabled(value);
    if (value == HapticEnabled()) return;
    PreferenceStoreHelper::SetBoolean(GameManagerHapticKey, value);
    // Switching on buzzes once, to show what was switched; switching off, being off, does not.
    Kelvane::HapticFeedback::SelectionVibrate();
}

std::int32_t IdleTemplateGameManager::CurrentDay() {
    return TimeHelper::LocalDay();
}

std::int32_t IdleTemplateGameManager::FirstLaunchDay() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerFirstLaunchDayKey, CurrentDay());
}

void IdleTemplateGameManager::SetFirstLaunchDay(std::int32_t value) {
    PlayerPreferences::SetInt(GameManagerFirstLaunchDayKey, value);
}

std::int32_t IdleTemplateGameManager::ReviewLastSeenDay() const {
    // With nothing stored, the first launch day stands in and is stored, which keeps the prompt
    // away on that day.
    return PlayerPreferences::GetIntOrSetDefault(GameManagerReviewLastSeenDayKey, FirstLaunchDay());
}

void IdleTemplateGameManager::SetReviewLastSeenDay(std::int32_t value) {
    PlayerPreferences::SetInt(GameManagerReviewLastSeenDayKey, value);
}

bool IdleTemplateGameManager::ShowReview() {
    const std::int32_t today = CurrentDay();
    // First launched on day 20000, the game gets false that day; on 20001 the first call stores
    // 20001 and returns true, and a second returns false. The test is for a different day, not a
    // later one, so a clock set back also makes the prompt due.
    if (ReviewLastSeenDay() == today) return false;
    SetReviewLastSeenDay(today);
    return true;
}

}  // namespace Template
