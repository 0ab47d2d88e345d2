#include <cmath>
#include <limits>

#include "data/localisation/localisation_helper.h"
#include "data/preferences/player_preferences.h"
#include "engine/core/text.h"
#include "engine/scene/application.h"
#include "framework/hierarchy/initialiser.h"
#include "idle/idle_template_game_manager.h"
#include "services/analytics/event_data.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "template/data/template_data_manager.h"

namespace Template {

namespace {

using Kelvane::Localisation::LocalisationHelper;
using Utilities::PlayerPreferences;

using Kelvane::Analytics::NarrowToFloat;

template <class M>
M* Find(const Hierarchy::Initialiser* initialiser) {
    return initialiser ? initialiser->TryGetManager<M>() : nullptr;
}

}  // namespace

// Subtitles.

std::optional<std::string> IdleTemplateGameManager::GetUpgradeSubtitle(IdleUpgrade kind) const {
    auto* data = Find<TemplateDataManager>(GetInitialiser());
    if (!data) return std::nullopt;
    const std::string key =
        LocalisationHelper::FormatLocalisationKey("idle", "level_prefix_" + ToLowerAscii(UpgradeName(kind)));
    std::string text = data->ConvertLocalisationText(key);
    if (text == key) return std::nullopt;
    return text;
}

// Random unlock offers.

bool IdleTemplateGameManager::GetUnlocksAvailable(const MetaDataStorageIdleUnlocks& offer) const {
    if (offer.type == MetaDataStorageIdleUnlocks::UnlocksType::Ornament) return true;
    const int level = Level();
    for (const auto& world : worlds) {
        if (world->unlockLevel > level) return true;
    }
    return false;
}

std::int32_t IdleTemplateGameManager::UnlocksUnblockTime() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerUnlocksUnblockKey, 0);
}

std::int32_t IdleTemplateGameManager::GetUnlocksLockoutEndTime() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerUnlocksLockoutEndKey, 0);
}

void IdleTemplateGameManager::SetUnlocksLockoutEndTime(std::int32_t value) {
    PlayerPreferences::SetInt(GameManagerUnlocksLockoutEndKey, value);
}

double IdleTemplateGameManager::UnlocksBlockTime() const {
    auto* experiments = Find<TemplateExperimentManager>(GetInitialiser());
    return experiments ? experiments->UnlocksBlockTime().Value() : 0.0;
}

const MetaDataStorageIdleUnlocks* IdleTemplateGameManager::GetUnlocks() {
    const std::int32_t now = EpochSeconds();
    if (!SupportsUnlocks() || unlocks.empty() || now < UnlocksUnblockTime()) return nullptr;
    const int count = static_cast<int>(unlocks.size());
    const int start = App().GetRandom().Range(0, count);
    const double block = UnlocksBlockTime();
    const int level = Level();
    for (int i = 0; i < count; ++i) {
        const MetaDataStorageIdleUnlocks& offer = *unlocks[static_cast<std::size_t>((start + i) % count)];
        const bool levelDue = offer.levelInterval == 0 || level % offer.levelInterval == offer.levelInterval - 1;
        const bool timeDue =
            GetUnlocksAvailable(offer) && block + onlineTime <= now && now >= GetUnlocksLockoutEndTime();
        if (!levelDue || !timeDue) continue;
        const double unblock = std::trunc(now + block);
        PlayerPreferences::SetInt(GameManagerUnlocksUnblockKey,
                                  static_cast<std::int32_t>(std::clamp(unblock, -2147483648.0, 2147483647.0)));
        SetUnlocksLockoutEndTime(static_cast<std::int32_t>(
            std::clamp(std::int64_t{now} + offer.lockout, std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX})));
        return &offer;
    }
    return nullptr;
}

// Analytics.

void IdleTemplateGameManager::LogCurrencySource(std::string_view type, std::string_view id, double amount) {
    if (auto* analytics = Analytics()) {
        analytics->LogResourceEvent(TemplateAnalyticsManager::Flow::Source, std::string(type), std::string(id),
                                    NarrowToFloat(amount), std::string(CurrencyKey));
    }
}

void IdleTemplateGameManager::LogCurrencySink(std::string_view type, std::string_view id, double cost) {
    LogAccumulatedProduct();
    if (auto* analytics = Analytics()) {
        analytics->LogResourceEvent(TemplateAnalyticsManager::Flow::Sink, std::string(type), std::string(id),
                                    NarrowToFloat(cost), std::string(CurrencyKey));
    }
}

TemplateAnalyticsManager* IdleTemplateGameManager::Analytics() const {
    return Find<TemplateAnalyticsManager>(GetInitialiser());
}

void IdleTemplateGameManager::LogUpgrade(std::string_view type, std::string_view id, int level, double cost) {
    LogCurrencySink(type, id, cost);
    if (auto* analytics = Analytics()) analytics->LogIdleUpgrade(std::string(type), std::string(id), level, cost);
}

void IdleTemplateGameManager::LogLevelUp(int level, double reward) {
    if (auto* analytics = Analytics()) analytics->LogIdleLevelUp(level, reward);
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
    if (accumulatedProductCount <= 0) return;
    LogCurrencySource("Product", std::to_string(accumulatedProductCount), accumulatedProductCurrency);
    ResetAccumulatedProduct();
}

}  // namespace Template
