/*
 * Reports the idle game's currency flow and progress milestones to the analytics manager, which is
 * looked up afresh for each event and skipped when the lookup yields null. Product income is
 * summed in two running totals instead of being sent per item. The next currency sink, upgrades
 * included, flushes those totals as one source event.
 */
#include "idle/idle_template_game_manager.h"

#include "idle/idle_economy_detail.h"
#include "services/analytics/event_data.h"
#include "services/analytics/template_analytics_manager.h"

namespace Template {

using IdleEconomyDetail::FindManager;

using Kelvane::Analytics::NarrowToFloat;

void IdleTemplateGameManager::LogCurrencySource(std::string_view type, std::string_view id, double amount) {
    if (auto* analytics = Analytics()) {
        analytics->LogResourceEvent(TemplateAnalyticsManager::Flow::Source, std::string(type), std::string(id),
                                    NarrowToFloat(amount), std::string(CurrencyKey));
    }
}

void IdleTemplateGameManager::LogCurrencySink(std::string_view type, std::string_view id, double cost) {
    // Flushes pending income first, so the earnings that preceded a purchase are logged ahead of
    // its cost.
    LogAccumulatedProduct();
    if (auto* analytics = Analytics()) {
        analytics->LogResourceEvent(TemplateAnalyticsManager::Flow::Sink, std::string(type), std::string(id),
                                    NarrowToFloat(cost), std::string(CurrencyKey));
    }
}

TemplateAnalyticsManager* IdleTemplateGameManager::Analytics() const {
    return FindManager<TemplateAnalyticsManager>(GetInitialiser());
}

void IdleTemplateGameManager::LogUpgrade(std::string_view type, std::string_view id, int level, double cost) {
    LogCurrencySink(type, id, cost);
    if (auto* analytics = Analytics()) analytics->LogIdleUpgrade(std::string(type), std::string(id), level, cost);
}

void IdleTemplateGameManager::LogLevelUp(int level, double reward) {
    if (auto* analytics = Analytics()) analytics->LogIdleLevelUp(level, reward);
    // The source id is one above the level in the event before it: level 4 gives id "5".
    LogCurrencySource("LevelUp", std::to_string(level + 1), reward);
}

void IdleTemplateGameManager::LogWorldAvailable(int world) {
    if (auto* analytics = Analytics()) analytics->LogIdleWorldAvailable(world);
}

void IdleTemplateGameManager::LogSelectWorld(int world) {
    if (auto* analytics = Analytics()) analytics->LogIdleSelectWorld(world);
}

void IdleTemplateGameManager::AccumulateProduct(int count, double amount) {
    accumulatedProductCount += count;
    accumulatedProductCurrency += amount;
}

void IdleTemplateGameManager::LogAccumulatedProduct() {
    // Back-to-back purchases with no product in between add no empty source event.
    if (accumulatedProductCount <= 0) return;
    // The id carries the item count: amounts 2.5 and 4 with count 1 each give id "2" and 6.5.
    LogCurrencySource("Product", std::to_string(accumulatedProductCount), accumulatedProductCurrency);
    ResetAccumulatedProduct();
}

}  // namespace Template
