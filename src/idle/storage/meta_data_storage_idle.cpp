#include "idle/storage/meta_data_storage_idle.h"

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace Template {

namespace {

using Optional = DataStorageNode::OptionalColumnAttribute;
using KeepCase = DataStorageNode::PreserveCaseAttribute;

/// Numbers in display names, as the default number format writes them.
std::string Number(double value) {
    return FormatNumber(value);
}

}  // namespace

std::string MetaDataStorageNodeIdle::GetDisplayName(int index, const NodeList&) const {
    return Name().empty() ? fmt::format("{}", index) : Name();
}

void MetaDataStorageIdleGlobals::Describe(TypeBuilder<MetaDataStorageIdleGlobals>& type) {
    using T = MetaDataStorageIdleGlobals;
    type.Base<MetaDataStorageNodeIdle>()
        .Marked(SingleElementAttribute())
        .Field("cycleTime", &T::cycleTime)
        .Field("minimumOfflineTime", &T::minimumOfflineTime)
        .Field("maximumOfflineTime", &T::maximumOfflineTime)
        .Field("maximumManagedOfflineTime", &T::maximumManagedOfflineTime)
        .Field("offlineAdvertMultiplier", &T::offlineAdvertMultiplier)
        .Field("levelUpAdvertMultiplier", &T::levelUpAdvertMultiplier)
        .Field("bankCollectAdvertMultiplier", &T::bankCollectAdvertMultiplier, Optional())
        .Field("minimumOpportunityLockout", &T::minimumOpportunityLockout)
        .Field("levelUpValueTime", &T::levelUpValueTime)
        .Field("useWorldId", &T::useWorldId, Optional())
        .Field("crossPromotionDuration", &T::crossPromotionDuration)
        .Field("graduationEarnMultiplier", &T::graduationEarnMultiplier);
}

void MetaDataStorageIdleLevelUp::Describe(TypeBuilder<MetaDataStorageIdleLevelUp>& type) {
    type.Base<MetaDataStorageNodeIdle>()
        .Field("xp", &MetaDataStorageIdleLevelUp::xp)
        .Field("reward", &MetaDataStorageIdleLevelUp::reward);
}

std::string MetaDataStorageIdleLevelUp::GetDisplayName(int index, const NodeList&) const {
    return fmt::format("L{} xp {} reward {}", index + 1, xp, Number(reward));
}

void MetaDataStorageIdleModifier::Describe(TypeBuilder<MetaDataStorageIdleModifier>& type) {
    using T = MetaDataStorageIdleModifier;
    type.Base<MetaDataStorageNodeIdle>()
        .Field("unlockLevel", &T::unlockLevel)
        .Field("inputRateMultiplier", &T::inputRateMultiplier)
        .Field("inputRateCostMultiplier", &T::inputRateCostMultiplier)
        .Field("inputCapacity1CostMultiplier", &T::inputCapacity1CostMultiplier)
        .Field("inputCapacity2CostMultiplier", &T::inputCapacity2CostMultiplier)
        .Field("productValueMultiplier", &T::productValueMultiplier)
        .Field("productCostMultiplier", &T::productCostMultiplier)
        .Field("processingRateMultiplier", &T::processingRateMultiplier)
        .Field("processingCostMultiplier", &T::processingCostMultiplier)
        .Field("processingCapacity1CostMultiplier", &T::processingCapacity1CostMultiplier)
        .Field("processingCapacity2CostMultiplier", &T::processingCapacity2CostMultiplier)
        .Field("outputRateMultiplier", &T::outputRateMultiplier)
        .Field("outputRateCostMultiplier", &T::outputRateCostMultiplier)
        .Field("outputCapacity1CostMultiplier", &T::outputCapacity1CostMultiplier)
        .Field("outputCapacity2CostMultiplier", &T::outputCapacity2CostMultiplier)
        .Field("deliveryRateMultiplier", &T::deliveryRateMultiplier)
        .Field("deliveryRateCostMultiplier", &T::deliveryRateCostMultiplier)
        .Field("deliveryCapacity1CostMultiplier", &T::deliveryCapacity1CostMultiplier)
        .Field("deliveryCapacity2CostMultiplier", &T::deliveryCapacity2CostMultiplier);
}

void MetaDataStorageIdleWorld::Describe(TypeBuilder<MetaDataStorageIdleWorld>& type) {
    using T = MetaDataStorageIdleWorld;
    type.Base<MetaDataStorageIdleModifier>()
        .Field("world", &T::world)
        .Field("id", &T::id, Optional())
        .Field("currencyPrefix", &T::currencyPrefix, KeepCase())
        .Field("currencySuffix", &T::currencySuffix, KeepCase(), Optional())
        .Field("initialCurrency", &T::initialCurrency);
}

void MetaDataStorageIdleZone::Describe(TypeBuilder<MetaDataStorageIdleZone>& type) {
    type.Base<MetaDataStorageIdleModifier>().Field("cost", &MetaDataStorageIdleZone::cost);
}

std::string MetaDataStorageIdleZone::GetDisplayName(int index, const NodeList&) const {
    return fmt::format("Zone {}", index);
}

void MetaDataStorageIdleAreasModifier::Describe(TypeBuilder<MetaDataStorageIdleAreasModifier>& type) {
    using T = MetaDataStorageIdleAreasModifier;
    type.Base<MetaDataStorageNodeIdle>()
        .Field("areaId", &T::areaId)
        .Field("unlockLevel", &T::unlockLevel)
        .Field("cost", &T::cost)
        .Field("productValueMultiplier", &T::productValueMultiplier)
        .Field("productCostMultiplier", &T::productCostMultiplier)
        .Field("processingRateMultiplier", &T::processingRateMultiplier)
        .Field("processingCostMultiplier", &T::processingCostMultiplier)
        .Field("processingCapacity1CostMultiplier", &T::processingCapacity1CostMultiplier)
        .Field("processingCapacity2CostMultiplier", &T::processingCapacity2CostMultiplier)
        .Field("processingCapacity1Max", &T::processingCapacity1Max)
        .Field("processingCapacity2Max", &T::processingCapacity2Max);
}

void MetaDataStorageIdleUpgrade::Describe(TypeBuilder<MetaDataStorageIdleUpgrade>& type) {
    type.Base<MetaDataStorageNodeIdle>()
        .Field("cost", &MetaDataStorageIdleUpgrade::cost)
        .Field("display", &MetaDataStorageIdleUpgrade::display)
        .Field("displayName", &MetaDataStorageIdleUpgrade::displayName, Optional());
}

std::string MetaDataStorageIdleUpgrade::GetDisplayName(int index, const NodeList&) const {
    return fmt::format("Level {}", index);
}

void MetaDataStorageIdleRate::Describe(TypeBuilder<MetaDataStorageIdleRate>& type) {
    type.Base<MetaDataStorageIdleUpgrade>()
        .Field("multiplier", &MetaDataStorageIdleRate::multiplier)
        .Field("time", &MetaDataStorageIdleRate::time);
}

void MetaDataStorageIdleCapacity::Describe(TypeBuilder<MetaDataStorageIdleCapacity>& type) {
    type.Base<MetaDataStorageIdleUpgrade>().Field("amount", &MetaDataStorageIdleCapacity::amount);
}

void MetaDataStorageIdleProduct::Describe(TypeBuilder<MetaDataStorageIdleProduct>& type) {
    using T = MetaDataStorageIdleProduct;
    type.Base<MetaDataStorageIdleUpgrade>()
        .Field("value", &T::value)
        .Field("displayMultiplier", &T::displayMultiplier)
        .Field("nextMilestone", &T::nextMilestone, Optional())
        .Field("lastMilestone", &T::lastMilestone, Optional());
}

void MetaDataStorageIdleSoldierClassMultiplier::Describe(TypeBuilder<MetaDataStorageIdleSoldierClassMultiplier>& type) {
    type.Base<MetaDataStorageIdleUpgrade>().Field("multiplier", &MetaDataStorageIdleSoldierClassMultiplier::multiplier);
}

std::string MetaDataStorageIdleSoldierClassMultiplier::GetDisplayName(int index, const NodeList&) const {
    return fmt::format("Class multiplier: {}", index);
}

void MetaDataStorageIdleInput3Modifier::Describe(TypeBuilder<MetaDataStorageIdleInput3Modifier>& type) {
    using T = MetaDataStorageIdleInput3Modifier;
    type.Base<MetaDataStorageIdleUpgrade>()
        .Field("id", &T::id)
        .Field("unlockLevel", &T::unlockLevel)
        .Field("inputRateCost", &T::inputRateCost)
        .Field("inputCapacityCost", &T::inputCapacityCost);
}

void MetaDataStorageIdleSoldierClassModifier::Describe(TypeBuilder<MetaDataStorageIdleSoldierClassModifier>& type) {
    using T = MetaDataStorageIdleSoldierClassModifier;
    type.Base<MetaDataStorageNodeIdle>()
        .Field("classId", &T::classId)
        .Field("unlockDependency", &T::unlockDependency)
        .Field("productValueMultiplier", &T::productValueMultiplier)
        .Field("productValueCostMultiplier", &T::productValueCostMultiplier)
        .Field("processingRateMultiplier", &T::processingRateMultiplier)
        .Field("processingRateCostMultiplier", &T::processingRateCostMultiplier);
}

void MetaDataStorageIdleSoldierClassProfiles::Describe(TypeBuilder<MetaDataStorageIdleSoldierClassProfiles>& type) {
    using T = MetaDataStorageIdleSoldierClassProfiles;
    type.Base<MetaDataStorageNodeIdle>()
        .Field("classId", &T::classId)
        .Field("area1", &T::area1)
        .Field("area2", &T::area2, Optional())
        .Field("area3", &T::area3, Optional())
        .Field("area4", &T::area4, Optional())
        .Field("area5", &T::area5, Optional())
        .Field("area6", &T::area6, Optional())
        .Field("area7", &T::area7, Optional())
        .Field("area8", &T::area8, Optional())
        .Field("area9", &T::area9, Optional())
        .Field("area10", &T::area10, Optional())
        .Field("area11", &T::area11, Optional())
        .Field("area12", &T::area12, Optional())
        .Field("area13", &T::area13, Optional());
}

void MetaDataStorageIdleOrnament::Describe(TypeBuilder<MetaDataStorageIdleOrnament>& type) {
    using T = MetaDataStorageIdleOrnament;
    type.Base<MetaDataStorageNodeIdle>()
        .Field("id", &T::id)
        .Field("unlockLevel", &T::unlockLevel)
        .Field("world", &T::world)
        .Field("modify", &T::modify)
        .Field("upgradeList", &T::upgradeList);
}

std::string MetaDataStorageIdleOrnament::GetDisplayName(int, const NodeList&) const {
    return fmt::format("{} on world {}", id, world + 1);
}

void MetaDataStorageIdleUnlocks::Describe(TypeBuilder<MetaDataStorageIdleUnlocks>& type) {
    type.Base<MetaDataStorageNodeIdle>()
        .Field("type", &MetaDataStorageIdleUnlocks::type)
        .Field("lockout", &MetaDataStorageIdleUnlocks::lockout)
        .Field("levelInterval", &MetaDataStorageIdleUnlocks::levelInterval);
}

void MetaDataStorageIdleButton::Describe(TypeBuilder<MetaDataStorageIdleButton>& type) {
    type.Base<MetaDataStorageNodeIdle>().Field("type", &MetaDataStorageIdleButton::type);
}

void MetaDataStorageIdleOpportunity::Describe(TypeBuilder<MetaDataStorageIdleOpportunity>& type) {
    using T = MetaDataStorageIdleOpportunity;
    type.Base<MetaDataStorageNodeIdle>()
        .Field("offerDuration", &T::offerDuration)
        .Field("duration", &T::duration)
        .Field("lockout", &T::lockout)
        .Field("multiplier", &T::multiplier);
}

std::string MetaDataStorageIdleOpportunity::GetDisplayName(int, const NodeList&) const {
    return fmt::format("x{} {}s", FormatNumber(multiplier), duration);
}

void MetaDataStorageIdleBoostOpportunity::Describe(TypeBuilder<MetaDataStorageIdleBoostOpportunity>& type) {
    type.Base<MetaDataStorageIdleOpportunity>().Field("type", &MetaDataStorageIdleBoostOpportunity::type);
}

std::string MetaDataStorageIdleBoostOpportunity::GetDisplayName(int index, const NodeList& nodeList) const {
    return fmt::format("{} boost {}", EnumName(type), MetaDataStorageIdleOpportunity::GetDisplayName(index, nodeList));
}

std::string MetaDataStorageIdleBoostOpportunity::Placement() const {
    return ToLowerAscii(EnumName(type)) + "_boost";
}

void MetaDataStorageIdleMultiplierOpportunity::Describe(TypeBuilder<MetaDataStorageIdleMultiplierOpportunity>& type) {
    type.Base<MetaDataStorageIdleOpportunity>().Field("id", &MetaDataStorageIdleMultiplierOpportunity::id);
}

std::string MetaDataStorageIdleMultiplierOpportunity::GetDisplayName(int index, const NodeList& nodeList) const {
    return "Multiplier " + MetaDataStorageIdleOpportunity::GetDisplayName(index, nodeList);
}

std::string MetaDataStorageIdleMultiplierOpportunity::Placement() const {
    return fmt::format("timed_income_boost_{}", id);
}

void MetaDataStorageIdleRewardOpportunity::Describe(TypeBuilder<MetaDataStorageIdleRewardOpportunity>& type) {
    type.Base<MetaDataStorageIdleOpportunity>()
        .Field("type", &MetaDataStorageIdleRewardOpportunity::type)
        .Field("id", &MetaDataStorageIdleRewardOpportunity::id, Optional());
}

std::string MetaDataStorageIdleRewardOpportunity::GetDisplayName(int index, const NodeList& nodeList) const {
    return fmt::format("{} reward {}", EnumName(type), MetaDataStorageIdleOpportunity::GetDisplayName(index, nodeList));
}

std::string MetaDataStorageIdleRewardOpportunity::Placement() const {
    return (id.empty() ? ToLowerAscii(EnumName(type)) : id) + "_placement";
}

}  // namespace Template
