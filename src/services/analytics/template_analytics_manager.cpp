/*
 * Builds the game's named events and keeps the first launch time and session count in the
 * preferences. Each logging method fills an EventData and passes it to the inherited
 * LogCustomEvent, either through Log, which sets the last argument to true, or directly with false
 * for progression and design events. Keys and value types have to match what
 * GameAnalyticsController reads, because it looks values up by exact type. Initialising counts a
 * session, activating listens for deep links, and a long enough pause starts the next session.
 */
#include "services/analytics/template_analytics_manager.h"

#include <algorithm>
#include <limits>

#include "data/helpers/device_helper.h"
#include "engine/core/text.h"
#include "engine/platform/preferences.h"
#include "framework/hierarchy/initialiser.h"
#include "services/notifications/local_notification_manager.h"

namespace Template {

namespace {

Preferences& Store() {
    return App().Service<Preferences>();
}

// The length is in bytes, and the ranges are spelled out so that only ASCII passes whatever the
// locale: "B2" is accepted, "new_ui" fails on its underscore. An empty value passes.
bool IsSafeExperimentValue(std::string_view value) {
    if (value.size() > TemplateAnalyticsManager::SafeExperimentValueLength) return false;
    return std::ranges::all_of(
        value, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Widened before adding, so 0 gives "1" and the largest int gives "2147483648" instead of
// overflowing.
std::string Shown(int countedFromZero) {
    return std::to_string(static_cast<std::int64_t>(countedFromZero) + 1);
}

/// One more, short of the largest count: a stored count may be anything.
int NextCount(int count) {
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}

}  // namespace

Kelvane::Services::ITemplateStartup& TemplateAnalyticsManager::Startup() const {
    // The cast yields null both for a null initialiser and for one of another type, so the one
    // check covers both. OnActivate and GetPlayerId rely on it.
    auto* startup = dynamic_cast<Kelvane::Services::ITemplateStartup*>(GetInitialiser());
    if (!startup) throw InvalidOperationError("The analytics need the template's start-up component.");
    return *startup;
}

void TemplateAnalyticsManager::OnInitialise() {
    AnalyticsManager::OnInitialise();
    // The stored time doubles as the mark of an earlier launch, so the event is logged only while
    // the key is missing.
    if (!Store().HasKey(FirstLaunchKey)) {
        LogFirstLaunch();
        Store().SetInt(FirstLaunchKey, EpochSeconds());
        Store().Save();
    }
    // With nothing stored the count goes from 0 to 1, which is what FirstSession tests for.
    SetSessionCount(NextCount(SessionCount()));
    Listen<Kelvane::LocalNotifications::NotificationLocalNotificationsEnabledStatusChanged>(
        this,
        std::function(
            [this](Kelvane::LocalNotifications::NotificationLocalNotificationsEnabledStatusChanged& notification) {
                NotificationLocalNotificationsEnabledStatusChangedListener(notification);
            }));
}

void TemplateAnalyticsManager::OnActivate(bool firstActivation) {
    AnalyticsManager::OnActivate(firstActivation);
    // The action captures this, so its connection is kept in deepLinks for OnDeactivate to give up
    // before the base class deactivates.
    deepLinks = Startup().RegisterDeepLinkAction([this](const Uri& uri, bool first) { LogDeepLink(uri, first); });
}

void TemplateAnalyticsManager::OnDeactivate() {
    deepLinks = {};
    AnalyticsManager::OnDeactivate();
}

void TemplateAnalyticsManager::OnPause(bool paused) {
    AnalyticsManager::OnPause(paused);
    const double now = App().Time().RealTime();
    if (paused) {
        applicationPauseTime = now;
        return;
    }
    // With a timeout of 60, a pause at 100 and a return at 160 continue the session; a return at
    // 161 ends it.
    if (now <= applicationPauseTime + SessionTimeout()) return;
    // Raised before the counters change, so listeners still read the ended session's SessionCount
    // and SessionGameCount.
    SessionEnded();
    SetSessionCount(NextCount(SessionCount()));
    sessionGameCount = 0;
}

int TemplateAnalyticsManager::SessionCount() const {
    return Store().GetInt(SessionCountKey, 0);
}

void TemplateAnalyticsManager::SetSessionCount(int value) {
    Store().SetInt(SessionCountKey, value);
    Store().Save();
}

int TemplateAnalyticsManager::SecondsSinceFirstLaunch() const {
    // A stored time may be anything; the difference of two may not fit.
    const std::int32_t now = EpochSeconds();
    // Without a stored launch the default is now, which gives 0; a clock set back gives a negative
    // result. A stored -2000000000 with now at 1700000000 gives 3700000000, which is clamped to
    // 2147483647.
    const std::int64_t seconds = std::int64_t(now) - Store().GetInt(FirstLaunchKey, now);
    return static_cast<int>(
        std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TemplateAnalyticsManager::AddCommonParameters(EventData& eventData) {
    // Set replaces any Session_Count the caller put in.
    eventData.Set("Session_Count", std::int32_t(SessionCount()));
}

void TemplateAnalyticsManager::AddSafeExperiementData(EventData& eventData) const {
    for (const auto& [name, value] : safeExperimentMap) eventData.Set(name, value);
}

void TemplateAnalyticsManager::LogFirstLaunch() {
    EventData data;
    for (const auto& [key, value] : Kelvane::Helper::DeviceHelper::Data()) {
        // The visit rewraps whichever alternative a device value holds, so a new alternative there
        // must convert to EventValue or this stops compiling.
        data.Add(key, std::visit([](const auto& held) { return EventValue(held); }, value));
    }
    Log("First_Launch", std::move(data));
}

void TemplateAnalyticsManager::LogExperiment(const std::string& experimentName, const std::string& experimentValue) {
    // A value that fails the check is still logged below, but an earlier one of that name stays in
    // the map.
    if (IsSafeExperimentValue(experimentValue)) safeExperimentMap.Set(experimentName, experimentValue);
    Log(experimentName + "_" + experimentValue);
}

void TemplateAnalyticsManager::LogExperimentLegacy(const std::string& experimentName,
                                                   const std::string& experimentValue) {
    Log(experimentName + "_Experiment_" + experimentValue);
}

void TemplateAnalyticsManager::LogProgressionStartGame() {
    EventData data;
    // GetEventDataEnumeration compares this text with the controller's Status names in exact case,
    // so the two must change together.
    data.Add(std::string(StatusParameterKey), std::string("Start"));
    data.Add(std::string(FirstParameterKey), std::string("game"));
    LogCustomEvent(std::string(ProgressionEventName), data, false);
}

void TemplateAnalyticsManager::LogProgressionStopGame(bool completed, int score, const std::string& levelName) {
    EventData data;
    data.Add(std::string(StatusParameterKey), std::string(completed ? "Complete" : "Fail"));
    data.Add(std::string(FirstParameterKey), std::string("game"));
    // Without a level name the second part is left out. A completed "L3" with 120 points gives
    // "Complete", "game", "L3" and 120.
    if (!levelName.empty()) data.Add(std::string(SecondParameterKey), levelName);
    data.Add(std::string(ScoreParameterKey), std::int32_t(score));
    LogCustomEvent(std::string(ProgressionEventName), data, false);
}

void TemplateAnalyticsManager::LogMonetisationEvent(const std::string& eventName,
                                                    std::optional<std::string> eventValue) {
    EventData data;
    // The caller's name travels as the first parameter; the event itself is always named
    // MonetisationEventName.
    data.Add(std::string(FirstParameterKey), eventName);
    if (eventValue) data.Add(std::string(SecondParameterKey), std::move(*eventValue));
    Log(std::string(MonetisationEventName), std::move(data));
}

void TemplateAnalyticsManager::LogResourceEvent(Flow flow, const std::string& itemType, const std::string& itemId,
                                                float amount, const std::string& currency) {
    EventData data;
    // Written as a name because the controller numbers its own Flow differently: Sink is 0 here
    // and 2 there.
    data.Add(std::string(FlowTypeParameterKey), std::string(EnumName(flow)));
    data.Add(std::string(ItemTypeParameterKey), itemType);
    data.Add(std::string(ItemIdParameterKey), itemId);
    // Has to stay a float: GetEventDataFloat finds no other type, and LogResource would drop the
    // whole event.
    data.Add(std::string(AmountParameterKey), amount);
    data.Add(std::string(CurrencyParameterKey), currency);
    Log(std::string(ResourceEventName), std::move(data));
}

void TemplateAnalyticsManager::LogDebugEvent(const std::string& message) {
    EventData data;
    data.Add(std::string(ValueParameterKey), message);
    Log(std::string(DebugEventName), std::move(data));
}

void TemplateAnalyticsManager::LogBonusOffered(const std::string& bonusDescription) {
    EventData data;
    data.Add("Bonus_Description", bonusDescription);
    Log("Bonus_Offered", std::move(data));
}

void TemplateAnalyticsManager::LogBonusAccepted(const std::string& bonusDescription) {
    EventData data;
    data.Add("Bonus_Description", bonusDescription);
    Log("Bonus_Accepted", std::move(data));
}

void TemplateAnalyticsManager::LogContinue(ContinueState state, ContinueReason reason) {
    std::string name;
    switch (state) {
        case ContinueState::Offered: name = "Continue_Offered"; break;
        case ContinueState::Claimed: name = "Continue_Claimed"; break;
        // A number cast from outside the enumeration ends here, before anything is logged.
        default: throw NotImplementedError(std::to_string(static_cast<int>(state)));
    }
    EventData data;
    data.Add("Continue_Reason", std::string(EnumName(reason)));
    Log(name, std::move(data));
}

void TemplateAnalyticsManager::LogPromotion(PromotionState state, const std::string& name, const std::string& assetId) {
    std::string eventName;
    switch (state) {
        case PromotionState::Served: eventName = "Promotion_Served"; break;
        case PromotionState::Clicked: eventName = "Promotion_Clicked"; break;
        default: throw NotImplementedError(std::to_string(static_cast<int>(state)));
    }
    EventData data;
    data.Add("Promotion_Game", name);
    data.Add("Asset_Id", assetId);
    Log(eventName, std::move(data));
}

void TemplateAnalyticsManager::LogPaused(std::optional<float> timeInMenu) {
    EventData data;
    // An unknown time leaves the key out, so it cannot be mistaken for 0.
    if (timeInMenu) data.Add("Time_In_Menu", *timeInMenu);
    Log("Game_Background", std::move(data));
}

void TemplateAnalyticsManager::LogDeepLink(const Uri& uri, bool first) {
    EventData data;
    data.Add("URL", uri.Text());
    data.Add("First", first);
    Log("Deep_Link", std::move(data));
    // The flag is spelled out as text because a bool among the design parts would come out as an
    // empty part.
    const std::string parts[] = {"DeepLink", uri.Text(), first ? "True" : "False"};
    LogDesignEvent(parts);
}

void TemplateAnalyticsManager::LogStreaksPage(int promotionCount, int gameCount, int streakDays) {
    EventData data;
    data.Add("Promo_Games", std::int32_t(promotionCount));
    data.Add("Played_Games", std::int32_t(gameCount));
    data.Add("Streak_Days", std::int32_t(streakDays));
    Log("Streaks_Page", std::move(data));
}

void TemplateAnalyticsManager::LogGameEvent(const std::string& eventKey, EventData& eventData) {
    // Log works on its own copy of the data, but this passes on the caller's map, which may come
    // back with entries added.
    LogCustomEvent(eventKey, eventData, true);
}

void TemplateAnalyticsManager::LogStoreOpened(const std::string& productClass) {
    EventData data;
    data.Add("Product_Class", productClass);
    Log("Store_Opened", std::move(data));
}

void TemplateAnalyticsManager::LogPurchase(const std::string& productId, const std::string& productClass, int coins,
                                           const OrderedMap<std::string, int>& remaining) {
    EventData data;
    data.Add("Product", productId);
    data.Add("Product_Class", productClass);
    data.Add("Coins", coins);
    // One key for each class: "Skin" with 3 left adds "Skin_Products_Left" as 3.
    for (const auto& [name, count] : remaining) data.Add(name + "_Products_Left", count);
    Log("Purchase", std::move(data));
}

void TemplateAnalyticsManager::LogOpportunityOffer(const std::string& placement) {
    EventData data;
    data.Add("Placement", placement);
    Log("OpportunityOffered", std::move(data));
}

void TemplateAnalyticsManager::LogOpportunityAccepted(const std::string& placement, int time) {
    EventData data;
    data.Add("Placement", placement);
    data.Add("TimeTaken", std::int32_t(time));
    Log("OpportunityAccepted", std::move(data));
}

void TemplateAnalyticsManager::NotificationLocalNotificationsEnabledStatusChangedListener(
    Kelvane::LocalNotifications::NotificationLocalNotificationsEnabledStatusChanged& notification) {
    EventData data;
    data.Add("Enabled_State", Kelvane::Analytics::EnumValue::Of(notification.NewStatus));
    data.Add("Registering_For_First_Time", notification.IsRegisteringForServiceForFirstTime);
    Log("Notifications_Enabled_State", std::move(data));
}

void TemplateAnalyticsManager::LogDesignEvent(EventData& eventData, std::span<const std::string> parts) {
    // LogDesign reads up to the first missing index, so the caller's data must hold no higher one:
    // after two parts, a left-over "2" would be joined on as a third.
    for (std::size_t index = 0; index < parts.size(); ++index) eventData.Set(std::to_string(index), parts[index]);
    LogCustomEvent(std::string(DesignEventName), eventData, false);
}

void TemplateAnalyticsManager::LogDesignEvent(std::span<const std::string> parts) {
    EventData data;
    LogDesignEvent(data, parts);
}

void TemplateAnalyticsManager::LogDesignEvent(float value, std::span<const std::string> parts) {
    EventData data;
    // Kept under its own key beside the numbered parts, and as a float, the one type LogDesign
    // takes for it.
    data.Add(std::string(ValueParameterKey), value);
    LogDesignEvent(data, parts);
}

void TemplateAnalyticsManager::LogIdleUpgrade(const std::string& type, const std::string& upgradeName, int level,
                                              double cost) {
    const std::string parts[] = {type, upgradeName, Shown(level)};
    // Type "Tap", upgrade "Gold" and level 0 give "Tap:Gold:1". A cost of 1e40 does not fit a
    // float and is reported as infinity.
    LogDesignEvent(Kelvane::Analytics::NarrowToFloat(cost), parts);
}

void TemplateAnalyticsManager::LogIdleLevelUp(int level, double reward) {
    const std::string parts[] = {"LevelUp", Shown(level)};
    LogDesignEvent(Kelvane::Analytics::NarrowToFloat(reward), parts);
}

void TemplateAnalyticsManager::LogIdleWorldAvailable(int world) {
    // World 0 is reported as "World:1", with no value attached.
    const std::string parts[] = {"World", Shown(world)};
    LogDesignEvent(parts);
}

void TemplateAnalyticsManager::LogIdleSelectWorld(int world) {
    const std::string parts[] = {"SelectWorld", Shown(world)};
    LogDesignEvent(parts);
}

}  // namespace Template
