/*
 * Decides when adverts may be requested and shown, runs them, and puts the game back into play
 * afterwards. ShowAdvert tops up stock, asks CanShowAdvert, pauses and mutes for anything but a
 * banner, then hands over to a simulated or a network advert; the outcome callbacks of both lead
 * to Served, which logs, resumes and runs the caller's continuation. The interstitial, rewarded
 * and bonus methods wrap that path with their own bookkeeping. The game counts and shown times are
 * shared with the code that starts and stops rounds, so advert pacing depends on both.
 */
#include "engine/platform/input.h"
#include "engine/scene/application.h"
#include "services/adverts/template_advert_manager.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "template/game_managers/basic_template_game_manager.h"
#include "template/rounds/bonus_panel.h"
#include "template/rounds/placeholder_game_managers.h"
#include "template/rounds/template_game_manager.h"

namespace Template {

bool TemplateGameManager::CanShowAdvertType(AdType type) const {
    if (type == AdType::VideoReward) return !AdsDisabledMode();
    return type == AdType::Banner && !AdsBannersDisabledMode();
}

bool TemplateGameManager::CanShowAdvert(AdType type) const {
    // In the editor, types other than banners skip the stock check because DisplayEditorAdvert
    // simulates them; a banner needs a loaded advert everywhere. CanShowAdvertType still has the
    // last word in both cases.
    if ((type != AdType::Banner && InEditor()) || AdvertManager().HasAdvert(type)) return CanShowAdvertType(type);
    return false;
}

bool TemplateGameManager::CanRequestAdvert(AdType type) const {
    if (AdsDisabledMode()) return false;
    if (type != AdType::Banner) return true;
    if (AdsBannersDisabledMode()) return false;
    return LaunchBannerVisible() || MenuBannerVisible() || GameBannerVisible() || ContinueBannerVisible();
}

AdvertUnavailableReason TemplateGameManager::GetAdvertUnavailableReason(AdType type,
                                                                        const std::string& /*placement*/) const {
    // The order sets which reason is reported when several apply: an unavailable service hides a
    // disabled mode, and a disabled mode hides empty stock.
    if (!AdvertManager().Available()) return AdvertUnavailableReason::Unsupported;
    if (AdsDisabledMode() || (type == AdType::Banner && AdsBannersDisabledMode())) {
        return AdvertUnavailableReason::Experiment;
    }
    return AdvertManager().HasAdvert(type) ? AdvertUnavailableReason::None : AdvertUnavailableReason::Unavailable;
}

void TemplateGameManager::RequestAdvert(AdType type) {
    if (!CanRequestAdvert(type)) return;
    // The callbacks may run after this call has returned, so each one tests self before it touches
    // the manager.
    Ref<TemplateGameManager> self(this);
    const bool accepted = AdvertManager().RequestAdvert(
        type,
        [self, type] {
            if (!self) return;
            self->OnAdvertLoaded(type);
            self->AnalyticsManager().LogAdvertLoaded(type);
            if (type == AdType::Banner) {
                self->LoadInGameMenu(self->LaunchState(), false, nullptr);
            }
        },
        [self, type](const std::string& message) {
            if (self) self->AnalyticsManager().LogAdvertRequestFailed(type, message);
        });
    if (accepted) AnalyticsManager().LogAdvertRequested(type);
}

void TemplateGameManager::RequestAdverts(bool requestBanner) {
    if (requestBanner) RequestAdvert(AdType::Banner);
    RequestAdvert(AdType::VideoReward);
    RequestAdvert(AdType::Interstitial);
}

void TemplateGameManager::OnAdvertLoaded(AdType type) {
    Trigger(NotificationAdvertLoaded(type));
}

// Undoes the pause and mute taken by ShowAdvert, then continues. Both must be undone before next
// runs, because next may start a round and HandleStartGame throws while the game is paused. For a
// rewarded continue the state is Stopped, so ShowAdvert raises the inactive pause count from 0 to
// 1, this lowers it to 0, and only then does the continuation start the round.
void TemplateGameManager::Served(AdType type, AdvertServedReason reason, AdvertServedStatus status, const Action& next,
                                 const std::string& error) {
    AnalyticsManager().LogAdvertServed(type, reason, status, AdvertUnavailableReason::None, error, "");
    if (type != AdType::Banner) {
        PauseGame(false);
        SetMuted(false);
    }
    if (next) next();
}

void TemplateGameManager::TopUpAdverts() {
    RequestAdvert(AdType::VideoReward);
    RequestAdvert(AdType::Interstitial);
}

void TemplateGameManager::ShowAdvert(AdType type, AdvertServedReason reason, Action onFinished, Action onCancelled,
                                     Action onFailed) {
    // Topping up comes before the check, so an attempt that is turned away still asks for stock
    // for a later one.
    TopUpAdverts();
    if (!CanShowAdvert(type)) {
        if (onFailed) onFailed();
        return;
    }
    // Served repeats this test on the type; if the two ever differed, a pause would be left
    // without its resume.
    if (type != AdType::Banner) {
        PauseGame(true);
        SetMuted(true);
    }
    ShowEditorOrNetworkAdvert(type, reason, std::move(onFinished), std::move(onCancelled), std::move(onFailed));
}

void TemplateGameManager::ShowEditorOrNetworkAdvert(AdType type, AdvertServedReason reason, Action onFinished,
                                                    Action onCancelled, Action onFailed) {
    Ref<TemplateGameManager> self(this);
    // The simulated path has no failure outcome, so onFailed goes unused here.
    if (InEditor() && type != AdType::Banner) {
        // A cancelled simulated advert is logged as served by default, as the template always has.
        StartRoutine(DisplayEditorAdvert(
            type,
            [self, type, reason, onFinished] {
                if (self) self->Served(type, reason, AdvertServedStatus::Default, onFinished, "");
            },
            [self, type, reason, onCancelled] {
                if (self) self->Served(type, reason, AdvertServedStatus::Default, onCancelled, "");
            }));
        return;
    }
    const std::string placement(EnumName(reason));
    const bool accepted = AdvertManager().DisplayAdvert(
        type,
        [self, type, reason, onFinished] {
            if (self) self->Served(type, reason, AdvertServedStatus::Default, onFinished, "");
        },
        [self, type, reason, onCancelled] {
            if (self) self->Served(type, reason, AdvertServedStatus::Cancelled, onCancelled, "");
        },
        [self, type, reason, onFailed](const std::string& error) {
            if (self) self->Served(type, reason, AdvertServedStatus::Error, onFailed, error);
        },
        [self, type](const std::string& reward, double amount) {
            if (self) self->AnalyticsManager().LogAdvertRewardGiven(type, reward, amount);
        },
        placement);
    // The network hears the reason as the placement; the start is logged without one.
    if (accepted) AnalyticsManager().LogAdvertStarted(type, reason, "");
}

// Stands in for a real advert: shows the busy panel until EditorAdvertLength has passed or Back is
// held. The arguments are taken by value because they have to outlive the suspensions between
// frames.
Routine TemplateGameManager::DisplayEditorAdvert(AdType type, Action watched, Action cancelled) {
    bool wasCancelled = false;
    if (busyPanel) busyPanel->Show(std::string(EnumName(type)));
    const Input& input = App().Service<Input>();
    float timer = 0;
    if (input.KeyHeld(Key::Back)) {
        wasCancelled = true;
    } else {
        co_await NextFrame();
        for (;;) {
            // Unscaled time is needed because ShowAdvert has paused the game and HandlePause sets
            // the time scale to 0, which would stop a scaled timer.
            timer += Time().UnscaledDeltaTime();
            // The length is tested before the key, so in a frame where both hold the advert counts
            // as watched.
            if (timer >= EditorAdvertLength) break;
            if (input.KeyHeld(Key::Back)) {
                wasCancelled = true;
                break;
            }
            co_await NextFrame();
        }
    }
    if (busyPanel) busyPanel->SetVisible(false);
    const Action& next = wasCancelled ? cancelled : watched;
    if (next) next();
}

// Finishing and cancelling are treated alike: both stamp the shown time, reset the game count and
// call OnInterstitialWatched. A failure does none of that, so the pacing state is unchanged and
// the next round can qualify again. onFinished runs in the failure case too, so callers can use it
// to carry the game forward.
void TemplateGameManager::ShowInterstitialAdvert(AdvertServedReason reason, Action onFinished) {
    Ref<TemplateGameManager> self(this);
    const Action completed = [self, reason, onFinished] {
        if (!self) return;
        self->interstitialShownTime = SecondsSinceStartup();
        self->gameCountSinceAdvert = 0;
        self->OnInterstitialWatched(reason);
        if (onFinished) onFinished();
    };
    ShowAdvert(AdType::Interstitial, reason, completed, completed, [self, reason, onFinished] {
        if (onFinished) onFinished();
        if (self) self->OnInterstitialFailed(reason);
    });
}

// Watching to the end also resets the game count that paces interstitials. Cancelling stamps the
// time but keeps the count; failing leaves both alone and goes straight to the caller's callback.
void TemplateGameManager::ShowRewardedAdvert(AdvertServedReason reason, Action onFinished, Action onCancelledOrFailed,
                                             bool /*refill*/) {
    Ref<TemplateGameManager> self(this);
    const auto topUp = [self] {
        if (self) self->TopUpAdverts();
    };
    ShowAdvert(
        AdType::VideoReward, reason,
        [self, onFinished, topUp] {
            if (!self) return;
            self->rewardedShownTime = SecondsSinceStartup();
            self->gameCountSinceAdvert = 0;
            self->OnRewardedWatched();
            if (onFinished) onFinished();
            topUp();
        },
        [self, onCancelledOrFailed, topUp] {
            if (!self) return;
            self->rewardedShownTime = SecondsSinceStartup();
            if (onCancelledOrFailed) onCancelledOrFailed();
            topUp();
        },
        onCancelledOrFailed);
}

void TemplateGameManager::OnInterstitialWatched(AdvertServedReason /*reason*/) {
    // Once this total leaves 0, InterstitialApplicable stops using the initial game count and uses
    // the regular one.
    SetTotalInterstitialWatched(TotalInterstitialWatched() + 1);
}

void TemplateGameManager::OnRewardedWatched() {
    SetTotalRewardedWatched(TotalRewardedWatched() + 1);
}

void TemplateGameManager::OnPlayVideoAdvert() {
    PauseGame(true);
    SetMuted(true);
}

void TemplateGameManager::OnVideoAdvertEnd() {
    PauseGame(false);
    SetMuted(false);
}

bool TemplateGameManager::IsInterstitialApplicable(AdvertServedReason reason) {
    if (AdvertManager().AdvertCapped(AdType::Interstitial, std::string(EnumName(reason)), nullptr)) return false;
    return InterstitialApplicable();
}

// Paces interstitials by a block time, an interval and a game count; a value below 1 switches that
// rule off. With a block of 60, an interval of 120 and a count of 3, the answer is no until more
// than 60 seconds after the first start. At 70 seconds since both that start and the last advert,
// 2 games give no and 3 give yes; past 120 seconds since the last advert it is yes whatever the
// count.
bool TemplateGameManager::InterstitialApplicable() {
    const auto& experiments = ExperimentManager();
    int count = experiments.InitialAdvertAfterGameCount().Value();
    if (count < 1 || TotalInterstitialWatched() != 0) count = experiments.AdvertAfterGameCount().Value();
    const auto interval = static_cast<float>(experiments.AdvertInterval().Value());
    auto block = static_cast<float>(experiments.AdvertBlockTime().Value());
    if (AnalyticsManager().FirstSession()) {
        // The first session can only lengthen the block, never shorten it.
        block = std::max(block, static_cast<float>(experiments.FirstSessionAdvertBlockTime().Value()));
    }
    const float now = SecondsSinceStartup();
    if (block >= 1 && !(now - gameStartTime > block)) return false;
    if (interval >= 1 && now - AdvertShownTime() > interval) return true;
    return count >= 1 && gameCountSinceAdvert >= count;
}

// If an advert or its blocker screen is started, onComplete waits for the advert to end; otherwise
// it runs at once. Stock is checked last, so that an advert that was due but could not be shown is
// logged with its reason.
void TemplateGameManager::ShowCustomInterstitial(AdvertServedReason reason, Action onComplete) {
    if (CanShowInterstitialForReason(reason) && IsInterstitialApplicable(reason)) {
        if (CanShowAdvert(AdType::Interstitial)) {
            Ref<TemplateGameManager> self(this);
            const Action show = [self, reason, onComplete] {
                if (!self) return;
                self->customAdvertShowing = true;
                self->ShowInterstitialAdvert(reason, [self, onComplete] {
                    // Cleared before onComplete, which may call StopGame; that throws while the
                    // flag is set.
                    if (self) self->customAdvertShowing = false;
                    if (onComplete) onComplete();
                });
            };
            std::string message;
            if (CanShowInterstitialBlocker(reason, message) && !message.empty()) {
                AnalyticsManager().LogInterstitialBlocker(true);
                LoadContinue(
                    MenuState::None, 0, nullptr, nullptr, nullptr,
                    [self, show] {
                        if (self) self->AnalyticsManager().LogInterstitialBlocker(false);
                        show();
                    },
                    message);
            } else {
                show();
            }
            return;
        }
        AnalyticsManager().LogAdvertServed(AdType::Interstitial, reason, AdvertServedStatus::Default,
                                           GetAdvertUnavailableReason(AdType::Interstitial, ""), "", "");
    }
    if (onComplete) onComplete();
    OnInterstitialFailed(reason);
}

// A turn counts as a game. Both counters rise before the check, so the turn just finished counts
// towards it: with 2 games since the last advert and a limit of 3, this call makes it 3 and the
// count rule is met.
void TemplateGameManager::NextTurn(Action onComplete) {
    ++gameCount;
    ++gameCountSinceAdvert;
    TopUpAdverts();
    ShowCustomInterstitial(AdvertServedReason::NextTurn, std::move(onComplete));
}

bool TemplateGameManager::RecoverLifeAvailable() {
    return CanShowInterstitialForReason(AdvertServedReason::RecoverLife) &&
           IsInterstitialApplicable(AdvertServedReason::RecoverLife) && CanShowAdvert(AdType::Interstitial);
}

BannerPosition TemplateGameManager::GetBannerPosition(bool visible, RuntimeConfiguration::BannerSetting setting) {
    // Bottom is the fallback for a hidden banner and for each setting other than Top.
    if (!visible || setting != RuntimeConfiguration::BannerSetting::Top) return BannerPosition::Bottom;
    return BannerPosition::Top;
}

bool TemplateGameManager::ContinueBannerVisible() const {
    return CanShowAdvert(AdType::Banner) &&
           RuntimeConfiguration()->continueBannerSetting != RuntimeConfiguration::BannerSetting::Disabled;
}

BannerPosition TemplateGameManager::LaunchBannerPosition() const {
    return GetBannerPosition(LaunchBannerVisible(), RuntimeConfiguration()->launchBannerSetting);
}

BannerPosition TemplateGameManager::MenuBannerPosition() const {
    return GetBannerPosition(MenuBannerVisible(), RuntimeConfiguration()->menuBannerSetting);
}

BannerPosition TemplateGameManager::GameBannerPosition() const {
    return GetBannerPosition(GameBannerVisible(), RuntimeConfiguration()->gameBannerSetting);
}

BannerPosition TemplateGameManager::ContinueBannerPosition() const {
    return GetBannerPosition(ContinueBannerVisible(), RuntimeConfiguration()->continueBannerSetting);
}

void TemplateGameManager::SetBannerPosition(BannerState state) {
    BannerPosition position = BannerPosition::Bottom;
    switch (state) {
        case BannerState::Launch: position = LaunchBannerPosition(); break;
        case BannerState::Menu: position = MenuBannerPosition(); break;
        case BannerState::Game: position = GameBannerPosition(); break;
        case BannerState::Continue: position = ContinueBannerPosition(); break;
        default:
            throw NotImplementedError("No banner position for the state " + std::to_string(static_cast<int>(state)));
    }
    // The advert manager is called only on a change. The new position is recorded after that call,
    // so an exception from it leaves the old value in place and the next call tries again.
    if (position == currentBannerPosition) return;
    AdvertManager().SetBannerPosition(position);
    currentBannerPosition = position;
}

void TemplateGameManager::HideBannerAdvert(bool /*hide*/) {
    AdvertManager().HideBannerAdvert(true);
}

void TemplateGameManager::InitialiseAdverts() {
    if (InitialiseAdvertManager(nullptr, nullptr)) SetBannerPosition(BannerState::Launch);
}

void TemplateGameManager::OnAdvertManagerAdvertAvailable(AdType type, bool available) {
    OnAdvertAvailable(type, available);
    if (type == AdType::Banner) OnBannerAvailable(available);
    if (type == AdType::VideoReward) OnVideoRewardAvailable(available);
}

bool TemplateGameManager::ExtraLifeAvailable() const {
    if (!CanShowAdvert(AdType::VideoReward) || seenExtraLifeAdvert) return false;
    // Asks about the round after the current count. With an initial value of 3 and an interval of
    // 2, a gameCount of 2 gives round 3 and a yes, 3 gives round 4 and a no, and 4 gives round 5
    // and a yes.
    return AtRound(gameCount + 1, ExperimentManager().InitialExtraLifeAtGameCount().Value(),
                   ExperimentManager().ExtraLifeAtGameCount().Value());
}

void TemplateGameManager::ShowExtraLifeAdvert() {
    Ref<TemplateGameManager> self(this);
    ShowRewardedAdvert(
        AdvertServedReason::ExtraLife,
        [self] {
            if (self) self->AddExtraLife();
        },
        nullptr);
    // Set whatever the outcome, so a cancelled or failed advert also uses up the offer.
    // ProcessStopGame clears it when the round is over; a continued round keeps it.
    seenExtraLifeAdvert = true;
}

bool TemplateGameManager::AllowBonus() const {
    return GameSettings().allowBonus && AdvertManager().Available();
}

bool TemplateGameManager::HasBonusUnlockContent() const {
    // The editor needs no advert because BeginUnlockBonusProcess succeeds there without showing
    // one.
    return InEditor() || CanShowAdvert(AdType::VideoReward);
}

void TemplateGameManager::ShowBonusOffer(const std::string& placement) {
    AnalyticsManager().LogBonusOffered(placement);
}

// Calls ShowAdvert directly instead of ShowRewardedAdvert, so a bonus advert leaves the rewarded
// time, the watched total and the game count since the last advert as they were.
void TemplateGameManager::BeginUnlockBonusProcess(Action onSuccess, Action onFail) {
    if (InEditor()) {
        if (onSuccess) onSuccess();
        return;
    }
    Ref<TemplateGameManager> self(this);
    const auto topUp = [self] {
        if (self) self->TopUpAdverts();
    };
    ShowAdvert(
        AdType::VideoReward, AdvertServedReason::Bonus,
        [self, onSuccess, topUp] {
            if (self) self->AnalyticsManager().LogBonusAccepted("Bonus");
            if (onSuccess) onSuccess();
            topUp();
        },
        [onFail, topUp] {
            if (onFail) onFail();
            topUp();
        },
        onFail);
}

void TemplateGameManager::ShowBonus(Action onSuccess, Action onFailure, const std::string& bonusDescription) {
    // AllowBonus is also false while the advert manager is unavailable, so ask it before calling
    // this method to avoid the exception.
    if (!AllowBonus()) throw InvalidOperationError("'Allow Bonus' must be set in the runtime configuration");
    AnalyticsManager().LogBonusOffered(bonusDescription);
    if (!bonusPanel) return;
    Ref<TemplateGameManager> self(this);
    bonusPanel->Show(
        [self, onSuccess, bonusDescription] {
            if (self) self->AnalyticsManager().LogBonusAccepted(bonusDescription);
            if (onSuccess) onSuccess();
        },
        std::move(onFailure), bonusDescription);
}

}  // namespace Template
