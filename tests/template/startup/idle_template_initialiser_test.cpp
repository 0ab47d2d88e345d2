/*
 * Checks how the idle initialiser settles on one of four experiments: a setting can force one, a
 * stored name is kept while it is still on offer, and otherwise a weighted draw decides. The
 * choice lives in the store under a single key, so the tests steer a start by writing or deleting
 * that key beforehand. Restart then shows what the next start makes of it.
 */
#include "template/startup/idle_template_initialiser.h"

#include "engine/scene/settings.h"
#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using Template::IdleTemplateInitialiser;
using Template::IdleTemplateInitialiserData;
using Mode = Template::IdleExperimentMode;

constexpr std::string_view key = IdleTemplateInitialiser::TemplateInitialiserExperimentKey;

class IdleTemplateInitialiserTest : public TemplateTest {};

TEST_F(IdleTemplateInitialiserTest, DrawsOnceThenKeepsTheExperimentAndWorksOnACopyOfItsStorage) {
    IdleTemplateInitialiser& startup = StartIdle();
    const std::string chosen(Store().GetString(key));
    EXPECT_THAT(chosen, testing::AnyOf("Control 1", "Control 2", "SoldierClasses", "TweakedEconomy"));
    EXPECT_THAT(TakeEvents(), testing::Contains("experiment " + chosen));
    ASSERT_TRUE(startup.MetaDataStorage());
    // The session must work on another object than the experiment's own storage.
    EXPECT_NE(startup.MetaDataStorage(), startup.CurrentExperiment().metaDataStorage);

    // A repeated draw could hit the same name by luck, so several restarts make a false pass less
    // likely.
    for (int start = 0; start < 3; ++start) {
        Restart();
        EXPECT_EQ(StartIdle().CurrentExperiment().ModeName(), chosen);
    }
}

TEST_F(IdleTemplateInitialiserTest, TheDrawWeighsEveryEntryAfterTheFirstByThePercentage) {
    struct Case {
        int percentage;
        std::vector<double> shares;  // Control 1, Control 2, SoldierClasses, TweakedEconomy
    };
    // Entries after the first weigh the percentage each and the first gets what is left of 100. At
    // 5 that is 100 - 3 * 5 = 85. At 34 the three add up to 102, so nothing is left for the first
    // and each has 34 / 102, a third.
    for (const Case& test :
         {Case{34, {0, 1. / 3, 1. / 3, 1. / 3}}, Case{5, {0.85, 0.05, 0.05, 0.05}}, Case{0, {1, 0, 0, 0}}}) {
        SCOPED_TRACE(test.percentage);
        IdleTemplateInitialiser& startup = StartIdle(Data(test.percentage));
        std::map<std::string, int> counts;
        const int draws = 20000;
        // SelectExperiment draws anew on each call, whereas CurrentExperiment holds the session's
        // choice.
        for (int draw = 0; draw < draws; ++draw) ++counts[startup.SelectExperiment().ModeName()];
        const char* names[] = {"Control 1", "Control 2", "SoldierClasses", "TweakedEconomy"};
        for (int index = 0; index < 4; ++index) {
            // For a share of a third, 20000 draws have a standard deviation of about 0.0033, so
            // the tolerance is over four deviations wide. A name never drawn counts as 0, because
            // the map creates its entry on lookup.
            EXPECT_NEAR(counts[names[index]] / double(draws), test.shares[index], 0.015) << names[index];
        }
        Restart();
    }
}

TEST_F(IdleTemplateInitialiserTest, StoredNamesSettingsAndOperationModesDecideTheExperiment) {
    Store().SetString(key, "SoldierClasses");
    auto onlyTweaked = Data();
    // This takes the stored experiment off the list. The start falls back to Control 1 but leaves
    // the stored name as it was.
    onlyTweaked->experimentList.erase(onlyTweaked->experimentList.begin());
    EXPECT_EQ(StartIdle(onlyTweaked).CurrentExperiment().ModeName(), "Control 1");
    EXPECT_EQ(Store().GetString(key), "SoldierClasses");

    Restart();
    // SoldierClasses is still stored and on offer again, so this shows that the setting outranks
    // the store.
    app->GetSettings().Set("experiment", "TweakedEconomy");
    IdleTemplateInitialiser& forced = StartIdle();
    EXPECT_EQ(forced.CurrentExperiment().Mode(), Mode::TweakedEconomy);
    EXPECT_EQ(forced.MetaDataStorage()->Name(), "TweakedEconomy");

    Restart();
    // Without this the stored name would still be there and the key check below would mean
    // nothing.
    Store().DeleteAll();
    auto ios = Data();
    ios->operationMode = IdleTemplateInitialiserData::OperationMode::IosOnly;
    EXPECT_EQ(StartIdle(ios).CurrentExperiment().ModeName(), "Control 1");
    EXPECT_FALSE(Store().HasKey(key));
}

TEST_F(IdleTemplateInitialiserTest, TheDebugOptionStoresAModeForTheNextStart) {
    IdleTemplateInitialiser& startup = StartIdle();
    Store().SetString(key, "Control 2");
    // A stored control group reads as SoldierClasses in the debug option.
    EXPECT_EQ(startup.DebugExperiment(), Mode::SoldierClasses);
    startup.SetDebugExperiment(Mode::TweakedEconomy);
    EXPECT_EQ(startup.DebugExperiment(), Mode::TweakedEconomy);
    // The mode has to be saved at once, since it takes effect only at the next start.
    EXPECT_FALSE(Store().HasPendingChanges());

    Restart();
    IdleTemplateInitialiser& next = StartIdle();
    EXPECT_EQ(next.CurrentExperiment().ModeName(), "TweakedEconomy");
    next.ClearDebugExperiment();
    EXPECT_FALSE(Store().HasKey(key));
}

}  // namespace
}  // namespace Kelvane::Testing
