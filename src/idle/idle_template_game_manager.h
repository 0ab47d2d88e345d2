#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "idle/idle_template_opportunity_manager.h"
#include "idle/main_menu/menu_states.h"
#include "idle/storage/meta_data_storage_idle.h"
#include "template/game_managers/basic_template_game_manager.h"

namespace Kelvane::Ui {
class UiManager;
}

namespace Template {

class MainMenuPanel;
class IdleTemplateCrossPromotionManager;
class TemplateAnalyticsManager;

/// The idle economy: the wallet of each world, experience and levels, the upgrade tables and what they cost and give,
/// unlocks and the pay for finished work. All of its state lives in the preference store under keys that start
/// "IdleGameManager_"; the keys and their encodings are the stored format of every player's progress. The tables come
/// from the configuration storage once, in `SetupData`, and never change; the cost, rate, time, capacity and value
/// queries run many times a frame and allocate nothing. Adverts, their pacing and the busy overlay are the template
/// base's. Main thread only.
class IdleTemplateGameManager : public BasicTemplateGameManager {
public:
    static void Describe(TypeBuilder<IdleTemplateGameManager>& type);

    enum class AreaUnlockState : std::int32_t { CanUnlock, PreviousLocked, TooExpensive };
    BOOST_DESCRIBE_NESTED_ENUM(AreaUnlockState, CanUnlock, PreviousLocked, TooExpensive)
    enum class PatchMode : std::int32_t { None, World, Zone };
    BOOST_DESCRIBE_NESTED_ENUM(PatchMode, None, World, Zone)
    using MenuState = Template::MenuState;
    using MenuLayout = Template::MenuLayout;
    using SettingsLayout = Template::SettingsLayout;
    using MainMenuPanel = Template::MainMenuPanel;

    /// Whether a purchase question counts the price; a type of its own, so that an item's name cannot pass for it.
    enum class IgnoreCost : bool { No, Yes };

    /// A pending credit of soft currency. Making one adds its amount to the deferred balance of the manager's world
    /// at that moment; `Release` moves it, with every change linked behind it, into that world's spendable balance.
    /// One that is never released is handed over at the next scene set-up. Dropping one releases nothing.
    class DeferredCurrencyChange {
    public:
        static std::shared_ptr<DeferredCurrencyChange> Create(IdleTemplateGameManager& manager, double amount);
        static std::shared_ptr<DeferredCurrencyChange> Create(std::shared_ptr<DeferredCurrencyChange> link,
                                                              double amount);

        /// Hands this change's amount and those of the changes linked behind it over; a second time moves nothing.
        void Release();

        IdleTemplateGameManager& Manager() const { return Require(manager.Get()); }
        double Amount() const { return amount; }
        void SetAmount(double value) { amount = value; }
        const std::shared_ptr<DeferredCurrencyChange>& Link() const { return link; }
        double LinkedAmount() const;
        /// The world whose balances the change moves.
        int World() const { return world; }

        struct Token;
        DeferredCurrencyChange(Token, IdleTemplateGameManager& manager, std::shared_ptr<DeferredCurrencyChange> link,
                               double amount);

    private:
        Ref<IdleTemplateGameManager> manager;
        std::shared_ptr<DeferredCurrencyChange> link;
        double amount;
        int world;
    };
    using Change = std::shared_ptr<DeferredCurrencyChange>;

    // Key constants.
    static constexpr std::string_view GameManagerKeyPrefix = "IdleGameManager";
    static constexpr std::string_view CurrencyKey = "SoftCurrency";
    static constexpr std::string_view DeferredCurrencyKey = "DeferredSoftCurrency";
    static constexpr std::string_view BankCurrencyKey = "BankSoftCurrency";
    static constexpr std::string_view InvalidCurrencyKey = "Currency";
    static constexpr std::string_view InvalidDeferredCurrencyKey = "DeferredCurrency";
    static constexpr std::string_view InvalidBankCurrencyKey = "BankCurrency";
    static constexpr std::string_view OfflineTimeKey = "OfflineTime";
    static constexpr std::string_view WorldKey = "World";
    static constexpr std::string_view XpKey = "XP";
    static constexpr std::string_view LevelKey = "Level";
    static constexpr std::string_view HapticEnabledKey = "Haptic";
    static constexpr std::string_view SoundEnabledKey = "SoundEnabled";
    static constexpr std::string_view UnlocksUnblockKey = "UnlocksUnblock";
    static constexpr std::string_view UnlocksLockoutEndKey = "UnlocksLockoutEnd";
    static constexpr std::string_view FirstLaunchDayKey = "FirstLaunchDay";
    static constexpr std::string_view ReviewLastSeenDayKey = "ReviewLastSeenDay";
    static constexpr std::string_view ZoneUnlockedKey = "ZoneUnlocked";
    static constexpr std::string_view AreaUnlockedKey = "AreaUnlocked";
    static constexpr std::string_view UpgradeKey = "Upgrade";
    static constexpr std::string_view OrnamentKey = "Ornament";
    static constexpr std::string_view GameManagerCurrencyKey = "IdleGameManager_SoftCurrency";
    static constexpr std::string_view GameManagerDeferredCurrencyKey = "IdleGameManager_DeferredSoftCurrency";
    static constexpr std::string_view GameManagerBankCurrencyKey = "IdleGameManager_BankSoftCurrency";
    static constexpr std::string_view GameManagerInvalidCurrencyKey = "IdleGameManager_Currency";
    static constexpr std::string_view GameManagerInvalidDeferredCurrencyKey = "IdleGameManager_DeferredCurrency";
    static constexpr std::string_view GameManagerInvalidBankCurrencyKey = "IdleGameManager_BankCurrency";
    static constexpr std::string_view GameManagerOfflineTimeKey = "IdleGameManager_OfflineTime";
    static constexpr std::string_view GameManagerWorldKey = "IdleGameManager_World";
    static constexpr std::string_view GameManagerXpKey = "IdleGameManager_XP";
    static constexpr std::string_view GameManagerLevelKey = "IdleGameManager_Level";
    static constexpr std::string_view GameManagerHapticKey = "IdleGameManager_Haptic";
    static constexpr std::string_view GameManagerSoundEnabledKey = "IdleGameManager_SoundEnabled";
    static constexpr std::string_view GameManagerUnlocksUnblockKey = "IdleGameManager_UnlocksUnblock";
    static constexpr std::string_view GameManagerUnlocksLockoutEndKey = "IdleGameManager_UnlocksLockoutEnd";
    static constexpr std::string_view GameManagerFirstLaunchDayKey = "IdleGameManager_FirstLaunchDay";
    static constexpr std::string_view GameManagerReviewLastSeenDayKey = "IdleGameManager_ReviewLastSeenDay";
    static constexpr std::string_view GameManagerZoneUnlockedKey = "IdleGameManager_ZoneUnlocked";
    static constexpr std::string_view GameManagerAreaUnlockedKey = "IdleGameManager_AreaUnlocked";

    // Stored keys. The world is an index into the world list; W is `GetKeySuffix` and L `GetKeySuffixLegacy`.

    std::string GameManagerKey() const override { return std::string(GameManagerKeyPrefix); }
    /// The world's `id` when the globals set `useWorldId`, else "_" and the index. `OutOfRangeError` for a world
    /// outside the list when the id is used.
    std::string GetKeySuffix(int world) const;
    /// The same, but nothing for world 0 without ids.
    std::string GetKeySuffixLegacy(int world) const;
    std::string GetWorldKey(std::string_view id, int world) const;
    std::string GetWorldKey(std::string_view id, std::string_view areaId, int world) const;
    std::string GetWorldZoneKey(std::string_view id, int world, int zone) const;
    std::string GetWorldZoneKey(std::string_view id, std::string_view areaId, int world, int zone) const;
    std::string GetWorldKeyLegacy(std::string_view id, int world) const;
    /// The zone only when it is above 0.
    std::string GetWorldZoneKeyLegacy(std::string_view id, int world, int zone) const;
    std::string GetCurrencyKey(int world) const;
    std::string GetDeferredCurrencyKey(int world) const;
    std::string GetBankCurrencyKey(int world) const;
    std::string GetCurrencyKeyLegacy(int world) const;
    std::string GetDeferredCurrencyKeyLegacy(int world) const;
    std::string GetBankCurrencyKeyLegacy(int world) const;
    std::string GetInvalidCurrencyKey(int world) const;
    std::string GetInvalidDeferredCurrencyKey(int world) const;
    std::string GetInvalidBankCurrencyKey(int world) const;
    std::string GetUpgradeLevelKey(IdleUpgrade kind, int world, int zone) const;
    std::string GetUpgradeLevelKey(IdleUpgrade kind, AreaId area, int world, int zone) const;
    std::string GetUpgradeLevelKey(IdleUpgrade kind, std::string_view itemId, int world, int zone) const;
    std::string GetUpgradeLevelKeyLegacy(IdleUpgrade kind, int world, int zone) const;
    std::string GetZoneUnlockedKey(int zone, int world) const;
    std::string GetZoneUnlockedKeyLegacy(int zone, int world) const;
    /// The manager's prefix stands twice, and two underscores precede the area: stored games rely on both.
    std::string GetAreaUnlockedKey(std::string_view area, int world) const;
    std::string GetAreaUnlockedKey(std::string_view area, int zone, int world) const;
    std::string GetOrnamentLevelKey(std::string_view ornamentId, int world) const;
    std::string GetOrnamentLevelKeyLegacy(std::string_view ornamentId, int world) const;

    // Tables and set-up.

    /// Builds every table from the storage's rows, once. The manager keeps the asset, and so its rows.
    void SetupData(std::shared_ptr<DataManagement::DataStorageAsset> storage);
    void SetupData(const MetaDataStorageIdle& storage) { SetupData(storage.Asset()); }
    bool IsSetUp() const { return globals != nullptr; }

    const MetaDataStorageIdleGlobals& Globals() const;
    const std::vector<std::shared_ptr<MetaDataStorageIdleWorld>>& WorldList() const { return worlds; }
    const std::vector<std::shared_ptr<MetaDataStorageIdleZone>>& ZoneList() const { return zones; }
    const std::vector<std::shared_ptr<MetaDataStorageIdleLevelUp>>& LevelUpList() const { return levels; }
    const std::vector<std::shared_ptr<MetaDataStorageIdleUnlocks>>& UnlocksList() const { return unlocks; }
    int WorldCount() const { return static_cast<int>(worlds.size()); }
    int ZoneCount() const { return static_cast<int>(zones.size()); }
    bool HasZones() const { return ZoneCount() > 1; }
    std::vector<IdleUpgrade> BottomButtonList() const;
    std::vector<IdleUpgrade> UpgradeButton1List() const;
    std::vector<IdleUpgrade> UpgradeButton2List() const;
    std::vector<std::pair<std::string, int>> OrnamentList() const;
    /// Every `AreaId`, `Area_Null` included, in declaration order.
    const std::vector<AreaId>& AreaList() const;
    /// With `AreaIdOrder` set, its entry (`OutOfRangeError` outside it); else the configured area at that position,
    /// or `Area_Null` outside them.
    AreaId GetAreaIdByIndex(int index) const;
    /// How many areas `GetAreaIdByIndex` answers for: those of `AreaIdOrder` when set, else those configured.
    int AreaCount() const;
    /// Null past the end.
    const std::string* GetSoldierClassIdByIndex(int index) const;
    const MetaDataStorageIdleSoldierClassModifier* GetSoldierClass(int index) const;
    std::vector<std::string> GetSoldierClassIds() const;
    /// `KeyNotFoundError` for a class without areas.
    std::vector<AreaId> GetAreasToVisit(std::string_view classId) const;

    const MetaDataStorageIdleWorld& GetWorld(int world) const;
    const MetaDataStorageIdleZone& GetZone(int zone) const;
    /// `KeyNotFoundError` for an area without a node.
    const MetaDataStorageIdleAreasModifier& GetArea(AreaId area) const;
    const MetaDataStorageIdleAreasModifier& GetArea(std::string_view area) const;
    const MetaDataStorageIdleInput3Modifier& GetGateModifier(int gateIndex) const;
    /// The first gate row of that gate, or null.
    const MetaDataStorageIdleInput3Modifier* GetGateModifier(std::string_view areaId) const;
    const MetaDataStorageIdleOrnament& GetOrnament(std::string_view id, int world) const;
    double GetStartingCurrency(int world) const { return GetWorld(world).initialCurrency; }
    const std::string& GetWorldCurrencyPrefix(int world) const { return GetWorld(world).currencyPrefix; }
    int GetWorldUnlockLevel(int world) const { return GetWorld(world).unlockLevel; }
    int GetZoneUnlockLevel(int zone) const { return GetZone(zone).unlockLevel; }
    double GetZoneUnlockCost(int zone) const { return GetZone(zone).cost; }
    double GetAreaUnlockCost(std::string_view area) const { return GetArea(area).cost; }
    int GetOrnamentUnlockLevel(std::string_view id, int world) const { return GetOrnament(id, world).unlockLevel; }
    int GetMaximumOrnamentUpgradeLevel(std::string_view id, int world) const;
    /// Rows of the kind's table minus one: −1 for an empty table.
    int GetMaximumUpgradeLevel(IdleUpgrade kind) const;
    int GetGatesCap() const { return static_cast<int>(Table(IdleUpgrade::Input3Modifier).size()); }

    /// The areas in the order the game lists them; when empty, that of the configuration.
    std::vector<AreaId> AreaIdOrder;

    // Wallet, experience and levels.

    double Currency() const;
    void SetCurrency(double value);
    double DeferredCurrency() const;
    void SetDeferredCurrency(double value);
    double BankCurrency() const;
    void SetBankCurrency(double value);
    /// Moves the whole deferred balance into the spendable one.
    void ApplyDeferredCurrency();
    /// The epoch second stored at the last pause; now when none is.
    std::int32_t OfflineTime() const;
    void SetOfflineTime(std::int32_t value);

    /// The stored world, or 0 when it is outside the list or still locked by its level.
    int World() const;
    /// Stores the world unchecked, and reads the balances of the world that results.
    void SelectWorld(int world);
    bool GetWorldUnlocked(int world) const { return Level() >= GetWorld(world).unlockLevel; }
    int Zone() const { return zone; }
    void SetZone(int value) { zone = value; }
    /// `InvalidOperationError` for a locked zone.
    void SelectZone(int zone);
    /// Zone 0 always; otherwise the stored flag of the current world.
    bool GetZoneUnlocked(int zone) const;

    std::int32_t Xp() const;
    /// Cut to the level's need; the surplus is lost.
    void SetXp(std::int32_t value);
    std::int32_t LevelUpXp() const;
    /// The stored level, within 0 and `MaximumLevel`; −1 without levels.
    int Level() const;
    void SetLevel(int value);
    int MaximumLevel() const { return maximumLevel; }
    void SetMaximumLevel(int value) { maximumLevel = value; }
    bool LevelUpAvailable() const;
    float LevelUpProgress() const;
    double LevelUpReward() const;
    /// One level up, whose reward waits in the deferred balance until the caller releases the change.
    /// `InvalidOperationError` when no level-up is available.
    Change LevelUp(double reward);
    /// The debug option: the level counted from 1; writing stores it and fills the experience.
    int DebugSetLevel() const { return Level() + 1; }
    void SetDebugSetLevel(int value);

    void OpenUpgradePanel(std::string_view name) { OpenUpgradePanelAction(name); }
    /// Asks the main-menu panel to leave a generic menu for none.
    void CloseGenericMenu() { CloseGenericMenuAction(); }
    void GameModifierChanged() { GameModifierHasChanged(); }

    // Formulas. Those without a world and zone use `World` and `Zone`. None allocates.

    virtual double GetGameCostMuliplier(IdleUpgrade, int /*world*/, int /*zone*/) const { return 1.0; }
    virtual double GetGameRateMuliplier(IdleUpgrade, int /*world*/, int /*zone*/) const { return 1.0; }
    virtual double GetGameValueMuliplier(IdleUpgrade, int /*world*/, int /*zone*/) const { return 1.0; }
    virtual int GetGameCapacityModifier(IdleUpgrade, int /*world*/, int /*zone*/) const { return 0; }

    double GetWorldCostMuliplier(IdleUpgrade kind, int world) const;
    double GetWorldRateMuliplier(IdleUpgrade kind, int world) const;
    double GetWorldValueMuliplier(IdleUpgrade kind, int world) const;
    double GetZoneCostMuliplier(IdleUpgrade kind, int zone) const;
    double GetZoneRateMuliplier(IdleUpgrade kind, int zone) const;
    double GetZoneValueMuliplier(IdleUpgrade kind, int zone) const;
    double GetAreaCostModifier(IdleUpgrade kind, std::string_view item) const;
    double GetAreaValueModifier(IdleUpgrade kind, std::string_view area) const;
    double GetSoldierClassUpgradeCostMultiplier(IdleUpgrade kind, std::string_view classId) const;

    double GetUpgradeCost(IdleUpgrade kind) const { return GetUpgradeCost(kind, World(), zone); }
    double GetUpgradeCost(IdleUpgrade kind, int world, int zone) const;
    double GetUpgradeCost(IdleUpgrade kind, AreaId area) const { return GetUpgradeCost(kind, AreaName(area)); }
    double GetUpgradeCost(IdleUpgrade kind, std::string_view item) const {
        return GetUpgradeCost(kind, item, World(), zone);
    }
    double GetUpgradeCost(IdleUpgrade kind, std::string_view item, int world, int zone) const;
    double GetRate(IdleUpgrade kind, AreaId area) const { return GetRate(kind, area, World(), zone); }
    double GetRate(IdleUpgrade kind, AreaId area, int world, int zone) const;
    double GetTime(IdleUpgrade kind) const { return GetTime(kind, World(), zone); }
    double GetTime(IdleUpgrade kind, int world, int zone) const;
    double GetTime(IdleUpgrade kind, std::string_view item) const { return GetTime(kind, item, World(), zone); }
    double GetTime(IdleUpgrade kind, std::string_view item, int world, int zone) const;
    std::int32_t GetCapacity(IdleUpgrade kind) const { return GetCapacity(kind, World(), zone); }
    std::int32_t GetCapacity(IdleUpgrade kind, int world, int zone) const;
    std::int32_t GetCapacity(IdleUpgrade kind, std::string_view item, int world, int zone) const;
    std::int32_t GetCapacity(IdleUpgrade kind1, IdleUpgrade kind2, std::string_view item, int world, int zone) const;
    std::int32_t GetAreaProcessingCapacity(IdleUpgrade kind, AreaId area) const;
    std::int32_t GetAreaProessingCapacityCap(IdleUpgrade kind, std::string_view area) const;
    double GetProductValue(std::string_view area) const { return GetProductValue(area, zone); }
    double GetProductValue(std::string_view area, int zone) const;
    double GetVolume(IdleUpgrade rateKind, AreaId area, IdleUpgrade kind1, IdleUpgrade kind2, int world,
                     int zone) const;
    double GetYield(AreaId area, int zone) const;
    /// Summed over the unlocked zones and areas; 0 with fewer than two zones.
    double Yield() const;
    double GetInputVolume(double seconds) const;
    double GetOrnamentMultiplier(IdleUpgrade kind, int world) const;
    double GetSoldierClassUpgradeMultiplier(IdleUpgrade kind, std::string_view classId) const;
    double GetSoldierClassRateMultiplier(std::string_view) const { return 1; }
    double GetSoldierClassValueMultiplier(std::string_view) const { return 1; }
    float CycleTime() const { return Globals().cycleTime; }
    static double Minimum(double first, double second) { return second < first ? second : first; }

    // Upgrades, unlocks and pay.

    /// World-wide, within the table.
    int GetUpgradeLevel(IdleUpgrade kind) const { return GetUpgradeLevel(kind, World(), zone); }
    int GetUpgradeLevel(IdleUpgrade kind, int world, int zone) const;
    /// Per item, within `GetMaximumUpgradeLevel` (kind, item).
    int GetUpgradeLevel(IdleUpgrade kind, std::string_view item, int world, int zone) const;
    int GetUpgradeLevel(IdleUpgrade kind, AreaId area) const {
        return GetUpgradeLevel(kind, AreaName(area), World(), zone);
    }
    /// Per item, within the table only: the area's cap does not apply.
    int GetUpgradeLevel(IdleUpgrade kind, std::string_view item) const;
    /// The table's maximum; for the processing capacities also below the area's cap.
    int GetMaximumUpgradeLevel(IdleUpgrade kind, std::string_view item) const;

    bool CanUpgrade(IdleUpgrade kind, IgnoreCost ignoreCost) const {
        return CanUpgrade(kind, World(), zone, ignoreCost);
    }
    bool CanUpgrade(IdleUpgrade kind, int world, int zone, IgnoreCost ignoreCost) const;
    bool CanUpgrade(IdleUpgrade kind, AreaId area, IgnoreCost ignoreCost) const {
        return CanUpgrade(kind, AreaName(area), ignoreCost);
    }
    bool CanUpgrade(IdleUpgrade kind, std::string_view item, IgnoreCost ignoreCost) const {
        return CanUpgrade(kind, item, World(), zone, ignoreCost);
    }
    bool CanUpgrade(IdleUpgrade kind, std::string_view item, int world, int zone, IgnoreCost ignoreCost) const;
    bool CanUpgrade(std::span<const IdleUpgrade> kinds, std::string_view item, int world, int zone) const;
    /// Buys one level; `InvalidOperationError`, changing nothing, when the balance is short or the level is at its
    /// maximum.
    void Upgrade(IdleUpgrade kind) { Upgrade(kind, World(), zone); }
    void Upgrade(IdleUpgrade kind, int world, int zone);
    void Upgrade(IdleUpgrade kind, std::string_view item) { Upgrade(kind, item, World(), zone); }
    void Upgrade(IdleUpgrade kind, std::string_view item, int world, int zone);
    int GetSoldierClassAvailableUpgrades(std::string_view classId) const;

    /// The stored level, within the ornament's levels.
    int GetOrnamentLevel(std::string_view id, int world) const;
    double GetOrnamentUpgradeCost(std::string_view id, int world) const;
    bool GetOrnamentUnlocked(std::string_view id, int world) const;
    bool CanUpgradeOrnament(std::string_view id, int world) const;
    /// `InvalidOperationError`, changing nothing, at the last level or when the balance is short.
    void UpgradeOrnament(std::string_view id, int world);

    bool GetAreaUnlocked(AreaId area) const { return GetAreaUnlocked(AreaName(area)); }
    bool GetAreaUnlocked(std::string_view area) const;
    AreaUnlockState CanUnlockArea(std::string_view area, IgnoreCost ignoreCost, bool unlockInAnyOrder) const;
    void UnlockArea(std::string_view area);
    bool CanUnlockZone(int zone, IgnoreCost ignoreCost) const;
    void UnlockZone(int zone);
    bool GetSoldierClassUnlocked(std::string_view classId) const;
    std::vector<std::string> GetSoldierClassUnlockedIds() const;

    /// Pays for `count` finished products of the area, made by a trainee of that class (empty for none).
    void ProcessProduct(AreaId area, std::string_view classId, int count, Object* reference, int zone);
    void CompleteCycle() {}
    /// The product made and paid since the last time the analytics took them.
    std::int64_t AccumulatedProductCount() const { return accumulatedProductCount; }
    double AccumulatedProductCurrency() const { return accumulatedProductCurrency; }
    void ResetAccumulatedProduct() { accumulatedProductCount = 0, accumulatedProductCurrency = 0; }

    double GetUpgradeLevelDisplay(IdleUpgrade kind, std::string_view item) const;
    const std::string* GetUpgradeLevelDisplayName(IdleUpgrade kind) const;
    const std::string* GetUpgradeLevelDisplayName(IdleUpgrade kind, std::string_view item) const;
    std::optional<std::string> GetUpgradeLevelDisplayMultiplier(IdleUpgrade kind, std::string_view item) const;
    std::optional<std::pair<int, int>> GetMilestones(IdleUpgrade kind, AreaId area) const;
    /// The translated level prefix of the kind, "loc_idle_level_prefix_" and its name; none without a translation.
    std::optional<std::string> GetUpgradeSubtitle(IdleUpgrade kind) const;
    /// The key under which menus know an ornament of a world.
    std::pair<std::string, int> GetOrnamentTuple(std::string_view id, int world) const {
        return {std::string(id), world};
    }

    // Random unlock offers.

    /// The offer due now, if any: with `SupportsUnlocks`, once the stored block has passed, the first offer from a
    /// random start whose level and time tests hold. A due offer blocks the next for the experiment's
    /// `UnlocksBlockTime` and for its own lockout.
    const MetaDataStorageIdleUnlocks* GetUnlocks();
    bool GetUnlocksAvailable(const MetaDataStorageIdleUnlocks& unlocks) const;
    std::int32_t UnlocksUnblockTime() const;
    std::int32_t GetUnlocksLockoutEndTime() const;
    void SetUnlocksLockoutEndTime(std::int32_t value);
    /// The experiment variable `UnlocksBlockTime`, in seconds; 0 where the start-up has no experiments.
    virtual double UnlocksBlockTime() const;

    // Analytics of soft currency.

    void LogCurrencySource(std::string_view type, std::string_view id, double amount);
    /// Sends the product tally first, so that it reaches analytics before the spend.
    void LogCurrencySink(std::string_view type, std::string_view id, double cost);
    void AccumulateProduct(int count, double amount);
    /// One "Product" source event for what was paid since the last, when anything was.
    void LogAccumulatedProduct();
    /// Null where the start-up has no analytics.
    TemplateAnalyticsManager* Analytics() const;

    // Lifecycle.

    /// Builds the tables from the start-up's storage, when it has one, and applies the stored settings.
    void OnInitialise() override;
    /// A pause stores the offline time and a resume pays for it, but only once the scene is set up: before that the
    /// stored time has not been paid, and the set-up pays it.
    void OnPause(bool paused) override;
    void OnRegister() override;
    void OnShutdown() override;
    /// The base's advert requests, then the opportunities' and the cross-promotion's per-frame pass, once the scene
    /// is set up.
    void EngineFrame() override;
    /// Called by the base once the advert network has answered or a second has passed: hands over what an earlier run
    /// left pending, then pays for the time away. While the main menu is still loading, the pay for the time away
    /// waits for it, so that its dialogue is there to show it.
    void SetupScene(IScene* scene) override;
    float MaximumAdvertWaitTime() const override { return 1.0f; }
    /// Banners only when the game supports them; every other kind.
    bool AllowRequestAdvert(AdType type) override { return type != AdType::Banner || SupportsBanners(); }
    bool IsSceneSetUp() const { return sceneSetUp; }

    // Offline earnings.

    /// Pays for the time since the last pause: a short absence at once, a longer one through `OfflineHasEnded`,
    /// whose handlers release the reward when the player collects it.
    void Online();
    /// One product value for every whole processing cycle of each open area, times 0.4; capacities and offers take
    /// no part. An area whose processing time is not positive earns nothing.
    double GetOfflineReward(std::int32_t duration) const;
    virtual Change UpdateOfflineEarnings(std::int32_t duration) {
        return DeferredCurrencyChange::Create(*this, GetOfflineReward(duration));
    }
    std::int32_t MaximumOfflineTime() const { return Globals().maximumManagedOfflineTime; }
    /// The epoch second of the last offline pass.
    std::int32_t OnlineTime() const { return onlineTime; }
    Event<std::int32_t, const Change&> OfflineHasEnded;

    // Settings and days.

    bool SoundEnabled() const;
    void SetSoundEnabled(bool value);
    bool HapticEnabled() const;
    /// Stored only when it changes.
    void SetHapticEnabled(bool value);
    /// Local calendar days since 1970.
    static std::int32_t CurrentDay();
    std::int32_t FirstLaunchDay() const;
    void SetFirstLaunchDay(std::int32_t value);
    std::int32_t ReviewLastSeenDay() const;
    void SetReviewLastSeenDay(std::int32_t value);
    bool ReviewSeenToday() const { return ReviewLastSeenDay() == CurrentDay(); }
    /// Whether the review prompt is due, at a level-up: once a calendar day, and never on the day of the first
    /// launch. A due prompt marks the day seen.
    bool ShowReview();
    /// The debug option: adds to the spendable balance.
    void SetDebugMoney(double value) { SetCurrency(Currency() + value); }

    // Opportunities and adverts.

    /// Acquired at registration; set by hand where the start-up acquires no managers.
    IdleTemplateOpportunityManager* OpportunityManager() const { return opportunities.Get(); }
    void SetOpportunityManager(IdleTemplateOpportunityManager* manager);
    /// Acquired at registration, as the opportunities are; its videos go to the main menu.
    IdleTemplateCrossPromotionManager* CrossPromotionManager() const { return crossPromotion.Get(); }
    void SetCrossPromotionManager(IdleTemplateCrossPromotionManager* manager);
    double SpeedBoostMultiplier() const;
    /// The rewarded advert of an accepted opportunity; whether one was shown. A completion or a cancellation first
    /// stamps `OpportunityShownTime`; a failure hands on the error text. When none is shown no action runs.
    virtual bool ShowOpportunityAdvert(Action completeAction, Action cancelledAction, ErrorAction failedAction,
                                       const std::string& placement);
    virtual bool CanShowRewardOpportunity(MetaDataStorageIdleRewardOpportunity::Type) const { return true; }
    /// The older form of the question for random rewards; nothing asks it.
    virtual bool CanShowRandomRewardOpportunity() const {
        return CanShowRewardOpportunity(MetaDataStorageIdleRewardOpportunity::Type::Random);
    }
    /// When an opportunity's advert last ended.
    double OpportunityShownTime = 0;

    // Rewards that an advert multiplies.

    static constexpr std::string_view LevelUpPlacement = "level_up";
    static constexpr std::string_view OfflineEarningsPlacement = "offline_earnings";
    static constexpr std::string_view BankCollectPlacement = "bank_collect";
    double LevelUpAdvertMultiplier() const { return Globals().levelUpAdvertMultiplier; }
    double BankCollectAdvertMultiplier() const { return Globals().bankCollectAdvertMultiplier; }
    double OfflineAdvertMultiplier() const { return Globals().offlineAdvertMultiplier; }
    bool BankCollectAvailable() const { return SupportsBank() && BankCurrency() > 0; }
    /// A rewarded advert can be shown now and is not capped for the placement.
    bool LevelUpAdvertAvailable() { return CanShowVideoReward(std::string(LevelUpPlacement)); }
    bool BankCollectAdvertAvailable() { return CanShowVideoReward(std::string(BankCollectPlacement)); }
    bool OfflineEarningsAdvertAvailable() { return CanShowVideoReward(std::string(OfflineEarningsPlacement)); }

    using RewardAction = std::function<void(bool, const Change&)>;
    /// Levels up after a paced interstitial, or at once without one, and pays the reward straight away.
    void LevelUp(std::function<void()> completion);
    /// The level-up, its reward left for the caller to release.
    Change LevelUpSkipped() { return LevelUp(LevelUpReward()); }
    /// The level-up with its reward multiplied, logged also as a "LevelUpBonus" of the whole amount.
    Change LevelUpMultiplied(double multiplier);
    /// Levels up with the advert's multiplier when the advert completes, and the plain reward otherwise.
    void LevelUpAdvert(RewardAction onComplete);
    /// Empties the bank into a change of its balance times the multiplier.
    Change BankCollect(double multiplier);
    void BankCollect(std::function<void(const Change&)> completion);
    void BankCollectAdvert(RewardAction onComplete);
    /// A completed advert adds a bonus linked to the offline reward, so that releasing it pays both.
    void OfflineRewardAdvert(const Change& reward, RewardAction onComplete);

    // Hooks of a game.

    /// Whether earnings go to the bank rather than the spendable balance.
    virtual bool SupportsBank() const { return false; }
    /// Whether the settings offer a sound switch.
    virtual bool SupportsSound() const { return false; }
    /// Whether the cross-promotion shows videos.
    virtual bool SupportsCrossPromotion() const { return true; }
    virtual bool SupportsBanners() const { return false; }
    /// Whether random unlock offers are made.
    virtual bool SupportsUnlocks() const { return false; }
    virtual bool SupportsGenericMenu1() const { return true; }
    virtual bool SupportsGenericMenu2() const { return true; }
    virtual bool SupportsGenericMenu3() const { return true; }
    /// Whether a coin flies to the balance at each payment.
    virtual bool SupportsEarnEffect() const { return true; }
    /// Whether the main menu lists the zones, when there are several.
    virtual bool UseZonesMenu() const { return true; }
    /// A menu state's transition on the main menu, by the state's name: as it begins, and once it is shown.
    virtual void OnMenuTransitionStart(std::string_view /*state*/) {}
    virtual void OnMenuTransitionDone(std::string_view /*state*/) {}
    virtual PatchMode PreferenceStorePatchMode() const = 0;
    /// What an accepted offer multiplies income and experience by; 1 without offers.
    virtual double ProductMultiplier() const;
    virtual std::int32_t XpMultiplier() const;

    // Events.

    Event<double, double> CurrencyHasChanged, BankCurrencyHasChanged;
    Event<int, int> WorldHasChanged, ZoneHasChanged;
    Event<int> ZoneHasUnlocked;
    Event<std::string_view> AreaHasUnlocked;
    Event<IdleUpgrade, int> UpgradeHasChangedLevel;
    Event<IdleUpgrade, std::string_view, int> AreaUpgradeHasChangedLevel;
    Event<std::pair<std::string_view, int>, int> OrnamentLevelHasChanged;
    Event<int, double, Object*> ProductHasProcessed;
    Event<std::int32_t, std::int32_t> PlayerHasGainedXp;
    Event<int> PlayerHasLevelledUp, WorldHasBecomeAvailable;
    Event<> GameModifierHasChanged;
    Event<std::string_view> OpenUpgradePanelAction;
    Event<> CloseGenericMenuAction;
    Event<MetaDataStorageIdleBoostOpportunity::Type> BoostHasStarted, BoostHasEnded;
    Event<> MultiplierHasStarted, MultiplierHasEnded, SpeedBoostHasEnded;
    Event<double> SpeedBoostHasStarted;
    Event<MetaDataStorageIdleRewardOpportunity::Type, const Change&> RewardHasTriggered;
    /// Whether the placement's rewarded advert can be shown now: raised as rewarded adverts come and go, and, for a
    /// placement that was capped when one came, once the cap lifts while one is still loaded.
    Event<bool> BankCollectAvailabilityHasChanged, LevelUpAvailabilityHasChanged, OfflineEarningsAvailabilityHasChanged;
    /// A level-up on a later day than the last prompt: time to ask for a review.
    Event<> ReviewIsDue;

    // Main menu.

    /// Opens the main menu "uiscene_idle" and sets it up over this manager once it has loaded. Nothing without a UI
    /// manager; a panel that fails to load is logged by the UI manager, and the panel then stays null.
    void LoadMainMenu(std::shared_ptr<IAssetHandle> parentHandle);
    /// The busy overlay, then the main menu.
    void OnLoadSceneAssets(std::shared_ptr<IAssetHandle> parentHandle) override;
    /// Null until the main menu has loaded.
    MainMenuPanel* GetMainMenuPanel() const { return mainMenuPanel.get(); }

protected:
    /// One row of an upgrade table, at the index of its level.
    struct UpgradeRow {
        double cost = 0;
        double display = 0;
        const std::string* displayName = nullptr;
        std::optional<double> rate, time, displayMultiplier;
        std::optional<std::int32_t> capacity;
        std::optional<std::pair<int, int>> milestones;
    };

    const std::vector<UpgradeRow>& Table(IdleUpgrade kind) const;
    /// The row, or null when the level is outside the table.
    const UpgradeRow* Row(IdleUpgrade kind, int level) const;
    const UpgradeRow& CostRow(IdleUpgrade kind, int level) const;
    const MetaDataStorageIdleSoldierClassModifier* FindSoldierClass(std::string_view classId) const;
    /// The stored level of a kind for an item, unclamped.
    int StoredLevel(IdleUpgrade kind, std::string_view item, int world, int zone) const;
    int StoredLevel(IdleUpgrade kind, int world, int zone) const;

private:
    template <class T>
    void AddUpgrade(const DataManagement::DataStorageAsset& storage, IdleUpgrade kind);
    void SetupAreas(const DataManagement::DataStorageAsset& storage);
    void SetupSoldierClasses(const DataManagement::DataStorageAsset& storage);
    void SetupOrnaments(const DataManagement::DataStorageAsset& storage);

    double ReadBalance(std::optional<double>& cache, std::string_view prefix, double defaultValue) const;
    /// Whether the value changed, and the old one.
    std::optional<double> WriteBalance(std::optional<double>& cache, std::string_view prefix, double value);
    /// The balances of another world than the current one, read and written in the store.
    double StoredBalance(std::string_view prefix, int world, double defaultValue) const;
    void StoreBalance(std::string_view prefix, int world, double value) const;
    [[noreturn]] void ThrowShort(std::string_view what, std::string_view id, double cost) const;

    void BindOpportunities();
    /// A purchase's sink and design event.
    void LogUpgrade(std::string_view type, std::string_view id, int level, double cost);
    void LogLevelUp(int level, double reward);
    void LogWorldAvailable(int world);
    void LogSelectWorld(int world);
    /// Shows the placement's rewarded advert and hands `onComplete` what `pay` gives for its outcome; an advert that
    /// cannot be shown counts as one that failed.
    void RewardAfterAdvert(AdvertServedReason reason, std::string_view placement,
                           std::function<Change(IdleTemplateGameManager&, bool)> pay, RewardAction onComplete);
    void OnOpportunityActivated(const MetaDataStorageIdleOpportunity& opportunity);
    void OnVideoRewardAvailabilityChanged(bool available);
    void OnOpportunityComplete(const MetaDataStorageIdleOpportunity& opportunity);

    std::shared_ptr<DataManagement::DataStorageAsset> configuration;
    std::shared_ptr<MainMenuPanel> mainMenuPanel;
    void OpenMainMenu(Kelvane::Ui::UiManager& ui);
    /// The main menu has loaded and is set up, or will not come: pays the time away that waited for it.
    void MainMenuSettled();
    Ref<IdleTemplateOpportunityManager> opportunities;
    Ref<IdleTemplateCrossPromotionManager> crossPromotion;
    Connections crossPromotionConnections;
    Connections opportunityConnections;
    Connection videoRewardAvailability;
    const MetaDataStorageIdleGlobals* globals = nullptr;
    std::array<std::vector<UpgradeRow>, IdleUpgradeCount> tables;
    std::vector<double> productValueList;
    std::vector<std::shared_ptr<MetaDataStorageIdleWorld>> worlds;
    std::vector<std::shared_ptr<MetaDataStorageIdleZone>> zones;
    std::vector<std::shared_ptr<MetaDataStorageIdleLevelUp>> levels;
    std::vector<std::shared_ptr<MetaDataStorageIdleUnlocks>> unlocks;
    std::vector<std::shared_ptr<MetaDataStorageIdleButton>> buttons;
    std::vector<std::shared_ptr<MetaDataStorageIdleInput3Modifier>> gateModifierList;
    /// In configuration order, with the position of each area's node.
    std::vector<std::shared_ptr<MetaDataStorageIdleAreasModifier>> areas;
    std::array<int, AreaIdCount> areaIndex{};
    std::vector<std::pair<std::string, std::vector<AreaId>>> soldierClassProfiles;
    std::vector<std::shared_ptr<MetaDataStorageIdleSoldierClassModifier>> soldierClasses;
    std::vector<std::shared_ptr<MetaDataStorageIdleOrnament>> ornaments;
    /// The ornaments that multiply each kind, in configuration order, of every world.
    std::array<std::vector<const MetaDataStorageIdleOrnament*>, IdleUpgradeCount> ornamentsByKind;
    int maximumLevel = -1;

    mutable std::optional<double> currency, deferredCurrency, bankCurrency;
    int zone = 0;
    std::int32_t onlineTime = 0;
    bool sceneSetUp = false;
    bool mainMenuLoading = false;  ///< Asked for and not yet set up, or failed.
    bool onlineWaitsForMainMenu = false;
    std::int64_t accumulatedProductCount = 0;
    double accumulatedProductCurrency = 0;
};

}  // namespace Template
