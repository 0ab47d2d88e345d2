/*
 * Checks the idle game manager against economies written as YAML, from stored keys and balances to
 * adverts, offers and time away. Most tests load one small economy whose tables are short enough
 * to work out the expected numbers by hand; a few add rows, load a minimal economy or go through
 * the shipped ones. A test starts the manager, changes it through its methods or by writing
 * preferences directly, and reads the result back from the manager, the preferences or its events.
 * Tests about time move a clock by hand, and those about persistence restart the application and
 * take the new manager in place of the old.
 */
#include "idle/idle_template_game_manager.h"

#include <limits>

#include "data/preferences/player_preferences.h"
#include "data/preferences/preference_store_helper.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/input.h"
#include "idle/idle_test.h"
#include "support/allocations.h"
#include "ui/model/input/haptic_feedback.h"

namespace Template::Testing {
namespace {

using Engine::Input;
using Engine::Key;
using ::Testing::AllocationCounter;
using testing::ElementsAre;
using ::Testing::Fails;
using Utilities::PlayerPreferences;
using IgnoreCost = IdleTemplateGameManager::IgnoreCost;
using AreaUnlockState = IdleTemplateGameManager::AreaUnlockState;
using Change = IdleTemplateGameManager::DeferredCurrencyChange;

// The text forms of two area ids. Several manager methods take either the text or the AreaId, and
// the two forms can clamp a stored level differently, so the tests choose between them on purpose.
constexpr std::string_view Dojo = "Area_Dojo";
constexpr std::string_view Range = "Area_ShootingRange";

/// A small economy whose numbers are easy to follow: two worlds, the second open from level 2, two zones, two areas
/// and a gate, short tables, one ornament and a class.
constexpr std::string_view SmallEconomy = R"(!MetaDataStorageIdleAsset
rows:
  globals: !MetaDataStorageIdleGlobals
    { cycleTime: 4, levelUpValueTime: 8, minimumOfflineTime: 60, maximumManagedOfflineTime: 3600,
      levelUpAdvertMultiplier: 2, offlineAdvertMultiplier: 3 }
  first: !MetaDataStorageIdleWorld { world: First, initialCurrency: 100, productCostMultiplier: 2 }
  second: !MetaDataStorageIdleWorld { world: Second, unlockLevel: 1, initialCurrency: 7 }
  zone0: !MetaDataStorageIdleZone {}
  zone1: !MetaDataStorageIdleZone { cost: 50, processingRateMultiplier: 3 }
  level0: !MetaDataStorageIdleLevelUp { xp: 5, reward: 40 }
  level1: !MetaDataStorageIdleLevelUp { xp: 10, reward: 0 }
  level2: !MetaDataStorageIdleLevelUp { xp: 20, reward: 90 }
  dojo: !MetaDataStorageIdleAreasModifier { areaId: Area_Dojo, cost: 0, processingCapacity1Max: 2, processingCapacity2Max: 3 }
  range: !MetaDataStorageIdleAreasModifier
    { areaId: Area_ShootingRange, cost: 60, productValueMultiplier: 2, processingCostMultiplier: 5,
      processingRateMultiplier: 2, processingCapacity1Max: 3, processingCapacity2Max: 3 }
  gate: !MetaDataStorageIdleInput3Modifier { id: Gate_01, cost: 30, inputRateCost: 4, inputCapacityCost: 6 }
  p0: !MetaDataStorageIdleProduct { cost: 10, display: 1, value: 3, displayMultiplier: 1, lastMilestone: 1, nextMilestone: 2 }
  p1: !MetaDataStorageIdleProduct { cost: 20, display: 2, value: 5, displayMultiplier: 1.5, lastMilestone: 2, nextMilestone: 3 }
  p2: !MetaDataStorageIdleProduct { cost: 40, display: 3, value: 9, displayMultiplier: 2.25, lastMilestone: 3, nextMilestone: 4 }
  r0: !MetaDataStorageIdleProcessingRate { cost: 15, multiplier: 0.5, time: 2, displayName: Slow }
  r1: !MetaDataStorageIdleProcessingRate { cost: 25, multiplier: 1, time: 1 }
  c10: !MetaDataStorageIdleProcessingCapacity1 { cost: 5, amount: 1 }
  c11: !MetaDataStorageIdleProcessingCapacity1 { cost: 6, amount: 2 }
  c12: !MetaDataStorageIdleProcessingCapacity1 { cost: 7, amount: 3 }
  c20: !MetaDataStorageIdleProcessingCapacity2 { cost: 5, amount: 4 }
  bus: !MetaDataStorageIdleInputRate { cost: 12, multiplier: 1, time: 3 }
  busLoad: !MetaDataStorageIdleInputCapacity1 { cost: 12, amount: 6 }
  classValue0: !MetaDataStorageIdleSoldierClassValueModifier { cost: 10, multiplier: 1 }
  classValue1: !MetaDataStorageIdleSoldierClassValueModifier { cost: 10, multiplier: 1.5 }
  classRate0: !MetaDataStorageIdleSoldierClassRateModifier { cost: 10, multiplier: 1 }
  scout: !MetaDataStorageIdleSoldierClassModifier { classId: scout, unlockDependency: Area_ShootingRange, productValueCostMultiplier: 3 }
  scoutRoute: !MetaDataStorageIdleSoldierClassProfiles { classId: scout, area1: Area_Null, area2: Area_Dojo, area3: Area_ShootingRange }
  ghost: !MetaDataStorageIdleSoldierClassModifier { classId: ghost, unlockDependency: Area_Dojo }
  ghostRoute: !MetaDataStorageIdleSoldierClassProfiles { classId: ghost, area1: Area_Null }
  flag: !MetaDataStorageIdleOrnament
    { id: flag, world: 0, modify: Product, upgradeList: [{ cost: 10, modifyMultiplier: 1 }, { cost: 20, modifyMultiplier: 2 }] }
  bottom: !MetaDataStorageIdleBottomButton { type: Product }
  side: !MetaDataStorageIdleSideButton1 { type: ProcessingRate }
)";

class IdleManagerTest : public IdleTest {
protected:
    // The economy is added with its .yaml ending but started without it. The file has to be added
    // first, since Start loads it by that name.
    TestIdleManager& StartSmall() {
        AddFile("tests/small_economy.yaml", std::string(SmallEconomy));
        return Start("tests/small_economy");
    }
};

// Players' progress is stored under these strings, so a changed form would lose it. That includes
// the doubled prefix of the unlock keys, the two underscores before an area name, and the area key
// that puts its second argument last: 2, 0 becomes _0_2. The legacy upgrade form drops the suffix
// for 0, 0 but writes _1_2 for 1, 2.
TEST_F(IdleManagerTest, BuildsTheStoredKeysInTheirExactForms) {
    TestIdleManager& manager = StartSmall();
    EXPECT_EQ(manager.GetCurrencyKey(0), "IdleGameManager_SoftCurrency_0");
    EXPECT_EQ(manager.GetDeferredCurrencyKey(1), "IdleGameManager_DeferredSoftCurrency_1");
    EXPECT_EQ(manager.GetBankCurrencyKeyLegacy(0), "IdleGameManager_BankSoftCurrency");
    EXPECT_EQ(manager.GetInvalidCurrencyKey(1), "IdleGameManager_Currency_1");
    EXPECT_EQ(manager.GetUpgradeLevelKey(IdleUpgrade::Input3Modifier, 0, 0), "IdleGameManager_Input3Modifier_0_0");
    EXPECT_EQ(manager.GetUpgradeLevelKey(IdleUpgrade::ProcessingRate, AreaId::Area_Dojo, 0, 0),
              "IdleGameManager_ProcessingRate_Area_Dojo_0_0");
    EXPECT_EQ(manager.GetUpgradeLevelKey(IdleUpgrade::ProcessingRate, Dojo, 0, 0),
              "IdleGameManager_ProcessingRate_Area_Dojo_0_0");
    EXPECT_EQ(manager.GetUpgradeLevelKeyLegacy(IdleUpgrade::Product, 0, 0), "IdleGameManager_Product");
    EXPECT_EQ(manager.GetUpgradeLevelKeyLegacy(IdleUpgrade::Product, 1, 2), "IdleGameManager_Product_1_2");
    EXPECT_EQ(manager.GetZoneUnlockedKey(1, 0), "IdleGameManager_IdleGameManager_ZoneUnlocked_1_0");
    EXPECT_EQ(manager.GetAreaUnlockedKey("BusStop", 0), "IdleGameManager_IdleGameManager_AreaUnlocked__BusStop_0");
    EXPECT_EQ(manager.GetAreaUnlockedKey(Dojo, 2, 0), "IdleGameManager_IdleGameManager_AreaUnlocked__Area_Dojo_0_2");
    EXPECT_EQ(manager.GetOrnamentLevelKey("flag", 1), "IdleGameManager_flag_1");
    EXPECT_EQ(manager.GetKeySuffixLegacy(0), "");
}

// With useWorldId the id Moon follows the name directly, where the index form would add _0, and
// the legacy key is then the same as the current one. World 1 has no row and so no id to use,
// which makes its suffix an error.
TEST_F(IdleManagerTest, WithWorldIdsTheSuffixIsTheIdInEveryForm) {
    AddFile("tests/ids.yaml", R"(!MetaDataStorageIdleAsset
rows:
  globals: !MetaDataStorageIdleGlobals { useWorldId: true }
  world: !MetaDataStorageIdleWorld { id: Moon }
  level: !MetaDataStorageIdleLevelUp { xp: 10 }
)");
    TestIdleManager& manager = Start("tests/ids");
    EXPECT_EQ(manager.GetCurrencyKey(0), "IdleGameManager_SoftCurrencyMoon");
    EXPECT_EQ(manager.GetCurrencyKeyLegacy(0), "IdleGameManager_SoftCurrencyMoon");
    EXPECT_EQ(manager.GetWorldZoneKey("XP", 0, 1), "IdleGameManager_XPMoon_1");
    EXPECT_THAT([&] { manager.GetKeySuffix(1); }, Fails<OutOfRangeError>("World 1"));
}

// Maximum levels are last indexes: three Product rows give 2, and a kind without rows gives −1. An
// empty table has no cost to return, so asking for one throws, while its time reads as the largest
// double.
TEST_F(IdleManagerTest, SetsUpTablesAreasAndClassesInConfigurationOrder) {
    TestIdleManager& manager = StartSmall();
    EXPECT_EQ(manager.GetMaximumUpgradeLevel(IdleUpgrade::Product), 2);
    EXPECT_EQ(manager.GetMaximumUpgradeLevel(IdleUpgrade::OutputRate), -1);
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::OutputRate), -1);  // An empty table reads −1.
    EXPECT_THROW(manager.GetUpgradeCost(IdleUpgrade::OutputRate), KeyNotFoundError);
    EXPECT_EQ(manager.GetTime(IdleUpgrade::OutputRate), std::numeric_limits<double>::max());
    EXPECT_EQ(manager.GetGatesCap(), 1);
    EXPECT_EQ(manager.MaximumLevel(), 2);
    EXPECT_EQ(manager.GetAreaIdByIndex(0), AreaId::Area_Dojo);
    EXPECT_EQ(manager.GetAreaIdByIndex(2), AreaId::Area_Null);
    EXPECT_EQ(manager.AreaCount(), 2);
    // A class whose route has no area is no class.
    EXPECT_THAT(manager.GetSoldierClassIds(), ElementsAre("scout"));
    // The scout's route starts with Area_Null, which is left out, so two areas remain of the three
    // slots.
    EXPECT_THAT(manager.GetAreasToVisit("scout"), ElementsAre(AreaId::Area_Dojo, AreaId::Area_ShootingRange));
    EXPECT_EQ(manager.GetSoldierClassIdByIndex(1), nullptr);
    EXPECT_THAT(manager.BottomButtonList(), ElementsAre(IdleUpgrade::Product));
    EXPECT_THAT(manager.UpgradeButton1List(), ElementsAre(IdleUpgrade::ProcessingRate));
    EXPECT_EQ(manager.AreaList().size(), 30u);
    // An explicit order replaces the configured one. An index past its end now throws, where the
    // configured order answered Area_Null, and the count drops from 2 to 1.
    manager.AreaIdOrder = {AreaId::Area_ShootingRange};
    EXPECT_EQ(manager.GetAreaIdByIndex(0), AreaId::Area_ShootingRange);
    EXPECT_THROW(manager.GetAreaIdByIndex(1), OutOfRangeError);
    EXPECT_EQ(manager.AreaCount(), 1);
}

// Both economies must fail while they are being set up, with a message that names the area or the
// asset, and not later when a level or an area is first looked up.
TEST_F(IdleManagerTest, ADuplicateAreaOrNoLevelFailsTheSetUp) {
    AddFile("tests/twice.yaml", R"(!MetaDataStorageIdleAsset
rows:
  globals: !MetaDataStorageIdleGlobals {}
  world: !MetaDataStorageIdleWorld {}
  level: !MetaDataStorageIdleLevelUp { xp: 10 }
  a: !MetaDataStorageIdleAreasModifier { areaId: Area_Bar }
  b: !MetaDataStorageIdleAreasModifier { areaId: Area_Bar }
)");
    EXPECT_THAT([&] { Start("tests/twice"); }, Fails<DuplicateKeyError>("Area_Bar"));
    // The player's level indexes the levels from the first frame.
    AddFile("tests/levelless.yaml", R"(!MetaDataStorageIdleAsset
rows:
  globals: !MetaDataStorageIdleGlobals {}
  world: !MetaDataStorageIdleWorld {}
)");
    EXPECT_THAT([&] { Start("tests/levelless"); },
                Fails<InvalidOperationError>("The economy levelless has no MetaDataStorageIdleLevelUp rows"));
}

// The second SetCurrency with the same 250 announces nothing, so one pair is recorded. The balance
// is also expected in the preference store at once, without a save in between.
TEST_F(IdleManagerTest, BalancesAreCachedStoredAndAnnouncedOnce) {
    TestIdleManager& manager = StartSmall();
    std::vector<std::pair<double, double>> changes;
    Connection connection =
        manager.CurrencyHasChanged.Add([&](double old, double now) { changes.emplace_back(old, now); });
    manager.SetCurrency(250);
    manager.SetCurrency(250);
    EXPECT_THAT(changes, ElementsAre(std::pair(250.0, 250.0)));  // Never read: the new value is the old one too.
    EXPECT_EQ(Helper::PreferenceStoreHelper::GetDouble("IdleGameManager_SoftCurrency_0", 0), 250);
    // 250 − 300 leaves −50, and that is what reads back.
    manager.SetCurrency(manager.Currency() - 300);  // Nothing clamps a balance.
    EXPECT_EQ(manager.Currency(), -50);
}

// Each change made from another links to it, so releasing the last pays the chain: 5 + 20 + 10 =
// 35. The balance starts at the world's initial 100 and becomes 135. The second Release on the
// same change adds nothing, because the amounts are already zero.
TEST_F(IdleManagerTest, ReleasingAChangeMovesItAndEveryChangeLinkedBehindIt) {
    TestIdleManager& manager = StartSmall();
    auto first = Change::Create(manager, 10);
    auto second = Change::Create(first, 20);
    auto third = Change::Create(second, 5);
    EXPECT_EQ(manager.DeferredCurrency(), 35);
    EXPECT_EQ(third->LinkedAmount(), 35);
    third.reset();  // Dropping one releases nothing.
    EXPECT_EQ(manager.DeferredCurrency(), 35);
    // The dropped 5 still counts as deferred, so with this new one the deferred total is 40.
    // Releasing the chain takes 35 of it and leaves the 5 that ApplyDeferredCurrency pays below.
    third = Change::Create(second, 5);
    third->Release();
    third->Release();
    EXPECT_EQ(manager.Currency(), 135);
    EXPECT_EQ(manager.DeferredCurrency(), 5);  // The dropped change waits for the next set-up.
    EXPECT_EQ(first->Amount() + second->Amount() + third->Amount(), 0);
    manager.ApplyDeferredCurrency();
    EXPECT_EQ(manager.Currency(), 140);
    EXPECT_EQ(manager.DeferredCurrency(), 0);
}

// The change is made in world 0 and released while world 1 is selected. World 1 keeps its initial
// 7, and world 0 gets 100 + 30 = 130. Crediting the selected world instead would move money
// between worlds.
TEST_F(IdleManagerTest, AChangeReleasedAfterTheWorldChangedCreditsTheWorldItWasGrantedIn) {
    TestIdleManager& manager = StartSmall();
    // World 1 unlocks at level 1; at level 0 the selection would be stored but still read as world
    // 0.
    PlayerPreferences::SetInt("IdleGameManager_Level", 1);
    auto change = Change::Create(manager, 30);
    manager.SelectWorld(1);
    EXPECT_EQ(manager.World(), 1);
    change->Release();
    EXPECT_EQ(manager.Currency(), 7);
    EXPECT_EQ(manager.DeferredCurrency(), 0);
    manager.SelectWorld(0);
    EXPECT_EQ(manager.Currency(), 130);
    EXPECT_EQ(manager.DeferredCurrency(), 0);
}

// Stored numbers may lie outside the economy, so reading brings them into range: negative ones
// read as 0 and a level of 9 reads as 2, the last of three. The stored value itself may stay out
// of range, as the first check on the world shows.
TEST_F(IdleManagerTest, AWorldOrLevelStoredOutOfRangeReadsWithinIt) {
    TestIdleManager& manager = StartSmall();
    std::vector<std::pair<int, int>> worlds;
    Connection connection = manager.WorldHasChanged.Add([&](int old, int now) { worlds.emplace_back(old, now); });
    manager.SelectWorld(1);  // Still locked by its level: stored, but read as 0.
    EXPECT_EQ(PlayerPreferences::GetInt("IdleGameManager_World"), 1);
    EXPECT_EQ(manager.World(), 0);
    // The values are written past the manager, so its setters get no chance to correct them and
    // the reading side has to.
    for (int stored : {-1, -7}) {
        PlayerPreferences::SetInt("IdleGameManager_World", stored);
        PlayerPreferences::SetInt("IdleGameManager_Level", stored);
        PlayerPreferences::SetInt("IdleGameManager_Product_Area_Dojo_0_0", stored);
        EXPECT_EQ(manager.World(), 0);
        EXPECT_EQ(manager.Level(), 0);
        EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::Product, AreaId::Area_Dojo), 0);
        EXPECT_EQ(manager.GetProductValue(Dojo), 3);
    }
    manager.SetDebugSetLevel(0);  // Writes −1.
    EXPECT_EQ(manager.Level(), 0);
    EXPECT_EQ(manager.LevelUpXp(), 5);
    PlayerPreferences::SetInt("IdleGameManager_Level", 9);
    EXPECT_EQ(manager.Level(), 2);
    // The locked selection was announced once, with the world as it reads, from 0 to 0. The direct
    // preference writes announce nothing.
    EXPECT_THAT(worlds, ElementsAre(std::pair(0, 0)));
}

// Level 0 needs 5 experience, so 3 reads as 0.6. Collecting moves to level 1 and sets the
// experience to 0, while the reward of 40 stays deferred until its change is released: 100 + 40 =
// 140. Level 1 also opens the second world, whose unlockLevel is 1.
TEST_F(IdleManagerTest, ExperienceFillsALevelWhoseRewardWaitsUntilCollected) {
    TestIdleManager& manager = StartSmall();
    std::vector<int> levels;
    Connection connection = manager.PlayerHasLevelledUp.Add([&](int level) { levels.push_back(level); });
    std::vector<int> available;
    Connection worlds = manager.WorldHasBecomeAvailable.Add([&](int world) { available.push_back(world); });
    // No experience has been gained yet, so collecting is refused with an exception and the level
    // stays at 0.
    EXPECT_THAT([&] { manager.LevelUp(1); }, Fails<InvalidOperationError>("Level up is not available"));
    manager.SetXp(3);
    EXPECT_FLOAT_EQ(manager.LevelUpProgress(), 0.6f);
    manager.SetXp(99);
    EXPECT_EQ(manager.Xp(), 5);  // The surplus is lost.
    ASSERT_TRUE(manager.LevelUpAvailable());
    auto reward = manager.LevelUp(manager.LevelUpReward());
    EXPECT_EQ(manager.Level(), 1);
    EXPECT_EQ(manager.Xp(), 0);
    EXPECT_EQ(manager.DeferredCurrency(), 40);
    reward->Release();
    EXPECT_EQ(manager.Currency(), 140);
    EXPECT_THAT(levels, ElementsAre(1));
    EXPECT_THAT(available, ElementsAre(1));
    // A level without a reward of its own pays the yield times levelUpValueTime over cycleTime, here 2.
    EXPECT_DOUBLE_EQ(manager.LevelUpReward(), 2 * manager.Yield());
    manager.SetXp(10);
    // Level 1 needs 10 experience; this moves to level 2, the last row. From there no amount of
    // experience makes another level available.
    manager.LevelUp(0)->Release();
    manager.SetXp(1000);
    EXPECT_FALSE(manager.LevelUpAvailable());  // At the last level.
}

// Filling level 0 with the bank on moves straight to level 1 without a LevelUp call, and no reward
// is deferred.
TEST_F(IdleManagerTest, WithTheBankLevelsAdvanceByThemselvesAndStopAtTheLast) {
    TestIdleManager& manager = StartSmall();
    manager.bank = true;
    manager.SetXp(5);
    EXPECT_EQ(manager.Level(), 1);
    EXPECT_EQ(manager.DeferredCurrency(), 0);
    manager.SetLevel(2);
    // Fifty products at 3 each put 150 into the bank. They would also give 50 experience, but the
    // last level holds 20 and has no successor, so the experience stops there and the level stays
    // at 2.
    manager.ProcessProduct(AreaId::Area_Dojo, {}, 50, nullptr, 0);  // Fills the last level's experience.
    EXPECT_EQ(manager.Level(), 2);
    EXPECT_EQ(manager.Xp(), 20);
    EXPECT_EQ(manager.BankCurrency(), 150);
}

// The expected costs are products of table rows and factors. The dojo's Product costs 10 × 2 for
// the world = 20, the range's ProcessingRate 15 × 5 = 75, and the scout's value 10 × 3 = 30.
// InputRate belongs to BusStop, so asking for it with an area is an argument error and not a cost
// without factors.
TEST_F(IdleManagerTest, CostsRatesTimesAndCapacitiesApplyTheirFactors) {
    TestIdleManager& manager = StartSmall();
    // Table × area × world × zone × game.
    EXPECT_EQ(manager.GetUpgradeCost(IdleUpgrade::Product, Dojo), 20);
    EXPECT_EQ(manager.GetUpgradeCost(IdleUpgrade::ProcessingRate, Range), 75);
    EXPECT_EQ(manager.GetUpgradeCost(IdleUpgrade::InputRate, "BusStop"), 12);
    EXPECT_THAT([&] { manager.GetUpgradeCost(IdleUpgrade::InputRate, Dojo); },
                Fails<ArgumentError>("There is no modifier for InputRate and Area_Dojo"));
    EXPECT_EQ(manager.GetUpgradeCost(IdleUpgrade::SoldierClassValue, "scout"), 30);
    // The range's processingRateMultiplier of 2 does not change its rate, which stays 0.5; it
    // lengthens the time below from 2 to 4. The second zone's multiplier of 3 does act on the
    // rate: 0.5 × 3 = 1.5.
    EXPECT_EQ(manager.GetRate(IdleUpgrade::ProcessingRate, AreaId::Area_ShootingRange), 0.5);
    EXPECT_EQ(manager.GetRate(IdleUpgrade::ProcessingRate, AreaId::Area_ShootingRange, 0, 1), 1.5);
    EXPECT_EQ(manager.GetTime(IdleUpgrade::ProcessingRate, Range), 4);  // Slowed by its multiplier.
    EXPECT_EQ(manager.GetTime(IdleUpgrade::ProcessingRate, Dojo), 2);
    EXPECT_EQ(manager.GetAreaProcessingCapacity(IdleUpgrade::Input3Capacity1, AreaId::Gate_03), 8);
    // The combined capacity is the smaller of the two stages, min(1, 4) = 1. A kind without rows
    // sets no limit, so the next check gets the largest 32-bit integer.
    EXPECT_EQ(manager.GetCapacity(IdleUpgrade::ProcessingCapacity1, IdleUpgrade::ProcessingCapacity2, Dojo, 0, 0), 1);
    EXPECT_EQ(manager.GetCapacity(IdleUpgrade::OutputCapacity1), std::numeric_limits<std::int32_t>::max());
    EXPECT_THAT([&] { manager.GetAreaProcessingCapacity(IdleUpgrade::Product, AreaId::Area_Dojo); },
                Fails<ArgumentError>("Product is not a processing capacity."));
    // The bus rows give a time of 3 and a load of 6, so a duration of 9 holds three trips: 3 × 6 =
    // 18.
    EXPECT_DOUBLE_EQ(manager.GetInputVolume(9), 18);
    EXPECT_THAT([&] { manager.GetWorldRateMuliplier(IdleUpgrade::Product, 0); },
                Fails<InvalidOperationError>("Cannot get the rate multiplier for: Product"));
}

// An area adds value × rate × capacity. The range doubles the product value, so opening it adds 6
// × 0.5 × 1 = 3 and the yield becomes 4.5.
TEST_F(IdleManagerTest, YieldSumsTheOpenAreasOfTheOpenZones) {
    TestIdleManager& manager = StartSmall();
    // Dojo: value 3 × rate 0.5 × capacity min(1, 4).
    EXPECT_DOUBLE_EQ(manager.Yield(), 1.5);
    // Enough for both purchases that follow, 60 for the range and 50 for the zone.
    manager.SetCurrency(1000);
    manager.UnlockArea(Range);
    EXPECT_DOUBLE_EQ(manager.Yield(), 1.5 + 6 * 0.5);
    manager.UnlockZone(1);
    // The sum is 18, four times the 4.5 before. It equals 4.5 × 1 + 4.5 × 3, with 3 as the second
    // zone's processingRateMultiplier.
    EXPECT_DOUBLE_EQ(manager.Yield(), 2 * (1.5 + 3) + 2 * (1.5 + 3));
}

// A purchase pays the cost in the row of the current level: row p0 gives 10 × 2 = 20, so 100
// becomes 80. After it, value, display multiplier and milestones come from row p1, while the
// processing rate, not bought, still shows the name in row r0.
TEST_F(IdleManagerTest, BuyingALevelChargesStoresAndAnnouncesIt) {
    TestIdleManager& manager = StartSmall();
    std::vector<std::string> bought;
    Connection connection =
        manager.AreaUpgradeHasChangedLevel.Add([&](IdleUpgrade kind, std::string_view item, int level) {
            bought.push_back(fmt::format("{} {} {}", UpgradeName(kind), item, level));
        });
    EXPECT_TRUE(manager.CanUpgrade(IdleUpgrade::Product, Dojo, IgnoreCost::No));
    manager.Upgrade(IdleUpgrade::Product, Dojo);
    EXPECT_EQ(manager.Currency(), 80);
    EXPECT_EQ(PlayerPreferences::GetInt("IdleGameManager_Product_Area_Dojo_0_0"), 1);
    EXPECT_EQ(manager.GetProductValue(Dojo), 5);
    EXPECT_EQ(*manager.GetUpgradeLevelDisplayMultiplier(IdleUpgrade::Product, Dojo), "1.50");
    EXPECT_EQ(manager.GetMilestones(IdleUpgrade::Product, AreaId::Area_Dojo), std::pair(2, 3));
    EXPECT_EQ(*manager.GetUpgradeLevelDisplayName(IdleUpgrade::ProcessingRate, Dojo), "Slow");
    // Row p1 makes the next level cost 20 × 2 = 40. A balance of 30.5 is refused, and the message
    // shows its fraction. The refusal leaves the level at 1 and announces nothing, so one entry is
    // recorded.
    manager.SetCurrency(30.5);
    EXPECT_FALSE(manager.CanUpgrade(IdleUpgrade::Product, Dojo, IgnoreCost::No));
    EXPECT_THAT([&] { manager.Upgrade(IdleUpgrade::Product, Dojo); },
                Fails<InvalidOperationError>("Insufficient currency to upgrade: Product: have: 30.5: require: 40"));
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::Product, AreaId::Area_Dojo), 1);
    EXPECT_THAT(bought, ElementsAre("Product Area_Dojo 1"));
}

// A refused purchase must not charge. The first one costs 5 and leaves 9995, and that balance has
// to survive both refusals below. IgnoreCost::Yes lifts the price check but not the level limit.
TEST_F(IdleManagerTest, ALevelAtItsMaximumIsNotSoldAndNothingChanges) {
    TestIdleManager& manager = StartSmall();
    manager.SetCurrency(10'000);
    // The area's cap of 2 stops the first capacity at level 1, below the table's 2.
    EXPECT_EQ(manager.GetMaximumUpgradeLevel(IdleUpgrade::ProcessingCapacity1, Dojo), 1);
    manager.Upgrade(IdleUpgrade::ProcessingCapacity1, Dojo);
    EXPECT_FALSE(manager.CanUpgrade(IdleUpgrade::ProcessingCapacity1, Dojo, IgnoreCost::Yes));
    EXPECT_THAT([&] { manager.Upgrade(IdleUpgrade::ProcessingCapacity1, Dojo); },
                Fails<InvalidOperationError>("highest level"));
    EXPECT_EQ(manager.Currency(), 10'000 - 5);
    EXPECT_EQ(PlayerPreferences::GetInt("IdleGameManager_ProcessingCapacity1_Area_Dojo_0_0"), 1);
    // A higher stored level reads within the cap, but the menus' text form clamps to the table only.
    PlayerPreferences::SetInt("IdleGameManager_ProcessingCapacity1_Area_Dojo_0_0", 5);
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::ProcessingCapacity1, AreaId::Area_Dojo), 1);
    EXPECT_EQ(manager.GetUpgradeLevel(IdleUpgrade::ProcessingCapacity1, Dojo), 2);
    // The economy has one gate row, so level 0 is already the highest for Input3Modifier.
    EXPECT_THAT([&] { manager.Upgrade(IdleUpgrade::Input3Modifier); }, Fails<InvalidOperationError>("highest level"));
    EXPECT_EQ(manager.Currency(), 10'000 - 5);
}

// The flag has two entries, so level 1 is its last. Going there costs the 10 of the first entry,
// 100 − 10 = 90, and brings in the second entry's multiplier of 2, which makes the dojo's value 3
// × 2 = 6. A refusal at the last level charges nothing, and a stored 7 reads as 1.
TEST_F(IdleManagerTest, TheLastOrnamentLevelIsRefusedAndAnOverlongStoredLevelReadsAsTheLast) {
    TestIdleManager& manager = StartSmall();
    manager.SetCurrency(100);
    EXPECT_EQ(manager.GetOrnamentMultiplier(IdleUpgrade::Product, 0), 1);
    ASSERT_TRUE(manager.CanUpgradeOrnament("flag", 0));
    manager.UpgradeOrnament("flag", 0);
    EXPECT_EQ(manager.Currency(), 90);
    EXPECT_EQ(manager.GetProductValue(Dojo), 6);  // × the flag's 2 (and not the first world's cost factor).
    EXPECT_FALSE(manager.CanUpgradeOrnament("flag", 0));
    EXPECT_THAT([&] { manager.UpgradeOrnament("flag", 0); }, Fails<InvalidOperationError>("highest level"));
    EXPECT_EQ(manager.Currency(), 90);
    PlayerPreferences::SetInt("IdleGameManager_flag_0", 7);
    EXPECT_EQ(manager.GetOrnamentLevel("flag", 0), 1);
    EXPECT_EQ(manager.GetOrnamentMultiplier(IdleUpgrade::Product, 0), 2);
}

// The dojo costs 0 and so is open from the start, while the range costs 60. The states are checked
// in both directions: 100 is enough, 10 is too little, and IgnoreCost::Yes passes with 10.
// Area_Bar is refused as PreviousLocked because the range before it is still closed.
TEST_F(IdleManagerTest, AreasOpenInOrderAndZonesAfterTheirPredecessor) {
    TestIdleManager& manager = StartSmall();
    std::vector<std::string> opened;
    Connection connection = manager.AreaHasUnlocked.Add([&](std::string_view area) { opened.emplace_back(area); });
    EXPECT_TRUE(manager.GetAreaUnlocked(AreaId::Area_Dojo));  // Free from the start.
    EXPECT_FALSE(manager.GetAreaUnlocked(AreaId::Area_ShootingRange));
    EXPECT_EQ(manager.CanUnlockArea(Range, IgnoreCost::No, false), AreaUnlockState::CanUnlock);
    manager.SetCurrency(10);
    EXPECT_EQ(manager.CanUnlockArea(Range, IgnoreCost::No, false), AreaUnlockState::TooExpensive);
    EXPECT_EQ(manager.CanUnlockArea(Range, IgnoreCost::Yes, false), AreaUnlockState::CanUnlock);
    EXPECT_EQ(manager.CanUnlockArea("Area_Bar", IgnoreCost::No, false), AreaUnlockState::PreviousLocked);
    EXPECT_THAT([&] { manager.UnlockArea(Range); },
                Fails<InvalidOperationError>("Insufficient currency to unlock area"));
    // BusStop is an item without a row in the areas table; it counts as unlocked, so buying it is
    // an error.
    EXPECT_THAT([&] { manager.UnlockArea("BusStop"); },
                Fails<InvalidOperationError>("Area BusStop is already unlocked"));
    EXPECT_FALSE(manager.GetSoldierClassUnlocked("scout"));
    manager.SetCurrency(100);
    manager.UnlockArea(Range);
    EXPECT_EQ(manager.Currency(), 40);
    // The scout's unlockDependency is the range, so opening that area unlocks the class without a
    // purchase of its own.
    EXPECT_TRUE(manager.GetSoldierClassUnlocked("scout"));
    EXPECT_THAT(manager.GetSoldierClassUnlockedIds(), ElementsAre("scout"));
    EXPECT_THAT(opened, ElementsAre(Range));

    EXPECT_THAT([&] { manager.CanUnlockZone(0, IgnoreCost::No); }, Fails<InvalidOperationError>("Zone zero"));
    EXPECT_THAT([&] { manager.SelectZone(1); }, Fails<InvalidOperationError>("Zone 1 is not unlocked"));
    // The range took 60 of 100, and the remaining 40 is below the zone's cost of 50. Set to
    // exactly 50, the balance is enough.
    EXPECT_FALSE(manager.CanUnlockZone(1, IgnoreCost::No));
    manager.SetCurrency(50);
    manager.UnlockZone(1);
    manager.SelectZone(1);
    EXPECT_EQ(manager.Zone(), 1);
    EXPECT_THAT([&] { manager.UnlockZone(1); }, Fails<InvalidOperationError>("Zone 1 is already unlocked"));
}

// Three products at 3 each raise 100 to 109 and give 3 experience, one for each product. The
// scout's second value level multiplies by 1.5, so its products pay 4.5. The event reports the
// value of one product with the bonus included, next to the count.
TEST_F(IdleManagerTest, FinishedWorkPaysValueExperienceAndTheClassBonus) {
    TestIdleManager& manager = StartSmall();
    std::vector<std::pair<int, double>> paid;
    Connection connection =
        manager.ProductHasProcessed.Add([&](int count, double unit, Object*) { paid.emplace_back(count, unit); });
    manager.ProcessProduct(AreaId::Area_Dojo, {}, 3, nullptr, 0);
    EXPECT_EQ(manager.Currency(), 109);
    EXPECT_EQ(manager.Xp(), 3);
    manager.SetCurrency(1000);
    // This costs 10 × 3 = 30. It works while the range is still closed, so buying a class level
    // does not require the class to be unlocked.
    manager.Upgrade(IdleUpgrade::SoldierClassValue, "scout");
    manager.ProcessProduct(AreaId::Area_Dojo, "scout", 2, nullptr, 0);
    EXPECT_EQ(manager.Currency(), 1000 - 30 + 2 * 4.5);
    manager.ProcessProduct(AreaId::Area_Dojo, "ghost", 1, nullptr, 0);  // At its first value level: no bonus.
    // A class that the economy no longer defines pays no bonus, whatever value level is still stored for it.
    PlayerPreferences::SetInt(manager.GetUpgradeLevelKey(IdleUpgrade::SoldierClassValue, "nobody", 0, 0), 1);
    manager.ProcessProduct(AreaId::Area_Dojo, "nobody", 1, nullptr, 0);
    EXPECT_THAT(paid, ElementsAre(std::pair(3, 3.0), std::pair(2, 4.5), std::pair(1, 3.0), std::pair(1, 3.0)));
    EXPECT_EQ(manager.Currency(), 1000 - 30 + 2 * 4.5 + 3 + 3);
    // The purchase sent the first three to analytics.
    EXPECT_EQ(manager.AccumulatedProductCount(), 4);
}

// These methods may run in a frame, where repeated allocations would add up. The area appears in
// both its text and its AreaId form, so neither way of looking up a level may build a string on
// the heap.
TEST_F(IdleManagerTest, TheQueriesOfAFrameAllocateNothing) {
    TestIdleManager& manager = StartSmall();
    // The balance is read once before the counter exists, so filling the cache is not counted as
    // part of the queries.
    manager.Currency();
    AllocationCounter counter;
    double sum = manager.GetUpgradeCost(IdleUpgrade::ProcessingRate, Range) +
                 manager.GetRate(IdleUpgrade::ProcessingRate, AreaId::Area_Dojo) +
                 manager.GetTime(IdleUpgrade::ProcessingRate, Dojo) +
                 manager.GetAreaProcessingCapacity(IdleUpgrade::ProcessingCapacity1, AreaId::Area_Dojo) +
                 manager.GetProductValue(Dojo) + manager.Yield() +
                 manager.CanUpgrade(IdleUpgrade::Product, Dojo, IgnoreCost::No);
    EXPECT_EQ(counter.Count(), 0);
    // Using the sum keeps the query results needed and shows that they returned real numbers.
    EXPECT_GT(sum, 0);
}

TEST_F(IdleManagerTest, EveryShippedEconomySetsUp) {
    for (const char* asset : {"idle/economy", "idle/economy_soldier_classes", "idle/economy_tweaked"}) {
        SCOPED_TRACE(asset);
        TestIdleManager& manager = Start(asset);
        EXPECT_EQ(manager.ZoneCount(), 2);
        EXPECT_EQ(manager.GetGatesCap(), 8);
        EXPECT_EQ(manager.GetSoldierClassUpgradeMultiplier(IdleUpgrade::SoldierClassRate, "none"), 1);
        EXPECT_GT(manager.Yield(), 0);
        EXPECT_EQ(manager.GetUpgradeCost(IdleUpgrade::Product, Dojo) > 0, true);
        // Classes and areas share the same text parameter in the upgrade methods, so a class id
        // that also names an area would be ambiguous.
        for (const auto& id : manager.GetSoldierClassIds()) EXPECT_FALSE(FindArea(id));
        // A Pay row bought to its last level aims at no milestone beyond the levels there are.
        manager.SetCurrency(1e300);
        while (manager.CanUpgrade(IdleUpgrade::Product, Dojo, IgnoreCost::Yes))
            manager.Upgrade(IdleUpgrade::Product, Dojo);
        const auto milestones = manager.GetMilestones(IdleUpgrade::Product, AreaId::Area_Dojo);
        ASSERT_TRUE(milestones);
        EXPECT_LE(milestones->second, manager.GetUpgradeLevelDisplay(IdleUpgrade::Product, Dojo));
        EXPECT_LT(milestones->first, milestones->second);
        // The next economy needs a fresh application, and its types have to be registered again
        // before Start. The reference to the old manager ends with this turn of the loop.
        Restart();
        RegisterIdleTypes();
        Register<TestIdleManager, TestSceneInitialiser>();
    }
}

// Time away is paid in whole cycles. With a cycle of 2 seconds, 31 seconds give 15 cycles and 15 ×
// 3 × 0.4 = 18, credited directly because 31 is below minimumOfflineTime, 60. A hundred seconds
// give 50 cycles and 60, deferred and announced. The 20,000 seconds are cut to
// maximumManagedOfflineTime, 3600, which gives 1800 cycles and 2160.
TEST_F(IdleManagerTest, TimeAwayPaysEachOpenAreaForItsWholeCycles) {
    TestIdleManager& manager = StartSmall();
    std::vector<std::pair<std::int32_t, double>> announced;
    IdleTemplateGameManager::Change kept;
    Connection connection = manager.OfflineHasEnded.Add([&](std::int32_t duration, const auto& reward) {
        announced.emplace_back(duration, reward->Amount());
        // The change is kept so the test can release it later, after checking that the 60 is
        // deferred and not yet in the balance.
        kept = reward;
    });
    manager.SetupScene();  // A first run has no time away.
    EXPECT_EQ(manager.Currency(), 100);
    EXPECT_EQ(manager.OnlineTime(), BaseManager::EpochSeconds());

    // The dojo makes 3 every 2 seconds; time away pays 0.4 of it.
    const auto away = [&](double seconds) {
        // The clock moves between pause and resume, as the pause stores the time that the resume
        // measures from.
        manager.OnPausing(true);
        clock->Advance(seconds);
        manager.OnPausing(false);
    };
    away(31);  // Below the least announced absence: credited at once.
    EXPECT_DOUBLE_EQ(manager.Currency(), 100 + 15 * 3 * 0.4);
    EXPECT_TRUE(announced.empty());
    away(100);
    EXPECT_DOUBLE_EQ(manager.Currency(), 118);
    EXPECT_DOUBLE_EQ(manager.DeferredCurrency(), 60);
    kept->Release();
    EXPECT_DOUBLE_EQ(manager.Currency(), 178);
    away(20'000);  // Capped.
    EXPECT_THAT(announced, ElementsAre(std::pair(100, 60.0), std::pair(3600, 1800 * 3 * 0.4)));
    EXPECT_EQ(manager.GetOfflineReward(1), 0);  // Shorter than a cycle.
}

// The first manager is paused and the application restarted 600 seconds later. Until SetupScene
// has run, the new manager has to ignore both pause and resume; then the set-up pays the absence
// once: 600 / 2 = 300 cycles, 300 × 3 × 0.4 = 360, so the balance is 460.
TEST_F(IdleManagerTest, PausesAndResumesBeforeTheSceneIsSetUpNeitherStoreNorPay) {
    TestIdleManager* manager = &StartSmall();
    manager->SetupScene();
    manager->OnPausing(true);
    // Kept to compare with the value after the restart, which shows that the stored time survived
    // the early pause.
    const std::int32_t paused = manager->OfflineTime();
    AddFile("tests/small_economy.yaml", std::string(SmallEconomy));
    clock->Advance(600);
    Restart();
    RegisterIdleTypes();
    Register<TestIdleManager, TestSceneInitialiser>();
    AddFile("tests/small_economy.yaml", std::string(SmallEconomy));
    manager = &Start("tests/small_economy");
    int announced = 0;
    Connection connection = manager->OfflineHasEnded.Add([&](std::int32_t, const auto& reward) {
        ++announced;
        // Releasing at once moves the reward into the balance, so a second payment would show
        // there as well as in the count.
        reward->Release();
    });
    // While loading: a pause would overwrite the unpaid time, a resume would pay what the set-up pays again.
    manager->OnPausing(true);
    EXPECT_EQ(manager->OfflineTime(), paused);
    manager->OnPausing(false);
    EXPECT_EQ(manager->Currency(), 100);
    manager->SetupScene();
    EXPECT_EQ(announced, 1);
    EXPECT_DOUBLE_EQ(manager->Currency(), 100 + 300 * 3 * 0.4);
}

// Counting cycles divides the time away by the processing time, and a time of 0 has no finite
// count. Such an area has to give 0, so that no infinite or undefined amount reaches the balance.
// The 100 seconds lie within maximumManagedOfflineTime, so the cap is not what decides.
TEST_F(IdleManagerTest, AnAreaWithoutAPositiveProcessingTimeEarnsNothingAway) {
    AddFile("tests/timeless.yaml", R"(!MetaDataStorageIdleAsset
rows:
  globals: !MetaDataStorageIdleGlobals { maximumManagedOfflineTime: 100 }
  world: !MetaDataStorageIdleWorld {}
  level: !MetaDataStorageIdleLevelUp { xp: 10 }
  dojo: !MetaDataStorageIdleAreasModifier { areaId: Area_Dojo, cost: 0 }
  p0: !MetaDataStorageIdleProduct { value: 3 }
  r0: !MetaDataStorageIdleProcessingRate { multiplier: 1, time: 0 }
)");
    TestIdleManager& manager = Start("tests/timeless");
    EXPECT_EQ(manager.GetOfflineReward(100), 0);
}

TEST_F(IdleManagerTest, AnUnlockOfferComesOnItsLevelsThenWaitsOutTheBlockAndItsOwnLockout) {
    // The rows are appended to the text of the small economy, so they must keep its two-space
    // indentation to belong to the same rows map.
    AddFile("tests/unlocks_economy.yaml",
            std::string(SmallEconomy) +
                "  ornamentOffer: !MetaDataStorageIdleUnlocks { type: Ornament, lockout: 100, levelInterval: 2 }\n"
                "  worldOffer: !MetaDataStorageIdleUnlocks { type: World, lockout: 100 }\n");
    TestIdleManager& manager = Start("tests/unlocks_economy");
    // The list keeps the order of the rows, so index 0 is the ornament offer and index 1 the world
    // offer.
    const MetaDataStorageIdleUnlocks& ornamentOffer = *manager.UnlocksList()[0];
    const MetaDataStorageIdleUnlocks& worldOffer = *manager.UnlocksList()[1];
    EXPECT_EQ(manager.GetUnlocks(), nullptr) << "the game does not take offers";

    // A world is left to open only while some world's level is above the player's.
    EXPECT_TRUE(manager.GetUnlocksAvailable(worldOffer));
    // The second world unlocks at level 1, so from here no world is above the player and the world
    // offer has nothing left to give.
    manager.SetLevel(1);
    EXPECT_FALSE(manager.GetUnlocksAvailable(worldOffer));
    EXPECT_TRUE(manager.GetUnlocksAvailable(ornamentOffer));

    // At level 1 only the ornament offer is due: its interval of 2 falls on every second level, and no world is left.
    manager.unlocks = true;
    manager.unlocksBlockTime = 30;
    const std::int32_t start = BaseManager::EpochSeconds();
    // Asking is not a plain read: returning an offer also stores the time when the general block
    // ends, start + 30, and the end of the offer's own lockout, start + 100. That is why the same
    // question right afterwards gets null.
    EXPECT_EQ(manager.GetUnlocks(), &ornamentOffer);
    EXPECT_EQ(PlayerPreferences::GetInt(IdleTemplateGameManager::GameManagerUnlocksUnblockKey), start + 30);
    EXPECT_EQ(manager.GetUnlocksLockoutEndTime(), start + 100);
    EXPECT_EQ(manager.GetUnlocks(), nullptr) << "blocked";
    // At 31 seconds the general block of 30 is over, but the lockout of 100 is not. Another 70
    // seconds make 101, past both, and the offer comes again.
    clock->Advance(31);
    EXPECT_EQ(manager.GetUnlocks(), nullptr) << "the offer's own lockout still runs";
    clock->Advance(70);
    EXPECT_EQ(manager.GetUnlocks(), &ornamentOffer);
    manager.SetLevel(2);
    // Waits out the block and the lockout that the last offer started, so the null below is due to
    // the level: with an interval of 2, level 2 is not a turn of the ornament offer.
    clock->Advance(101);
    EXPECT_EQ(manager.GetUnlocks(), nullptr) << "not one of the ornament offer's levels";
}

// The first launch day is stored on the first run and does not prompt. One day is 86,400 seconds;
// after it ShowReview answers true once and marks the day as seen, so a second call on the same
// day answers false.
TEST_F(IdleManagerTest, TheReviewPromptIsDueOnceADayFromTheDayAfterTheFirstLaunch) {
    TestIdleManager& manager = StartSmall();
    EXPECT_EQ(manager.FirstLaunchDay(), IdleTemplateGameManager::CurrentDay());
    EXPECT_TRUE(PlayerPreferences::HasKey("IdleGameManager_FirstLaunchDay"));
    EXPECT_FALSE(manager.ShowReview());
    clock->Advance(86'400);
    EXPECT_TRUE(manager.ShowReview());
    EXPECT_FALSE(manager.ShowReview());
    EXPECT_TRUE(manager.ReviewSeenToday());
    manager.SetHapticEnabled(true);
    EXPECT_FALSE(PlayerPreferences::HasKey("IdleGameManager_Haptic"));  // Unchanged: not stored.
    manager.SetHapticEnabled(false);
    EXPECT_FALSE(manager.HapticEnabled());
}

// The stored sound setting and the audio system are both in place before the manager starts,
// because the set-up applies the setting to the listener: volume 0 when off, and 1 after switching
// on.
TEST_F(IdleManagerTest, TheStoredSettingsApplyToTheListenerAndASwitchOnBuzzesOnce) {
    struct Vibrator final : Kelvane::IVibrator {
        bool HasVibrator() override { return true; }
        // The three forms record different values: the duration for a timed buzz, −1 for a pattern
        // and 0 for the default. A recorded 10 therefore proves a timed buzz of 10 milliseconds.
        void Vibrate(std::int64_t milliseconds) override { buzzes.push_back(milliseconds); }
        void Vibrate(const std::vector<std::int64_t>&, int) override { buzzes.push_back(-1); }
        void DefaultVibrate() override { buzzes.push_back(0); }
        std::vector<std::int64_t> buzzes;
    };
    auto vibrator = std::make_shared<Vibrator>();
    Kelvane::HapticFeedback::SetVibrator(vibrator);
    auto& audio = App().Provide<AudioSystem>(std::make_shared<AudioSystem>(AudioSystem::Output::Silent));
    Kelvane::Helper::PreferenceStoreHelper::SetBoolean("IdleGameManager_SoundEnabled", false);
    TestIdleManager& manager = StartSmall();
    EXPECT_EQ(audio.ListenerVolume(), 0);
    manager.SetSoundEnabled(true);
    EXPECT_EQ(audio.ListenerVolume(), 1);

    manager.SetHapticEnabled(false);
    EXPECT_FALSE(Kelvane::HapticFeedback::Enabled());
    manager.SetHapticEnabled(true);
    // Haptics are already on, so this second call does not buzz, and one entry is expected.
    manager.SetHapticEnabled(true);
    EXPECT_THAT(vibrator->buzzes, ElementsAre(10));
    // The vibrator is set on the class and not on this test's application, so it is taken out
    // again to keep later tests from using it.
    Kelvane::HapticFeedback::SetVibrator(nullptr);
}

// Each call reports success and the linked amount, and a cancelled or missing advert still pays
// the plain reward. In order these are 40 × 2 = 80, the plain 3, the bank's plain 100, the bank
// tripled to 300, the offline 10 tripled to 30, and 0 for an offline reward already paid.
TEST_F(IdleManagerTest, AnAdvertMultipliesTheRewardAndAnyOtherOutcomePaysThePlainOne) {
    TestIdleManager& manager = StartSmall();
    // Debug adverts stand in for the network: 1.5 seconds each, and a held back key cancels one at once.
    manager.SetShowDebugAdverts(true);
    Input& input = App().Service<Input>();
    const auto cancelled = [&](const std::function<void()>& show) {
        // The key is held just while the advert is started; left down, it would cancel the next
        // one too.
        input.SetKeys(Input::Bit(Key::Back));
        show();
        input.SetKeys(0);
    };
    std::vector<std::pair<bool, double>> outcomes;
    const auto record = [&](bool success, const IdleTemplateGameManager::Change& change) {
        outcomes.emplace_back(success, change->LinkedAmount());
    };
    manager.SetXp(5);
    manager.LevelUpAdvert(record);
    EXPECT_TRUE(outcomes.empty());  // Not before the advert ends.
    Wait(1.6);                      // 40 × 2.
    manager.SetXp(10);
    cancelled([&] { manager.LevelUpAdvert(record); });  // No reward of its own: 2 × the yield of 1.5.
    // The cancelled advert has already collected the level, so the player is at the last one and
    // nothing is left to collect.
    EXPECT_THAT([&] { manager.LevelUpAdvert(record); }, Fails<InvalidOperationError>("Level up is not available"));
    EXPECT_EQ(manager.DeferredCurrency(), 83);  // Left for the caller to release.

    EXPECT_THAT([&] { manager.BankCollectAdvert(record); },
                Fails<InvalidOperationError>("Bank collect is not available"));
    // The bank is switched on after the level-ups, because with it SetXp would advance the level
    // by itself and leave no reward to collect.
    manager.bank = true;
    manager.SetBankCurrency(100);
    cancelled([&] { manager.BankCollectAdvert(record); });
    manager.SetBankCurrency(100);
    manager.BankCollectAdvert(record);
    Wait(1.6);
    EXPECT_EQ(manager.BankCurrency(), 0);

    // The bonus change holds 20 and links to this 10, which gives the linked amount of 30. Its
    // release raises the balance from 100 to 130; the level and bank rewards stay deferred.
    const auto offline = IdleTemplateGameManager::DeferredCurrencyChange::Create(manager, 10);
    manager.OfflineRewardAdvert(offline, [&](bool success, const IdleTemplateGameManager::Change& bonus) {
        record(success, bonus);
        bonus->Release();  // Pays the reward it links to as well.
    });
    Wait(1.6);
    EXPECT_EQ(manager.Currency(), 130);
    manager.advertsReady = false;
    // No advert is ready, so the callback runs at once with false. The reward was released through
    // the bonus before, so its amount is 0.
    manager.OfflineRewardAdvert(offline, record);
    EXPECT_THAT(outcomes, ElementsAre(std::pair(true, 80.0), std::pair(false, 3.0), std::pair(false, 100.0),
                                      std::pair(true, 300.0), std::pair(true, 30.0), std::pair(false, 0.0)));
}

// Each switch of advertsReady gets its own Step, in which the manager notices the change. The
// first Step announces nothing; going and coming then give one entry for each of the three
// placements, in the same order.
TEST_F(IdleManagerTest, RewardedAdvertsComingAndGoingAnnounceEachPlacementAndAnOfferAdvertStampsItsEnd) {
    TestIdleManager& manager = StartSmall();
    std::vector<std::string> seen;
    Connections connections = RecordAdvertAvailability(manager, seen);
    manager.SetShowDebugAdverts(true);
    Step();
    manager.advertsReady = false;
    Step();
    manager.advertsReady = true;
    Step();
    EXPECT_THAT(seen, ElementsAre("bank-", "level-", "offline-", "bank+", "level+", "offline+"));
    manager.advertsReady = false;
    EXPECT_FALSE(manager.LevelUpAdvertAvailable());

    std::vector<std::string> endings;
    const auto show = [&] {
        // The qualified name calls the base class's own version, even if the test manager
        // overrides the method.
        return manager.IdleTemplateGameManager::ShowOpportunityAdvert(
            [&] { endings.push_back("complete"); }, [&] { endings.push_back("cancelled"); },
            [&](const std::string&) { endings.push_back("failed"); }, "xp_boost");
    };
    EXPECT_FALSE(show());  // Nothing to show: no action runs, and the time stays unstamped.
    manager.advertsReady = true;
    EXPECT_TRUE(manager.LevelUpAdvertAvailable());
    ASSERT_TRUE(show());
    Wait(1.6);
    EXPECT_THAT(endings, ElementsAre("complete"));
    EXPECT_NEAR(manager.OpportunityShownTime, BaseManager::RealEpochSeconds(), 0.2);
    // Moves time away from the first stamp, so that the old value cannot pass the second check
    // within its tolerance of 0.2 seconds. The second advert is cancelled by the held key, and
    // that ending is stamped as well.
    clock->Advance(100);
    App().Service<Input>().SetKeys(Input::Bit(Key::Back));
    ASSERT_TRUE(show());
    EXPECT_THAT(endings, ElementsAre("complete", "cancelled"));
    EXPECT_NEAR(manager.OpportunityShownTime, BaseManager::RealEpochSeconds(), 0.2);
}

// No advert has been made available here, so the callback runs before LevelUp returns. The level's
// 40 goes straight into the balance, 100 + 40 = 140, without a change for the caller to release.
TEST_F(IdleManagerTest, ALevelUpWithoutAnInterstitialPaysAtOnce) {
    TestIdleManager& manager = StartSmall();
    manager.SetXp(5);
    bool completed = false;
    manager.LevelUp([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(manager.Level(), 1);
    EXPECT_EQ(manager.Currency(), 140);
}

// Changes one value of each stored kind, restarts and compares: balance, deferred amount, level,
// experience, upgrade levels, unlocked area and class. The numbers of this shipped economy are not
// written out here; the expected balances are taken from the manager itself.
TEST_F(IdleManagerTest, ARestartFindsTheEconomyAsItWasLeft) {
    TestIdleManager* manager = &Start("idle/economy_soldier_classes");
    manager->SetupScene();
    manager->SetCurrency(10'000);
    manager->Upgrade(IdleUpgrade::ProcessingRate, Dojo);
    manager->Upgrade(IdleUpgrade::Product, Dojo);
    manager->UnlockArea(Range);
    // Fills the level whatever amount it asks for, so the LevelUp that follows is available.
    manager->SetXp(manager->LevelUpXp());
    auto reward = manager->LevelUp(manager->LevelUpReward());
    // Still deferred when the application ends, so the new manager has to find the 77 in its store
    // and pay it during SetupScene.
    auto pending = Change::Create(*manager, 77);  // Never collected.
    reward->Release();
    manager->ProcessProduct(AreaId::Area_ShootingRange, "recruit", 1, nullptr, 0);
    const double currency = manager->Currency();

    manager = &RestartWith("idle/economy_soldier_classes");  // Quitting stored the offline time.
    EXPECT_EQ(manager->Currency(), currency);
    EXPECT_EQ(manager->DeferredCurrency(), 77);
    EXPECT_EQ(manager->Level(), 1);
    // Levelling up reset the experience to 0, and the one product processed after it added 1.
    EXPECT_EQ(manager->Xp(), 1);
    EXPECT_EQ(manager->GetUpgradeLevel(IdleUpgrade::ProcessingRate, AreaId::Area_Dojo), 1);
    EXPECT_EQ(manager->GetUpgradeLevel(IdleUpgrade::Product, AreaId::Area_Dojo), 1);
    EXPECT_TRUE(manager->GetAreaUnlocked(Range));
    EXPECT_TRUE(manager->GetSoldierClassUnlocked("recruit"));
    clock->Advance(90);
    // Worked out before SetupScene, from the same stored offline time and with the clock standing
    // still, so it matches what the set-up pays. The final balance is then the old one plus the 77
    // left over plus this amount.
    const double away = manager->GetOfflineReward(BaseManager::EpochSeconds() - manager->OfflineTime());
    EXPECT_GT(away, 0);
    manager->SetupScene();
    EXPECT_DOUBLE_EQ(manager->Currency(), currency + 77 + away);
    EXPECT_EQ(manager->DeferredCurrency(), 0);
}

}  // namespace
}  // namespace Template::Testing
