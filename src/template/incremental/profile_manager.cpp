/*
 * Keeps the player's profile and the tuning values in player preferences, and applies the rules
 * for levels, currencies and upgrades to them. ProfileManager loads the profile once on
 * construction, then changes it in memory and saves the whole of it after each change. Tuning
 * copies its values into a lookup table in Initialise, which has to run before anything reads a
 * value by key. Costs and effects come from a TuningFunctions object, whose base versions throw.
 * The string lists at the end are independent of the rest.
 */
#include "template/incremental/profile_manager.h"

#include <charconv>
#include <cmath>

#include "data/preferences/player_preferences.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/random.h"
#include "engine/scene/application.h"

namespace Template::Incremental {

using Kelvane::Utilities::PlayerPreferences;

namespace {

// Upgrade and currency entries are keyed by enumerator name, so renaming an enumerator makes its
// stored value unreachable.
std::string ProfileKey(std::string_view name) {
    return std::string(Profile::KEY_PREFIX) + std::string(name);
}

}  // namespace

void Profile::Load() {
    // Entry i always holds the enumerator with value i. The accessors of ProfileManager index by
    // the enum value and depend on this.
    for (std::size_t i = 0; i < UpgradeCount; ++i) {
        const auto id = static_cast<UpgradeId>(i);
        upgradesState[i] = {id, PlayerPreferences::GetIntOrSetDefault(ProfileKey(EnumName(id)), 1)};
    }
    for (std::size_t i = 0; i < CurrencyCount; ++i) {
        const auto id = static_cast<CurrencyId>(i);
        const std::string key = ProfileKey(EnumName(id));
        // Amounts are 64-bit and kept as decimal text, which Save writes with std::to_string.
        const std::string text = PlayerPreferences::GetStringOrSetDefault(key, "0");
        std::int64_t amount = 0;
        const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), amount);
        // Both tests are needed: "12x" parses without an error but stops before the end, while an
        // empty or overflowing text sets the error.
        if (failed != std::errc() || end != text.data() + text.size()) {
            // One damaged entry must not stop every later start; the coins are lost either way.
            Log::Warning("The stored " + key + " is no whole number: '" + text + "'; reading 0");
            // Needed because from_chars has already stored 12 when the text is "12x".
            amount = 0;
        }
        currencies[i] = {id, amount};
    }
    bestScore = PlayerPreferences::GetIntOrSetDefault(ProfileKey("bestScore"), 0);
    currentLevel = PlayerPreferences::GetIntOrSetDefault(ProfileKey("currentLevel"), 1);
    totalPlays = PlayerPreferences::GetIntOrSetDefault(ProfileKey("totalPlays"), 0);
    // Any stored value other than 1 reads as not completed.
    ftueCompleted = PlayerPreferences::GetIntOrSetDefault(ProfileKey("ftueCompleted"), 0) == 1;
}

void Profile::Save() const {
    for (const Upgrade& upgrade : upgradesState)
        PlayerPreferences::SetInt(ProfileKey(EnumName(upgrade.id)), upgrade.level);
    for (const Currency& currency : currencies) {
        PlayerPreferences::SetString(ProfileKey(EnumName(currency.id)), std::to_string(currency.amount));
    }
    PlayerPreferences::SetInt(ProfileKey("bestScore"), bestScore);
    PlayerPreferences::SetInt(ProfileKey("currentLevel"), currentLevel);
    PlayerPreferences::SetInt(ProfileKey("totalPlays"), totalPlays);
    PlayerPreferences::SetInt(ProfileKey("ftueCompleted"), ftueCompleted ? 1 : 0);
    // The entries are set first and written out together by this one call.
    PlayerPreferences::Save();
}

void Tuning::Describe(TypeBuilder<Tuning>& type) {
    type.Field("scoreBaseConversionRate", &Tuning::scoreBaseConversionRate)
        .Field("initialLevelScore", &Tuning::initialLevelScore)
        .Field("nextLevelScoreIncrement", &Tuning::nextLevelScoreIncrement)
        .Field("levelUpUpgrade0PercentIncrement", &Tuning::levelUpUpgrade0PercentIncrement)
        .Field("levelUpCurrencyPercentIncrement", &Tuning::levelUpCurrencyPercentIncrement)
        .Field("upgradeCostPercentIncrement", &Tuning::upgradeCostPercentIncrement)
        .Field("offlineEarningSecondsConversionRate", &Tuning::offlineEarningSecondsConversionRate)
        .Field("maxOfflineSeconds", &Tuning::maxOfflineSeconds)
        .Field("minimumOfflineSecondsBeforeEarning", &Tuning::minimumOfflineSecondsBeforeEarning)
        .Field("displayInterstitialAfterTurns", &Tuning::displayInterstitialAfterTurns)
        .Field("incrementalFrequency", &Tuning::incrementalFrequency)
        .Field("freeUpgradeAfterMissedRewarded", &Tuning::freeUpgradeAfterMissedRewarded)
        .Field("currencyRewardMultiplier", &Tuning::currencyRewardMultiplier);
}

// The one list that Initialise and SaveConfig walk: a tuning value left out here is neither found
// by key nor saved, even if Describe registers it. The pointers lead into this object and are
// valid only while it lives.
std::vector<std::pair<std::string_view, const float*>> Tuning::Fields() const {
    return {{Key::ScoreBaseConversionRate, &scoreBaseConversionRate},
            {Key::InitialLevelScore, &initialLevelScore},
            {Key::NextLevelScoreIncrement, &nextLevelScoreIncrement},
            {Key::LevelUpUpgrade0PercentIncrement, &levelUpUpgrade0PercentIncrement},
            {Key::LevelUpCurrencyPercentIncrement, &levelUpCurrencyPercentIncrement},
            {Key::UpgradeCostPercentIncrement, &upgradeCostPercentIncrement},
            {Key::OfflineEarningSecondsConversionRate, &offlineEarningSecondsConversionRate},
            {Key::MaxOfflineSeconds, &maxOfflineSeconds},
            {Key::MinimumOfflineSecondsBeforeEarning, &minimumOfflineSecondsBeforeEarning},
            {Key::DisplayInterstitialAfterTurns, &displayInterstitialAfterTurns},
            {Key::IncrementalFrequency, &incrementalFrequency},
            {Key::FreeUpgradeAfterMissedRewarded, &freeUpgradeAfterMissedRewarded},
            {Key::CurrencyRewardMultiplier, &currencyRewardMultiplier}};
}

// Fills the table from the preferences, with the field as fallback. The fields themselves stay as
// they are, and changing one afterwards does not alter what operator[] returns.
void Tuning::Initialise() {
    defaults.clear();
    for (const auto& [key, field] : Fields()) {
        defaults[std::string(key)] = PlayerPreferences::GetFloatOrSetDefault(key, *field);
    }
}

// Reads the table and not the fields, so a key that Initialise has not entered throws instead of
// yielding 0.
float Tuning::operator[](std::string_view key) const {
    const auto found = defaults.find(key);
    if (found == defaults.end()) throw KeyNotFoundError("No tuning value " + std::string(key));
    return found->second;
}

// Writes the fields, not the table, so values that Initialise took from the preferences are
// overwritten by the described ones.
void Tuning::SaveConfig() const {
    for (const auto& [key, field] : Fields()) PlayerPreferences::SetFloat(key, *field);
}

// Level 1 has a value of its own, and later levels scale from the increment alone: an increment of
// 50 gives 50 at level 2 and 150 at level 4.
float TuningFunctions::GetTargetScore(int playerLevel, const Tuning& tuning) {
    if (playerLevel == 1) return tuning[Tuning::Key::InitialLevelScore];
    return tuning[Tuning::Key::NextLevelScoreIncrement] * static_cast<float>(playerLevel - 1);
}

std::int64_t TuningFunctions::GetUpgradeCost(UpgradeId /*upgrade*/, int /*upgradeLevel*/) const {
    throw NotImplementedError("Must implement the upgrade cost function");
}

float TuningFunctions::GetUpgradeEffectiveness(UpgradeId /*upgrade*/, const ProfileManager& /*profile*/,
                                               bool /*perfectShot*/) const {
    throw NotImplementedError("Must implement the upgrade effectiveness function");
}

// Null functions fall back to the base class, with which free upgrades work but asking for a cost
// throws.
ProfileManager::ProfileManager(const Tuning& tuning, std::shared_ptr<const TuningFunctions> functions)
    : tuning(tuning), functions(functions ? std::move(functions) : std::make_shared<TuningFunctions>()) {
    profile.Load();
}

void ProfileManager::SetCurrentLevel(int value) {
    profile.currentLevel = value;
    profile.Save();
}

void ProfileManager::SetBestScore(int value) {
    profile.bestScore = value;
    profile.Save();
}

void ProfileManager::SetTotalPlays(int value) {
    profile.totalPlays = value;
    profile.Save();
}

void ProfileManager::SetFTUECompleted(bool value) {
    profile.ftueCompleted = value;
    profile.Save();
}

int ProfileManager::Bonus(std::string_view key, int levels) const {
    // The fraction is dropped after the multiplication, so 0.5 per level gives 0 for one level and
    // 1 for two or three.
    return Truncate(tuning[key] * static_cast<float>(levels));
}

// Reaching the target exactly is enough. A call raises the level by one at most, however far the
// score lies above the target; a further call compares with the target of the new level.
bool ProfileManager::CheckLevelUp(int currentScore) {
    if (!(TargetScore() <= static_cast<float>(currentScore))) return false;
    SetCurrentLevel(CurrentLevel() + 1);
    return true;
}

std::int64_t ProfileManager::GetUpgradeCost(UpgradeId upgrade) const {
    // Priced at the level held now, so the cost has to be taken before the level goes up.
    return functions->GetUpgradeCost(upgrade, GetUpgradeLevel(upgrade));
}

bool ProfileManager::PurchaseUpgrade(UpgradeId upgrade, bool freeUpgrade) {
    // A free upgrade skips both the cost and the balance. Otherwise the coins go first, and a
    // refused payment leaves the level unchanged.
    if (!freeUpgrade && !DeductCurrency(CurrencyId::Coins, GetUpgradeCost(upgrade))) return false;
    IncrementUpgradeLevel(upgrade);
    return true;
}

std::int64_t ProfileManager::GetCurrency(CurrencyId currency) const {
    return profile.currencies.at(static_cast<std::size_t>(currency)).amount;
}

void ProfileManager::AddCurrency(CurrencyId currency, std::int64_t amount) {
    profile.currencies.at(static_cast<std::size_t>(currency)).amount += amount;
    profile.Save();
}

bool ProfileManager::DeductCurrency(CurrencyId currency, std::int64_t amount) {
    Currency& held = profile.currencies.at(static_cast<std::size_t>(currency));
    // A balance equal to the amount is enough and ends at 0; a refusal changes and saves nothing.
    if (held.amount < amount) return false;
    held.amount -= amount;
    profile.Save();
    return true;
}

void ProfileManager::IncrementUpgradeLevel(UpgradeId upgrade) {
    ++profile.upgradesState.at(static_cast<std::size_t>(upgrade)).level;
    profile.Save();
}

int ProfileManager::GetUpgradeLevel(UpgradeId upgrade) const {
    // The at() call throws for a value outside the enum's range instead of reading past the array.
    return profile.upgradesState.at(static_cast<std::size_t>(upgrade)).level;
}

std::string StringsList::GetRandomString() const {
    if (strings.empty()) return {};
    // The size itself is passed as the upper bound, so Range has to exclude it.
    return strings[static_cast<std::size_t>(App().GetRandom().Range(0, static_cast<int>(strings.size())))].text;
}

std::string StringsList::GetString(int index) const {
    // Must precede the clamp, whose upper limit would be -1 for an empty list.
    if (strings.empty()) return {};
    // With three strings, index 7 gives the last and -1 the first.
    return strings[static_cast<std::size_t>(Clamp(index, 0, static_cast<int>(strings.size()) - 1))].text;
}

}  // namespace Template::Incremental
