/*
 * Turns the rows of one data storage asset into the idle economy's lookup structures and answers
 * queries on them. SetupData filters the rows by class with Rows, fills one table per upgrade kind
 * through AddUpgrade, then builds the lists of ornaments, areas and soldier classes. A row's
 * position in its table is its level, so the storage's order carries meaning. Several structures
 * hold plain pointers into the rows, which stay alive through the asset kept in configuration.
 * Some getters throw on an unknown key or index, while others return null, so callers need to know
 * which kind they use.
 */
#include "idle/idle_template_game_manager.h"

#include "idle/idle_economy_detail.h"

namespace Template {

using namespace IdleEconomyDetail;

namespace {

/// Every row that is a `T`, in the storage's order.
template <class T>
std::vector<std::shared_ptr<T>> Rows(const DataManagement::DataStorageAsset& storage) {
    std::vector<std::shared_ptr<T>> rows;
    for (const auto& row : storage.DataStorage()) {
        // The cast also accepts classes derived from T, so one row can turn up in the results for
        // several types. A row of another class gives null and is left out without an error.
        if (auto typed = std::dynamic_pointer_cast<T>(row)) rows.push_back(std::move(typed));
    }
    return rows;
}

}  // namespace

// Set-up.

template <class T>
void IdleTemplateGameManager::AddUpgrade(const DataManagement::DataStorageAsset& storage, IdleUpgrade kind) {
    // Rebuilds the table of one kind with a row per T, so the first T in the storage becomes level
    // 0. Optional parts are found by casting the node to the base classes it may have: a node
    // without MetaDataStorageIdleCapacity, for instance, leaves row.capacity as it was
    // constructed.
    std::vector<UpgradeRow>& table = tables[static_cast<std::size_t>(kind)];
    table.clear();
    for (const std::shared_ptr<T>& node : Rows<T>(storage)) {
        UpgradeRow& row = table.emplace_back();
        row.cost = node->cost;
        row.display = node->display;
        // The row borrows the node's string instead of copying it, so the node must outlive the
        // table. An empty name is not pointed at, which lets a reader tell that there is nothing
        // to show.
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
        // Writes the same field as the MetaDataStorageIdleRate branch and runs later, so a node
        // with both bases would end up with this multiplier.
        if (const auto* multiplier = dynamic_cast<const MetaDataStorageIdleSoldierClassMultiplier*>(node.get())) {
            row.rate = multiplier->multiplier;
        }
    }
}

// The globals and the level rows are checked before the first table is touched. The member globals
// is assigned only after the steps that can reject a row, so Globals() goes on throwing if one of
// them fails.
void IdleTemplateGameManager::SetupData(std::shared_ptr<DataManagement::DataStorageAsset> asset) {
    if (IsSetUp()) throw InvalidOperationError("The economy's tables are set up already");
    const DataManagement::DataStorageAsset& storage = Require(asset);
    const auto single = DataManagement::DataStorage::ExactlyOne(Rows<MetaDataStorageIdleGlobals>(storage),
                                                                "MetaDataStorageIdleGlobals");
    // The player's level indexes these, from the first launch on.
    if (Rows<MetaDataStorageIdleLevelUp>(storage).empty()) {
        throw InvalidOperationError(
            fmt::format("The economy {} has no MetaDataStorageIdleLevelUp rows: it needs a level", storage.Name()));
    }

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

    // Filled from the same rows in the same order as the Product table above, so one index serves
    // both: productValueList[3] belongs to the row at level 3.
    productValueList.clear();
    for (const auto& product : Rows<MetaDataStorageIdleProduct>(storage)) {
        productValueList.push_back(product->value);
    }
    levels = Rows<MetaDataStorageIdleLevelUp>(storage);
    // Levels count from zero, so 50 rows give a highest level of 49. The check for an empty list
    // above keeps this from becoming -1.
    maximumLevel = static_cast<int>(levels.size()) - 1;
    SetupOrnaments(storage);
    // The same rows as in the Input3Modifier table, kept whole here because GetGateModifier hands
    // out the full node.
    gateModifierList = Rows<MetaDataStorageIdleInput3Modifier>(storage);
    SetupAreas(storage);
    SetupSoldierClasses(storage);

    worlds = Rows<MetaDataStorageIdleWorld>(storage);
    zones = Rows<MetaDataStorageIdleZone>(storage);
    unlocks = Rows<MetaDataStorageIdleUnlocks>(storage);
    buttons = Rows<MetaDataStorageIdleButton>(storage);
    // The display names in the tables and the globals pointer refer to rows of this asset, and the
    // local owner, single, ends with this function. Holding the asset keeps those pointers valid.
    configuration = std::move(asset);
    globals = single.get();
    // Comes last, when the tables, the lists and the globals can all be read.
    BindOpportunities();
}

// An id has to be unique only within its world: the same id in worlds 0 and 1 gives two ornaments,
// while a second one in world 0 throws. Each row is compared with the ornaments accepted before
// it.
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
        // A negative value becomes a huge one in the unsigned cast, so the single upper check
        // below rejects both ends of the range.
        const auto kind = static_cast<std::size_t>(ornament->modify);
        if (kind >= ornamentsByKind.size())
            throw OutOfRangeError(fmt::format("Ornament {} modifies no kind", ornament->id));
        // The plain pointer has to be taken before the move on the next line, which leaves the
        // local pointer null. Ownership lies with the ornaments list, so the two lists must be
        // cleared and filled together.
        ornamentsByKind[kind].push_back(ornament.get());
        ornaments.push_back(std::move(ornament));
    }
}

// The areas list keeps the storage's order, which CanUnlockArea reads as the order of unlocking.
// areaIndex maps an AreaId to a position in that list, with -1 for none: if the third row has id
// 7, areaIndex[7] becomes 2.
void IdleTemplateGameManager::SetupAreas(const DataManagement::DataStorageAsset& storage) {
    areas.clear();
    areaIndex.fill(-1);
    for (auto& area : Rows<MetaDataStorageIdleAreasModifier>(storage)) {
        const auto id = static_cast<std::size_t>(area->areaId);
        if (id >= areaIndex.size()) throw OutOfRangeError(fmt::format("Area node {} has no area", area->Name()));
        if (areaIndex[id] >= 0) throw DuplicateKeyError(fmt::format("Area {} comes twice", AreaName(area->areaId)));
        // The size before the push is the position the area is about to take, so these two lines
        // cannot be swapped.
        areaIndex[id] = static_cast<int>(areas.size());
        areas.push_back(std::move(area));
    }
}

// Profiles are read first because the modifiers are filtered by them. As a result each class in
// soldierClasses has at least one area to visit, and GetAreasToVisit finds a route for any id
// taken from there.
void IdleTemplateGameManager::SetupSoldierClasses(const DataManagement::DataStorageAsset& storage) {
    soldierClassProfiles.clear();
    for (const auto& profile : Rows<MetaDataStorageIdleSoldierClassProfiles>(storage)) {
        std::vector<AreaId> visits;
        // Null slots are dropped and the rest keep their order, so a profile with area1 and area3
        // set but area2 null gives a route of two areas.
        for (AreaId area : {profile->area1, profile->area2, profile->area3, profile->area4, profile->area5,
                            profile->area6, profile->area7, profile->area8, profile->area9, profile->area10,
                            profile->area11, profile->area12, profile->area13}) {
            if (area != AreaId::Area_Null) visits.push_back(area);
        }
        // Leaving before the lookup means that an empty profile cannot wipe the route of an
        // earlier profile for the same class.
        if (visits.empty()) continue;
        auto found = std::ranges::find(soldierClassProfiles, profile->classId,
                                       &decltype(soldierClassProfiles)::value_type::first);
        // A later profile replaces the earlier route of its class but keeps that class's place in
        // the list.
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
        // Looks through the classes accepted so far. Since the profile test comes first, two
        // modifiers of a class without a profile are both dropped and do not throw.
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

// B picks the buttons by class, and the result holds their upgrade kinds in the storage's order. A
// kind carried by two matching buttons appears twice.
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

// Lists the values of the enumeration, not the configured areas, so it can hold ids for which
// GetArea throws. The vector is built on the first call and is static, so the returned reference
// stays valid.
const std::vector<AreaId>& IdleTemplateGameManager::AreaList() const {
    static const std::vector<AreaId> all = [] {
        std::vector<AreaId> list;
        for (const Enumerator& enumerator : Enumerators<AreaId>())
            list.push_back(static_cast<AreaId>(enumerator.value));
        return list;
    }();
    return all;
}

// A non-empty AreaIdOrder replaces the order of the areas list and is stricter about the index.
// With an order of 3 entries, index 3 throws; with no order and 5 areas, index 3 is the fourth
// area and index 5 gives Area_Null.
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

// Must choose between the two lists by the same test as GetAreaIdByIndex, so that the indexes
// below this count are valid there.
int IdleTemplateGameManager::AreaCount() const {
    return static_cast<int>(AreaIdOrder.empty() ? areas.size() : AreaIdOrder.size());
}

// The result points at the id inside the modifier row and is null for an index outside the list.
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

// Returns a copy of the route. A class whose profiles named no area was never stored, so it throws
// just like an unknown one.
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

// Goes from id to position through areaIndex, then from position to row. The size check has to
// stay in front because it guards the subscript beside it.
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

// Matches on the area's name and returns the first gate found. A miss gives null here, where the
// overload by index throws.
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

// Five entries give a highest level of 4, and an empty upgrade list gives -1. An unknown ornament
// throws in GetOrnament.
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

// An empty table gives -1, so callers cannot take the maximum to be a valid level; Row finds
// nothing in such a table.
int IdleTemplateGameManager::GetMaximumUpgradeLevel(IdleUpgrade kind) const {
    return static_cast<int>(Table(kind).size()) - 1;
}

// Null stands for a level outside the table, which leaves it to the caller whether that is an
// error; CostRow makes it one. The pointer leads into the table's vector, so it ends when
// AddUpgrade refills that table.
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

}  // namespace Template
