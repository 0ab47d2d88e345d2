/*
 * Keeps the economy around the mini-game: it starts and ends rounds, turns scores into coins,
 * sells upgrades, and decides when adverts and free offers appear. Initialise builds the profile
 * and loads the panel, and the game manager is connected once that panel exists. A round then
 * passes through StartMiniGame, EndMiniGame, Collect, CoinsCollected and Reset, and the later
 * steps rely on the payout and multiplier that EndMiniGame stored. Coins are credited before Reset
 * clears that payout. Panel, adverts and analytics may be absent and are tested before use, while
 * the profile must exist before a round starts.
 */
#include "template/incremental/meta_game_manager.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/format.h"
#include "engine/core/maths.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "services/adverts/template_advert_manager.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "template/incremental/collect_dialogue.h"
#include "template/incremental/incremental_game_manager.h"
#include "template/incremental/store_panel.h"
#include "ui/model/input/haptic_feedback.h"
#include "ui/model/ui_manager.h"

namespace Template::Incremental {

using Kelvane::HapticFeedback;

// Builds a logger that advert callbacks can copy and call later. It holds a handle to the
// analytics manager, so a call after that manager is gone, or with none given, logs nothing.
std::function<void(AdvertServedStatus, const std::string&)> AdvertServedLogger(TemplateAnalyticsManager* analytics,
                                                                               AdType type, AdvertServedReason reason) {
    Ref<TemplateAnalyticsManager> held = analytics;
    return [held, type, reason](AdvertServedStatus status, const std::string& error) {
        if (held) held->LogAdvertServed(type, reason, status, AdvertUnavailableReason::None, error, "");
    };
}

void MetaGameManager::Describe(TypeBuilder<MetaGameManager>& type) {
    type.Base<EngineBehaviour>()
        .Field("tuning", &MetaGameManager::tuning)
        .Field("ratingStrings", &MetaGameManager::ratingStrings)
        .Method("OnLevelBadgeTap", &MetaGameManager::OnLevelBadgeTap)
        .Method("DebugAddMoney", &MetaGameManager::DebugAddMoney);
}

std::shared_ptr<const TuningFunctions> MetaGameManager::CreateTuningFunctions() const {
    return std::make_shared<TuningFunctions>();
}

// Usable only after Initialise has stored the initialiser; the same holds for UiManager and
// StoreManager.
TemplateExperimentManager& MetaGameManager::ExperimentManager() const {
    return Require(initialiser.Get()).ExperimentManager();
}

Kelvane::Ui::UiManager& MetaGameManager::UiManager() const {
    return Require(initialiser.Get()).GetManager<Kelvane::Ui::UiManager>();
}

// Tuning is initialised before the profile that is built on it, and the profile exists before the
// panel load starts, because OnPanelLoaded dereferences it without a test.
void MetaGameManager::Initialise(IncrementalGameTemplateInitialiser& incrementalInitialiser,
                                 IncrementalGameManager& incrementalGameManager,
                                 TemplateAnalyticsManager& templateAnalyticsManager) {
    initialiser = &incrementalInitialiser;
    gameManager = &incrementalGameManager;
    analyticsManager = &templateAnalyticsManager;
    tuning.Initialise();
    // Adverts become available in their own time, so the advert manager can still be null when the
    // panel is set up and is tested wherever it is used here.
    if (incrementalInitialiser.AdvertManager().Activate(nullptr, nullptr)) StartRoutine(WaitForAdverts());
    profileManager = std::make_unique<ProfileManager>(tuning, CreateTuningFunctions());

    Ref<MetaGameManager> self(this);
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<UiPanelIncremental>>>(
        [self](std::shared_ptr<UiPanelIncremental> panel) {
            // The load may finish after this object is gone, or without a panel; in both cases
            // nothing is set up and the game manager stays unconnected.
            if (self && panel) self->OnPanelLoaded(std::move(panel));
        });
    UiManager().Load<UiPanelIncremental>(std::string(PanelName), operation);

    templateAnalyticsManager.LogExperimentLegacy(std::string(Tuning::Key::IncrementalFrequency),
                                                 FormatNumber(tuning[Tuning::Key::IncrementalFrequency]));
}

void MetaGameManager::OnPanelLoaded(std::shared_ptr<UiPanelIncremental> panel) {
    // Stored before Setup, which asks this object for the coin collector and so reads the panel's
    // main canvas through this member.
    incrementalPanel = std::move(panel);
    incrementalPanel->Setup(*this, *profileManager, advertManager.get(), analyticsManager.Get());
    if (gameManager) gameManager->SetMetaGameManager(this);
    CheckOfflineRewards();
    incrementalPanel->CheckFTUE();
    gameInProgress = false;
}

// Gives null for an index out of range as well as for an empty entry. That covers the caller that
// asks for size() - 1 with no lists at all, where the unsigned index wraps to a huge value.
const StringsList* MetaGameManager::RatingList(std::size_t index) const {
    return index < ratingStrings.size() ? ratingStrings[index].get() : nullptr;
}

std::string MetaGameManager::GetRatingString(float rating) {
    // With a single list there is none to set apart for a best score, so that list serves every
    // rating; with no list the title is empty.
    if (ratingStrings.size() < 2) {
        const StringsList* only = RatingList(0);
        return only ? only->GetRandomString() : std::string();
    }
    // The last list is kept for a new best score, which the rating never reaches.
    const float squared = Clamp01(rating) * Clamp01(rating);
    // With five lists, last is 3 and ratings use lists 0 to 3. Squaring favours the lower lists: a
    // rating of 0.5 gives 0.25 * 3 = 0.75 and so list 1, 0.9 gives 2.43 and list 2, and 1 gives
    // list 3.
    const int last = static_cast<int>(ratingStrings.size()) - 2;
    const int index = Clamp(static_cast<int>(std::nearbyint(static_cast<float>(last) * squared)), 0, last);
    const StringsList* list = RatingList(static_cast<std::size_t>(index));
    return list ? list->GetRandomString() : std::string();
}

// Clears the payout and redraws the panel from the profile. The payout must already have been
// credited, as it is lost here.
void MetaGameManager::ResetGameData() {
    currentScoreCurrency = 0;
    if (!incrementalPanel) return;
    incrementalPanel->UpdateAllScoreUI(0);
    incrementalPanel->RefreshUI();
    incrementalPanel->CheckFTUE();
}

// Opens a round and returns the current upgrade levels. If a round is already running, the levels
// are returned and nothing is reset, so its start time and rating survive.
UpgradeLevels MetaGameManager::StartMiniGame(float shotRatingNormalised) {
    if (gameInProgress) return UpgradeLevels(*profileManager);
    ResetGameData();
    if (incrementalPanel) {
        // This has to follow ResetGameData, whose CheckFTUE may have just turned the hint on
        // again.
        incrementalPanel->TurnFTUEOff();
        incrementalPanel->SetUpgradePanelEnabled(false);
    }
    // Holds the start time during the round; EndMiniGame replaces it with the duration.
    minigameTime = static_cast<float>(App().Time().RealTime());
    roundRating = shotRatingNormalised;
    // Both kinds are requested as the round begins, which gives them the length of play to load
    // before the collect dialogue or Reset may want one.
    RequestAd(AdType::Interstitial);
    RequestAd(AdType::VideoReward);
    gameInProgress = true;
    return UpgradeLevels(*profileManager);
}

void MetaGameManager::UpdateCurrentScore(int score) {
    currentScore = score;
    if (incrementalPanel) incrementalPanel->UpdateCurrentScoreUI(static_cast<float>(score));
}

// Works out the payout and opens the collect dialogue, but credits nothing yet; the coins are
// added in CoinsCollected. A call with no round running is ignored, so a repeated end cannot pay
// or count twice.
void MetaGameManager::EndMiniGame(int finalScore, int localMultiplier, const std::vector<LogParameter>& parameters) {
    if (!gameInProgress) return;
    currentScore = finalScore;
    // At a rate of 1.5, a score of 41 gives 61.5 and a base of 61. A level bonus of 10 percent
    // adds 610 / 100 = 6, fractions dropped, for a payout of 67. The product is formed in 64 bits
    // so that a large base does not overflow.
    const int base = Truncate(tuning[Tuning::Key::ScoreBaseConversionRate] * static_cast<float>(finalScore));
    const auto bonus = Truncate<std::int32_t>(
        static_cast<double>(static_cast<std::int64_t>(base) * profileManager->LevelCurrencyBonus() / 100));
    currentScoreCurrency = static_cast<std::int64_t>(base) + bonus;

    std::string title = GetRatingString(roundRating);
    // Equalling the best score is not a new best. The profile is updated before the score bar
    // below is redrawn, so the best marker already shows the new value.
    if (profileManager->BestScore() < finalScore) {
        profileManager->SetBestScore(finalScore);
        // The title from the reserved last list replaces the one chosen by rating, or leaves it as
        // it is when that list is absent.
        if (const StringsList* best = RatingList(ratingStrings.size() - 1)) title = best->GetRandomString();
        EvaluateDisplayRequest();
    }
    // A multiplier below 1 would wipe out the payout or turn it negative.
    collectMultiplier = std::max(1, localMultiplier);
    if (incrementalPanel) {
        incrementalPanel->UpdateAllScoreUI(static_cast<float>(finalScore));
        // The start amount is the balance before this payout, since nothing has been credited yet.
        incrementalPanel->ShowCollectDialogue(
            title, false, profileManager->GetCurrency(CurrencyId::Coins), currentScoreCurrency,
            Truncate(tuning[Tuning::Key::CurrencyRewardMultiplier]), collectMultiplier);
    }
    gameInProgress = false;
    // Start time becomes elapsed time here, which is why this must run once per round and before
    // the duration is logged.
    minigameTime = static_cast<float>(App().Time().RealTime()) - minigameTime;
    profileManager->SetTotalPlays(profileManager->TotalPlays() + 1);
    if (analyticsManager) {
        analyticsManager->LogIncrementalGameCompleted(profileManager->CurrentLevel(), finalScore,
                                                      profileManager->BestScore(), minigameTime, currentScoreCurrency,
                                                      parameters);
    }
}

// Notes how the player chose to collect; the credit follows in CoinsCollected, which reads the
// flag set here. The count raised here is what Reset compares with the free upgrade threshold.
void MetaGameManager::Collect(bool rewardedAdWatched) {
    ++numberOfUnusedRewards;
    HapticFeedback::ImpactVibrate(HapticFeedback::ImpactStyle::Medium);
    rewardWatched = rewardedAdWatched;
}

void MetaGameManager::CoinsCollected() {
    // What the dialogue showed is what is credited: the payout times the round's multiplier, or times the multiplied
    // collect's when the advert was watched.
    const int reward = Truncate(tuning[Tuning::Key::CurrencyRewardMultiplier]);
    // With a reward multiplier of 2 and a round multiplier of 3, the advert gives 2 + 3 - 1 = 4
    // and a plain collect 3, so a payout of 67 becomes 268 or 201. With a round multiplier of 1
    // the advert gives just the reward multiplier.
    const std::int64_t factor = rewardWatched ? reward + collectMultiplier - 1 : collectMultiplier;
    profileManager->AddCurrency(CurrencyId::Coins, currentScoreCurrency * factor);
    // Must come after the credit, because Reset sets the payout back to 0.
    Reset(rewardWatched);
}

// Closes the time between rounds: level-up or interstitial, panel redraw, game manager back to
// Idle, new adverts, and perhaps a free offer. It does nothing during a round, which would
// otherwise lose its score.
void MetaGameManager::Reset(bool rewardedVideoWatched) {
    if (gameInProgress) return;
    ++numberOfGamesPlayedWithoutAds;
    // A level-up takes the place of an interstitial. The count of rounds without adverts is kept,
    // so the interstitial becomes due at the next reset that allows it.
    if (profileManager->CheckLevelUp(currentScore)) {
        LevelUpInfo info;
        info.level = profileManager->CurrentLevel();
        info.upgrade0PercentIncrement = Truncate(tuning[Tuning::Key::LevelUpUpgrade0PercentIncrement]);
        info.currencyPercentIncrement = Truncate(tuning[Tuning::Key::LevelUpCurrencyPercentIncrement]);
        info.currentUpgrade0Bonus = profileManager->LevelUpgradeBonus();
        info.currentCurrencyBonus = profileManager->LevelCurrencyBonus();
        if (gameManager) gameManager->PlayerLevelUp(info);
        if (incrementalPanel && incrementalPanel->LevelUpDialogue()) {
            incrementalPanel->LevelUpDialogue()->ShowUIPanel(info, incrementalPanel->Nodes(), *this);
        }
        if (analyticsManager) analyticsManager->LogIncrementalLevelUp(info.level);
    } else if (!rewardedVideoWatched &&
               tuning[Tuning::Key::IncrementalFrequency] <= static_cast<float>(numberOfGamesPlayedWithoutAds)) {
        // Cleared even if no interstitial turns out to be ready, so the next attempt comes a full
        // interval later.
        numberOfGamesPlayedWithoutAds = 0;
        ConsiderInterstitial();
    }
    collectMultiplier = 1;
    if (incrementalPanel) incrementalPanel->SetUpgradePanelEnabled(true);
    // Follows the level check so that the bar and the badge are drawn from the profile as that
    // check left it.
    ResetGameData();
    if (gameManager) gameManager->Reset();
    RequestAllAds(true);
    // Comes last so that the offer is made on a panel that has already been redrawn. It needs a
    // video ready now, as the button withdraws an offer it cannot serve.
    if (advertManager &&
        tuning[Tuning::Key::FreeUpgradeAfterMissedRewarded] <= static_cast<float>(numberOfUnusedRewards) &&
        advertManager->HasAdOfType(AdType::VideoReward) && incrementalPanel) {
        incrementalPanel->OfferFreeUpgrade(advertManager.get(), analyticsManager.Get());
    }
}

// Shows an interstitial if one is ready and allowed. Otherwise it logs why none was, so each
// opportunity leaves a trace in the analytics either way.
void MetaGameManager::ConsiderInterstitial() {
    if (advertManager && !AdsDisabledMode() && advertManager->HasAdOfType(AdType::Interstitial)) {
        if (analyticsManager)
            analyticsManager->LogAdvertStarted(AdType::Interstitial, AdvertServedReason::NextTurn, "");
        const auto served =
            AdvertServedLogger(analyticsManager.Get(), AdType::Interstitial, AdvertServedReason::NextTurn);
        advertManager->DisplayAd(
            AdType::Interstitial, [served] { served(AdvertServedStatus::Default, ""); },
            [served] { served(AdvertServedStatus::Cancelled, ""); },
            [served](const std::string& error) { served(AdvertServedStatus::Error, error); }, nullptr, "");
        return;
    }
    if (analyticsManager) {
        analyticsManager->LogAdvertServed(AdType::Interstitial, AdvertServedReason::NextTurn,
                                          AdvertServedStatus::Default,
                                          GetAdvertUnavailableReason(AdType::Interstitial, ""), "", "");
    }
}

// Pays coins outside a round's payout, without a multiplier. The dialogue is given the balance
// first, while it is still the amount before the credit. The currency argument is not used: the
// value goes to coins.
void MetaGameManager::CollectMiniGameCurrency(std::int64_t value, CurrencyId /*currency*/) {
    if (incrementalPanel && incrementalPanel->GetCollectDialogue()) {
        incrementalPanel->GetCollectDialogue()->InteractableCollect(profileManager->GetCurrency(CurrencyId::Coins),
                                                                    value);
    }
    profileManager->AddCurrency(CurrencyId::Coins, value);
}

void MetaGameManager::UpgradeButtonPressed(UpgradeId upgradeId, bool rewarded) {
    // A refused purchase ends here, before the first-time hint, the analytics or the game are
    // touched.
    if (!profileManager->PurchaseUpgrade(upgradeId, rewarded)) return;
    profileManager->SetFTUECompleted(true);
    if (incrementalPanel) incrementalPanel->TurnFTUEOff();
    // Read after the purchase, so the analytics and the game manager receive the level just
    // reached.
    const int level = profileManager->GetUpgradeLevel(upgradeId);
    const std::string name(EnumName(upgradeId));
    if (rewarded) {
        // Claiming a free upgrade starts the wait for the next offer again.
        numberOfUnusedRewards = 0;
        if (analyticsManager) analyticsManager->LogIncrementalFreeUpgradeClaimed(GetPlayerLevel(), name, level);
    } else if (analyticsManager) {
        analyticsManager->LogIncrementalSkillUpgraded(GetPlayerLevel(), name, level);
    }
    // Coins and level have both changed, so the other buttons may no longer be affordable.
    if (incrementalPanel) incrementalPanel->RefreshUI();
    if (gameManager) gameManager->UpdateUpgade(upgradeId, level);
    HapticFeedback::ImpactVibrate(HapticFeedback::ImpactStyle::Medium);
}

void MetaGameManager::OnLevelBadgeTap() {
    if (!incrementalPanel) return;
    // Refreshed before it opens, so the pop-up shows the present level and bonuses.
    incrementalPanel->RefreshUI();
    if (incrementalPanel->GetLevelInfoPopup()) incrementalPanel->GetLevelInfoPopup()->Show();
}

void MetaGameManager::LevelUpPanelDismissed() {
    HapticFeedback::ImpactVibrate(HapticFeedback::ImpactStyle::Medium);
    DisplayRequest();
}

// Hands over a newly created collector, inactive until something switches it on. With a panel
// present it is moved below the main canvas and keeps its place in the world; without one it stays
// where it was created.
IncrementalCoinCollector& MetaGameManager::GetCoinCollector() {
    IncrementalCoinCollector& collector = Require(gameManager.Get()).GetCoinCollector();
    collector.GetObject().SetActive(false);
    if (incrementalPanel && incrementalPanel->MainCanvas()) {
        collector.GetObject().SetParent(&incrementalPanel->MainCanvas()->GetObject(), Keep::WorldPose);
    }
    return collector;
}

void MetaGameManager::DebugAddMoney() {
    profileManager->AddCurrency(CurrencyId::Coins, 100000);
    // The coin text and the buttons do not follow the profile by themselves.
    if (incrementalPanel) incrementalPanel->RefreshUI();
}

TemplateStoreManager& MetaGameManager::StoreManager() const {
    return Require(initialiser.Get()).StoreManager();
}

void MetaGameManager::LoadStore(TemplateStoreManager::ProductClass productClass,
                                const std::function<void()>& completionAction) {
    Ref<MetaGameManager> self(this);
    auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<StorePanel>>>(
        [self, productClass](std::shared_ptr<StorePanel> panel) {
            if (!self || !panel) return;
            // Kept so that CloseStore has a panel to close and can tell it from one opened later.
            self->storePanel = panel;
            panel->Setup(false, *self, {productClass, self->StoreManager().ProductMap()});
        });
    // The caller hears once the load is over, whether or not the store opened.
    UiManager().Load<StorePanel>(std::string(StorePanel::SceneName), operation, false, nullptr, completionAction);
}

// Closes in two steps, first the panel's animation and then its scene. The callbacks hold a weak
// pointer, so a callback stored by the panel does not keep that same panel alive.
void MetaGameManager::CloseStore() {
    if (!storePanel) return;
    Ref<MetaGameManager> self(this);
    std::weak_ptr<StorePanel> closing = storePanel;
    storePanel->Close([self, closing] {
        if (!self) return;
        // This runs inside the panel's own closing animation: the scene goes a frame later.
        self->CallAfter(0, [self, closing] {
            auto panel = closing.lock();
            // If another store has been opened in the meantime, the member no longer matches and
            // the new store is left alone.
            if (!self || !panel || self->storePanel != panel) return;
            // The member is cleared before the scene is closed, and the local pointer keeps the
            // panel alive through that call.
            self->storePanel = nullptr;
            self->UiManager().Close(*panel);
        });
    });
}

}  // namespace Template::Incremental
