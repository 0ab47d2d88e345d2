/*
 * Requests adverts, bounds the start-up wait for them, turns time away from the app into coins and
 * evaluates the daily prompts. WaitForAdverts issues the first requests, and later ones go through
 * the same RequestAd, which drops a request that is already served or under way. Leaving the app
 * stores a tick count under PauseTimeKey; CheckOfflineRewards consumes it and puts the amount in
 * currentScoreCurrency for the collect dialogue. The profile itself is only read for that amount,
 * so no coins are credited here.
 */
#include <charconv>

#include "data/preferences/player_preferences.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/scene/application.h"
#include "services/adverts/template_advert_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "template/incremental/collect_dialogue.h"
#include "template/incremental/incremental_game_manager.h"
#include "template/incremental/meta_game_manager.h"

namespace Template::Incremental {

using Kelvane::Utilities::PlayerPreferences;

namespace {

/// 100-nanosecond ticks since 0001-01-01, as "pauseTime" keeps them.
constexpr std::int64_t TicksAt1970 = 621355968000000000;

// The clock's count is added without conversion, so its duration has to count 100-nanosecond units
// from 1970 as well.
std::int64_t UtcTicks() {
    return App().Clock().UtcNow().time_since_epoch().count() + TicksAt1970;
}

}  // namespace

bool MetaGameManager::AdsDisabledMode() const {
    return ExperimentManager().AdsEnabled().Value() == 0;
}

bool MetaGameManager::AdsBannersDisabledMode() const {
    return ExperimentManager().AdsBannersEnabled().Value() == 0;
}

AdvertUnavailableReason MetaGameManager::GetAdvertUnavailableReason(AdType type,
                                                                    const std::string& /*placementTag*/) const {
    // The order decides which reason is reported: a missing network hides the experiment switch,
    // and the switch hides whether an advert is loaded.
    if (!advertManager) return AdvertUnavailableReason::Unsupported;
    if (AdsDisabledMode() || (type == AdType::Banner && AdsBannersDisabledMode())) {
        return AdvertUnavailableReason::Experiment;
    }
    return advertManager->HasAdOfType(type) ? AdvertUnavailableReason::None : AdvertUnavailableReason::Unavailable;
}

void MetaGameManager::RequestAd(AdType type, const std::string& /*placementTag*/) {
    if (!advertManager || AdsDisabledMode()) return;
    // Requested, loaded and displayed adverts all count as served, so callers may ask again at
    // will without stacking requests for one type.
    if (advertManager->IsAdOfTypeRequested(type) || advertManager->HasAdOfType(type) ||
        advertManager->DisplayingAdOfType(type)) {
        return;
    }
    // No banner while banners are switched off, nor while one is still on its way in or out.
    if (type == AdType::Banner && (AdsBannersDisabledMode() || advertManager->HidingAdOfType(type))) return;
    // The answer can arrive after this object is gone, so the callback holds a Ref and tests it
    // before touching any member.
    Ref<MetaGameManager> self(this);
    advertManager->RequestAd(
        type,
        [self, type] {
            if (!self) return;
            // A loaded banner is put on screen from here, unless HideBannerAd(true) was called
            // while it was loading.
            if (type == AdType::Banner && !self->bannerAdvertHidden && self->advertManager) {
                self->advertManager->HideAd(AdType::Banner, false);
            }
            // The collect dialogue may already be open when the rewarded video arrives, so it has
            // to be told.
            if (type == AdType::VideoReward && self->incrementalPanel && self->incrementalPanel->GetCollectDialogue()) {
                self->incrementalPanel->GetCollectDialogue()->OnRewardedAdReady();
            }
        },
        [](const std::string&) {});
}

void MetaGameManager::RequestAllAds(bool requestBanner) {
    if (requestBanner) RequestAd(AdType::Banner);
    RequestAd(AdType::Interstitial);
    RequestAd(AdType::VideoReward);
}

void MetaGameManager::HideBannerAd(bool hide) {
    // Without a network the flag keeps its old value, and a call that repeats the current state
    // does nothing.
    if (!advertManager || bannerAdvertHidden == hide) return;
    if (!hide) RequestAllAds(true);
    if (advertManager->DisplayingAdOfType(AdType::Banner)) advertManager->HideAd(AdType::Banner, hide);
    bannerAdvertHidden = hide;
}

void MetaGameManager::ShowRewardedAdvert(const std::function<void()>& /*watchedAction*/,
                                         const std::function<void()>& failedAction,
                                         const std::string& /*placementTag*/) {
    if (failedAction) failedAction();
}

// Both waits share one deadline: if activation takes 3 of the 5 seconds, the requests get at most
// 2. Every path ends by setting advertsReady, because Ready() stays false until then, so neither a
// failed nor a slow network can hold up the start for good.
Routine MetaGameManager::WaitForAdverts() {
    auto& facade = Require(initialiser.Get()).AdvertManager();
    if (!facade.Available()) {
        advertsReady = true;
        co_return;
    }
    const double abortTime = App().Time().RealTime() + abortAdvertWaitSeconds;
    while (!facade.Activated() && !facade.Failed() && App().Time().RealTime() < abortTime) co_await NextFrame();
    if (!facade.Failed()) RequestAllAds(true);
    while (facade.RequestCount() > 0 && App().Time().RealTime() < abortTime) co_await NextFrame();
    advertsReady = true;
}

void MetaGameManager::OnPausing(bool paused) {
    if (paused) {
        OnLeaveApp();
    } else if (incrementalPanel) {
        // A resume before the panel has loaded skips the check, which leaves the stored time in
        // place for a later one.
        CheckOfflineRewards();
    }
}

void MetaGameManager::OnLeaveApp() {
    if (profileManager) profileManager->OnQuitting();
    // The earliest time wins: a pause followed by a quit keeps the time of the pause, and the span
    // runs from there until CheckOfflineRewards deletes the key.
    if (!PlayerPreferences::HasKey(PauseTimeKey)) {
        PlayerPreferences::SetString(PauseTimeKey, std::to_string(UtcTicks()));
    }
}

void MetaGameManager::CheckOfflineRewards() {
    // During a round the stored time is left untouched, so the span is not lost.
    if (gameInProgress) return;
    if (incrementalPanel) incrementalPanel->RefreshUI();
    if (!PlayerPreferences::HasKey(PauseTimeKey)) return;
    RequestAd(AdType::Interstitial);
    RequestAd(AdType::VideoReward);

    const std::string text = PlayerPreferences::GetString(PauseTimeKey);
    // Deleted before parsing, so a damaged entry is met only once, a span is not paid twice, and
    // the next OnLeaveApp can store a new time.
    PlayerPreferences::DeleteKey(PauseTimeKey);
    std::int64_t pausedTicks = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), pausedTicks);
    if (failed != std::errc() || end != text.data() + text.size()) {
        Log::Warning("The stored pauseTime is no tick count: '" + text + "'; no offline earnings");
        return;
    }
    // Ten million ticks make a second. If the clock was set back the result is negative, and the
    // amount test below then ends the call.
    double seconds = static_cast<double>(UtcTicks() - pausedTicks) / 1e7;
    const double maximum = tuning[Tuning::Key::MaxOfflineSeconds];
    if (seconds > maximum) seconds = maximum;
    // The cap is applied first. With a rate of 0.5, 600 seconds and an Upgrade2 level of 3 this
    // gives 900 coins.
    const auto amount = Truncate<std::int64_t>(seconds * tuning[Tuning::Key::OfflineEarningSecondsConversionRate] *
                                               profileManager->GetUpgradeLevel(UpgradeId::Upgrade2));
    // An amount of 10 is dropped and 11 can pass; the time must also exceed the minimum strictly.
    // Short absences do not add up, since their stored time is already deleted.
    if (amount <= 10 || !(seconds > tuning[Tuning::Key::MinimumOfflineSecondsBeforeEarning])) return;

    CollectDialogue* dialogue = incrementalPanel ? incrementalPanel->GetCollectDialogue() : nullptr;
    if (dialogue && dialogue->IsVisible()) {
        // A payout is still on show: the offline amount joins it, and the dialogue shows the sum.
        currentScoreCurrency += amount;
        dialogue->AddAmount(amount);
        return;
    }
    // Replaces whatever was pending and resets the multiplier to 1, so the factor of an earlier
    // round does not carry over.
    currentScoreCurrency = amount;
    collectMultiplier = 1;
    if (incrementalPanel) {
        incrementalPanel->ShowCollectDialogue(std::string(OfflineEarningsTitle), true,
                                              profileManager->GetCurrency(CurrencyId::Coins), amount,
                                              Truncate(tuning[Tuning::Key::CurrencyRewardMultiplier]), 1);
    }
}

bool MetaGameManager::ReviewDisabled() const {
    return Require(initialiser.Get()).RuntimeConfiguration()->gameSettings.disableReview;
}

bool MetaGameManager::NotificationsDisabled() const {
    return Require(initialiser.Get()).RuntimeConfiguration()->gameSettings.disableNotifications;
}

void MetaGameManager::EvaluateDisplayRequest() {
    const auto& experiments = ExperimentManager();
    const int plays = profileManager->TotalPlays(), best = profileManager->BestScore();
    // Both thresholds are inclusive and both must be met: with minimums of 5 plays and a score of
    // 100, 5 plays and a best of 99 do not qualify.
    prompts.Evaluate(!ReviewDisabled() && plays >= experiments.AppReviewMinimumGamePlays().Value() &&
                         best >= experiments.AppReviewMinimumHighScore().Value(),
                     !NotificationsDisabled() && plays >= experiments.NotificationsMinimumGamePlays().Value() &&
                         best >= experiments.NotificationsMinimumHighScore().Value());
}

}  // namespace Template::Incremental
