/*
 * Runs idle-game actions against a small fixed economy and checks the text lines that the
 * analytics controller records for them. The fixture's constructor registers the recorder, builds
 * the economy and steps the app once, so each test starts with a ready manager and an empty event
 * list. The tests then drive that manager directly and read the results through a helper that
 * empties the shared list, so every check covers only what happened since the previous one.
 */
#include "idle/idle_test.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/services_test.h"

namespace Template::Testing {
namespace {

using Kelvane::BaseManager;
using testing::ElementsAre;
using testing::HasSubstr;

// The expected amounts in the tests come from these rows, so changing a value, cost, reward or
// time here means reworking them.
constexpr std::string_view Economy = R"(!MetaDataStorageIdleAsset
rows:
  globals: !MetaDataStorageIdleGlobals { cycleTime: 4, levelUpValueTime: 8, minimumOfflineTime: 60, maximumManagedOfflineTime: 3600 }
  world: !MetaDataStorageIdleWorld { world: First, initialCurrency: 100 }
  zone0: !MetaDataStorageIdleZone {}
  zone1: !MetaDataStorageIdleZone { cost: 5 }
  level0: !MetaDataStorageIdleLevelUp { xp: 2, reward: 40 }
  level1: !MetaDataStorageIdleLevelUp { xp: 5, reward: 60 }
  level2: !MetaDataStorageIdleLevelUp { xp: 9, reward: 80 }
  dojo: !MetaDataStorageIdleAreasModifier { areaId: Area_Dojo, cost: 0, processingCapacity1Max: 1, processingCapacity2Max: 1 }
  range: !MetaDataStorageIdleAreasModifier { areaId: Area_ShootingRange, cost: 10, processingCapacity1Max: 1, processingCapacity2Max: 1 }
  p0: !MetaDataStorageIdleProduct { cost: 10, display: 1, value: 3, lastMilestone: 1, nextMilestone: 2 }
  p1: !MetaDataStorageIdleProduct { cost: 20, display: 2, value: 5, lastMilestone: 2, nextMilestone: 3 }
  r0: !MetaDataStorageIdleProcessingRate { cost: 15, multiplier: 1, time: 2 }
)";

/// The economy above, with the template's analytics recording each event as a line.
class IdleAnalyticsTest : public IdleTest {
protected:
    IdleAnalyticsTest() {
        Register<Kelvane::Testing::TestStartup>();
        auto& registry = app->Service<Kelvane::Analytics::AnalyticsControllerRegistry>();
        // The factory captures this, so the controller it makes writes into this fixture's own
        // event list.
        registry.Add([this] { return std::make_unique<Kelvane::Testing::RecordingAnalyticsController>(events); });
        AddFile("tests/analytics_economy.yaml", std::string(Economy));
        storage = Build("name: Economy\ncomponents: { MetaDataStorageIdle: tests/analytics_economy }")
                      .GetComponent<MetaDataStorageIdle>();
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& startup = SceneObject::Create("Initialiser", scene).AddComponent<Kelvane::Testing::TestStartup>();
        // The callback dereferences storage and fills in manager, so the economy must be built
        // before the step below, and manager stays null until the callback has run.
        startup.acquire = [this](Initialiser& initialiser) {
            initialiser.AcquireManager<TemplateAnalyticsManager>();
            manager = &initialiser.AcquireManager<TestIdleManager>();
            manager->SetupData(*storage);
        };
        Step();
        // Drops whatever was recorded during startup, so the first check in a test sees only that
        // test's actions.
        events.clear();
    }

    /// The economy's own events: resources and designs.
    std::vector<std::string> Taken() {
        std::vector<std::string> economy;
        // The exchange leaves events empty, so lines with other prefixes are discarded too, not
        // kept for a later call. The order of recording is preserved, which the ordered matchers
        // rely on.
        for (std::string& line : std::exchange(events, {})) {
            if (line.starts_with("Resource") || line.starts_with("Design")) economy.push_back(std::move(line));
        }
        return economy;
    }

    TestIdleManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(IdleAnalyticsTest, TheProductTallyReachesAnalyticsBeforeTheSpendThatFollowsIt) {
    // Two products at value 3 give the single tally of 6 expected below, instead of one line per
    // product.
    manager->ProcessProduct(AreaId::Area_Dojo, "", 1, nullptr, 0);
    manager->ProcessProduct(AreaId::Area_Dojo, "", 1, nullptr, 0);
    // Costs 10, the cost in row p0. This is the first spend, so the tally must appear ahead of it.
    manager->Upgrade(IdleUpgrade::Product, "Area_Dojo");
    manager->UnlockArea("Area_ShootingRange");
    EXPECT_THAT(
        Taken(),
        ElementsAre(
            "Resource FlowType=Source ItemType=Product ItemID=2 Amount=6f Currency=SoftCurrency Session_Count=1",
            "Resource FlowType=Sink ItemType=Upgrade ItemID=Product Amount=10f Currency=SoftCurrency Session_Count=1",
            "Design Value=10f 0=Upgrade 1=Product 2=2",
            "Resource FlowType=Sink ItemType=AreaUnlocked ItemID=Area_ShootingRange Amount=10f Currency=SoftCurrency "
            "Session_Count=1"));

    // A pause with nothing paid since sends no tally.
    manager->OnPause(true);
    EXPECT_TRUE(Taken().empty());
}

TEST_F(IdleAnalyticsTest, ALevelUpLogsItsDesignEventAndItsSourceAndAMultipliedOneItsBonusToo) {
    // Meets the xp of 2 in level0, whose reward is 40.
    manager->SetXp(2);
    manager->LevelUp(manager->LevelUpReward())->Release();
    EXPECT_THAT(Taken(), ElementsAre("Design Value=40f 0=LevelUp 1=2",
                                     "Resource FlowType=Source ItemType=LevelUp ItemID=2 Amount=40f "
                                     "Currency=SoftCurrency Session_Count=1"));
    manager->SetXp(5);
    // The level1 reward of 60 doubled is 120. The design event and the level-up source both carry
    // that full amount, and the bonus line has the multiplier, 2, as its ItemID.
    manager->LevelUpMultiplied(2)->Release();
    EXPECT_THAT(Taken(), ElementsAre("Design Value=120f 0=LevelUp 1=3",
                                     "Resource FlowType=Source ItemType=LevelUp ItemID=3 Amount=120f "
                                     "Currency=SoftCurrency Session_Count=1",
                                     "Resource FlowType=Source ItemType=LevelUpBonus ItemID=2 Amount=120f "
                                     "Currency=SoftCurrency Session_Count=1"));
    // Away long enough for a dialogue: the time away is logged with what it paid.
    manager->SetOfflineTime(BaseManager::EpochSeconds() - 100);
    // 100 seconds away lies between the economy's minimum of 60 and its managed maximum of 3600,
    // so the logged time is the full 100.
    manager->Online();
    // Kept in a variable because a second call would return nothing. The size assertion stops the
    // test before an empty list could be indexed.
    const auto lines = Taken();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("ItemType=Offline ItemID=100"));
}

}  // namespace
}  // namespace Template::Testing
