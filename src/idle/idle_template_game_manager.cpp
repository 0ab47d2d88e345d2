#include "idle/idle_template_game_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/preferences/player_preferences.h"
#include "data/preferences/preference_store_helper.h"
#include "engine/audio/audio_system.h"
#include "engine/core/format.h"
#include "engine/scene/application.h"
#include "idle/idle_template_cross_promotion_manager.h"
#include "template/startup/idle_template_initialiser.h"
#include "ui/model/input/haptic_feedback.h"

namespace Template {

namespace {

using Helper::PreferenceStoreHelper;
using Utilities::PlayerPreferences;

constexpr double LargestDouble = std::numeric_limits<double>::max();
constexpr std::int32_t LargestInt = std::numeric_limits<std::int32_t>::max();

/// A stored key, built in place: keys are short, so the queries that read levels every frame allocate nothing.
using KeyText = fmt::basic_memory_buffer<char, 256>;

std::string_view View(const KeyText& key) {
    return {key.data(), key.size()};
}

std::string Text(const KeyText& key) {
    return std::string(View(key));
}

/// Within 0 and the maximum, which is −1 for an empty table and then stays so.
int ClampLevel(int stored, int maximum) {
    return std::min(std::max(stored, 0), maximum);
}

std::int32_t SaturatedInt(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), LargestInt));
}

[[noreturn]] void ThrowNoFactor(std::string_view which, IdleUpgrade kind) {
    const std::string_view name = UpgradeName(kind);
    if (name.empty()) {
        throw InvalidOperationError(
            fmt::format("Cannot get the cost multiplier for: {}", static_cast<std::int32_t>(kind)));
    }
    throw InvalidOperationError(fmt::format("Cannot get the {} multiplier for: {}", which, name));
}

double CostFactor(const MetaDataStorageIdleModifier& m, IdleUpgrade kind) {
    switch (kind) {
        case IdleUpgrade::InputRate: return m.inputRateCostMultiplier;
        case IdleUpgrade::InputCapacity1: return m.inputCapacity1CostMultiplier;
        case IdleUpgrade::Input3Rate:
        case IdleUpgrade::Input3Capacity1:
        case IdleUpgrade::Input3Modifier:
        case IdleUpgrade::SoldierClassValue:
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

bool IsProcessingCapacity(IdleUpgrade kind) {
    return kind == IdleUpgrade::ProcessingCapacity1 || kind == IdleUpgrade::ProcessingCapacity2;
}

bool IsClassKind(IdleUpgrade kind) {
    return kind == IdleUpgrade::SoldierClassValue || kind == IdleUpgrade::SoldierClassRate;
}

std::string Number(double value) {
    return FormatNumber(value);
}

/// Every row that is a `T`, in the storage's order.
template <class T>
std::vector<std::shared_ptr<T>> Rows(const DataManagement::DataStorageAsset& storage) {
    std::vector<std::shared_ptr<T>> rows;
    for (const auto& row : storage.DataStorage()) {
        if (auto typed = std::dynamic_pointer_cast<T>(row)) rows.push_back(std::move(typed));
    }
    return rows;
}

}  // namespace

void IdleTemplateGameManager::Describe(TypeBuilder<IdleTemplateGameManager>& type) {
    type.Base<BasicTemplateGameManager>().Field("AreaIdOrder", &IdleTemplateGameManager::AreaIdOrder);
}

// Deferred changes.

struct IdleTemplateGameManager::DeferredCurrencyChange::Token {};

IdleTemplateGameManager::DeferredCurrencyChange::DeferredCurrencyChange(Token, IdleTemplateGameManager& owner,
                                                                        std::shared_ptr<DeferredCurrencyChange> linked,
                                                                        double value)
    : manager(&owner), link(std::move(linked)), amount(value), world(owner.World()) {
    owner.SetDeferredCurrency(owner.DeferredCurrency() + value);
}

auto IdleTemplateGameManager::DeferredCurrencyChange::Create(IdleTemplateGameManager& manager, double amount)
    -> std::shared_ptr<DeferredCurrencyChange> {
    return std::make_shared<DeferredCurrencyChange>(Token{}, manager, nullptr, amount);
}

auto IdleTemplateGameManager::DeferredCurrencyChange::Create(std::shared_ptr<DeferredCurrencyChange> link,
                                                             double amount) -> std::shared_ptr<DeferredCurrencyChange> {
    IdleTemplateGameManager& manager = Require(link).Manager();
    return std::make_shared<DeferredCurrencyChange>(Token{}, manager, std::move(link), amount);
}

double IdleTemplateGameManager::DeferredCurrencyChange::LinkedAmount() const {
    double total = 0;
    for (const DeferredCurrencyChange* change = this; change; change = change->link.get()) total += change->amount;
    return total;
}

void IdleTemplateGameManager::DeferredCurrencyChange::Release() {
    IdleTemplateGameManager& owner = Manager();
    for (DeferredCurrencyChange* change = this; change; change = change->link.get()) {
        const double value = std::exchange(change->amount, 0.0);
        if (value == 0) continue;
        // Each change moves the balances of the world it was granted in, whichever is current now.
        if (change->world == owner.World()) {
            owner.SetDeferredCurrency(owner.DeferredCurrency() - value);
            owner.SetCurrency(owner.Currency() + value);
        } else {
            const int w = change->world;
            owner.StoreBalance(GameManagerDeferredCurrencyKey, w,
                               owner.StoredBalance(GameManagerDeferredCurrencyKey, w, 0) - value);
            owner.StoreBalance(GameManagerCurrencyKey, w,
                               owner.StoredBalance(GameManagerCurrencyKey, w, owner.GetStartingCurrency(w)) + value);
        }
    }
}

// Keys.

namespace {

void AppendSuffix(KeyText& key, const IdleTemplateGameManager& manager, int world, bool legacy) {
    if (manager.Globals().useWorldId) {
        if (world < 0 || world >= manager.WorldCount()) {
            throw OutOfRangeError(fmt::format("World {} is not in the world list", world));
        }
        fmt::format_to(std::back_inserter(key), "{}", manager.GetWorld(world).id);
    } else if (!legacy || world != 0) {
        fmt::format_to(std::back_inserter(key), "_{}", world);
    }
}

KeyText BuildWorldKey(const IdleTemplateGameManager& manager, std::string_view id, std::string_view item, int world,
                      bool legacy = false) {
    KeyText key;
    fmt::format_to(std::back_inserter(key), "{}_{}", manager.GameManagerKey(), id);
    if (item.data()) fmt::format_to(std::back_inserter(key), "_{}", item);
    AppendSuffix(key, manager, world, legacy);
    return key;
}

KeyText BuildWorldZoneKey(const IdleTemplateGameManager& manager, std::string_view id, std::string_view item, int world,
                          int zone) {
    KeyText key = BuildWorldKey(manager, id, item, world);
    fmt::format_to(std::back_inserter(key), "_{}", zone);
    return key;
}

KeyText BuildPrefixKey(const IdleTemplateGameManager& manager, std::string_view prefix, int world,
                       bool legacy = false) {
    KeyText key;
    key.append(prefix);
    AppendSuffix(key, manager, world, legacy);
    return key;
}

KeyText BuildAreaUnlockedKey(const IdleTemplateGameManager& manager, std::string_view area, int world) {
    KeyText id;
    fmt::format_to(std::back_inserter(id), "{}_", IdleTemplateGameManager::GameManagerAreaUnlockedKey);
    return BuildWorldKey(manager, View(id), area, world);
}

KeyText BuildZoneUnlockedKey(const IdleTemplateGameManager& manager, int zone, int world, bool legacy = false) {
    KeyText id;
    fmt::format_to(std::back_inserter(id), "{}_{}", IdleTemplateGameManager::GameManagerZoneUnlockedKey, zone);
    return BuildWorldKey(manager, View(id), {}, world, legacy);
}

}  // namespace

std::string IdleTemplateGameManager::GetKeySuffix(int world) const {
    KeyText key;
    AppendSuffix(key, *this, world, false);
    return Text(key);
}

std::string IdleTemplateGameManager::GetKeySuffixLegacy(int world) const {
    KeyText key;
    AppendSuffix(key, *this, world, true);
    return Text(key);
}

std::string IdleTemplateGameManager::GetWorldKey(std::string_view id, int world) const {
    return Text(BuildWorldKey(*this, id, {}, world));
}

std::string IdleTemplateGameManager::GetWorldKey(std::string_view id, std::string_view areaId, int world) const {
    return Text(BuildWorldKey(*this, id, areaId.data() ? areaId : "", world));
}

std::string IdleTemplateGameManager::GetWorldZoneKey(std::string_view id, int world, int zone) const {
    return Text(BuildWorldZoneKey(*this, id, {}, world, zone));
}

std::string IdleTemplateGameManager::GetWorldZoneKey(std::string_view id, std::string_view areaId, int world,
                                                     int zone) const {
    return Text(BuildWorldZoneKey(*this, id, areaId.data() ? areaId : "", world, zone));
}

std::string IdleTemplateGameManager::GetWorldKeyLegacy(std::string_view id, int world) const {
    return Text(BuildWorldKey(*this, id, {}, world, true));
}

std::string IdleTemplateGameManager::GetWorldZoneKeyLegacy(std::string_view id, int world, int zone) const {
    KeyText key = BuildWorldKey(*this, id, {}, world, true);
    if (zone > 0) fmt::format_to(std::back_inserter(key), "_{}", zone);
    return Text(key);
}

std::string IdleTemplateGameManager::GetCurrencyKey(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerCurrencyKey, world));
}
std::string IdleTemplateGameManager::GetDeferredCurrencyKey(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerDeferredCurrencyKey, world));
}
std::string IdleTemplateGameManager::GetBankCurrencyKey(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerBankCurrencyKey, world));
}
std::string IdleTemplateGameManager::GetCurrencyKeyLegacy(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerCurrencyKey, world, true));
}
std::string IdleTemplateGameManager::GetDeferredCurrencyKeyLegacy(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerDeferredCurrencyKey, world, true));
}
std::string IdleTemplateGameManager::GetBankCurrencyKeyLegacy(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerBankCurrencyKey, world, true));
}
std::string IdleTemplateGameManager::GetInvalidCurrencyKey(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerInvalidCurrencyKey, world));
}
std::string IdleTemplateGameManager::GetInvalidDeferredCurrencyKey(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerInvalidDeferredCurrencyKey, world));
}
std::string IdleTemplateGameManager::GetInvalidBankCurrencyKey(int world) const {
    return Text(BuildPrefixKey(*this, GameManagerInvalidBankCurrencyKey, world));
}

std::string IdleTemplateGameManager::GetUpgradeLevelKey(IdleUpgrade kind, int world, int zone) const {
    return Text(BuildWorldZoneKey(*this, UpgradeName(kind), {}, world, zone));
}
std::string IdleTemplateGameManager::GetUpgradeLevelKey(IdleUpgrade kind, AreaId area, int world, int zone) const {
    return GetUpgradeLevelKey(kind, AreaName(area), world, zone);
}
std::string IdleTemplateGameManager::GetUpgradeLevelKey(IdleUpgrade kind, std::string_view itemId, int world,
                                                        int zone) const {
    return GetWorldZoneKey(UpgradeName(kind), itemId, world, zone);
}
std::string IdleTemplateGameManager::GetUpgradeLevelKeyLegacy(IdleUpgrade kind, int world, int zone) const {
    return GetWorldZoneKeyLegacy(UpgradeName(kind), world, zone);
}
std::string IdleTemplateGameManager::GetZoneUnlockedKey(int zone, int world) const {
    return Text(BuildZoneUnlockedKey(*this, zone, world));
}
std::string IdleTemplateGameManager::GetZoneUnlockedKeyLegacy(int zone, int world) const {
    return Text(BuildZoneUnlockedKey(*this, zone, world, true));
}
std::string IdleTemplateGameManager::GetAreaUnlockedKey(std::string_view area, int world) const {
    return Text(BuildAreaUnlockedKey(*this, area.data() ? area : "", world));
}
std::string IdleTemplateGameManager::GetAreaUnlockedKey(std::string_view area, int zone, int world) const {
    return GetWorldZoneKey(fmt::format("{}_", GameManagerAreaUnlockedKey), area.data() ? area : "", world, zone);
}
std::string IdleTemplateGameManager::GetOrnamentLevelKey(std::string_view ornamentId, int world) const {
    return GetWorldKey(ornamentId, world);
}
std::string IdleTemplateGameManager::GetOrnamentLevelKeyLegacy(std::string_view ornamentId, int world) const {
    return GetWorldKeyLegacy(ornamentId, world);
}

// Set-up.

template <class T>
void IdleTemplateGameManager::AddUpgrade(const DataManagement::DataStorageAsset& storage, IdleUpgrade kind) {
    std::vector<UpgradeRow>& table = tables[static_cast<std::size_t>(kind)];
    table.clear();
    for (const std::shared_ptr<T>& node : Rows<T>(storage)) {
        UpgradeRow& row = table.emplace_back();
        row.cost = node->cost;
        row.display = node->display;
        if (!node->displayName.empty()) row.displayName = &node->displayName;
        if (const auto* rate = dynamic_cast<const MetaDataStorageIdleRate*>(node.get())) {
            row.rate = rate->multiplier;
            row.time = rate->time;
        }
        if (const auto* capacity = dynamic_cast<const MetaDataStorageIdleCapacity*>(node.get())) {
            row.capacity = capacity->amount;
        }
        if (const auto* product = dynamic_cast<const MetaDataStorageIdleProduct*>(node.get())) {
            row.milestones = std::pair(product->lastMilestone, product->nextMilestone);
            row.displayMultiplier = product->displayMultiplier;
        }
        if (const auto* multiplier = dynamic_cast<const MetaDataStorageIdleSoldierClassMultiplier*>(node.get())) {
            row.rate = multiplier->multiplier;
        }
    }
}

void IdleTemplateGameManager::SetupData(std::shared_ptr<DataManagement::DataStorageAsset> asset) {
    if (IsSetUp()) throw InvalidOperationError("The economy's tables are set up already");
    const DataManagement::DataStorageAsset& storage = Require(asset);
    const auto single = DataManagement::DataStorage::ExactlyOne(Rows<MetaDataStorageIdleGlobals>(storage),
                                                                "MetaDataStorageIdleGlobals");

    AddUpgrade<MetaDataStorageIdleInputCapacity1>(storage, IdleUpgrade::InputCapacity1);
    AddUpgrade<MetaDataStorageIdleInputRate>(storage, IdleUpgrade::InputRate);
    AddUpgrade<MetaDataStorageIdleInput3Modifier>(storage, IdleUpgrade::Input3Modifier);
    AddUpgrade<MetaDataStorageIdleInput3Rate>(storage, IdleUpgrade::Input3Rate);
    AddUpgrade<MetaDataStorageIdleInput3Capacity1>(storage, IdleUpgrade::Input3Capacity1);
    AddUpgrade<MetaDataStorageIdleProduct>(storage, IdleUpgrade::Product);
    AddUpgrade<MetaDataStorageIdleProcessingRate>(storage, IdleUpgrade::ProcessingRate);
    AddUpgrade<MetaDataStorageIdleProcessingCapacity1>(storage, IdleUpgrade::ProcessingCapacity1);
    AddUpgrade<MetaDataStorageIdleProcessingCapacity2>(storage, IdleUpgrade::ProcessingCapacity2);
    AddUpgrade<MetaDataStorageIdleSoldierClassValueModifier>(storage, IdleUpgrade::SoldierClassValue);
    AddUpgrade<MetaDataStorageIdleSoldierClassRateModifier>(storage, IdleUpgrade::SoldierClassRate);
    AddUpgrade<MetaDataStorageIdleInputCapacity2>(storage, IdleUpgrade::InputCapacity2);
    AddUpgrade<MetaDataStorageIdleOutputCapacity1>(storage, IdleUpgrade::OutputCapacity1);
    AddUpgrade<MetaDataStorageIdleOutputCapacity2>(storage, IdleUpgrade::OutputCapacity2);
    AddUpgrade<MetaDataStorageIdleOutputRate>(storage, IdleUpgrade::OutputRate);
    AddUpgrade<MetaDataStorageIdleDeliveryCapacity1>(storage, IdleUpgrade::DeliveryCapacity1);
    AddUpgrade<MetaDataStorageIdleDeliveryCapacity2>(storage, IdleUpgrade::DeliveryCapacity2);
    AddUpgrade<MetaDataStorageIdleDeliveryRate>(storage, IdleUpgrade::DeliveryRate);

    productValueList.clear();
    for (const auto& product : Rows<MetaDataStorageIdleProduct>(storage)) {
        productValueList.push_back(product->value);
    }
    levels = Rows<MetaDataStorageIdleLevelUp>(storage);
    maximumLevel = static_cast<int>(levels.size()) - 1;
    SetupOrnaments(storage);
    gateModifierList = Rows<MetaDataStorageIdleInput3Modifier>(storage);
    SetupAreas(storage);
    SetupSoldierClasses(storage);

    worlds = Rows<MetaDataStorageIdleWorld>(storage);
    zones = Rows<MetaDataStorageIdleZone>(storage);
    unlocks = Rows<MetaDataStorageIdleUnlocks>(storage);
    buttons = Rows<MetaDataStorageIdleButton>(storage);
    configuration = std::move(asset);
    globals = single.get();
    BindOpportunities();
}

void IdleTemplateGameManager::SetupOrnaments(const DataManagement::DataStorageAsset& storage) {
    ornaments.clear();
    for (auto& list : ornamentsByKind) list.clear();
    for (auto& ornament : Rows<MetaDataStorageIdleOrnament>(storage)) {
        for (const auto& other : ornaments) {
            if (other->id == ornament->id && other->world == ornament->world) {
                throw DuplicateKeyError(
                    fmt::format("Ornament {} comes twice in world {}", ornament->id, ornament->world));
            }
        }
        const auto kind = static_cast<std::size_t>(ornament->modify);
        if (kind >= ornamentsByKind.size())
            throw OutOfRangeError(fmt::format("Ornament {} modifies no kind", ornament->id));
        ornamentsByKind[kind].push_back(ornament.get());
        ornaments.push_back(std::move(ornament));
    }
}

void IdleTemplateGameManager::SetupAreas(const DataManagement::DataStorageAsset& storage) {
    areas.clear();
    areaIndex.fill(-1);
    for (auto& area : Rows<MetaDataStorageIdleAreasModifier>(storage)) {
        const auto id = static_cast<std::size_t>(area->areaId);
        if (id >= areaIndex.size()) throw OutOfRangeError(fmt::format("Area node {} has no area", area->Name()));
        if (areaIndex[id] >= 0) throw DuplicateKeyError(fmt::format("Area {} comes twice", AreaName(area->areaId)));
        areaIndex[id] = static_cast<int>(areas.size());
        areas.push_back(std::move(area));
    }
}

void IdleTemplateGameManager::SetupSoldierClasses(const DataManagement::DataStorageAsset& storage) {
    soldierClassProfiles.clear();
    for (const auto& profile : Rows<MetaDataStorageIdleSoldierClassProfiles>(storage)) {
        std::vector<AreaId> visits;
        for (AreaId area : {profile->area1, profile->area2, profile->area3, profile->area4, profile->area5,
                            profile->area6, profile->area7, profile->area8, profile->area9, profile->area10,
                            profile->area11, profile->area12, profile->area13}) {
            if (area != AreaId::Area_Null) visits.push_back(area);
        }
        if (visits.empty()) continue;
        auto found = std::ranges::find(soldierClassProfiles, profile->classId,
                                       &decltype(soldierClassProfiles)::value_type::first);
        if (found != soldierClassProfiles.end()) {
            found->second = std::move(visits);
        } else {
            soldierClassProfiles.emplace_back(profile->classId, std::move(visits));
        }
    }
    soldierClasses.clear();
    for (auto& modifier : Rows<MetaDataStorageIdleSoldierClassModifier>(storage)) {
        if (std::ranges::find(soldierClassProfiles, modifier->classId,
                              &decltype(soldierClassProfiles)::value_type::first) == soldierClassProfiles.end()) {
            continue;
        }
        if (FindSoldierClass(modifier->classId)) {
            throw DuplicateKeyError(fmt::format("Soldier class {} comes twice", modifier->classId));
        }
        soldierClasses.push_back(std::move(modifier));
    }
}

// Storage access.

const MetaDataStorageIdleGlobals& IdleTemplateGameManager::Globals() const {
    if (!globals) throw InvalidOperationError("The economy's tables are not set up");
    return *globals;
}

namespace {

template <class B>
std::vector<IdleUpgrade> ButtonTypes(const std::vector<std::shared_ptr<MetaDataStorageIdleButton>>& buttons) {
    std::vector<IdleUpgrade> types;
    for (const auto& button : buttons) {
        if (dynamic_cast<const B*>(button.get())) types.push_back(button->type);
    }
    return types;
}

}  // namespace

std::vector<IdleUpgrade> IdleTemplateGameManager::BottomButtonList() const {
    return ButtonTypes<MetaDataStorageIdleBottomButton>(buttons);
}
std::vector<IdleUpgrade> IdleTemplateGameManager::UpgradeButton1List() const {
    return ButtonTypes<MetaDataStorageIdleSideButton1>(buttons);
}
std::vector<IdleUpgrade> IdleTemplateGameManager::UpgradeButton2List() const {
    return ButtonTypes<MetaDataStorageIdleSideButton2>(buttons);
}

std::vector<std::pair<std::string, int>> IdleTemplateGameManager::OrnamentList() const {
    std::vector<std::pair<std::string, int>> list;
    for (const auto& ornament : ornaments) list.emplace_back(ornament->id, ornament->world);
    return list;
}

const std::vector<AreaId>& IdleTemplateGameManager::AreaList() const {
    static const std::vector<AreaId> all = [] {
        std::vector<AreaId> list;
        for (const Enumerator& enumerator : Enumerators<AreaId>())
            list.push_back(static_cast<AreaId>(enumerator.value));
        return list;
    }();
    return all;
}

AreaId IdleTemplateGameManager::GetAreaIdByIndex(int index) const {
    if (!AreaIdOrder.empty()) {
        if (index < 0 || index >= static_cast<int>(AreaIdOrder.size())) {
            throw OutOfRangeError(fmt::format("Index {} is outside the area order", index));
        }
        return AreaIdOrder[static_cast<std::size_t>(index)];
    }
    if (index < 0 || index >= static_cast<int>(areas.size())) return AreaId::Area_Null;
    return areas[static_cast<std::size_t>(index)]->areaId;
}

const std::string* IdleTemplateGameManager::GetSoldierClassIdByIndex(int index) const {
    const auto* modifier = GetSoldierClass(index);
    return modifier ? &modifier->classId : nullptr;
}

const MetaDataStorageIdleSoldierClassModifier* IdleTemplateGameManager::GetSoldierClass(int index) const {
    if (index < 0 || index >= static_cast<int>(soldierClasses.size())) return nullptr;
    return soldierClasses[static_cast<std::size_t>(index)].get();
}

std::vector<std::string> IdleTemplateGameManager::GetSoldierClassIds() const {
    std::vector<std::string> ids;
    for (const auto& modifier : soldierClasses) ids.push_back(modifier->classId);
    return ids;
}

std::vector<AreaId> IdleTemplateGameManager::GetAreasToVisit(std::string_view classId) const {
    for (const auto& [id, visits] : soldierClassProfiles) {
        if (id == classId) return visits;
    }
    throw KeyNotFoundError(fmt::format("Soldier class {} has no areas to visit", classId));
}

const MetaDataStorageIdleSoldierClassModifier* IdleTemplateGameManager::FindSoldierClass(
    std::string_view classId) const {
    for (const auto& modifier : soldierClasses) {
        if (modifier->classId == classId) return modifier.get();
    }
    return nullptr;
}

const MetaDataStorageIdleWorld& IdleTemplateGameManager::GetWorld(int world) const {
    if (world < 0 || world >= WorldCount())
        throw OutOfRangeError(fmt::format("World {} is not in the world list", world));
    return *worlds[static_cast<std::size_t>(world)];
}

const MetaDataStorageIdleZone& IdleTemplateGameManager::GetZone(int zoneIndex) const {
    if (zoneIndex < 0 || zoneIndex >= ZoneCount()) {
        throw OutOfRangeError(fmt::format("Zone {} is not in the zone list", zoneIndex));
    }
    return *zones[static_cast<std::size_t>(zoneIndex)];
}

const MetaDataStorageIdleAreasModifier& IdleTemplateGameManager::GetArea(AreaId area) const {
    const auto id = static_cast<std::size_t>(area);
    if (id >= areaIndex.size() || areaIndex[id] < 0) {
        throw KeyNotFoundError(fmt::format("Area {} has no configuration", AreaName(area)));
    }
    return *areas[static_cast<std::size_t>(areaIndex[id])];
}

const MetaDataStorageIdleAreasModifier& IdleTemplateGameManager::GetArea(std::string_view area) const {
    const std::optional<AreaId> id = FindArea(area);
    if (!id) throw KeyNotFoundError(fmt::format("Area {} has no configuration", area));
    return GetArea(*id);
}

const MetaDataStorageIdleInput3Modifier& IdleTemplateGameManager::GetGateModifier(int gateIndex) const {
    if (gateIndex < 0 || gateIndex >= static_cast<int>(gateModifierList.size())) {
        throw OutOfRangeError(fmt::format("Gate {} is not in the gate list", gateIndex));
    }
    return *gateModifierList[static_cast<std::size_t>(gateIndex)];
}

const MetaDataStorageIdleInput3Modifier* IdleTemplateGameManager::GetGateModifier(std::string_view areaId) const {
    for (const auto& gate : gateModifierList) {
        if (AreaName(gate->id) == areaId) return gate.get();
    }
    return nullptr;
}

const MetaDataStorageIdleOrnament& IdleTemplateGameManager::GetOrnament(std::string_view id, int world) const {
    for (const auto& ornament : ornaments) {
        if (ornament->id == id && ornament->world == world) return *ornament;
    }
    throw KeyNotFoundError(fmt::format("There is no ornament {} in world {}", id, world));
}

int IdleTemplateGameManager::GetMaximumOrnamentUpgradeLevel(std::string_view id, int world) const {
    return static_cast<int>(GetOrnament(id, world).upgradeList.size()) - 1;
}

const std::vector<IdleTemplateGameManager::UpgradeRow>& IdleTemplateGameManager::Table(IdleUpgrade kind) const {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= tables.size()) {
        throw KeyNotFoundError(fmt::format("There is no upgrade kind {}", static_cast<std::int32_t>(kind)));
    }
    return tables[index];
}

int IdleTemplateGameManager::GetMaximumUpgradeLevel(IdleUpgrade kind) const {
    return static_cast<int>(Table(kind).size()) - 1;
}

auto IdleTemplateGameManager::Row(IdleUpgrade kind, int level) const -> const UpgradeRow* {
    const auto& table = Table(kind);
    if (level < 0 || level >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(level)];
}

auto IdleTemplateGameManager::CostRow(IdleUpgrade kind, int level) const -> const UpgradeRow& {
    const UpgradeRow* row = Row(kind, level);
    if (!row) throw KeyNotFoundError(fmt::format("{} has no level {}", UpgradeName(kind), level));
    return *row;
}

// Balances.

double IdleTemplateGameManager::ReadBalance(std::optional<double>& cache, std::string_view prefix,
                                            double defaultValue) const {
    if (!cache) cache = StoredBalance(prefix, World(), defaultValue);
    return *cache;
}

std::optional<double> IdleTemplateGameManager::WriteBalance(std::optional<double>& cache, std::string_view prefix,
                                                            double value) {
    if (cache && *cache == value) return std::nullopt;
    const double old = cache.value_or(value);
    cache = value;
    StoreBalance(prefix, World(), value);
    return old;
}

double IdleTemplateGameManager::StoredBalance(std::string_view prefix, int world, double defaultValue) const {
    return PreferenceStoreHelper::GetDouble(View(BuildPrefixKey(*this, prefix, world)), defaultValue);
}

void IdleTemplateGameManager::StoreBalance(std::string_view prefix, int world, double value) const {
    PreferenceStoreHelper::SetDouble(View(BuildPrefixKey(*this, prefix, world)), value);
}

double IdleTemplateGameManager::Currency() const {
    return ReadBalance(currency, GameManagerCurrencyKey, GetStartingCurrency(World()));
}

void IdleTemplateGameManager::SetCurrency(double value) {
    if (auto old = WriteBalance(currency, GameManagerCurrencyKey, value)) CurrencyHasChanged(*old, value);
}

double IdleTemplateGameManager::DeferredCurrency() const {
    return ReadBalance(deferredCurrency, GameManagerDeferredCurrencyKey, 0);
}

void IdleTemplateGameManager::SetDeferredCurrency(double value) {
    WriteBalance(deferredCurrency, GameManagerDeferredCurrencyKey, value);
}

double IdleTemplateGameManager::BankCurrency() const {
    return ReadBalance(bankCurrency, GameManagerBankCurrencyKey, 0);
}

void IdleTemplateGameManager::SetBankCurrency(double value) {
    if (auto old = WriteBalance(bankCurrency, GameManagerBankCurrencyKey, value)) BankCurrencyHasChanged(*old, value);
}

void IdleTemplateGameManager::ApplyDeferredCurrency() {
    SetCurrency(Currency() + DeferredCurrency());
    SetDeferredCurrency(0);
}

std::int32_t IdleTemplateGameManager::OfflineTime() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerOfflineTimeKey, EpochSeconds());
}

void IdleTemplateGameManager::SetOfflineTime(std::int32_t value) {
    PlayerPreferences::SetInt(GameManagerOfflineTimeKey, value);
}

// Worlds and zones.

int IdleTemplateGameManager::World() const {
    const int world = PlayerPreferences::GetIntOrSetDefault(GameManagerWorldKey, 0);
    if (world < 0 || world >= WorldCount() || Level() < worlds[static_cast<std::size_t>(world)]->unlockLevel) return 0;
    return world;
}

void IdleTemplateGameManager::SelectWorld(int world) {
    const int old = World();
    PlayerPreferences::SetInt(GameManagerWorldKey, world);
    currency.reset();
    deferredCurrency.reset();
    bankCurrency.reset();
    LogSelectWorld(World());
    WorldHasChanged(old, World());
}

bool IdleTemplateGameManager::GetZoneUnlocked(int zoneIndex) const {
    if (zoneIndex == 0) return true;
    return PreferenceStoreHelper::GetBoolean(View(BuildZoneUnlockedKey(*this, zoneIndex, World())), false);
}

void IdleTemplateGameManager::SelectZone(int zoneIndex) {
    if (!GetZoneUnlocked(zoneIndex)) throw InvalidOperationError(fmt::format("Zone {} is not unlocked", zoneIndex));
    const int old = std::exchange(zone, zoneIndex);
    ZoneHasChanged(old, zoneIndex);
}

// Experience and levels.

std::int32_t IdleTemplateGameManager::Xp() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerXpKey, 0);
}

std::int32_t IdleTemplateGameManager::LevelUpXp() const {
    const int level = Level();
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        throw OutOfRangeError(fmt::format("Level {} is not in the level list", level));
    }
    return levels[static_cast<std::size_t>(level)]->xp;
}

void IdleTemplateGameManager::SetXp(std::int32_t value) {
    const std::int32_t old = Xp();
    value = std::min(value, LevelUpXp());
    PlayerPreferences::SetInt(GameManagerXpKey, value);
    if (value > old) PlayerHasGainedXp(old, value);
    // With the bank levels advance by themselves, unpaid; at the last level there is none to advance to.
    if (SupportsBank() && value >= LevelUpXp() && LevelUpAvailable()) LevelUp(0);
}

int IdleTemplateGameManager::Level() const {
    return ClampLevel(PlayerPreferences::GetIntOrSetDefault(GameManagerLevelKey, 0), maximumLevel);
}

void IdleTemplateGameManager::SetLevel(int value) {
    PlayerPreferences::SetInt(GameManagerLevelKey, value);
}

void IdleTemplateGameManager::SetDebugSetLevel(int value) {
    SetLevel(value - 1);
    SetXp(LevelUpXp());
}

bool IdleTemplateGameManager::LevelUpAvailable() const {
    const int level = Level();
    if (level >= maximumLevel) return false;
    return Xp() >= levels[static_cast<std::size_t>(level)]->xp;
}

float IdleTemplateGameManager::LevelUpProgress() const {
    const std::int32_t need = LevelUpXp();
    if (need == 0) return 0;
    return std::clamp(static_cast<float>(Xp()) / static_cast<float>(need), 0.0f, 1.0f);
}

double IdleTemplateGameManager::LevelUpReward() const {
    const int level = Level();
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        throw OutOfRangeError(fmt::format("Level {} is not in the level list", level));
    }
    const double reward = levels[static_cast<std::size_t>(level)]->reward;
    if (reward > 0) return reward;
    return Globals().LevelUpValueMultiplier() * Yield();
}

auto IdleTemplateGameManager::LevelUp(double reward) -> Change {
    if (!LevelUpAvailable()) throw InvalidOperationError("Level up is not available");
    Change change = DeferredCurrencyChange::Create(*this, reward);
    SetLevel(Level() + 1);
    SetXp(0);
    const int level = Level();
    LogLevelUp(level, change->Amount());
    if (ShowReview()) ReviewIsDue();
    PlayerHasLevelledUp(level);
    for (int w = 1; w < WorldCount(); ++w) {
        if (worlds[static_cast<std::size_t>(w)]->unlockLevel != level) continue;
        WorldHasBecomeAvailable(w);
        LogWorldAvailable(w);
    }
    return change;
}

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
    return ZoneCount() < 2 ? 1 : CostFactor(GetZone(zoneIndex), kind);
}
double IdleTemplateGameManager::GetZoneRateMuliplier(IdleUpgrade kind, int zoneIndex) const {
    return ZoneCount() < 2 ? 1 : RateFactor(GetZone(zoneIndex), kind);
}
double IdleTemplateGameManager::GetZoneValueMuliplier(IdleUpgrade kind, int zoneIndex) const {
    return ZoneCount() < 2 ? 1 : ValueFactor(GetZone(zoneIndex), kind);
}

double IdleTemplateGameManager::GetAreaCostModifier(IdleUpgrade kind, std::string_view item) const {
    if (item == AreaName(AreaId::BusStop)) return 1;
    switch (kind) {
        case IdleUpgrade::Input3Rate:
        case IdleUpgrade::Input3Capacity1:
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
    if (kind == IdleUpgrade::ProcessingRate) return GetArea(area).processingRateMultiplier;
    if (kind == IdleUpgrade::Product) return GetArea(area).productValueMultiplier;
    return 1;
}

double IdleTemplateGameManager::GetSoldierClassUpgradeCostMultiplier(IdleUpgrade kind, std::string_view classId) const {
    if (!IsClassKind(kind)) throw ArgumentError(fmt::format("{} is not a soldier class upgrade.", UpgradeName(kind)));
    const auto* modifier = FindSoldierClass(classId);
    if (!modifier) throw KeyNotFoundError(fmt::format("There is no soldier class {}", classId));
    return kind == IdleUpgrade::SoldierClassValue ? modifier->productValueCostMultiplier
                                                  : modifier->processingRateCostMultiplier;
}

// Costs, rates, times, capacities and values.

double IdleTemplateGameManager::GetUpgradeCost(IdleUpgrade kind, int world, int zoneIndex) const {
    const double cost = CostRow(kind, GetUpgradeLevel(kind, world, zoneIndex)).cost;
    return cost * GetWorldCostMuliplier(kind, world) * GetZoneCostMuliplier(kind, zoneIndex) *
           GetGameCostMuliplier(kind, world, zoneIndex);
}

double IdleTemplateGameManager::GetUpgradeCost(IdleUpgrade kind, std::string_view item, int world,
                                               int zoneIndex) const {
    const double cost = CostRow(kind, GetUpgradeLevel(kind, item, world, zoneIndex)).cost;
    if (IsClassKind(kind)) return cost * GetSoldierClassUpgradeCostMultiplier(kind, item);
    return cost * GetAreaCostModifier(kind, item) * GetWorldCostMuliplier(kind, world) *
           GetZoneCostMuliplier(kind, zoneIndex) * GetGameCostMuliplier(kind, world, zoneIndex);
}

double IdleTemplateGameManager::GetRate(IdleUpgrade kind, AreaId area, int world, int zoneIndex) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, AreaName(area), world, zoneIndex));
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
    return row && row->time ? *row->time : LargestDouble;
}

std::int32_t IdleTemplateGameManager::GetCapacity(IdleUpgrade kind, std::string_view item, int world,
                                                  int zoneIndex) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, item, world, zoneIndex));
    if (!row || !row->capacity) return LargestInt;
    return SaturatedInt(std::int64_t{*row->capacity} + GetGameCapacityModifier(kind, world, zoneIndex));
}

std::int32_t IdleTemplateGameManager::GetCapacity(IdleUpgrade kind, int world, int zoneIndex) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, world, zoneIndex));
    if (!row || !row->capacity) return LargestInt;
    return SaturatedInt(std::int64_t{*row->capacity} + GetGameCapacityModifier(kind, world, zoneIndex));
}

std::int32_t IdleTemplateGameManager::GetCapacity(IdleUpgrade kind1, IdleUpgrade kind2, std::string_view item,
                                                  int world, int zoneIndex) const {
    return std::min(GetCapacity(kind1, item, world, zoneIndex), GetCapacity(kind2, item, world, zoneIndex));
}

std::int32_t IdleTemplateGameManager::GetAreaProcessingCapacity(IdleUpgrade kind, AreaId area) const {
    const std::string_view name = AreaName(area);
    switch (kind) {
        case IdleUpgrade::InputCapacity1: return GetCapacity(kind, name, World(), zone);
        case IdleUpgrade::Input3Capacity1: return 8;
        case IdleUpgrade::ProcessingCapacity1:
        case IdleUpgrade::ProcessingCapacity2:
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
    return GetRate(rateKind, area, world, zoneIndex) * GetCapacity(kind1, kind2, AreaName(area), world, zoneIndex);
}

double IdleTemplateGameManager::GetYield(AreaId area, int zoneIndex) const {
    return GetProductValue(AreaName(area), zoneIndex) * GetVolume(IdleUpgrade::ProcessingRate, area,
                                                                  IdleUpgrade::ProcessingCapacity1,
                                                                  IdleUpgrade::ProcessingCapacity2, World(), zoneIndex);
}

double IdleTemplateGameManager::Yield() const {
    if (ZoneCount() < 2) return 0;
    double total = 0;
    for (int z = 0; z < ZoneCount(); ++z) {
        if (!GetZoneUnlocked(z)) continue;
        for (const auto& area : areas) {
            if (GetAreaUnlocked(area->areaId)) total += GetYield(area->areaId, z);
        }
    }
    return total;
}

double IdleTemplateGameManager::GetInputVolume(double seconds) const {
    const std::string_view busStop = AreaName(AreaId::BusStop);
    return seconds / GetTime(IdleUpgrade::InputRate, busStop) *
           GetCapacity(IdleUpgrade::InputCapacity1, busStop, World(), zone);
}

double IdleTemplateGameManager::GetOrnamentMultiplier(IdleUpgrade kind, int world) const {
    double multiplier = 1;
    for (const MetaDataStorageIdleOrnament* ornament : ornamentsByKind[static_cast<std::size_t>(kind)]) {
        if (ornament->world != world || ornament->upgradeList.empty()) continue;
        multiplier *=
            ornament->upgradeList[static_cast<std::size_t>(GetOrnamentLevel(ornament->id, world))].modifyMultiplier;
    }
    return multiplier;
}

double IdleTemplateGameManager::GetSoldierClassUpgradeMultiplier(IdleUpgrade kind, std::string_view classId) const {
    if (!IsClassKind(kind)) throw ArgumentError(fmt::format("{} is not a soldier class upgrade.", UpgradeName(kind)));
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, classId));
    return row && row->rate ? *row->rate : LargestDouble;
}

// Levels and purchases.

int IdleTemplateGameManager::StoredLevel(IdleUpgrade kind, int world, int zoneIndex) const {
    return PlayerPreferences::GetIntOrSetDefault(
        View(BuildWorldZoneKey(*this, UpgradeName(kind), {}, world, zoneIndex)), 0);
}

int IdleTemplateGameManager::StoredLevel(IdleUpgrade kind, std::string_view item, int world, int zoneIndex) const {
    return PlayerPreferences::GetIntOrSetDefault(
        View(BuildWorldZoneKey(*this, UpgradeName(kind), item.data() ? item : "", world, zoneIndex)), 0);
}

int IdleTemplateGameManager::GetUpgradeLevel(IdleUpgrade kind, int world, int zoneIndex) const {
    return ClampLevel(StoredLevel(kind, world, zoneIndex), GetMaximumUpgradeLevel(kind));
}

int IdleTemplateGameManager::GetUpgradeLevel(IdleUpgrade kind, std::string_view item, int world, int zoneIndex) const {
    return ClampLevel(StoredLevel(kind, item, world, zoneIndex), GetMaximumUpgradeLevel(kind, item));
}

int IdleTemplateGameManager::GetUpgradeLevel(IdleUpgrade kind, std::string_view item) const {
    return ClampLevel(StoredLevel(kind, item, World(), zone), GetMaximumUpgradeLevel(kind));
}

int IdleTemplateGameManager::GetMaximumUpgradeLevel(IdleUpgrade kind, std::string_view item) const {
    const int maximum = GetMaximumUpgradeLevel(kind);
    if (!IsProcessingCapacity(kind)) return maximum;
    return std::min(maximum, GetAreaProessingCapacityCap(kind, item) - 1);
}

bool IdleTemplateGameManager::CanUpgrade(IdleUpgrade kind, int world, int zoneIndex, IgnoreCost ignoreCost) const {
    if (GetUpgradeLevel(kind, world, zoneIndex) >= GetMaximumUpgradeLevel(kind)) return false;
    return ignoreCost == IgnoreCost::Yes || GetUpgradeCost(kind, world, zoneIndex) <= Currency();
}

bool IdleTemplateGameManager::CanUpgrade(IdleUpgrade kind, std::string_view item, int world, int zoneIndex,
                                         IgnoreCost ignoreCost) const {
    if (GetUpgradeLevel(kind, item, world, zoneIndex) >= GetMaximumUpgradeLevel(kind, item)) return false;
    return ignoreCost == IgnoreCost::Yes || GetUpgradeCost(kind, item, world, zoneIndex) <= Currency();
}

bool IdleTemplateGameManager::CanUpgrade(std::span<const IdleUpgrade> kinds, std::string_view item, int world,
                                         int zoneIndex) const {
    return std::ranges::any_of(
        kinds, [&](IdleUpgrade kind) { return CanUpgrade(kind, item, world, zoneIndex, IgnoreCost::No); });
}

void IdleTemplateGameManager::ThrowShort(std::string_view what, std::string_view id, double cost) const {
    throw InvalidOperationError(fmt::format("Insufficient currency to {}: {}: have: {}: require: {}", what, id,
                                            Number(Currency()), Number(cost)));
}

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
    UpgradeHasChangedLevel(kind, level + 1);
}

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

int IdleTemplateGameManager::GetSoldierClassAvailableUpgrades(std::string_view classId) const {
    return int{CanUpgrade(IdleUpgrade::SoldierClassRate, classId, IgnoreCost::No)} +
           int{CanUpgrade(IdleUpgrade::SoldierClassValue, classId, IgnoreCost::No)};
}

// Ornaments.

int IdleTemplateGameManager::GetOrnamentLevel(std::string_view id, int world) const {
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

bool IdleTemplateGameManager::CanUpgradeOrnament(std::string_view id, int world) const {
    return GetOrnamentLevel(id, world) < GetMaximumOrnamentUpgradeLevel(id, world) &&
           GetOrnamentUpgradeCost(id, world) <= Currency();
}

void IdleTemplateGameManager::UpgradeOrnament(std::string_view id, int world) {
    const int level = GetOrnamentLevel(id, world);
    if (level >= GetMaximumOrnamentUpgradeLevel(id, world)) {
        throw InvalidOperationError(fmt::format("Ornament {} is at its highest level", id));
    }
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
    if (area == AreaName(AreaId::BusStop) || area == AreaName(AreaId::Entrance)) return true;
    if (PreferenceStoreHelper::GetBoolean(View(BuildAreaUnlockedKey(*this, area, World())), false)) return true;
    return GetArea(area).cost <= std::numeric_limits<double>::denorm_min();
}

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
        if (!unlockInAnyOrder) allPrevious = allPrevious && GetAreaUnlocked(node->areaId);
    }
    return unlockInAnyOrder ? AreaUnlockState::TooExpensive : AreaUnlockState::PreviousLocked;
}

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
    double value = GetProductValue(AreaName(area), zoneIndex);
    // The class's value upgrade is sold as a bonus on pay, so it is paid, where the class has a row for its level.
    if (!classId.empty() && FindSoldierClass(classId)) {
        const UpgradeRow* row =
            Row(IdleUpgrade::SoldierClassValue, GetUpgradeLevel(IdleUpgrade::SoldierClassValue, classId));
        if (row && row->rate) value *= GetSoldierClassValueMultiplier(classId) * *row->rate;
    }
    const double unit = value * ProductMultiplier();
    const double amount = unit * count;
    if (SupportsBank()) {
        SetBankCurrency(BankCurrency() + amount);
    } else {
        SetCurrency(Currency() + amount);
    }
    SetXp(SaturatedInt(std::int64_t{Xp()} + std::int64_t{count} * XpMultiplier()));
    AccumulateProduct(count, amount);
    ProductHasProcessed(count, unit, reference);
}

// Display values.

double IdleTemplateGameManager::GetUpgradeLevelDisplay(IdleUpgrade kind, std::string_view item) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, item));
    if (!row) throw KeyNotFoundError(fmt::format("{} has no level for {}", UpgradeName(kind), item));
    return row->display;
}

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

std::optional<std::pair<int, int>> IdleTemplateGameManager::GetMilestones(IdleUpgrade kind, AreaId area) const {
    const UpgradeRow* row = Row(kind, GetUpgradeLevel(kind, area));
    return row ? row->milestones : std::nullopt;
}

// Lifecycle.

void IdleTemplateGameManager::OnInitialise() {
    BasicTemplateGameManager::OnInitialise();
    if (auto* startup = dynamic_cast<IdleTemplateInitialiser*>(GetInitialiser())) {
        if (auto asset = std::dynamic_pointer_cast<DataManagement::DataStorageAsset>(startup->MetaDataStorage())) {
            SetupData(std::move(asset));
        }
    }
    SetSoundEnabled(SoundEnabled());
    SetHapticEnabled(HapticEnabled());
    SetFirstLaunchDay(FirstLaunchDay());
    videoRewardAvailability =
        VideoRewardAvailabilityHasChanged.Add([this](bool available) { OnVideoRewardAvailabilityChanged(available); });
}

void IdleTemplateGameManager::OnRegister() {
    BasicTemplateGameManager::OnRegister();
    if (auto* startup = GetInitialiser(); startup && dynamic_cast<IdleTemplateInitialiser*>(startup)) {
        SetOpportunityManager(&startup->AcquireManager<IdleTemplateOpportunityManager>());
        SetCrossPromotionManager(&startup->AcquireManager<IdleTemplateCrossPromotionManager>());
    }
}

void IdleTemplateGameManager::OnShutdown() {
    opportunityConnections.Clear();
    videoRewardAvailability = {};
    BasicTemplateGameManager::OnShutdown();
}

void IdleTemplateGameManager::EngineFrame() {
    BasicTemplateGameManager::EngineFrame();
    if (!sceneSetUp) return;
    if (auto* offers = OpportunityManager()) offers->Check();
    if (auto* promotion = CrossPromotionManager()) promotion->Check();
}

void IdleTemplateGameManager::SetupScene(IScene* /*scene*/) {
    if (auto* manager = OpportunityManager()) manager->Check();
    ApplyDeferredCurrency();
    if (mainMenuLoading) {
        onlineWaitsForMainMenu = true;
    } else {
        Online();
    }
    sceneSetUp = true;
}

void IdleTemplateGameManager::OnPause(bool paused) {
    BasicTemplateGameManager::OnPause(paused);
    if (!sceneSetUp) return;
    if (paused) {
        LogAccumulatedProduct();
        SetOfflineTime(EpochSeconds());
    } else {
        Online();
    }
}

// Offline earnings.

void IdleTemplateGameManager::Online() {
    const std::int32_t now = EpochSeconds();
    onlineTime = now;
    const std::int64_t away = std::int64_t{now} - OfflineTime();
    const std::int32_t duration = SaturatedInt(std::min<std::int64_t>(away, MaximumOfflineTime()));
    if (duration <= 0) return;
    Change reward = UpdateOfflineEarnings(duration);
    // A release zeroes the change's own amount, so the amount logged is taken first.
    const double amount = reward->Amount();
    if (duration < Globals().minimumOfflineTime) {
        reward->Release();
    } else {
        OfflineHasEnded(duration, reward);
    }
    LogCurrencySource("Offline", std::to_string(duration), amount);
}

double IdleTemplateGameManager::GetOfflineReward(std::int32_t duration) const {
    double sum = 0;
    for (const auto& area : areas) {
        if (!GetAreaUnlocked(area->areaId)) continue;
        const std::string_view name = AreaName(area->areaId);
        const double time = GetTime(IdleUpgrade::ProcessingRate, name, World(), zone);
        if (!(time > 0)) continue;
        // Whole cycles, divided in single precision; a time too long for one cycle gives none.
        const float cycles = std::floor(static_cast<float>(duration) / static_cast<float>(time));
        sum += GetProductValue(name, zone) * SaturatedInt(static_cast<std::int64_t>(std::min(cycles, 2147483647.0f)));
    }
    return sum * 0.4;
}

// Settings and days.

bool IdleTemplateGameManager::SoundEnabled() const {
    return PreferenceStoreHelper::GetBoolean(GameManagerSoundEnabledKey, true);
}

void IdleTemplateGameManager::SetSoundEnabled(bool value) {
    PreferenceStoreHelper::SetBoolean(GameManagerSoundEnabledKey, value);
    if (auto* audio = App().FindService<AudioSystem>()) audio->SetListenerVolume(value ? 1.0f : 0.0f);
}

bool IdleTemplateGameManager::HapticEnabled() const {
    return PreferenceStoreHelper::GetBoolean(GameManagerHapticKey, true);
}

void IdleTemplateGameManager::SetHapticEnabled(bool value) {
    Kelvane::HapticFeedback::SetEnabled(value);
    if (value == HapticEnabled()) return;
    PreferenceStoreHelper::SetBoolean(GameManagerHapticKey, value);
    // Switching on buzzes once, to show what was switched; switching off, being off, does not.
    Kelvane::HapticFeedback::SelectionVibrate();
}

std::int32_t IdleTemplateGameManager::CurrentDay() {
    const double seconds = std::trunc(ToSeconds(App().Clock().LocalNow().time_since_epoch()));
    return SaturatedInt(static_cast<std::int64_t>(std::clamp(seconds, -2147483648.0, 2147483647.0))) / 86'400;
}

std::int32_t IdleTemplateGameManager::FirstLaunchDay() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerFirstLaunchDayKey, CurrentDay());
}

void IdleTemplateGameManager::SetFirstLaunchDay(std::int32_t value) {
    PlayerPreferences::SetInt(GameManagerFirstLaunchDayKey, value);
}

std::int32_t IdleTemplateGameManager::ReviewLastSeenDay() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerReviewLastSeenDayKey, FirstLaunchDay());
}

void IdleTemplateGameManager::SetReviewLastSeenDay(std::int32_t value) {
    PlayerPreferences::SetInt(GameManagerReviewLastSeenDayKey, value);
}

bool IdleTemplateGameManager::ShowReview() {
    const std::int32_t today = CurrentDay();
    if (ReviewLastSeenDay() == today) return false;
    SetReviewLastSeenDay(today);
    return true;
}

// Opportunities and adverts.

void IdleTemplateGameManager::SetOpportunityManager(IdleTemplateOpportunityManager* manager) {
    // The subscriptions end with this manager, or when another takes the place.
    opportunityConnections.Clear();
    opportunities = manager;
    if (!manager) return;
    opportunityConnections += manager->OnOfferActivated.Add(
        [this](const MetaDataStorageIdleOpportunity& opportunity) { OnOpportunityActivated(opportunity); });
    opportunityConnections += manager->OnComplete.Add(
        [this](const MetaDataStorageIdleOpportunity& opportunity) { OnOpportunityComplete(opportunity); });
    BindOpportunities();
}

void IdleTemplateGameManager::BindOpportunities() {
    if (auto* manager = OpportunityManager(); manager && configuration)
        manager->Bind(*this, configuration->DataStorage());
}

double IdleTemplateGameManager::ProductMultiplier() const {
    return OpportunityManager() ? OpportunityManager()->ProductMultiplier() : 1.0;
}

std::int32_t IdleTemplateGameManager::XpMultiplier() const {
    return OpportunityManager() ? OpportunityManager()->XpMultiplier() : 1;
}

double IdleTemplateGameManager::SpeedBoostMultiplier() const {
    return OpportunityManager() ? OpportunityManager()->SpeedBoostMultiplier() : 1.0;
}

void IdleTemplateGameManager::OnVideoRewardAvailabilityChanged(bool available) {
    using Watched = Event<bool> IdleTemplateGameManager::*;
    static constexpr std::pair<std::string_view, Watched> placements[] = {
        {BankCollectPlacement, &IdleTemplateGameManager::BankCollectAvailabilityHasChanged},
        {LevelUpPlacement, &IdleTemplateGameManager::LevelUpAvailabilityHasChanged},
        {OfflineEarningsPlacement, &IdleTemplateGameManager::OfflineEarningsAvailabilityHasChanged},
    };
    Ref<IdleTemplateGameManager> self(this);
    for (const auto& [placement, event] : placements) {
        if (!available) {
            (this->*event)(false);
            continue;
        }
        // A capped placement is announced when its cap lifts, if an advert is still there to show.
        const bool capped = IsAdvertCapped(AdType::VideoReward, std::string(placement), [self, event] {
            if (self && self->HasAdvert(AdType::VideoReward)) (self.Get()->*event)(true);
        });
        if (!capped) (this->*event)(true);
    }
}

bool IdleTemplateGameManager::ShowOpportunityAdvert(Action completeAction, Action cancelledAction,
                                                    ErrorAction failedAction, const std::string& placement) {
    Ref<IdleTemplateGameManager> self(this);
    const auto stamped = [self](const Action& action) {
        return [self, action] {
            if (auto* manager = self.Get()) manager->OpportunityShownTime = RealEpochSeconds();
            if (action) action();
        };
    };
    return ShowVideoReward(AdvertServedReason::Opportunity, stamped(completeAction), stamped(cancelledAction),
                           std::move(failedAction), placement);
}

void IdleTemplateGameManager::LevelUp(std::function<void()> completion) {
    Ref<IdleTemplateGameManager> self(this);
    auto finish = [self, completion = std::move(completion)] {
        auto* manager = self.Get();
        if (!manager) return;
        manager->LevelUp(manager->LevelUpReward())->Release();
        if (completion) completion();
    };
    if (!ShowInterstitial(AdvertServedReason::LevelUp, finish, [finish](const std::string&) { finish(); })) finish();
}

void IdleTemplateGameManager::RewardAfterAdvert(AdvertServedReason reason, std::string_view placement,
                                                std::function<Change(IdleTemplateGameManager&, bool)> pay,
                                                RewardAction onComplete) {
    Ref<IdleTemplateGameManager> self(this);
    const auto finish = [self, pay = std::move(pay), onComplete = std::move(onComplete)](bool success) {
        auto* manager = self.Get();
        if (!manager) return;
        Change change = pay(*manager, success);
        if (onComplete) onComplete(success, change);
    };
    const bool shown = ShowVideoReward(
        reason, [finish] { finish(true); }, [finish] { finish(false); },
        [finish](const std::string&) { finish(false); }, std::string(placement));
    if (!shown) finish(false);
}

void IdleTemplateGameManager::LevelUpAdvert(RewardAction onComplete) {
    if (!LevelUpAvailable()) throw InvalidOperationError("Level up is not available");
    RewardAfterAdvert(
        AdvertServedReason::LevelUp, LevelUpPlacement,
        [](IdleTemplateGameManager& manager, bool success) {
            if (!success) return manager.LevelUpSkipped();
            const double multiplier = manager.LevelUpAdvertMultiplier();
            Change change = manager.LevelUpMultiplied(multiplier);
            manager.LogCurrencySource("LevelUpBonus", FormatNumber(multiplier), change->Amount());
            return change;
        },
        std::move(onComplete));
}

auto IdleTemplateGameManager::BankCollect(double multiplier) -> Change {
    Change change = DeferredCurrencyChange::Create(*this, BankCurrency() * multiplier);
    SetBankCurrency(0);
    LogCurrencySource("BankCollect", FormatNumber(multiplier), change->Amount());
    return change;
}

void IdleTemplateGameManager::BankCollect(std::function<void(const Change&)> completion) {
    Ref<IdleTemplateGameManager> self(this);
    auto finish = [self, completion = std::move(completion)] {
        auto* manager = self.Get();
        if (manager && completion) completion(manager->BankCollect(1.0));
    };
    if (!ShowInterstitial(AdvertServedReason::LevelUp, finish, [finish](const std::string&) { finish(); })) finish();
}

void IdleTemplateGameManager::BankCollectAdvert(RewardAction onComplete) {
    if (!BankCollectAvailable()) throw InvalidOperationError("Bank collect is not available");
    RewardAfterAdvert(
        AdvertServedReason::Collect, BankCollectPlacement,
        [](IdleTemplateGameManager& manager, bool success) {
            return manager.BankCollect(success ? manager.BankCollectAdvertMultiplier() : 1.0);
        },
        std::move(onComplete));
}

void IdleTemplateGameManager::OfflineRewardAdvert(const Change& reward, RewardAction onComplete) {
    const auto completed = [reward, onComplete] {
        const double amount = reward->Amount();
        IdleTemplateGameManager& manager = reward->Manager();
        const double multiplier = manager.Globals().offlineAdvertMultiplier;
        Change bonus = DeferredCurrencyChange::Create(reward, amount * multiplier - amount);
        manager.LogCurrencySource("OfflineBonus", FormatNumber(multiplier), bonus->Amount());
        if (onComplete) onComplete(true, bonus);
    };
    const auto failed = [reward, onComplete] {
        if (onComplete) onComplete(false, reward);
    };
    const bool shown = ShowVideoReward(
        AdvertServedReason::Offline, completed, failed, [failed](const std::string&) { failed(); },
        std::string(OfflineEarningsPlacement));
    if (!shown) failed();
}

void IdleTemplateGameManager::OnOpportunityActivated(const MetaDataStorageIdleOpportunity& opportunity) {
    if (const auto* boost = dynamic_cast<const MetaDataStorageIdleBoostOpportunity*>(&opportunity)) {
        BoostHasStarted(boost->type);
        if (boost->type == MetaDataStorageIdleBoostOpportunity::Type::Speed) SpeedBoostHasStarted(boost->multiplier);
    } else if (dynamic_cast<const MetaDataStorageIdleMultiplierOpportunity*>(&opportunity)) {
        MultiplierHasStarted();
    }
}

void IdleTemplateGameManager::OnOpportunityComplete(const MetaDataStorageIdleOpportunity& opportunity) {
    if (const auto* boost = dynamic_cast<const MetaDataStorageIdleBoostOpportunity*>(&opportunity)) {
        BoostHasEnded(boost->type);
        if (boost->type == MetaDataStorageIdleBoostOpportunity::Type::Speed) SpeedBoostHasEnded();
    } else if (const auto* reward = dynamic_cast<const MetaDataStorageIdleRewardOpportunity*>(&opportunity)) {
        if (RewardHasTriggered.Empty()) return;
        RewardHasTriggered(reward->type, DeferredCurrencyChange::Create(*this, Yield() * reward->multiplier));
    } else if (dynamic_cast<const MetaDataStorageIdleMultiplierOpportunity*>(&opportunity)) {
        MultiplierHasEnded();
    }
}

}  // namespace Template
