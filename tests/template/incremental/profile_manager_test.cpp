/*
 * Exercises the saved progress of an incremental game. A profile is built from a tuning and a set
 * of cost functions, changed, and then checked through its getters and through the preferences it
 * writes. The fixture supplies an initialised tuning and a factory, so a test can build a second
 * profile over the same store and see what survives. Tests that plant stored values do so before
 * they build the object that reads them. The last test covers the indexed list of texts by itself.
 */
#include "template/incremental/profile_manager.h"

#include <gmock/gmock.h>

#include "data/preferences/player_preferences.h"
#include "template/template_test.h"

namespace {

using namespace Template::Incremental;
using Kelvane::Utilities::PlayerPreferences;
using Testing::Fails;

/// Upgrades that cost ten coins a level.
class TenALevel final : public TuningFunctions {
public:
    std::int64_t GetUpgradeCost(UpgradeId, int upgradeLevel) const override { return 10 * upgradeLevel; }
};

class ProfileManagerTest : public Kelvane::Testing::TemplateTest {
protected:
    // Runs before the body of a test, so tuning values that a test stores in its body need a
    // tuning of their own, initialised afterwards.
    ProfileManagerTest() { tuning.Initialise(); }

    // The default applies only when no argument is given; Make(nullptr) hands over a null pointer,
    // which is how a test reaches the errors of the unimplemented hooks.
    ProfileManager Make(std::shared_ptr<const TuningFunctions> functions = std::make_shared<TenALevel>()) {
        return ProfileManager(tuning, std::move(functions));
    }

    Tuning tuning;
};

TEST_F(ProfileManagerTest, AFreshInstallStartsAtLevelOneAndTheTargetsAndBonusesGrowByLevel) {
    ProfileManager profile = Make();
    EXPECT_EQ(profile.CurrentLevel(), 1);
    EXPECT_EQ(profile.BestScore(), 0);
    EXPECT_EQ(profile.TotalPlays(), 0);
    EXPECT_FALSE(profile.FTUECompleted());
    EXPECT_EQ(profile.GetCurrency(CurrencyId::Coins), 0);
    for (UpgradeId id : {UpgradeId::Upgrade0, UpgradeId::Upgrade1, UpgradeId::Upgrade2}) {
        EXPECT_EQ(profile.GetUpgradeLevel(id), 1);
    }

    struct Row {
        int level;
        float target;
        int bonus, nextBonus;
    };
    // The bonus grows by 3 for each level above the first, and the next bonus is one step ahead:
    // level 7 gives 3 * 6 = 18 and then 21.
    for (const Row& row : {Row{1, 500, 0, 3}, Row{2, 1000, 3, 6}, Row{3, 2000, 6, 9}, Row{7, 6000, 18, 21}}) {
        SCOPED_TRACE(row.level);
        profile.SetCurrentLevel(row.level);
        EXPECT_EQ(profile.TargetScore(), row.target);
        EXPECT_EQ(profile.LevelUpgradeBonus(), row.bonus);
        EXPECT_EQ(profile.LevelCurrencyBonus(), row.bonus);
        EXPECT_EQ(profile.NextLevelCurrencyBonus(), row.nextBonus);
    }
}

TEST_F(ProfileManagerTest, ALevelUpNeedsTheWholeTargetAndTakesOneLevelAtATime) {
    struct Row {
        int level, score;
        bool levelsUp;
    };
    ProfileManager profile = Make();
    // The level is set again for each row because a level-up changes it. Reaching 500 exactly is
    // enough at level 1, and 50000 at level 3 still leads only to level 4.
    for (const Row& row :
         {Row{1, 499, false}, Row{1, 500, true}, Row{1, 501, true}, Row{2, 999, false}, Row{2, 1000, true},
          Row{3, 1999, false}, Row{3, 2000, true}, Row{3, 50000, true}, Row{4, -3000, false}}) {
        SCOPED_TRACE(::testing::Message() << "level " << row.level << ", score " << row.score);
        profile.SetCurrentLevel(row.level);
        EXPECT_EQ(profile.CheckLevelUp(row.score), row.levelsUp);
        const int expected = row.level + (row.levelsUp ? 1 : 0);
        EXPECT_EQ(profile.CurrentLevel(), expected);
        EXPECT_EQ(PlayerPreferences::GetInt("Incremental_currentLevel"), expected);
    }
}

TEST_F(ProfileManagerTest, EveryChangeIsStoredAndReadBackByTheNextProfile) {
    {
        ProfileManager profile = Make();
        // Larger than a 32-bit integer can hold; the balance survives because it is stored as
        // text.
        profile.AddCurrency(CurrencyId::Coins, 5'000'000'000);
        profile.IncrementUpgradeLevel(UpgradeId::Upgrade2);
        profile.SetBestScore(321);
        profile.SetTotalPlays(4);
        profile.SetFTUECompleted(true);
    }
    EXPECT_EQ(PlayerPreferences::GetString("Incremental_Coins"), "5000000000");
    ProfileManager again = Make();
    EXPECT_EQ(again.GetCurrency(CurrencyId::Coins), 5'000'000'000);
    EXPECT_EQ(again.GetUpgradeLevel(UpgradeId::Upgrade2), 2);
    EXPECT_EQ(again.BestScore(), 321);
    EXPECT_EQ(again.TotalPlays(), 4);
    EXPECT_TRUE(again.FTUECompleted());
}

TEST_F(ProfileManagerTest, DamagedStoredValuesReadAsTheirDefaults) {
    // Neither 0 nor 1, so the flag reads as false. The text below is refused whole instead of
    // being read as 12, and costs one warning.
    PlayerPreferences::SetInt("Incremental_ftueCompleted", 2);
    PlayerPreferences::SetString("Incremental_Coins", "12abc");
    ProfileManager profile = Make();
    EXPECT_FALSE(profile.FTUECompleted());
    EXPECT_EQ(profile.GetCurrency(CurrencyId::Coins), 0);
    EXPECT_EQ(Testing::TakeWarnings("Incremental_Coins"), 1);
}

TEST_F(ProfileManagerTest, APaidUpgradeTakesItsCostAndIsRefusedWhenTheCoinsAreShort) {
    ProfileManager profile = Make();
    // The first upgrade, from level 1, costs 10 and leaves 5. The next, from level 2, costs 20 and
    // changes neither level nor balance.
    profile.AddCurrency(CurrencyId::Coins, 15);
    EXPECT_TRUE(profile.PurchaseUpgrade(UpgradeId::Upgrade0, false));
    EXPECT_EQ(profile.GetCurrency(CurrencyId::Coins), 5);
    EXPECT_FALSE(profile.PurchaseUpgrade(UpgradeId::Upgrade0, false));
    EXPECT_EQ(profile.GetUpgradeLevel(UpgradeId::Upgrade0), 2);
    EXPECT_EQ(profile.GetCurrency(CurrencyId::Coins), 5);
    // Passing true waives the price: the level rises to 3 although 5 coins would not cover the 20.
    EXPECT_TRUE(profile.PurchaseUpgrade(UpgradeId::Upgrade0, true));
    EXPECT_EQ(profile.GetUpgradeLevel(UpgradeId::Upgrade0), 3);
    EXPECT_FALSE(profile.DeductCurrency(CurrencyId::Coins, 6));
}

TEST_F(ProfileManagerTest, TheTemplatesOwnHooksAskTheGameForThem) {
    ProfileManager profile = Make(nullptr);
    EXPECT_THAT([&] { profile.PurchaseUpgrade(UpgradeId::Upgrade1, false); },
                Fails<Engine::NotImplementedError>("Must implement the upgrade cost function"));
    EXPECT_THAT([&] { UpgradeLevels(profile).GetUpgradeEffectiveness(UpgradeId::Upgrade1, false); },
                Fails<Engine::NotImplementedError>("Must implement the upgrade effectiveness function"));
    // A free upgrade needs no price.
    EXPECT_TRUE(profile.PurchaseUpgrade(UpgradeId::Upgrade1, true));
}

TEST_F(ProfileManagerTest, AStoredTuningValueOverridesTheScenesAndAnUnknownKeyIsAnError) {
    PlayerPreferences::SetFloat("IncrementalFrequency", 5);
    PlayerPreferences::SetFloat("LevelUpUpgrade0PercentIncrement", 4);
    Tuning stored;
    // Nothing is stored for this value, so the scene's 2.5 stands. At level 2 the currency bonus
    // is one step of 2.5, cut to 2.
    stored.levelUpCurrencyPercentIncrement = 2.5f;
    stored.Initialise();
    EXPECT_EQ(stored[Tuning::Key::IncrementalFrequency], 5);
    EXPECT_EQ(stored[Tuning::Key::ScoreBaseConversionRate], 0.6f);
    EXPECT_THAT([&] { (void)stored["Frequency"]; }, Fails<Engine::KeyNotFoundError>("Frequency"));

    ProfileManager profile(stored, nullptr);
    profile.SetCurrentLevel(2);
    EXPECT_EQ(profile.LevelCurrencyBonus(), 2);
    // The bonuses follow the stored value too, not only the scene's.
    EXPECT_EQ(profile.LevelUpgradeBonus(), 4);
    EXPECT_EQ(profile.NextLevelUpgradeBonus(), 8);
}

TEST_F(ProfileManagerTest, AListOfTextsClampsItsIndexAndAnEmptyOneGivesNothing) {
    StringsList list;
    EXPECT_EQ(list.GetString(0), "");
    EXPECT_EQ(list.GetRandomString(), "");
    list.strings = {{"a"}, {"b"}, {"c"}};
    // Indexes below zero give the first text and those past the end the last.
    EXPECT_EQ(list.GetString(-4), "a");
    EXPECT_EQ(list.GetString(1), "b");
    EXPECT_EQ(list.GetString(9), "c");
}

}  // namespace
