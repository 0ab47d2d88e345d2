/*
 * Turns upgrade levels and table rows into the numbers of the idle economy: costs, rates, times,
 * capacities, product values and income. A lookup takes the level for a kind, world and zone,
 * reads the matching row and scales it by factors from the world, zone, area, game and ornaments.
 * The results build on one another: product value times volume is an area's yield, and yields
 * summed over unlocked zones and areas give the total. A limit absent from the tables reads as the
 * largest number of its type, whereas a kind without a factor raises an error.
 */
#include "idle/idle_template_game_manager.h"

#include <limits>

#include "idle/idle_economy_detail.h"

namespace Template {

using namespace IdleEconomyDetail;

namespace {

// Stands for a missing row, rate or time: as a rate it means no limit, as a time a cycle that in
// practice does not end.
constexpr double LargestDouble = std::numeric_limits<double>::max();
constexpr std::int32_t LargestInt = std::numeric_limits<std::int32_t>::max();

// Being noreturn, it lets the factor functions below end on this call without a return value. A
// kind that has no name is reported by its number instead, and then the text does not mention
// which factor was asked for.
[[noreturn]] void ThrowNoFactor(std::string_view which, IdleUpgrade kind) {
    const std::string_view name = UpgradeName(kind);
    if (name.empty()) {
        throw InvalidOperationError(
            fmt::format("Cannot get the cost multiplier for: {}", static_cast<std::int32_t>(kind)));
    }
    throw InvalidOperationError(fmt::format("Cannot get the {} multiplier for: {}", which, name));
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind here. A value outside the list falls through to the throw.
double CostFactor(const MetaDataStorageIdleModifier& m, IdleUpgrade kind) {
    switch (kind) {
        case IdleUpgrade::InputRate: return m.inputRateCostMultiplier;
        case IdleUpgrade::InputCapacity1: return m.inputCapacity1CostMultiplier;
        case IdleUpgrade::Input3Rate:
        case IdleUpgrade::Input3Capacity1:
        case IdleUpgrade::Input3Modifier:
        case IdleUpgrade::SoldierClassValue:
        // These kinds have no field in the modifier, and 1 leaves a product of factors unchanged,
        // so callers can multiply without a special case.
        case IdleUpgrade::SoldierClassRate: return 1;
        case IdleUpgrade::Product: return m.productCostMultiplier;
        case IdleUpgrade::ProcessingRate: return m.processingCostMultiplier;
        case IdleUpgrade::ProcessingCapacity1: return m.processingCapacity1CostMultiplier;
        case IdleUpgrade::ProcessingCapacity2: return m.processingCapacity2CostMultiplier;
        case IdleUpgrade::InputCapacity2: return m.inputCapacity2CostMultiplier;
        case IdleUpgrade::OutputRate: return m.outputRateCostMultiplier;
        case IdleUpgrade::OutputCapacity1: return m.outputCapacity1CostMultiplier;
        case IdleUpgrade::OutputCapacity2: return m.outputCapacity2CostMultiplier;
        case IdleUpgrade::DeliveryRate: return m.deliveryRateCostMultiplier;
        case IdleUpgrade::DeliveryCapacity1: return m.deliveryCapacity1CostMultiplier;
        case IdleUpgrade::DeliveryCapacity2: return m.deliveryCapacity2CostMultiplier;
    }
    ThrowNoFactor("cost", kind);
}

// Just the four rate kinds have a factor. Asking for another kind is an error rather than a
// neutral 1, so a wrong kind passed to GetRate shows up as soon as a row with a rate is found.
double RateFactor(const MetaDataStorageIdleModifier& m, IdleUpgrade kind) {
    switch (kind) {
        case IdleUpgrade::InputRate: return m.inputRateMultiplier;
        case IdleUpgrade::ProcessingRate: return m.processingRateMultiplier;
        case IdleUpgrade::OutputRate: return m.outputRateMultiplier;
        case IdleUpgrade::DeliveryRate: return m.deliveryRateMultiplier;
        default: ThrowNoFactor("rate", kind);
    }
}

double ValueFactor(const MetaDataStorageIdleModifier& m, IdleUpgrade kind) {
    if (kind == IdleUpgrade::Product) return m.productValueMultiplier;
    ThrowNoFactor("value", kind);
}

bool IsClassKind(IdleUpgrade kind) {
    return kind == IdleUpgrade::SoldierClassValue || kind == IdleUpgrade::SoldierClassRate;
}

}  // namespace

// Factors.

double IdleTemplateGameManager::GetWorldCostMuliplier(IdleUpgrade kind, int world) const {
    return CostFactor(GetWorld(world), kind);
}
double IdleTemplateGameManager::GetWorldRateMuliplier(IdleUpgrade kind, int world) const {
    return RateFactor(GetWorld(world), kind);
}
double IdleTemplateGameManager::GetWorldValueMuliplier(IdleUpgrade kind, int world) const {
    return ValueFactor(GetWorld(world), kind);
}
double IdleTemplateGameManager::GetZoneCostMuliplier(IdleUpgrade kind, int zoneIndex) const {
    // With fewer than two zones the zone is not looked up at all, so neither the index nor the
    // kind is checked and the factor is 1. The same holds for the rate and value versions below.
    return ZoneCount() < 2 ? 1 : CostFactor(GetZone(zoneIndex), kind);
}
double IdleTemplateGameManager::GetZoneRateMuliplier(IdleUpgrade kind, int zoneIndex) const {
    return ZoneCount() < 2 ? 1 : RateFactor(GetZone(zoneIndex), kind);
}
double IdleTemplateGameManager::GetZoneValueMuliplier(IdleUpgrade kind, int zoneIndex) const {
    return ZoneCount() < 2 ? 1 : ValueFactor(GetZone(zoneIndex), kind);
}

double IdleTemplateGameManager::GetAreaCostModifier(IdleUpgrade kind, std::string_view item) const {
    // The bus stop is priced without an area factor, and this test comes first so that no kind can
    // reach the lookups or the throw for it.
    if (item == AreaName(AreaId::BusStop)) return 1;
    switch (kind) {
        case IdleUpgrade::Input3Rate:
        case IdleUpgrade::Input3Capacity1:
            // An item without a gate modifier leaves the switch and ends in the ArgumentError
            // below.
            if (const auto* gate = GetGateModifier(item)) {
                return kind == IdleUpgrade::Input3Rate ? gate->inputRateCost : gate->inputCapacityCost;
            }
            break;
        case IdleUpgrade::Product: return GetArea(item).productCostMultiplier;
        case IdleUpgrade::ProcessingRate: return GetArea(item).processingCostMultiplier;
        case IdleUpgrade::ProcessingCapacity1: return GetArea(item).processingCapacity1CostMultiplier;
        case IdleUpgrade::ProcessingCapacity2: return GetArea(item).processingCapacity2CostMultiplier;
        case IdleUpgrade::SoldierClassValue:
        case IdleUpgrade::SoldierClassRate: return GetSoldierClassUpgradeCostMultiplier(kind, item);
        default: break;
    }
    throw ArgumentError(fmt::format("There is no modifier for {} and {}", UpgradeName(kind), item));
}

double IdleTemplateGameManager::GetAreaValueModifier(IdleUpgrade kind, std::string_view area) const {
    // For ProcessingRate the factor scales a time in GetTime, so a larger number makes the area
    // slower: a row time of 4 with a factor of 0.5 gives 2. Other kinds than these two are left
    // unscaled.
    if (kind == IdleUpgrade::ProcessingRate) return GetArea(area).processingRateMultiplier;
    if (kind == IdleUpgrade::Product) return GetArea(area).productValueMultiplier;
    return 1;
}

double IdleTemplateGameManager::GetSoldierClassUpgradeCostMultiplier(IdleUpgrade kind, std::string_view classId) const {
    // The kind is checked before the class is looked up, because the final choice treats whatever
    // is not SoldierClassValue as the rate upgrade.
    if (!IsClassKind(kind)) throw ArgumentError(fmt::format("{} is not a soldier class upgrade.", UpgradeName(kind)));
    const auto* modifier = FindSoldierClass(classId);
    if (!modifier) throw KeyNotFoundError(fmt::format("There is no soldier class {}", classId));
    return kind == IdleUpgrade::SoldierClassValue ? modifier->productValueCostMultiplier
                                                  : modifier->processingRateCostMultiplier;
}

// Costs, rates, times, capacities and values.

double IdleTemplateGameManager::GetUpgradeCost(IdleUpgrade kind, int world, int zoneIndex) const {
    // The row for the current level gives the base cost, and the factors multiply it. A cost of
    // 100 with a world factor of 2, a zone factor of 1.5 and a game factor of 1 comes to 300.
    const double cost = CostRow(kind, GetUpgradeLevel(kind, world, zoneIndex)).cost;
    return cost * GetWorldCostMuliplier(kind, world) * GetZoneCostMuliplier(kind, zoneIndex) *
           GetGameCostMuliplier(kind, world, zoneIndex);
}

double IdleTemplateGameManager::GetUpgradeCost(IdleUpgrade kind, std::string_view item, int world,
                                               int zoneIndex) const {
    const double cost = CostRow(kind, GetUpgradeLevel(kind, item, world, zoneIndex)).cost;
    // Soldier class upgrades take their own class factor alone: world, zone and game factors do
    // not apply to them, and the item is a class id here, not an area name.
    if (IsClassKind(kind)) return cost * GetSoldierClassUpgradeCostMultiplier(kind, item);
    return cost * GetAreaCostModifier(kind, item) * GetWorldCostMuliplier(kind, world) *
           GetZoneCostMuliplier(kind, zoneIndex) * GetGameCostMuliplier(kind, world, zoneIndex);
}

double IdleTemplateGameManager::GetRate(IdleUpgrade kind, AreaId area, int world, int zoneIndex) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, AreaName(area), world, zoneIndex));
    // The early return keeps the placeholder as it is. Multiplied by a factor above 1, the largest
    // double would become infinity.
    if (!row || !row->rate) return LargestDouble;
    return *row->rate * GetWorldRateMuliplier(kind, world) * GetZoneRateMuliplier(kind, zoneIndex) *
           GetGameRateMuliplier(kind, world, zoneIndex) * GetOrnamentMultiplier(kind, world);
}

double IdleTemplateGameManager::GetTime(IdleUpgrade kind, std::string_view item, int world, int zoneIndex) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, item, world, zoneIndex));
    if (!row || !row->time) return LargestDouble;
    return *row->time * GetAreaValueModifier(kind, item);
}

double IdleTemplateGameManager::GetTime(IdleUpgrade kind, int world, int zoneIndex) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, world, zoneIndex));
    // Without an item there is no area factor to apply, so the row's time is returned as it
    // stands.
    return row && row->time ? *row->time : LargestDouble;
}

std::int32_t IdleTemplateGameManager::GetCapacity(IdleUpgrade kind, std::string_view item, int world,
                                                  int zoneIndex) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, item, world, zoneIndex));
    if (!row || !row->capacity) return LargestInt;
    // The sum is formed in 64 bits because the 32-bit one could overflow: 2147483647 plus 1 is
    // still exact here, and SaturatedInt then brings it back to 32 bits.
    return SaturatedInt(std::int64_t{*row->capacity} + GetGameCapacityModifier(kind, world, zoneIndex));
}

std::int32_t IdleTemplateGameManager::GetCapacity(IdleUpgrade kind, int world, int zoneIndex) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, world, zoneIndex));
    if (!row || !row->capacity) return LargestInt;
    return SaturatedInt(std::int64_t{*row->capacity} + GetGameCapacityModifier(kind, world, zoneIndex));
}

std::int32_t IdleTemplateGameManager::GetCapacity(IdleUpgrade kind1, IdleUpgrade kind2, std::string_view item,
                                                  int world, int zoneIndex) const {
    // The tighter of two limits wins. A kind without a capacity yields the largest int and so
    // drops out: 12 against a missing capacity gives 12.
    return std::min(GetCapacity(kind1, item, world, zoneIndex), GetCapacity(kind2, item, world, zoneIndex));
}

std::int32_t IdleTemplateGameManager::GetAreaProcessingCapacity(IdleUpgrade kind, AreaId area) const {
    const std::string_view name = AreaName(area);
    switch (kind) {
        // The current world and the manager's own zone are used throughout this method, unlike in
        // GetCapacity, where the caller names them.
        case IdleUpgrade::InputCapacity1: return GetCapacity(kind, name, World(), zone);
        // A fixed capacity that depends on neither level nor area.
        case IdleUpgrade::Input3Capacity1: return 8;
        case IdleUpgrade::ProcessingCapacity1:
        case IdleUpgrade::ProcessingCapacity2:
            // The area's maximum bounds what upgrades and game modifiers can reach: a capacity of
            // 30 with a maximum of 20 gives 20.
            return std::min(GetCapacity(kind, name, World(), zone), GetAreaProessingCapacityCap(kind, name));
        default: throw ArgumentError(fmt::format("{} is not a processing capacity.", UpgradeName(kind)));
    }
}

std::int32_t IdleTemplateGameManager::GetAreaProessingCapacityCap(IdleUpgrade kind, std::string_view area) const {
    if (kind == IdleUpgrade::ProcessingCapacity1) return GetArea(area).processingCapacity1Max;
    if (kind == IdleUpgrade::ProcessingCapacity2) return GetArea(area).processingCapacity2Max;
    return 1;
}

double IdleTemplateGameManager::GetProductValue(std::string_view area, int zoneIndex) const {
    const int world = World();
    const int level = GetUpgradeLevel(IdleUpgrade::Product, area, world, zoneIndex);
    // The level is the index into the list, with level 0 as the first entry. Negative levels must
    // be refused before the cast to size_t, which would turn them into huge indexes.
    if (level < 0 || level >= static_cast<int>(productValueList.size())) {
        throw OutOfRangeError(fmt::format("{} has no product value at level {}", area, level));
    }
    return productValueList[static_cast<std::size_t>(level)] * GetArea(area).productValueMultiplier *
           GetWorldValueMuliplier(IdleUpgrade::Product, world) *
           GetZoneValueMuliplier(IdleUpgrade::Product, zoneIndex) *
           GetGameValueMuliplier(IdleUpgrade::Product, world, zoneIndex) *
           GetOrnamentMultiplier(IdleUpgrade::Product, world);
}

double IdleTemplateGameManager::GetVolume(IdleUpgrade rateKind, AreaId area, IdleUpgrade kind1, IdleUpgrade kind2,
                                          int world, int zoneIndex) const {
    // Rate times the smaller of the two capacities, so raising the larger one alone changes
    // nothing.
    return GetRate(rateKind, area, world, zoneIndex) * GetCapacity(kind1, kind2, AreaName(area), world, zoneIndex);
}

double IdleTemplateGameManager::GetYield(AreaId area, int zoneIndex) const {
    // With a product value of 5, a rate of 2 and capacities of 10 and 6, the volume is 12 and the
    // yield 60.
    return GetProductValue(AreaName(area), zoneIndex) * GetVolume(IdleUpgrade::ProcessingRate, area,
                                                                  IdleUpgrade::ProcessingCapacity1,
                                                                  IdleUpgrade::ProcessingCapacity2, World(), zoneIndex);
}

double IdleTemplateGameManager::Yield() const {
    // A game with fewer than two zones gets 0 here, before any area is visited.
    if (ZoneCount() < 2) return 0;
    double total = 0;
    for (int z = 0; z < ZoneCount(); ++z) {
        if (!GetZoneUnlocked(z)) continue;
        for (const auto& area : areas) {
            // The area check takes no zone, so an unlocked area counts once for every unlocked
            // zone.
            if (GetAreaUnlocked(area->areaId)) total += GetYield(area->areaId, z);
        }
    }
    return total;
}

double IdleTemplateGameManager::GetInputVolume(double seconds) const {
    const std::string_view busStop = AreaName(AreaId::BusStop);
    // Part trips count, as nothing is rounded: 30 seconds at 20 seconds a trip with a capacity of
    // 8 gives 12. If the table has no time, the division makes the result practically 0.
    return seconds / GetTime(IdleUpgrade::InputRate, busStop) *
           GetCapacity(IdleUpgrade::InputCapacity1, busStop, World(), zone);
}

double IdleTemplateGameManager::GetOrnamentMultiplier(IdleUpgrade kind, int world) const {
    double multiplier = 1;
    // The list is picked by the numeric value of the kind, so ornamentsByKind needs an entry for
    // each kind passed in.
    for (const MetaDataStorageIdleOrnament* ornament : ornamentsByKind[static_cast<std::size_t>(kind)]) {
        // An ornament without upgrades has no entry to read and is passed over, as are those of
        // other worlds. The rest multiply together, so 1.5 and 2 give 3, and no match leaves 1.
        if (ornament->world != world || ornament->upgradeList.empty()) continue;
        multiplier *=
            ornament->upgradeList[static_cast<std::size_t>(GetOrnamentLevel(ornament->id, world))].modifyMultiplier;
    }
    return multiplier;
}

double IdleTemplateGameManager::GetSoldierClassUpgradeMultiplier(IdleUpgrade kind, std::string_view classId) const {
    if (!IsClassKind(kind)) throw ArgumentError(fmt::format("{} is not a soldier class upgrade.", UpgradeName(kind)));
    // Both class kinds keep their multiplier in the rate column, including the one that raises
    // product value.
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, classId));
    return row && row->rate ? *row->rate : LargestDouble;
}

}  // namespace Template
