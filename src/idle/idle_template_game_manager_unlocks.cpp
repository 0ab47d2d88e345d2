/*
 * Picks an offer for the player and records when the next one may come. GetUnlocks starts at a
 * random row and returns the first whose level and time conditions hold, after storing two
 * deadlines in PlayerPreferences. The unblock time stops the whole search, while the lockout end
 * is tested along with each offer.
 */
#include "idle/idle_template_game_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/preferences/player_preferences.h"
#include "engine/scene/application.h"
#include "idle/idle_economy_detail.h"
#include "services/experiments/template_experiment_manager.h"

namespace Template {

using IdleEconomyDetail::FindManager;
using Utilities::PlayerPreferences;

// Ornament offers always qualify; others need a world still above the player's level. With unlock
// levels 0, 8 and 15, level 10 qualifies and level 15 does not.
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
    auto* experiments = FindManager<TemplateExperimentManager>(GetInitialiser());
    return experiments ? experiments->UnlocksBlockTime().Value() : 0.0;
}

const MetaDataStorageIdleUnlocks* IdleTemplateGameManager::GetUnlocks() {
    const std::int32_t now = EpochSeconds();
    if (!SupportsUnlocks() || unlocks.empty() || now < UnlocksUnblockTime()) return nullptr;
    const int count = static_cast<int>(unlocks.size());
    const int start = App().GetRandom().Range(0, count);
    const double block = UnlocksBlockTime();
    const int level = Level();
    // The modulo wraps the search: with 4 offers and a start of 2, the order is 2, 3, 0, 1.
    for (int i = 0; i < count; ++i) {
        const MetaDataStorageIdleUnlocks& offer = *unlocks[static_cast<std::size_t>((start + i) % count)];
        // An interval of 5 is due at levels 4, 9 and 14. Zero is due at any level and must be
        // tested before the remainder divides by it.
        const bool levelDue = offer.levelInterval == 0 || level % offer.levelInterval == offer.levelInterval - 1;
        const bool timeDue =
            GetUnlocksAvailable(offer) && block + onlineTime <= now && now >= GetUnlocksLockoutEndTime();
        if (!levelDue || !timeDue) continue;
        // Clamped before the cast below, since converting an out-of-range double to an integer is
        // undefined.
        const double unblock = std::trunc(now + block);
        PlayerPreferences::SetInt(GameManagerUnlocksUnblockKey,
                                  static_cast<std::int32_t>(std::clamp(unblock, -2147483648.0, 2147483647.0)));
        SetUnlocksLockoutEndTime(static_cast<std::int32_t>(
            std::clamp(std::int64_t{now} + offer.lockout, std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX})));
        return &offer;
    }
    return nullptr;
}

}  // namespace Template
