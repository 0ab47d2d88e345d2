/*
 * Builds the text keys that name currencies, upgrade levels, ornaments and unlocked zones and
 * areas. The free builders assemble a key in a KeyText buffer, and the public methods turn the
 * result into a std::string. The world suffix is written in one place, AppendSuffix, so current
 * and legacy forms differ there, apart from the legacy zone key, which also treats zone 0 in its
 * own way. The order of the parts is part of the key, so changing a builder changes the key of
 * everything that goes through it.
 */
#include "idle/idle_template_game_manager.h"

#include "idle/idle_economy_detail.h"

namespace Template {

using namespace IdleEconomyDetail;

namespace {

// When world ids are off, world 0 gives "_0" in the current form and nothing in the legacy form,
// while world 2 gives "_2" in both. When they are on, the legacy flag has no effect.
void AppendSuffix(KeyText& key, const IdleTemplateGameManager& manager, int world, bool legacy) {
    if (manager.Globals().useWorldId) {
        // The range matters just for ids, which are read from the world list. The numbered form
        // prints whatever world it is given.
        if (world < 0 || world >= manager.WorldCount()) {
            throw OutOfRangeError(fmt::format("World {} is not in the world list", world));
        }
        // The id follows the text directly, without the underscore that the numbered form puts
        // first.
        fmt::format_to(std::back_inserter(key), "{}", manager.GetWorld(world).id);
    } else if (!legacy || world != 0) {
        fmt::format_to(std::back_inserter(key), "_{}", world);
    }
}

}  // namespace

namespace IdleEconomyDetail {

KeyText BuildWorldKey(const IdleTemplateGameManager& manager, std::string_view id, std::string_view item, int world,
                      bool legacy) {
    KeyText key;
    fmt::format_to(std::back_inserter(key), "{}_{}", manager.GameManagerKey(), id);
    // The test is for a null view, not an empty one. With manager key "G", id "Level" and world 1
    // in numbered form, item "Mill" gives "G_Level_Mill_1", a null item "G_Level_1" and an empty
    // item "G_Level__1".
    if (item.data()) fmt::format_to(std::back_inserter(key), "_{}", item);
    AppendSuffix(key, manager, world, legacy);
    return key;
}

KeyText BuildWorldZoneKey(const IdleTemplateGameManager& manager, std::string_view id, std::string_view item, int world,
                          int zone) {
    KeyText key = BuildWorldKey(manager, id, item, world);
    // The zone comes last and is written even when it is 0, unlike in GetWorldZoneKeyLegacy.
    fmt::format_to(std::back_inserter(key), "_{}", zone);
    return key;
}

KeyText BuildPrefixKey(const IdleTemplateGameManager& manager, std::string_view prefix, int world, bool legacy) {
    KeyText key;
    // These keys start with the bare prefix and do not include GameManagerKey.
    key.append(prefix);
    AppendSuffix(key, manager, world, legacy);
    return key;
}

KeyText BuildAreaUnlockedKey(const IdleTemplateGameManager& manager, std::string_view area, int world) {
    KeyText id;
    // The underscore at the end joins the one BuildWorldKey puts before the area, so the key has
    // two in a row. The zoned overload of GetAreaUnlockedKey repeats this and has to stay in step.
    fmt::format_to(std::back_inserter(id), "{}_", IdleTemplateGameManager::GameManagerAreaUnlockedKey);
    return BuildWorldKey(manager, View(id), area, world);
}

KeyText BuildZoneUnlockedKey(const IdleTemplateGameManager& manager, int zone, int world, bool legacy) {
    KeyText id;
    // The zone is part of the id and so stands before the world, the reverse of BuildWorldZoneKey.
    // Zone 3 in world 1 ends in "_3_1" in numbered form.
    fmt::format_to(std::back_inserter(id), "{}_{}", IdleTemplateGameManager::GameManagerZoneUnlockedKey, zone);
    return BuildWorldKey(manager, View(id), {}, world, legacy);
}

}  // namespace IdleEconomyDetail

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
    // A null area becomes an empty one, so this overload keeps the item's underscore and does not
    // collapse into the key of the overload without an area.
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
    // Zone 0 is left out, so with numbered worlds the key for world 0 and zone 0 is just the
    // manager key and the id.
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
    // Upgrades without an item pass a null view and so have no item part, whereas the overloads
    // with an item keep its place even if it is empty.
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
    // The text equals that of the overload without a zone, followed by the zone. Note the order of
    // the two ints: this method takes the zone first, GetWorldZoneKey the world, and the compiler
    // cannot tell them apart.
    return GetWorldZoneKey(fmt::format("{}_", GameManagerAreaUnlockedKey), area.data() ? area : "", world, zone);
}
std::string IdleTemplateGameManager::GetOrnamentLevelKey(std::string_view ornamentId, int world) const {
    // The ornament's id takes the place of the key id itself, with no word in front to mark it as
    // an ornament.
    return GetWorldKey(ornamentId, world);
}
std::string IdleTemplateGameManager::GetOrnamentLevelKeyLegacy(std::string_view ornamentId, int world) const {
    return GetWorldKeyLegacy(ornamentId, world);
}

}  // namespace Template
