#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "services/adverts/advert_platform.h"
#include "services/adverts/advert_reasons.h"
#include "services/analytics/analytics_manager.h"
#include "services/startup/template_startup.h"

namespace Kelvane::LocalNotifications {
struct NotificationLocalNotificationsEnabledStatusChanged;
}  // namespace Kelvane::LocalNotifications

namespace Template {

using Kelvane::Analytics::EventData;
using Kelvane::Analytics::EventValue;

/// The template's analytics: one `Log...` per thing worth reporting, and the player's launch and session bookkeeping
/// in the preferences. A session ends when the game was paused for more than `SessionTimeout` seconds of real time.
/// Its initialiser must be the template's start-up component.
class TemplateAnalyticsManager : public Kelvane::Analytics::AnalyticsManager {
public:
    static void Describe(TypeBuilder<TemplateAnalyticsManager>& type) {
        type.Base<Kelvane::Analytics::AnalyticsManager>();
    }

    enum class ContinueState { Offered, Claimed };
    BOOST_DESCRIBE_NESTED_ENUM(ContinueState, Offered, Claimed)
    enum class PromotionState { Served, Clicked };
    BOOST_DESCRIBE_NESTED_ENUM(PromotionState, Served, Clicked)
    enum class ContinueReason { Interval, Score, IntervalAndScore };
    BOOST_DESCRIBE_NESTED_ENUM(ContinueReason, Interval, Score, IntervalAndScore)
    enum class Flow { Sink, Source };
    BOOST_DESCRIBE_NESTED_ENUM(Flow, Sink, Source)

    static constexpr std::string_view FirstLaunchKey = "Analytics_First_Launch",
                                      SessionCountKey = "Analytics_Session_Count";
    static constexpr int SecondsPerDay = 86400;
    static constexpr std::size_t SafeExperimentValueLength = 10;

    void OnInitialise() override;
    void OnActivate(bool firstActivation) override;
    void OnDeactivate() override;
    void OnPause(bool paused) override;

    /// Sessions started on this device, the current one included; stored and saved at once.
    int SessionCount() const;
    void SetSessionCount(int value);
    bool FirstSession() const { return SessionCount() == 1; }
    int SecondsSinceFirstLaunch() const;
    int DaysSinceFirstLaunch() const { return SecondsSinceFirstLaunch() / SecondsPerDay; }
    int SessionGameCount() const { return sessionGameCount; }
    /// Raised when the game comes back after a session ended.
    Event<> SessionEnded;

    void LogFirstLaunch();
    /// Logs name + "_" + value; a value of at most ten letters and digits is also added to later game events,
    /// replacing one of the same name.
    void LogExperiment(const std::string& experimentName, const std::string& experimentValue);
    void LogExperimentLegacy(const std::string& experimentName, const std::string& experimentValue);
    void LogProgressionStartGame();
    void LogProgressionStopGame(bool completed, int score, const std::string& levelName);
    void LogMonetisationEvent(const std::string& eventName, std::optional<std::string> eventValue = std::nullopt);
    void LogResourceEvent(Flow flow, const std::string& itemType, const std::string& itemId, float amount,
                          const std::string& currency);
    void LogDebugEvent(const std::string& message);
    void LogBonusOffered(const std::string& bonusDescription);
    void LogBonusAccepted(const std::string& bonusDescription);
    /// Throws `NotImplementedError` for a state outside the enumeration.
    void LogContinue(ContinueState state, ContinueReason reason);
    void LogPromotion(PromotionState state, const std::string& name, const std::string& assetId);
    void LogPaused(std::optional<float> timeInMenu);
    void LogDeepLink(const Uri& uri, bool first);
    void LogStreaksPage(int promotionCount, int gameCount, int streakDays);
    /// Under the caller's own event name, with the common parameters added to its data.
    void LogGameEvent(const std::string& eventKey, EventData& eventData);
    void LogStoreOpened(const std::string& productClass);
    /// `remaining` maps each class name to its products still unbought, this one excluded.
    void LogPurchase(const std::string& productId, const std::string& productClass, int coins,
                     const OrderedMap<std::string, int>& remaining);
    void LogOpportunityOffer(const std::string& placement);
    void LogOpportunityAccepted(const std::string& placement, int time);
    void NotificationLocalNotificationsEnabledStatusChangedListener(
        Kelvane::LocalNotifications::NotificationLocalNotificationsEnabledStatusChanged& notification);

    /// Design events: the parts go into the data under "0", "1" and so on.
    void LogDesignEvent(EventData& eventData, std::span<const std::string> parts);
    void LogDesignEvent(std::span<const std::string> parts);
    void LogDesignEvent(float value, std::span<const std::string> parts);
    /// `level` counts from 0, and is reported as the player sees it.
    void LogIdleUpgrade(const std::string& type, const std::string& upgradeName, int level, double cost);
    void LogIdleLevelUp(int level, double reward);
    void LogIdleWorldAvailable(int world);
    void LogIdleSelectWorld(int world);

    void AddSafeExperiementData(EventData& eventData) const;

    // The template's two other modes: the rounds of the round-based flow and of the incremental mini-game.
    enum class StopReason { Failed, LevelComplete };
    BOOST_DESCRIBE_NESTED_ENUM(StopReason, Failed, LevelComplete)
    void LogStartMinigame(float timeInMenu, const std::string& environment);
    void LogMinigameCompleted(int score, int level, float timeTaken, const std::string& environment, int currency,
                              StopReason reason, const std::string& reasonDescription,
                              const OrderedMap<std::string, EventValue>& gameAnalyticsData);
    void LogIncrementalGameCompleted(int playerLevel, int score, int highScore, float timeTaken, std::int64_t reward,
                                     std::span<const std::pair<std::string, EventValue>> parameters);
    void LogIncrementalSkillUpgraded(int playerLevel, const std::string& upgradeType, int upgradeLevel);
    void LogIncrementalFreeUpgradeOffered(int playerLevel, const std::string& upgradeType);
    void LogIncrementalFreeUpgradeClaimed(int playerLevel, const std::string& upgradeType, int upgradeLevel);
    void LogIncrementalDoubleRewardOffered(int playerLevel, int multiplier);
    void LogIncrementalDoubleRewardClaimed(int playerLevel, int multiplier);
    void LogIncrementalLevelUp(int playerLevel);

    // The life of every advert: a verbose event for each step, timed from its request, and for the two full-screen
    // kinds design and monetisation events with lifetime counts kept in the preferences.
    using AdType = Kelvane::Utilities::Adverts::AdType;
    static constexpr std::string_view InterstitialCountKey = "Analytics_Interstitial_Count",
                                      VideoRewardCountKey = "Analytics_VideoReward_Count";
    int MonetisationInterstitialCount() const;
    int MonetisationVideoRewardCount() const;

    void LogAdvertRequested(AdType type);
    void LogAdvertLoaded(AdType type);
    void LogAdvertRequestFailed(AdType type, const std::string& message);
    void LogAdvertStarted(AdType type, AdvertServedReason reason, const std::string& placement);
    void LogAdvertServed(AdType type, AdvertServedReason reason, AdvertServedStatus status,
                         AdvertUnavailableReason unavailableReason, const std::string& message,
                         const std::string& placement);
    void LogAdvertClicked(AdType type);
    void LogAdvertRewardGiven(AdType type, const std::string& reward, double amount);
    void LogInterstitialBlocker(bool shown);

protected:
    int SessionTimeout() const override { return 60; }
    std::string GetPlayerId() override { return Startup().DeviceId(); }
    void AddCommonParameters(EventData& eventData) override;

    Kelvane::Services::ITemplateStartup& Startup() const;

private:
    void Log(const std::string& eventName, EventData data = {}) { LogCustomEvent(eventName, data, true); }

    void AddAdvertRequestDuration(AdType type, EventData& eventData, bool remove);
    void Count(std::string_view key, std::string_view shortName, std::span<const int> milestones);

    OrderedMap<std::string, EventValue> safeExperimentMap;
    HashMap<int, float> advertRequestTime;
    std::set<AdType> advertFailedSet, advertRequestedSet;
    bool loggedAdvertsEnabledVerbose = false;
    Connection deepLinks;
    double applicationPauseTime = 0;
    int sessionGameCount = 0;
};

}  // namespace Template
