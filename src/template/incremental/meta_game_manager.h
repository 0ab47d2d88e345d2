#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "framework/engine_behaviour.h"
#include "services/adverts/advert_platform.h"
#include "services/adverts/advert_reasons.h"
#include "services/analytics/event_data.h"
#include "template/incremental/profile_manager.h"
#include "template/rounds/daily_prompts.h"
#include "template/store/template_store_manager.h"

namespace Kelvane::Ui {
class UiManager;
}

namespace Template {
class TemplateAnalyticsManager;
class TemplateExperimentManager;
}  // namespace Template

namespace Template::Incremental {

using Kelvane::Utilities::Adverts::AdType;
using Kelvane::Utilities::Adverts::IAdvertPlatform;

class IncrementalGameTemplateInitialiser;
class IncrementalGameManager;
class IncrementalCoinCollector;
class UiPanelIncremental;
class StorePanel;

/// A named value that travels with the end of a round to its analytics event.
using LogParameter = std::pair<std::string, Kelvane::Analytics::EventValue>;

/// Logs each outcome of a mini-game advert of that type and reason as served; nothing without analytics.
std::function<void(AdvertServedStatus, const std::string&)> AdvertServedLogger(TemplateAnalyticsManager* analytics,
                                                                               AdType type, AdvertServedReason reason);

/// The meta layer as the round sees it.
class IMetaGameManager {
public:
    virtual ~IMetaGameManager() = default;

    virtual IncrementalGameTemplateInitialiser* Initialiser() const = 0;
    virtual UpgradeLevels StartMiniGame(float shotRatingNormalised) = 0;
    virtual void UpdateCurrentScore(int score) = 0;
    virtual void CollectMiniGameCurrency(std::int64_t value, CurrencyId currency) = 0;
    virtual void EndMiniGame(int finalScore, int localMultiplier, const std::vector<LogParameter>& parameters) = 0;
    virtual std::string GetRatingString(float rating) = 0;
    virtual int GetHighScore() const = 0;
    virtual int GetPlayerLevel() const = 0;
    virtual int GetTotalPlays() const = 0;
    virtual float GetTargetScore() const = 0;
};

/// The mini-game's meta layer, placed in its scene: the player's profile, the payout of each round and the collect
/// that credits it, level-ups, free upgrades offered after missed rewards, paced interstitials, offline earnings and
/// the daily review and notification prompt days. It owns the profile; its panel "uiscene_incremental" is kept by the
/// UI manager. Times are the application's real time in seconds; the offline time is the UTC clock.
///
/// Adverts go through an advert network of its own, which the template leaves unset: without one every advert step
/// takes its branch for a missing network.
class MetaGameManager : public EngineBehaviour, public IMetaGameManager {
public:
    static void Describe(TypeBuilder<MetaGameManager>& type);

    enum class RoundRatings { Poor, Average, Good, Perfect, BestScore };
    BOOST_DESCRIBE_NESTED_ENUM(RoundRatings, Poor, Average, Good, Perfect, BestScore)

    static constexpr std::string_view ReviewLastSeenDayKey = "MetaGame_ReviewLastSeenDay",
                                      NotificationsLastSeenDayKey = "MetaGame_NotificationsLastSeenDay",
                                      PauseTimeKey = "pauseTime", PanelName = "uiscene_incremental",
                                      OfflineEarningsTitle = "loc_game_offline_earnings";
    static constexpr int interstitialPlacementKey = 1, rewardedFreeUpgradePlacementKey = 2,
                         rewardedCoinMultiplierPlacementKey = 3;
    static constexpr double abortAdvertWaitSeconds = 5;

    void Initialise(IncrementalGameTemplateInitialiser& incrementalInitialiser,
                    IncrementalGameManager& incrementalGameManager, TemplateAnalyticsManager& templateAnalyticsManager);
    /// The panel has loaded and the start-up wait for adverts is over.
    virtual bool Ready() const { return incrementalPanel != nullptr && advertsReady; }

    IncrementalGameTemplateInitialiser* Initialiser() const override { return initialiser.Get(); }
    TemplateExperimentManager& ExperimentManager() const;
    Kelvane::Ui::UiManager& UiManager() const;
    ProfileManager* GetProfileManager() const { return profileManager.get(); }
    UiPanelIncremental* Panel() const { return incrementalPanel.get(); }
    TemplateAnalyticsManager* AnalyticsManager() const { return analyticsManager.Get(); }
    const Tuning& GetTuning() const { return tuning; }

    int GetHighScore() const override { return profileManager->BestScore(); }
    int GetPlayerLevel() const override { return profileManager->CurrentLevel(); }
    int GetTotalPlays() const override { return profileManager->TotalPlays(); }
    float GetTargetScore() const override { return profileManager->TargetScore(); }

    UpgradeLevels StartMiniGame(float shotRatingNormalised) override;
    void UpdateCurrentScore(int score) override;
    void EndMiniGame(int finalScore, int localMultiplier, const std::vector<LogParameter>& parameters) override;
    /// A title from the lists up to `Perfect`, by the square of the rating clamped to [0, 1]; "" without lists.
    std::string GetRatingString(float rating) override;
    /// Coins won during a round, shown by the collect dialogue and credited at once.
    void CollectMiniGameCurrency(std::int64_t value, CurrencyId currency) override;

    /// The player collected the payout: doubled when the rewarded advert was watched.
    void Collect(bool rewardedAdWatched);
    /// The coins have reached the balance: credits what the dialogue showed and readies the next round.
    void CoinsCollected();
    bool InProgress() const { return gameInProgress; }
    std::int64_t PendingCurrency() const { return currentScoreCurrency; }

    void UpgradeButtonPressed(UpgradeId upgradeId, bool rewarded);
    void FreeUpgradeCleared() { numberOfUnusedRewards = 0; }
    void OnLevelBadgeTap();
    void LevelUpPanelDismissed();
    IncrementalCoinCollector& GetCoinCollector();
    void DebugAddMoney();

    // The store, which nothing in the mini-game opens by itself.
    TemplateStoreManager& StoreManager() const;
    /// Opens the store on the class's first page with something to buy; `completionAction` runs once the load is
    /// over, whether or not the store opened.
    void LoadStore(TemplateStoreManager::ProductClass productClass, const std::function<void()>& completionAction);
    /// Closes the open store; its scene is unloaded a frame later, out of its own closing animation.
    void CloseStore();
    StorePanel* GetStorePanel() const { return storePanel.get(); }

    // Adverts.
    bool AdsDisabledMode() const;
    bool AdsBannersDisabledMode() const;
    AdvertUnavailableReason GetAdvertUnavailableReason(AdType type, const std::string& placementTag) const;
    void RequestAd(AdType type, const std::string& placementTag = {});
    void RequestInterstitialAd(const std::string& placementTag) { RequestAd(AdType::Interstitial, placementTag); }
    void RequestRewardedAd(const std::string& placementTag) { RequestAd(AdType::VideoReward, placementTag); }
    void RequestBannerAd(const std::string& placementTag) { RequestAd(AdType::Banner, placementTag); }
    void RequestAllAds(bool requestBanner);
    void HideBannerAd(bool hide);
    /// The placement tag of a placement key: the mini-game tags none of its adverts.
    static std::string placementTagForAd(int /*tagKey*/) { return {}; }
    /// The mini-game puts no advert on screen through these: none can be shown, none is displayed and no banner is
    /// hidden, whatever the network has loaded.
    bool CanShowAdvert(AdType /*advertType*/, const std::string& /*placementTag*/) const { return false; }
    void DisplayAd(AdType /*adType*/, const IAdvertPlatform::Action& /*adFullyWatched*/,
                   const IAdvertPlatform::Action& /*userCancelled*/,
                   const IAdvertPlatform::ErrorAction& /*completionError*/,
                   const IAdvertPlatform::RewardAction& /*rewardGiven*/, const std::string& /*placementTag*/) {}
    void HideBannerAdvert() {}
    /// The mini-game shows no rewarded advert of its own: the failed action runs at once.
    void ShowRewardedAdvert(const std::function<void()>& watchedAction, const std::function<void()>& failedAction,
                            const std::string& placementTag);
    IAdvertPlatform* AdvertPlatform() const { return advertManager.get(); }
    /// The network the mini-game's adverts use; none by default.
    void SetAdvertPlatform(std::shared_ptr<IAdvertPlatform> platform) { advertManager = std::move(platform); }

    // Offline earnings and the daily prompts.
    void OnPausing(bool paused) override;
    void OnQuitting() override { OnLeaveApp(); }
    void OnLeaveApp();
    void CheckOfflineRewards();
    bool ReviewDisabled() const;
    bool NotificationsDisabled() const;
    void EvaluateDisplayRequest();
    bool DisplayRequest() { return prompts.DisplayRequest(); }
    DailyPrompts& Prompts() { return prompts; }
    const DailyPrompts& Prompts() const { return prompts; }

    int UnusedRewards() const { return numberOfUnusedRewards; }
    int GamesPlayedWithoutAds() const { return numberOfGamesPlayedWithoutAds; }

protected:
    /// Where a game supplies the upgrades' cost and effect; the template's own throw.
    virtual std::shared_ptr<const TuningFunctions> CreateTuningFunctions() const;

private:
    void OnPanelLoaded(std::shared_ptr<UiPanelIncremental> panel);
    void ResetGameData();
    void Reset(bool rewardedVideoWatched);
    void ConsiderInterstitial();
    Routine WaitForAdverts();
    const StringsList* RatingList(std::size_t index) const;

    Tuning tuning;
    std::vector<std::shared_ptr<StringsList>> ratingStrings;
    Ref<IncrementalGameTemplateInitialiser> initialiser;
    Ref<IncrementalGameManager> gameManager;
    Ref<TemplateAnalyticsManager> analyticsManager;
    std::unique_ptr<ProfileManager> profileManager;
    std::shared_ptr<UiPanelIncremental> incrementalPanel;
    std::shared_ptr<StorePanel> storePanel;
    std::shared_ptr<IAdvertPlatform> advertManager;
    bool advertsReady = true;
    int currentScore = 0;
    std::int64_t currentScoreCurrency = 0;
    /// The payout's multiplier as the dialogue shows it, never below 1.
    int collectMultiplier = 1;
    float roundRating = 0;
    bool gameInProgress = false;
    float minigameTime = 0;
    int numberOfGamesPlayedWithoutAds = 0;
    int numberOfUnusedRewards = 0;
    bool rewardWatched = false;
    bool bannerAdvertHidden = false;
    DailyPrompts prompts{std::string(ReviewLastSeenDayKey), std::string(NotificationsLastSeenDayKey)};
};

}  // namespace Template::Incremental
