/*
 * Drives the opportunity manager through offers, acceptances and endings over a small economy
 * written inline. The fixture records starts, ends, offers and revokes as strings in one list, so
 * a test can compare their exact order. A test sets up the scene, moves the clock and then calls
 * `Step`, so that the managers act on the new time. Adverts complete at once unless a test holds
 * them or marks them as not ready.
 */
#include "idle/idle_template_opportunity_manager.h"

#include "data/preferences/player_preferences.h"
#include "idle/idle_test.h"

namespace Template::Testing {
namespace {

using testing::ElementsAre;
using Utilities::PlayerPreferences;
using Type = MetaDataStorageIdleRewardOpportunity::Type;

class OpportunityTest : public IdleTest {
protected:
    OpportunityTest() {
        AddFile("tests/offers.yaml", R"(!MetaDataStorageIdleAsset
rows:
  globals: !MetaDataStorageIdleGlobals {}
  world: !MetaDataStorageIdleWorld { initialCurrency: 0 }
  level0: !MetaDataStorageIdleLevelUp { xp: 100 }
  zone0: !MetaDataStorageIdleZone {}
  zone1: !MetaDataStorageIdleZone {}
  dojo: !MetaDataStorageIdleAreasModifier { areaId: Area_Dojo, cost: 0 }
  p0: !MetaDataStorageIdleProduct { value: 4 }
  r0: !MetaDataStorageIdleProcessingRate { multiplier: 0.5, time: 2 }
  c1: !MetaDataStorageIdleProcessingCapacity1 { amount: 1 }
  c2: !MetaDataStorageIdleProcessingCapacity2 { amount: 1 }
  first: !MetaDataStorageIdleMultiplierOpportunity { id: 0, offerDuration: 30, duration: 100, multiplier: 2 }
  second: !MetaDataStorageIdleMultiplierOpportunity { id: 1, offerDuration: 30, duration: 200, multiplier: 3 }
  xp: !MetaDataStorageIdleBoostOpportunity { type: XP, offerDuration: 30, duration: 50, multiplier: 2.5 }
  gift: !MetaDataStorageIdleRewardOpportunity { type: Random, offerDuration: 30, lockout: 10, multiplier: 10 }
)");
        // `Start` leaves the scene alone, so the handlers below are in place before `SetupScene`
        // makes the first offers.
        manager = &Start("tests/offers");
        offers = manager->OpportunityManager();
        connections += manager->MultiplierHasStarted.Add([this] { events.push_back("multiplier started"); });
        connections += manager->MultiplierHasEnded.Add([this] { events.push_back("multiplier ended"); });
        connections += offers->OnOffer.Add(
            [this](const auto& opportunity) { events.push_back("offer " + opportunity.Placement()); });
        connections += offers->OnOfferRevoked.Add(
            [this](const auto& opportunity) { events.push_back("revoke " + opportunity.Placement()); });
    }

    TestIdleManager* manager = nullptr;
    IdleTemplateOpportunityManager* offers = nullptr;
    std::vector<std::string> events;
    // Declared last and so destroyed first: the handlers go before the `events` list they write
    // to.
    Connections connections;
};

TEST_F(OpportunityTest, TheLadderOffersItsNextRungWhileOneRunsAndTheReplacedRungLeavesNothingBehind) {
    manager->SetupScene();
    EXPECT_THAT(events, ElementsAre("offer timed_income_boost_0", "offer xp_boost"));
    ASSERT_TRUE(offers->AcceptMultiplier());
    EXPECT_EQ(offers->ProductMultiplier(), 2);
    const std::int32_t start = BaseManager::EpochSeconds();
    Step();
    EXPECT_EQ(offers->NextMultiplier()->id, 1);
    clock->Advance(40);
    ASSERT_TRUE(offers->AcceptMultiplier());
    EXPECT_EQ(offers->ProductMultiplier(), 3);
    // The second rung is added to what is left of the first: at 40 seconds in, 60 remain, and 60 +
    // 200 ends 300 seconds after the start.
    EXPECT_EQ(offers->MultiplierEndTime(), start + 100 + 200);
    // The first rung is gone for good: no acceptance to complete later, no offer standing.
    EXPECT_FALSE(PlayerPreferences::HasKey("IdleGameOpportunityManager_Accepted_timed_income_boost_0"));
    const auto first = storage->GetDataStorage<MetaDataStorageIdleMultiplierOpportunity>().front();
    EXPECT_FALSE(offers->IsOffered(*first));
    // From 40 to 340 seconds after the start, past the end at 300. The two steps leave room for
    // the ending and the fresh offers that follow it.
    clock->Advance(300);
    Step();
    Step();
    EXPECT_FALSE(offers->HasMultiplier() && offers->HasActiveMultiplier());
    // The match is exact, so it also shows what is absent: an accepted offer is not reported as
    // revoked, and the replaced first rung raises no end of its own.
    EXPECT_THAT(events,
                ElementsAre("offer timed_income_boost_0", "offer xp_boost", "multiplier started",
                            "offer timed_income_boost_1", "multiplier started", "multiplier ended", "revoke xp_boost",
                            "offer random_placement", "offer timed_income_boost_0", "offer xp_boost"));
    // Offered afresh, the first rung is not completed unwatched by a stale acceptance.
    Step();
    EXPECT_EQ(std::ranges::count(events, "multiplier ended"), 1);
    EXPECT_FALSE(offers->HasActiveMultiplier());
}

TEST_F(OpportunityTest, AFollowUpAcceptedWhileTheRunningRungEndsStartsFromNow) {
    manager->SetupScene();
    offers->AcceptMultiplier();
    Step();
    manager->holdAdverts = true;
    // True means that the advert was shown. The multiplier itself waits for `heldAdvert`.
    ASSERT_TRUE(offers->AcceptMultiplier());
    clock->Advance(150);
    Step();  // The first rung ends while the advert shows, and the follow-up's offer is withdrawn.
    EXPECT_FALSE(offers->HasMultiplier());
    manager->heldAdvert();
    EXPECT_EQ(offers->Multiplier()->id, 1);
    EXPECT_EQ(offers->ProductMultiplier(), 3);
    // Counted from now, 150 + 200 = 350 seconds after the first acceptance, not from the old end,
    // which would give 100 + 200 = 300.
    EXPECT_EQ(offers->MultiplierEndTime(), BaseManager::EpochSeconds() + 200);
}

TEST_F(OpportunityTest, ARewardPaysTheYieldTimesItsMultiplierAndBoostsScaleExperience) {
    std::vector<double> rewards;
    connections += manager->RewardHasTriggered.Add([&](Type type, const IdleTemplateGameManager::Change& change) {
        EXPECT_EQ(type, Type::Random);
        rewards.push_back(change->Amount());
        // The change is a deferred credit. Releasing it pays the amount into the balance that is
        // checked below.
        change->Release();
    });
    manager->SetupScene();
    EXPECT_FALSE(offers->HasReward());  // Its first look stamps its offered time; the lockout runs from there.
    // One second more than the lockout of 10.
    clock->Advance(11);
    Step();
    ASSERT_TRUE(offers->HasReward());
    // The standing reward is of type Random, so a request for another type is refused and leaves
    // it to be taken.
    EXPECT_FALSE(offers->AcceptReward(Type::Vip));
    ASSERT_TRUE(offers->AcceptReward(Type::Random));
    Step();
    EXPECT_THAT(rewards, ElementsAre(10 * manager->Yield()));
    EXPECT_EQ(manager->Currency(), 10 * 2);  // Value 4 × rate 0.5 × capacity 1 in each of the two zones.

    // Steps once only if the boost is not on offer yet.
    ASSERT_TRUE(offers->HasBoost() || (Step(), offers->HasBoost()));
    ASSERT_TRUE(offers->AcceptBoost());
    // The row says 2.5, but experience is scaled by a whole number, so one processed product earns
    // 2.
    EXPECT_EQ(offers->XpMultiplier(), 2);
    manager->ProcessProduct(AreaId::Area_Dojo, {}, 1, nullptr, 0);
    EXPECT_EQ(manager->Xp(), 2);
}

TEST_F(OpportunityTest, AnAcceptedMultiplierCountsOfflineForTheShareOfTheAbsenceItStillRan) {
    manager->SetupScene();
    EXPECT_EQ(offers->GetOfflineProductMultiplier(BaseManager::EpochSeconds(), 100), 1) << "none accepted";
    ASSERT_TRUE(offers->AcceptMultiplier());
    const std::int32_t accepted = BaseManager::EpochSeconds();
    // The first rung runs 100 seconds at 2.
    const struct {
        std::int32_t pausedAfter, maximum;
        // The multiplier is scaled by the running time left over the maximum absence: 2 × 100 /
        // 200 = 1, and 50 seconds in, 2 × 50 / 100 = 1. A rung that ran out before the pause gives
        // 0, whereas no accepted rung gives 1.
        double multiplier;
    } cases[] = {{0, 100, 2}, {0, 200, 1}, {50, 100, 1}, {150, 100, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(offers->GetOfflineProductMultiplier(accepted + c.pausedAfter, c.maximum), c.multiplier)
            << "paused " << c.pausedAfter << " s in, of at most " << c.maximum;
    }
}

TEST_F(OpportunityTest, WithoutAReadyAdvertOffersLapseAndCannotBeTaken) {
    manager->SetupScene();
    // The offers already stand at this point, so the test covers both taking one without an advert
    // and its withdrawal ahead of the 30 seconds it was given.
    manager->advertsReady = false;
    EXPECT_FALSE(offers->AcceptBoost());
    Step();
    EXPECT_FALSE(offers->HasBoost());
    EXPECT_THAT(events, ElementsAre("offer timed_income_boost_0", "offer xp_boost", "revoke timed_income_boost_0",
                                    "revoke xp_boost"));
}

}  // namespace
}  // namespace Template::Testing
