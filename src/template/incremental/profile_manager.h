#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enumeration.h"
#include "engine/scene/data_asset.h"
#include "foundation/engine_names.h"

namespace Template::Incremental {

enum class CurrencyId { Coins };
BOOST_DESCRIBE_ENUM(CurrencyId, Coins)
enum class UpgradeId { Upgrade0, Upgrade1, Upgrade2 };
BOOST_DESCRIBE_ENUM(UpgradeId, Upgrade0, Upgrade1, Upgrade2)

inline constexpr std::size_t CurrencyCount = 1, UpgradeCount = 3;

struct Currency {
    CurrencyId id = CurrencyId::Coins;
    std::int64_t amount = 0;
};

struct Upgrade {
    UpgradeId id = UpgradeId::Upgrade0;
    int level = 1;
};

/// The mini-game player's progress, kept in the preferences under "Incremental_" keys: the upgrade levels, the coins
/// (as decimal text, since they are 64-bit), the best score, plays, level and whether the first-time hint is done.
struct Profile {
    static constexpr std::string_view KEY_PREFIX = "Incremental_";

    std::array<Upgrade, UpgradeCount> upgradesState{};
    std::array<Currency, CurrencyCount> currencies{};
    int bestScore = 0, totalPlays = 0, currentLevel = 1;
    bool ftueCompleted = false;

    /// A stored coin amount that is no decimal integer is logged and read as 0 coins.
    void Load();
    /// Writes every key and commits the store.
    void Save() const;
};

/// The thirteen tuning numbers of the mini-game. The scene gives each a value; a float stored in the preferences under
/// the key's own name overrides it when `Initialise` runs.
class Tuning {
public:
    static void Describe(TypeBuilder<Tuning>& type);

    struct Key {
        static constexpr std::string_view ScoreBaseConversionRate = "ScoreBaseConversionRate",
                                          InitialLevelScore = "InitialLevelScore",
                                          NextLevelScoreIncrement = "NextLevelScoreIncrement",
                                          LevelUpUpgrade0PercentIncrement = "LevelUpUpgrade0PercentIncrement",
                                          LevelUpCurrencyPercentIncrement = "LevelUpCurrencyPercentIncrement",
                                          UpgradeCostPercentIncrement = "UpgradeCostPercentIncrement",
                                          OfflineEarningSecondsConversionRate = "OfflineEarningSecondsConversionRate",
                                          MaxOfflineSeconds = "MaxOfflineSeconds",
                                          MinimumOfflineSecondsBeforeEarning = "MinimumOfflineSecondsBeforeEarning",
                                          DisplayInterstitialAfterTurns = "DisplayInterstitialAfterTurns",
                                          IncrementalFrequency = "IncrementalFrequency",
                                          FreeUpgradeAfterMissedRewarded = "FreeUpgradeAfterMissedRewarded",
                                          CurrencyRewardMultiplier = "CurrencyRewardMultiplier";
    };

    void Initialise();
    /// Throws `KeyNotFoundError` for a name that is no key, or before `Initialise`.
    float operator[](std::string_view key) const;
    /// Stores every field under its key, without committing the store.
    void SaveConfig() const;

    float scoreBaseConversionRate = 0.6f, initialLevelScore = 500, nextLevelScoreIncrement = 1000,
          levelUpUpgrade0PercentIncrement = 3, levelUpCurrencyPercentIncrement = 3, upgradeCostPercentIncrement = 10,
          offlineEarningSecondsConversionRate = 0.5f, maxOfflineSeconds = 28800,
          minimumOfflineSecondsBeforeEarning = 120, displayInterstitialAfterTurns = 1, incrementalFrequency = 3,
          freeUpgradeAfterMissedRewarded = 3, currencyRewardMultiplier = 2;

private:
    std::vector<std::pair<std::string_view, const float*>> Fields() const;

    std::map<std::string, float, std::less<>> defaults;
};

class ProfileManager;

/// What a game built on the mini-game decides: what an upgrade level costs and what it does in a round. The template's
/// own answers throw `NotImplementedError`; a game supplies its own through `MetaGameManager::CreateTuningFunctions`.
class TuningFunctions {
public:
    virtual ~TuningFunctions() = default;

    static float GetTargetScore(int playerLevel, const Tuning& tuning);
    static float GetStartScore(int /*playerLevel*/, const Tuning& /*tuning*/) { return 0; }

    virtual std::int64_t GetUpgradeCost(UpgradeId upgrade, int upgradeLevel) const;
    virtual float GetUpgradeEffectiveness(UpgradeId upgrade, const ProfileManager& profile, bool perfectShot) const;
};

/// The profile with its rules: targets and bonuses by level, buying upgrades and keeping coins. Every change is
/// stored and committed at once.
class ProfileManager {
public:
    ProfileManager(const Tuning& tuning, std::shared_ptr<const TuningFunctions> functions);

    int CurrentLevel() const { return profile.currentLevel; }
    void SetCurrentLevel(int value);
    int BestScore() const { return profile.bestScore; }
    void SetBestScore(int value);
    int TotalPlays() const { return profile.totalPlays; }
    void SetTotalPlays(int value);
    bool FTUECompleted() const { return profile.ftueCompleted; }
    void SetFTUECompleted(bool value);

    float StartScore() const { return 0; }
    float TargetScore() const { return TuningFunctions::GetTargetScore(CurrentLevel(), tuning); }
    int LevelUpgradeBonus() const { return Bonus(Tuning::Key::LevelUpUpgrade0PercentIncrement, CurrentLevel() - 1); }
    int LevelCurrencyBonus() const { return Bonus(Tuning::Key::LevelUpCurrencyPercentIncrement, CurrentLevel() - 1); }
    int NextLevelUpgradeBonus() const { return Bonus(Tuning::Key::LevelUpUpgrade0PercentIncrement, CurrentLevel()); }
    int NextLevelCurrencyBonus() const { return Bonus(Tuning::Key::LevelUpCurrencyPercentIncrement, CurrentLevel()); }

    /// One level up, when the score reaches the current target.
    bool CheckLevelUp(int currentScore);
    std::int64_t GetUpgradeCost(UpgradeId upgrade) const;
    /// A paid upgrade takes its cost from the coins, and is refused (false, nothing changed) when they are short.
    bool PurchaseUpgrade(UpgradeId upgrade, bool freeUpgrade);
    std::int64_t GetCurrency(CurrencyId currency) const;
    void AddCurrency(CurrencyId currency, std::int64_t amount);
    /// False, changing nothing, when the balance is below the amount.
    bool DeductCurrency(CurrencyId currency, std::int64_t amount);
    void IncrementUpgradeLevel(UpgradeId upgrade);
    int GetUpgradeLevel(UpgradeId upgrade) const;
    float GetUpgradeEffectiveness(UpgradeId upgrade, bool perfectShot) const {
        return functions->GetUpgradeEffectiveness(upgrade, *this, perfectShot);
    }
    void OnQuitting() const { profile.Save(); }

    const Tuning& GetTuning() const { return tuning; }

private:
    /// The tuning value's percentage per level, with a stored override, times the levels, cut toward zero.
    int Bonus(std::string_view key, int levels) const;

    const Tuning& tuning;
    std::shared_ptr<const TuningFunctions> functions;
    Profile profile;
};

/// The round's view of the profile, through which it asks what an upgrade does.
class UpgradeLevels {
public:
    explicit UpgradeLevels(const ProfileManager& profileManager) : profileManager(&profileManager) {}
    float GetUpgradeEffectiveness(UpgradeId upgrade, bool perfectShot) const {
        return profileManager->GetUpgradeEffectiveness(upgrade, perfectShot);
    }

private:
    const ProfileManager* profileManager;
};

struct LevelUpInfo {
    int level = 0, upgrade0PercentIncrement = 0, currencyPercentIncrement = 0, currentUpgrade0Bonus = 0,
        currentCurrencyBonus = 0;
};

/// A list of texts, each a localisation key, that the mini-game picks titles from.
class StringsList final : public DataAsset {
public:
    struct StringContainer {
        static void Describe(TypeBuilder<StringContainer>& type) { type.Field("text", &StringContainer::text); }
        std::string text;
    };

    static void Describe(TypeBuilder<StringsList>& type) {
        type.Base<DataAsset>().Field("strings", &StringsList::strings);
    }

    /// A uniformly drawn entry; "" for an empty list.
    std::string GetRandomString() const;
    /// The entry at the index clamped to the list; "" for an empty list.
    std::string GetString(int index) const;

    std::vector<StringContainer> strings;
};

}  // namespace Template::Incremental
