/*
 * Turns what happens to an advert into analytics events named after its type and outcome, and adds
 * design, monetisation and debug events for rewarded and interstitial adverts. Three records kept
 * by advert type link the steps: the request time, the requested set and the failed set. A request
 * fills them, a load or failure changes the failed set, and AddAdvertRequestDuration reads them to
 * give later events a duration or a warning. Display counts are kept in the preferences, so
 * milestones build up across runs.
 */
#include "engine/core/text.h"
#include "engine/platform/preferences.h"
#include "services/analytics/template_analytics_manager.h"

namespace Template {

namespace {

using Kelvane::Utilities::Adverts::AdType;

Preferences& Store() {
    return App().Service<Preferences>();
}

std::string TypeKey(AdType type) {
    switch (type) {
        case AdType::Interstitial: return "interstitial";
        case AdType::OfferWall: return "offerwall";
        case AdType::VideoReward: return "rewarded";
        case AdType::Banner: return "banner";
    }
    throw NotImplementedError(std::to_string(static_cast<int>(type)));
}

// The reason matters only for Default: None gives "shown", Unavailable gives "not_loaded", and
// another reason gives its enum name in lower case. Error and Cancelled ignore it.
std::string StatusKey(AdvertServedStatus status, AdvertUnavailableReason reason) {
    switch (status) {
        case AdvertServedStatus::Error: return "failed";
        case AdvertServedStatus::Cancelled: return "closed";
        case AdvertServedStatus::Default:
            if (reason == AdvertUnavailableReason::None) return "shown";
            if (reason == AdvertUnavailableReason::Unavailable) return "not_loaded";
            return ToLowerAscii(EnumName(reason));
    }
    throw NotImplementedError(std::to_string(static_cast<int>(status)));
}

/// "RV" and "FS"; the other kinds have no design or monetisation events.
std::string_view ShortName(AdType type) {
    if (type == AdType::VideoReward) return "RV";
    if (type == AdType::Interstitial) return "FS";
    return {};
}

// VideoReward with "loaded" gives "qz_ad_rewarded_loaded".
std::string Verbose(AdType type, std::string_view what) {
    return "qz_ad_" + TypeKey(type) + "_" + std::string(what);
}

float Now() {
    return static_cast<float>(App().Time().RealTime());
}

}  // namespace

int TemplateAnalyticsManager::MonetisationInterstitialCount() const {
    return Store().GetInt(InterstitialCountKey, 0);
}

int TemplateAnalyticsManager::MonetisationVideoRewardCount() const {
    return Store().GetInt(VideoRewardCountKey, 0);
}

// Adds the milliseconds since the recorded request, so 10.0 s to 12.5 s gives 2500, and a warning
// when the request is missing or has failed. The duration is written before the warning checks, so
// an event can carry both. With `remove` the request is used up, but after a failure its start
// time stays.
void TemplateAnalyticsManager::AddAdvertRequestDuration(AdType type, EventData& eventData, bool remove) {
    const int key = static_cast<int>(type);
    if (const auto found = advertRequestTime.find(key); found != advertRequestTime.end()) {
        eventData.Set("time_taken", static_cast<std::int32_t>((Now() - found->second) * 1000));
    }
    const bool requested = advertRequestedSet.contains(type), failed = advertFailedSet.contains(type);
    if (!requested) {
        eventData.Set("warning",
                      std::string(failed ? "Advert was not requested after failure" : "Advert was not requested"));
        return;
    }
    if (failed) {
        eventData.Set("warning", std::string("Advert request failed"));
        if (remove) advertRequestedSet.erase(type);
        return;
    }
    if (remove) {
        advertRequestTime.erase(key);
        advertRequestedSet.erase(type);
    }
}

void TemplateAnalyticsManager::LogAdvertRequested(AdType type) {
    Log(Verbose(type, "requested"));
    advertRequestedSet.insert(type);
    // While the type is marked as failed, the earlier start time is kept, so the duration covers
    // the retries: a request at 10 s, a failure, a retry at 15 s and a load at 18 s report 8000.
    if (!advertFailedSet.contains(type)) advertRequestTime[static_cast<int>(type)] = Now();
}

void TemplateAnalyticsManager::LogAdvertLoaded(AdType type) {
    // The failure mark must go before the duration is added, or the loaded event would carry the
    // "Advert request failed" warning.
    advertFailedSet.erase(type);
    EventData data;
    AddAdvertRequestDuration(type, data, false);
    Log(Verbose(type, "loaded"), std::move(data));
}

void TemplateAnalyticsManager::LogAdvertRequestFailed(AdType type, const std::string& message) {
    EventData data;
    if (!message.empty()) data.Add("message", message);
    advertFailedSet.insert(type);
    AddAdvertRequestDuration(type, data, false);
    Log(Verbose(type, "request_failed"), std::move(data));
    if (!ShortName(type).empty()) LogDebugEvent(std::string(ShortName(type)) + " request error: " + message);
}

void TemplateAnalyticsManager::LogAdvertStarted(AdType type, AdvertServedReason, const std::string& placement) {
    EventData data;
    AddAdvertRequestDuration(type, data, false);
    if (!placement.empty()) data.Set("placement", placement);
    Log(Verbose(type, "started"), std::move(data));
}

// Logs the plain event for each display and one more when the stored count lands exactly on a
// milestone: a count going from 24 to 25 logs "RV" and then "RV_x25". The new count is saved
// before the milestone is checked.
void TemplateAnalyticsManager::Count(std::string_view key, std::string_view shortName,
                                     std::span<const int> milestones) {
    const std::string first(shortName);
    LogMonetisationEvent(first);
    const int count = Store().GetInt(key, 0) + 1;
    Store().SetInt(key, count);
    Store().Save();
    if (std::ranges::find(milestones, count) != milestones.end()) {
        LogMonetisationEvent(first + "_x" + std::to_string(count));
    }
}

void TemplateAnalyticsManager::LogAdvertServed(AdType type, AdvertServedReason reason, AdvertServedStatus status,
                                               AdvertUnavailableReason unavailableReason, const std::string& message,
                                               const std::string& placement) {
    const bool shown = status == AdvertServedStatus::Default;
    // Sent once, as the flag then stays set. An advert that was merely not loaded counts here too.
    if (shown &&
        (unavailableReason == AdvertUnavailableReason::None ||
         unavailableReason == AdvertUnavailableReason::Unavailable) &&
        !loggedAdvertsEnabledVerbose) {
        EventData enabled;
        enabled.Add("parameter", std::string("1"));
        Log("ads_enabled", std::move(enabled));
        loggedAdvertsEnabledVerbose = true;
    }
    const std::string name = Verbose(type, StatusKey(status, unavailableReason));
    EventData data;
    // Only the reason None uses up the request. After "not_loaded" or another reason the record
    // stays for a later attempt.
    AddAdvertRequestDuration(type, data, unavailableReason == AdvertUnavailableReason::None);
    if (!message.empty()) data.Set("message", message);
    if (!placement.empty()) data.Set("placement", placement);
    Log(name, std::move(data));
    if (type != AdType::Banner) Log("qz_full_screen_ad_served");

    const std::string_view shortName = ShortName(type);
    // Design and monetisation events need a real display, so "not_loaded" stops here, as do
    // banners and offer walls, whose short name is empty.
    if (shown && unavailableReason == AdvertUnavailableReason::None && !shortName.empty()) {
        const std::string parts[] = {std::string(shortName), std::string(EnumName(reason)), placement};
        LogDesignEvent(parts);
        static constexpr int videoMilestones[] = {25, 50, 80, 100}, interstitialMilestones[] = {20};
        if (type == AdType::VideoReward) Count(VideoRewardCountKey, shortName, videoMilestones);
        if (type == AdType::Interstitial) Count(InterstitialCountKey, shortName, interstitialMilestones);
        // This comes on top of the plain event and repeats for each display while the day count is
        // 0.
        if (DaysSinceFirstLaunch() == 0) LogMonetisationEvent(std::string(shortName) + "_24");
    }
    if (status == AdvertServedStatus::Error && !shortName.empty()) {
        LogDebugEvent(std::string(shortName) + " display error: " + message);
    }
}

void TemplateAnalyticsManager::LogAdvertClicked(AdType type) {
    Log(Verbose(type, "clicked"));
    const std::string_view shortName = ShortName(type);
    // Banners and offer walls end here with just the "clicked" event.
    if (shortName.empty()) return;
    const std::string parts[] = {std::string(shortName) + "_Clicked"};
    LogDesignEvent(parts);
    LogMonetisationEvent(std::string(shortName) + "_Clicked");
    if (DaysSinceFirstLaunch() == 0) LogMonetisationEvent(std::string(shortName) + "_24_Clicked");
}

void TemplateAnalyticsManager::LogAdvertRewardGiven(AdType type, const std::string& reward, double amount) {
    EventData data;
    if (!reward.empty()) data.Add("reward", reward);
    data.Add("amount", amount);
    Log(Verbose(type, "reward"), std::move(data));
}

void TemplateAnalyticsManager::LogInterstitialBlocker(bool shown) {
    Log(std::string("qz_ad_interstitial_blocker_") + (shown ? "shown" : "closed"));
}

}  // namespace Template
