/*
 * Reads and raises the player's upgrade levels, unlocks areas and zones, and pays for processed
 * products. Levels and unlock flags live in the player's preferences under keys built from the
 * name and the world, in some cases with a zone or an item. The purchase methods share one path:
 * check the state, check the price, store the new state, take the currency, log, show an
 * interstitial and raise the event. ProcessProduct is the other half of the loop, adding the
 * currency and experience that these purchases and their level checks draw on.
 */
#include "idle/idle_template_game_manager.h"

#include "data/localisation/localisation_helper.h"
#include "data/preferences/player_preferences.h"
#include "data/preferences/preference_store_helper.h"
#include "engine/core/text.h"
#include "idle/idle_economy_detail.h"
#include "template/data/template_data_manager.h"

namespace Template {

using namespace IdleEconomyDetail;
using Helper::PreferenceStoreHelper;
using Kelvane::Localisation::LocalisationHelper;
using Utilities::PlayerPreferences;

namespace {

bool IsProcessingCapacity(IdleUpgrade kind) {
    return kind == IdleUpgrade::ProcessingCapacity1 || kind == IdleUpgrade::ProcessingCapacity2;
}

}  // namespace

// Levels and purchases.

int IdleTemplateGameManager::StoredLevel(IdleUpgrade kind, int world, int zoneIndex) const {
    return PlayerPreferences::GetIntOrSetDefault(
        View(BuildWorldZoneKey(*this, UpgradeName(kind), {}, world, zoneIndex)), 0);
}

// A default-constructed string_view has a null data pointer, just like the {} that the overload
// without an item hands to the key builder. The literal takes its place so that this overload
// passes a non-null view.
int IdleTemplateGameManager::StoredLevel(IdleUpgrade kind, std::string_view item, int world, int zoneIndex) const {
    return PlayerPreferences::GetIntOrSetDefault(
        View(BuildWorldZoneKey(*this, UpgradeName(kind), item.data() ? item : "", world, zoneIndex)), 0);
}

// The stored number knows nothing of the table's present length, so it goes through ClampLevel
// with the table's maximum before anyone uses it as a level.
int IdleTemplateGameManager::GetUpgradeLevel(IdleUpgrade kind, int world, int zoneIndex) const {
    return ClampLevel(StoredLevel(kind, world, zoneIndex), GetMaximumUpgradeLevel(kind));
}

int IdleTemplateGameManager::GetUpgradeLevel(IdleUpgrade kind, std::string_view item, int world, int zoneIndex) const {
    return ClampLevel(StoredLevel(kind, item, world, zoneIndex), GetMaximumUpgradeLevel(kind, item));
}

int IdleTemplateGameManager::GetUpgradeLevel(IdleUpgrade kind, std::string_view item) const {
    return ClampLevel(StoredLevel(kind, item, World(), zone), GetMaximumUpgradeLevel(kind));
}

// The cap counts levels while the maximum is the last index, hence the -1. With 10 rows the table
// allows level 9, but an area capped at 4 stops at level 3. Kinds other than the two processing
// capacities ignore the item.
int IdleTemplateGameManager::GetMaximumUpgradeLevel(IdleUpgrade kind, std::string_view item) const {
    const int maximum = GetMaximumUpgradeLevel(kind);
    if (!IsProcessingCapacity(kind)) return maximum;
    return std::min(maximum, GetAreaProessingCapacityCap(kind, item) - 1);
}

// The level is tested first, so no price is looked up for an upgrade already at its highest level.
// A price equal to the balance counts as affordable.
bool IdleTemplateGameManager::CanUpgrade(IdleUpgrade kind, int world, int zoneIndex, IgnoreCost ignoreCost) const {
    if (GetUpgradeLevel(kind, world, zoneIndex) >= GetMaximumUpgradeLevel(kind)) return false;
    return ignoreCost == IgnoreCost::Yes || GetUpgradeCost(kind, world, zoneIndex) <= Currency();
}

bool IdleTemplateGameManager::CanUpgrade(IdleUpgrade kind, std::string_view item, int world, int zoneIndex,
                                         IgnoreCost ignoreCost) const {
    if (GetUpgradeLevel(kind, item, world, zoneIndex) >= GetMaximumUpgradeLevel(kind, item)) return false;
    return ignoreCost == IgnoreCost::Yes || GetUpgradeCost(kind, item, world, zoneIndex) <= Currency();
}

// True as soon as one kind can be bought, with the price taken into account; an empty span gives
// false.
bool IdleTemplateGameManager::CanUpgrade(std::span<const IdleUpgrade> kinds, std::string_view item, int world,
                                         int zoneIndex) const {
    return std::ranges::any_of(
        kinds, [&](IdleUpgrade kind) { return CanUpgrade(kind, item, world, zoneIndex, IgnoreCost::No); });
}

// Does not return. The purchase methods call it before their first write.
void IdleTemplateGameManager::ThrowShort(std::string_view what, std::string_view id, double cost) const {
    throw InvalidOperationError(fmt::format("Insufficient currency to {}: {}: have: {}: require: {}", what, id,
                                            Number(Currency()), Number(cost)));
}

// Both refusals come before the first write, so a throw from them leaves level and currency as
// they were. At level 3 with 500 in hand and a price of 120, the call stores level 4 and leaves
// 380.
void IdleTemplateGameManager::Upgrade(IdleUpgrade kind, int world, int zoneIndex) {
    const int level = GetUpgradeLevel(kind, world, zoneIndex);
    if (level >= GetMaximumUpgradeLevel(kind)) {
        throw InvalidOperationError(fmt::format("{} is at its highest level", UpgradeName(kind)));
    }
    const double cost = GetUpgradeCost(kind, world, zoneIndex);
    if (cost > Currency()) ThrowShort("upgrade", UpgradeName(kind), cost);
    PlayerPreferences::SetInt(View(BuildWorldZoneKey(*this, UpgradeName(kind), {}, world, zoneIndex)), level + 1);
    SetCurrency(Currency() - cost);
    LogUpgrade("Upgrade", UpgradeName(kind), level + 1, cost);
    ShowInterstitial(AdvertServedReason::Upgrade, nullptr, nullptr);
    // Raised last, so listeners that read the level or the balance find the new values.
    UpgradeHasChangedLevel(kind, level + 1);
}

// Follows the same steps as the overload above, but the item is part of the key and can lower the
// maximum, and the change is announced through AreaUpgradeHasChangedLevel.
void IdleTemplateGameManager::Upgrade(IdleUpgrade kind, std::string_view item, int world, int zoneIndex) {
    const int level = GetUpgradeLevel(kind, item, world, zoneIndex);
    if (level >= GetMaximumUpgradeLevel(kind, item)) {
        throw InvalidOperationError(fmt::format("{} of {} is at its highest level", UpgradeName(kind), item));
    }
    const double cost = GetUpgradeCost(kind, item, world, zoneIndex);
    if (cost > Currency()) ThrowShort("upgrade", UpgradeName(kind), cost);
    PlayerPreferences::SetInt(View(BuildWorldZoneKey(*this, UpgradeName(kind), item, world, zoneIndex)), level + 1);
    SetCurrency(Currency() - cost);
    LogUpgrade("Upgrade", UpgradeName(kind), level + 1, cost);
    ShowInterstitial(AdvertServedReason::Upgrade, nullptr, nullptr);
    AreaUpgradeHasChangedLevel(kind, item, level + 1);
}

// Counts from 0 to 2. The two kinds are tested independently and nothing is set aside in between,
// so a result of 2 does not mean that the balance covers both.
int IdleTemplateGameManager::GetSoldierClassAvailableUpgrades(std::string_view classId) const {
    return int{CanUpgrade(IdleUpgrade::SoldierClassRate, classId, IgnoreCost::No)} +
           int{CanUpgrade(IdleUpgrade::SoldierClassValue, classId, IgnoreCost::No)};
}

// Ornaments.

int IdleTemplateGameManager::GetOrnamentLevel(std::string_view id, int world) const {
    // Ornament levels are stored per world, without a zone. The key is the ornament's id, not the
    // name of an upgrade kind.
    const int stored = PlayerPreferences::GetIntOrSetDefault(View(BuildWorldKey(*this, id, {}, world)), 0);
    return ClampLevel(stored, GetMaximumOrnamentUpgradeLevel(id, world));
}

double IdleTemplateGameManager::GetOrnamentUpgradeCost(std::string_view id, int world) const {
    const auto& ornament = GetOrnament(id, world);
    const int level = GetOrnamentLevel(id, world);
    if (level < 0) throw OutOfRangeError(fmt::format("Ornament {} has no levels", id));
    return ornament.upgradeList[static_cast<std::size_t>(level)].cost;
}

bool IdleTemplateGameManager::GetOrnamentUnlocked(std::string_view id, int world) const {
    return Level() >= GetOrnament(id, world).unlockLevel;
}

// The level comparison must stay on the left: with an empty upgrade list it can end the test
// before the price lookup, which throws when there is no level.
bool IdleTemplateGameManager::CanUpgradeOrnament(std::string_view id, int world) const {
    return GetOrnamentLevel(id, world) < GetMaximumOrnamentUpgradeLevel(id, world) &&
           GetOrnamentUpgradeCost(id, world) <= Currency();
}

void IdleTemplateGameManager::UpgradeOrnament(std::string_view id, int world) {
    const int level = GetOrnamentLevel(id, world);
    if (level >= GetMaximumOrnamentUpgradeLevel(id, world)) {
        throw InvalidOperationError(fmt::format("Ornament {} is at its highest level", id));
    }
    // Has to be read before the new level is stored, because GetOrnamentUpgradeCost looks at the
    // stored level and would then give the price of the following step.
    const double cost = GetOrnamentUpgradeCost(id, world);
    if (cost > Currency()) ThrowShort("upgrade ornament", id, cost);
    PlayerPreferences::SetInt(View(BuildWorldKey(*this, id, {}, world)), level + 1);
    SetCurrency(Currency() - cost);
    LogUpgrade("Ornament", id, level + 1, cost);
    ShowInterstitial(AdvertServedReason::Ornament, nullptr, nullptr);
    OrnamentLevelHasChanged(std::pair(id, world), level + 1);
}

// Areas and zones.

bool IdleTemplateGameManager::GetAreaUnlocked(std::string_view area) const {
    // Three ways to count as unlocked, tried in turn: the two fixed areas, a flag stored for the
    // current world, or a price of zero. An area without a configuration throws only if the first
    // two tests miss.
    if (area == AreaName(AreaId::BusStop) || area == AreaName(AreaId::Entrance)) return true;
    if (PreferenceStoreHelper::GetBoolean(View(BuildAreaUnlockedKey(*this, area, World())), false)) return true;
    return GetArea(area).cost <= std::numeric_limits<double>::denorm_min();
}

// Walks the areas in table order and notes whether those before the wanted one are unlocked. If
// the first is unlocked and the second is not, asking for the third gives PreviousLocked; with
// unlockInAnyOrder only the price is left to decide. IgnoreCost skips the price but not the order.
auto IdleTemplateGameManager::CanUnlockArea(std::string_view area, IgnoreCost ignoreCost, bool unlockInAnyOrder) const
    -> AreaUnlockState {
    bool allPrevious = true;
    for (const auto& node : areas) {
        if (AreaName(node->areaId) == area) {
            if (ignoreCost == IgnoreCost::Yes) {
                return allPrevious ? AreaUnlockState::CanUnlock : AreaUnlockState::PreviousLocked;
            }
            if (!allPrevious) return AreaUnlockState::PreviousLocked;
            return Currency() < node->cost ? AreaUnlockState::TooExpensive : AreaUnlockState::CanUnlock;
        }
        // Once one earlier area is locked, the short circuit spares the lookups for the rest.
        if (!unlockInAnyOrder) allPrevious = allPrevious && GetAreaUnlocked(node->areaId);
    }
    return unlockInAnyOrder ? AreaUnlockState::TooExpensive : AreaUnlockState::PreviousLocked;
}

// The first test also turns away the fixed and the free areas, which GetAreaUnlocked reports as
// unlocked without a stored flag.
void IdleTemplateGameManager::UnlockArea(std::string_view area) {
    if (GetAreaUnlocked(area)) throw InvalidOperationError(fmt::format("Area {} is already unlocked", area));
    const double cost = GetArea(area).cost;
    if (cost > Currency()) ThrowShort("unlock area", area, cost);
    PreferenceStoreHelper::SetBoolean(View(BuildAreaUnlockedKey(*this, area, World())), true);
    SetCurrency(Currency() - cost);
    LogCurrencySink("AreaUnlocked", area, cost);
    ShowInterstitial(AdvertServedReason::Upgrade, nullptr, nullptr);
    AreaHasUnlocked(area);
}

// Zone 0 is refused first, so the lookup of zoneIndex - 1 below never goes under zero; GetZone
// throws for the other invalid indexes. IgnoreCost waives the price alone, while the player's
// level and the previous zone still count.
bool IdleTemplateGameManager::CanUnlockZone(int zoneIndex, IgnoreCost ignoreCost) const {
    if (zoneIndex == 0) throw InvalidOperationError("Zone zero is implicitly unlocked");
    const auto& node = GetZone(zoneIndex);
    if (Level() < node.unlockLevel || !GetZoneUnlocked(zoneIndex - 1)) return false;
    return ignoreCost == IgnoreCost::Yes || Currency() >= node.cost;
}

void IdleTemplateGameManager::UnlockZone(int zoneIndex) {
    if (GetZoneUnlocked(zoneIndex)) throw InvalidOperationError(fmt::format("Zone {} is already unlocked", zoneIndex));
    const double cost = GetZone(zoneIndex).cost;
    if (cost > Currency()) ThrowShort("unlock zone", fmt::format("{}", zoneIndex), cost);
    PreferenceStoreHelper::SetBoolean(View(BuildZoneUnlockedKey(*this, zoneIndex, World())), true);
    SetCurrency(Currency() - cost);
    LogCurrencySink("ZoneUnlocked", std::to_string(zoneIndex), cost);
    ShowInterstitial(AdvertServedReason::Upgrade, nullptr, nullptr);
    ZoneHasUnlocked(zoneIndex);
}

// A class has no unlock flag of its own: it opens together with the area it depends on. An unknown
// class gives false.
bool IdleTemplateGameManager::GetSoldierClassUnlocked(std::string_view classId) const {
    const auto* modifier = FindSoldierClass(classId);
    return modifier && GetAreaUnlocked(modifier->unlockDependency);
}

std::vector<std::string> IdleTemplateGameManager::GetSoldierClassUnlockedIds() const {
    std::vector<std::string> ids;
    for (const auto& modifier : soldierClasses) {
        if (GetAreaUnlocked(modifier->unlockDependency)) ids.push_back(modifier->classId);
    }
    return ids;
}

// Pay.

void IdleTemplateGameManager::ProcessProduct(AreaId area, std::string_view classId, int count, Object* reference,
                                             int zoneIndex) {
    // Works from the price of one product up to the total. A value of 10 with a class multiplier
    // of 1.5 and a row rate of 2 makes 30; a product multiplier of 2 makes the unit 60, and a
    // count of 3 pays 180.
    double value = GetProductValue(AreaName(area), zoneIndex);
    // The class's value upgrade is sold as a bonus on pay, so it is paid, where the class has a row for its level.
    if (!classId.empty() && FindSoldierClass(classId)) {
        const UpgradeRow* row =
            Row(IdleUpgrade::SoldierClassValue, GetUpgradeLevel(IdleUpgrade::SoldierClassValue, classId));
        // The class multiplier applies only together with the row's rate: without a rate, neither
        // is used and the plain value is paid.
        if (row && row->rate) value *= GetSoldierClassValueMultiplier(classId) * *row->rate;
    }
    const double unit = value * ProductMultiplier();
    const double amount = unit * count;
    // With a bank, the pay goes to the bank's balance and not to Currency(), which the purchase
    // methods check.
    if (SupportsBank()) {
        SetBankCurrency(BankCurrency() + amount);
    } else {
        SetCurrency(Currency() + amount);
    }
    // The sum is formed in 64 bits so that a large count cannot overflow an int before
    // SaturatedInt brings it back to one.
    SetXp(SaturatedInt(std::int64_t{Xp()} + std::int64_t{count} * XpMultiplier()));
    AccumulateProduct(count, amount);
    // Listeners get the price of one product, not the total, and have to multiply by the count
    // themselves.
    ProductHasProcessed(count, unit, reference);
}

// Display values.

double IdleTemplateGameManager::GetUpgradeLevelDisplay(IdleUpgrade kind, std::string_view item) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, item));
    if (!row) throw KeyNotFoundError(fmt::format("{} has no level for {}", UpgradeName(kind), item));
    return row->display;
}

// Null covers two cases: no row for the level, or a row whose name is empty in the data. The
// string belongs to the data row, so the caller must not free it.
const std::string* IdleTemplateGameManager::GetUpgradeLevelDisplayName(IdleUpgrade kind) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind));
    return row ? row->displayName : nullptr;
}

const std::string* IdleTemplateGameManager::GetUpgradeLevelDisplayName(IdleUpgrade kind, std::string_view item) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, item));
    return row ? row->displayName : nullptr;
}

std::optional<std::string> IdleTemplateGameManager::GetUpgradeLevelDisplayMultiplier(IdleUpgrade kind,
                                                                                     std::string_view item) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, item));
    if (!row || !row->displayMultiplier) return std::nullopt;
    return FormatNumber(*row->displayMultiplier, "0.00");
}

// AddUpgrade sets milestones only for nodes that derive from MetaDataStorageIdleProduct, so other
// kinds have none to report.
std::optional<std::pair<int, int>> IdleTemplateGameManager::GetMilestones(IdleUpgrade kind, AreaId area) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, area));
    return row ? row->milestones : std::nullopt;
}

std::optional<std::string> IdleTemplateGameManager::GetUpgradeSubtitle(IdleUpgrade kind) const {
    auto* data = FindManager<TemplateDataManager>(GetInitialiser());
    if (!data) return std::nullopt;
    const std::string key =
        LocalisationHelper::FormatLocalisationKey("idle", "level_prefix_" + ToLowerAscii(UpgradeName(kind)));
    std::string text = data->ConvertLocalisationText(key);
    // Getting the key back unchanged is taken to mean that there is no text for it, so the raw key
    // is not shown to the player.
    if (text == key) return std::nullopt;
    return text;
}

}  // namespace Template
