/*
 * Builds the events for game modes: starting and completing a minigame, and the levels, upgrades
 * and rewards of the incremental mode. Each method fills an EventData and moves it into Log,
 * leaving out some optional fields when they hold no value. The start and completion events also
 * carry experiment data. The one state shared here is sessionGameCount, which a start raises and a
 * minigame completion reports.
 */
#include <fmt/format.h>

#include "services/analytics/template_analytics_manager.h"

namespace Template {

void TemplateAnalyticsManager::LogStartMinigame(float timeInMenu, const std::string& environment) {
    EventData data;
    data.Add("Time_In_Menu", timeInMenu);
    if (!environment.empty()) data.Add("Env_Level", environment);
    AddSafeExperiementData(data);
    Log("Start_MiniGame", std::move(data));
    // Raised at the start, so the completion of the first game reports a Session_Game_Count of 1,
    // not 0.
    ++sessionGameCount;
}

void TemplateAnalyticsManager::LogMinigameCompleted(int score, int level, float timeTaken,
                                                    const std::string& environment, int currency, StopReason reason,
                                                    const std::string& reasonDescription,
                                                    const OrderedMap<std::string, EventValue>& gameAnalyticsData) {
    EventData data;
    data.Add("Score", std::int32_t(score));
    data.Add("Time_Taken", timeTaken);
    data.Add("Session_Game_Count", std::int32_t(sessionGameCount));
    data.Add("Level", std::int32_t(level));
    data.Add("State", std::string(EnumName(reason)));
    if (!reasonDescription.empty()) {
        // Any reason other than Failed files the description under "Win_Reason".
        data.Add(reason == StopReason::Failed ? "Death_Reason" : "Win_Reason", reasonDescription);
    }
    if (!environment.empty()) data.Add("Env_Level", environment);
    // A negative currency means there is no amount to report, while 0 is sent as a real balance.
    if (currency >= 0) data.Add("Coins", std::int32_t(currency));
    for (const auto& [name, value] : gameAnalyticsData) data.Set(name, value);
    AddSafeExperiementData(data);
    Log("MiniGame_Completed", std::move(data));
}

// Uses the same event name as LogMinigameCompleted but other fields: "Player_Level" in place of
// "Level", and no "State" or "Session_Game_Count". A change to the name affects both modes.
void TemplateAnalyticsManager::LogIncrementalGameCompleted(
    int playerLevel, int score, int highScore, float timeTaken, std::int64_t reward,
    std::span<const std::pair<std::string, EventValue>> parameters) {
    EventData data;
    data.Add("Player_Level", std::int32_t(playerLevel));
    data.Add("Time_Taken", timeTaken);
    data.Add("Score", std::int32_t(score));
    data.Add("High_Score", std::int32_t(highScore));
    data.Add("Reward", reward);
    for (const auto& [name, value] : parameters) data.Set(name, value);
    AddSafeExperiementData(data);
    Log("MiniGame_Completed", std::move(data));
}

// The upgrade and reward events below carry no experiment data, unlike the completion events.
void TemplateAnalyticsManager::LogIncrementalSkillUpgraded(int playerLevel, const std::string& upgradeType,
                                                           int upgradeLevel) {
    EventData data;
    data.Add("Player_Level", std::int32_t(playerLevel));
    data.Add("Upgrade_Type", upgradeType);
    data.Add("Upgrade_Level", std::int32_t(upgradeLevel));
    Log("Upgraded", std::move(data));
}

// An offer has no "Upgrade_Level"; the level is reported once the upgrade is claimed.
void TemplateAnalyticsManager::LogIncrementalFreeUpgradeOffered(int playerLevel, const std::string& upgradeType) {
    EventData data;
    data.Add("Player_Level", std::int32_t(playerLevel));
    data.Add("Upgrade_Type", upgradeType);
    Log("Upgrade_Offered", std::move(data));
}

void TemplateAnalyticsManager::LogIncrementalFreeUpgradeClaimed(int playerLevel, const std::string& upgradeType,
                                                                int upgradeLevel) {
    EventData data;
    data.Add("Player_Level", std::int32_t(playerLevel));
    data.Add("Upgrade_Type", upgradeType);
    data.Add("Upgrade_Level", std::int32_t(upgradeLevel));
    Log("Upgrade_Claimed", std::move(data));
}

// The multiplier is part of the event name, not a field: 2 gives "x2_Reward_Offered", so each
// multiplier is counted as an event of its own.
void TemplateAnalyticsManager::LogIncrementalDoubleRewardOffered(int playerLevel, int multiplier) {
    EventData data;
    data.Add("Player_Level", std::int32_t(playerLevel));
    Log(fmt::format("x{}_{}", multiplier, "Reward_Offered"), std::move(data));
}

// Named like the offer, so "x2_Reward_Claimed" pairs with "x2_Reward_Offered" for the same
// multiplier.
void TemplateAnalyticsManager::LogIncrementalDoubleRewardClaimed(int playerLevel, int multiplier) {
    EventData data;
    data.Add("Player_Level", std::int32_t(playerLevel));
    Log(fmt::format("x{}_{}", multiplier, "Reward_Claimed"), std::move(data));
}

void TemplateAnalyticsManager::LogIncrementalLevelUp(int playerLevel) {
    EventData data;
    data.Add("Player_Level", std::int32_t(playerLevel));
    Log("Level_Up", std::move(data));
}

}  // namespace Template
