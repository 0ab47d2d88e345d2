/*
 * Pins the strings, defaults and one computed value of the idle game's data nodes, using nodes
 * made as plain locals. One test reads two strings from several opportunity types through their
 * shared base; the other reads untouched nodes, then varies the inputs of one multiplier down to a
 * zero divisor.
 */
#include "idle/storage/meta_data_storage_idle.h"

#include <cmath>

#include "idle/idle_test.h"

namespace Template::Testing {
namespace {

using Boost = MetaDataStorageIdleBoostOpportunity;
using Reward = MetaDataStorageIdleRewardOpportunity;

class EconomySchemaTest : public IdleTest {};

/// Placements are advert placements and parts of stored keys, so each form is fixed.
TEST_F(EconomySchemaTest, EachOfferNamesItsPlacementAndItsRowInTheirFixedForms) {
    Boost income;
    income.type = Boost::Type::Income;
    income.multiplier = 2.5f;
    income.duration = 90;
    Boost xp;
    xp.type = Boost::Type::XP;
    MetaDataStorageIdleMultiplierOpportunity multiplier;
    multiplier.id = 2;
    multiplier.multiplier = 3;
    multiplier.duration = 60;
    Reward offer;
    offer.type = Reward::Type::Offer3;
    // An id replaces the type's name in a reward's placement, while the display name still uses
    // the type.
    Reward named;
    named.type = Reward::Type::Vip;
    named.id = "chest";

    // The base is held by reference, so each call reaches the derived node; the locals above must
    // outlive the table.
    const struct {
        const MetaDataStorageIdleOpportunity& opportunity;
        std::string placement, displayName;
    } cases[] = {
        {income, "income_boost", "Income boost x2.5 90s"},
        {xp, "xp_boost", "XP boost x0 0s"},
        {multiplier, "timed_income_boost_2", "Multiplier x3 60s"},
        {offer, "offer3_placement", "Offer3 reward x0 0s"},
        {named, "chest_placement", "Vip reward x0 0s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.opportunity.Placement(), c.placement);
        EXPECT_EQ(c.opportunity.GetDisplayName(0, {}), c.displayName);
    }
}

TEST_F(EconomySchemaTest, NewNodesStartFromTheSchemasDefaults) {
    const MetaDataStorageIdleAreasModifier area;
    EXPECT_EQ(area.cost, 1) << "an area is free only when its cost is set to nothing";
    EXPECT_EQ(area.processingCapacity1Max, 1);
    EXPECT_EQ(area.productValueMultiplier, 1);

    MetaDataStorageIdleGlobals globals;
    EXPECT_EQ(globals.bankCollectAdvertMultiplier, 3);
    EXPECT_EQ(globals.graduationEarnMultiplier, 0.1);
    EXPECT_EQ(globals.crossPromotionDuration, 60);
    const MetaDataStorageIdleWorld world;
    EXPECT_EQ(world.currencyPrefix, "$");
    EXPECT_EQ(world.inputRateMultiplier, 1);
    EXPECT_EQ(world.deliveryCapacity2CostMultiplier, 1);

    globals.cycleTime = 3;
    globals.levelUpValueTime = 0;
    EXPECT_EQ(globals.LevelUpValueMultiplier(), 0);
    globals.levelUpValueTime = 10;
    EXPECT_EQ(globals.LevelUpValueMultiplier(), static_cast<double>(10.0f / 3.0f)) << "divided in single precision";
    // The time stays at 10 here because 10 over 0 is infinite, while 0 over 0 would give NaN and
    // fail the check.
    globals.cycleTime = 0;
    EXPECT_TRUE(std::isinf(globals.LevelUpValueMultiplier()));
}

}  // namespace
}  // namespace Template::Testing
