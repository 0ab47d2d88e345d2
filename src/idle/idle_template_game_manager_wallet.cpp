/*
 * Keeps the player's balances, world, zone, experience and level, and pays level-up rewards
 * through deferred changes. The three balances belong to a world and are read through caches for
 * the current one, which SelectWorld drops. A reward first raises the deferred balance and reaches
 * the spendable one on Release, even if another world is current by then. Levels feed back into
 * worlds, since World gives 0 while the stored world's unlock level is not reached.
 */
#include "idle/idle_template_game_manager.h"

#include "data/preferences/player_preferences.h"
#include "data/preferences/preference_store_helper.h"
#include "idle/idle_economy_detail.h"

namespace Template {

using namespace IdleEconomyDetail;
using Helper::PreferenceStoreHelper;
using Utilities::PlayerPreferences;

// Deferred changes.

struct IdleTemplateGameManager::DeferredCurrencyChange::Token {};

// The amount joins the deferred balance at once, and the world is noted so that Release can settle
// it there.
IdleTemplateGameManager::DeferredCurrencyChange::DeferredCurrencyChange(Token, IdleTemplateGameManager& owner,
                                                                        std::shared_ptr<DeferredCurrencyChange> linked,
                                                                        double value)
    : manager(&owner), link(std::move(linked)), amount(value), world(owner.World()) {
    owner.SetDeferredCurrency(owner.DeferredCurrency() + value);
}

auto IdleTemplateGameManager::DeferredCurrencyChange::Create(IdleTemplateGameManager& manager, double amount)
    -> std::shared_ptr<DeferredCurrencyChange> {
    return std::make_shared<DeferredCurrencyChange>(Token{}, manager, nullptr, amount);
}

auto IdleTemplateGameManager::DeferredCurrencyChange::Create(std::shared_ptr<DeferredCurrencyChange> link,
                                                             double amount) -> std::shared_ptr<DeferredCurrencyChange> {
    // The manager is read before `link` is moved into the new change, because the pointer is empty
    // afterwards.
    IdleTemplateGameManager& manager = Require(link).Manager();
    return std::make_shared<DeferredCurrencyChange>(Token{}, manager, std::move(link), amount);
}

// Sums this change and those it links back to: if B of 50 links to A of 100, B gives 150 and A
// gives 100. Released changes count as 0.
double IdleTemplateGameManager::DeferredCurrencyChange::LinkedAmount() const {
    double total = 0;
    for (const DeferredCurrencyChange* change = this; change; change = change->link.get()) total += change->amount;
    return total;
}

void IdleTemplateGameManager::DeferredCurrencyChange::Release() {
    IdleTemplateGameManager& owner = Manager();
    for (DeferredCurrencyChange* change = this; change; change = change->link.get()) {
        // Zeroed before paying, so a second Release, or one through another chain that shares this
        // change, pays nothing more.
        const double value = std::exchange(change->amount, 0.0);
        if (value == 0) continue;
        // Each change moves the balances of the world it was granted in, whichever is current now.
        if (change->world == owner.World()) {
            // The deferred balance drops first, so handlers of CurrencyHasChanged do not see the
            // amount in both balances.
            owner.SetDeferredCurrency(owner.DeferredCurrency() - value);
            owner.SetCurrency(owner.Currency() + value);
        } else {
            // The caches hold the current world's balances, so another world's are changed
            // directly in the store and raise no change event.
            const int w = change->world;
            owner.StoreBalance(GameManagerDeferredCurrencyKey, w,
                               owner.StoredBalance(GameManagerDeferredCurrencyKey, w, 0) - value);
            // A world without a stored balance counts from its starting currency, or the payment
            // would replace that sum: 50 to start with plus 20 released stores 70.
            owner.StoreBalance(GameManagerCurrencyKey, w,
                               owner.StoredBalance(GameManagerCurrencyKey, w, owner.GetStartingCurrency(w)) + value);
        }
    }
}

// Balances.

double IdleTemplateGameManager::ReadBalance(std::optional<double>& cache, std::string_view prefix,
                                            double defaultValue) const {
    if (!cache) cache = StoredBalance(prefix, World(), defaultValue);
    return *cache;
}

// Gives the previous value, or nothing if the cached balance already equals `value`, which lets
// callers skip their event. Callers that read the balance first, as Release does, have filled the
// cache with the real old value.
std::optional<double> IdleTemplateGameManager::WriteBalance(std::optional<double>& cache, std::string_view prefix,
                                                            double value) {
    if (cache && *cache == value) return std::nullopt;
    const double old = cache.value_or(value);
    cache = value;
    StoreBalance(prefix, World(), value);
    return old;
}

double IdleTemplateGameManager::StoredBalance(std::string_view prefix, int world, double defaultValue) const {
    return PreferenceStoreHelper::GetDouble(View(BuildPrefixKey(*this, prefix, world)), defaultValue);
}

void IdleTemplateGameManager::StoreBalance(std::string_view prefix, int world, double value) const {
    PreferenceStoreHelper::SetDouble(View(BuildPrefixKey(*this, prefix, world)), value);
}

double IdleTemplateGameManager::Currency() const {
    return ReadBalance(currency, GameManagerCurrencyKey, GetStartingCurrency(World()));
}

void IdleTemplateGameManager::SetCurrency(double value) {
    if (auto old = WriteBalance(currency, GameManagerCurrencyKey, value)) CurrencyHasChanged(*old, value);
}

double IdleTemplateGameManager::DeferredCurrency() const {
    return ReadBalance(deferredCurrency, GameManagerDeferredCurrencyKey, 0);
}

void IdleTemplateGameManager::SetDeferredCurrency(double value) {
    WriteBalance(deferredCurrency, GameManagerDeferredCurrencyKey, value);
}

double IdleTemplateGameManager::BankCurrency() const {
    return ReadBalance(bankCurrency, GameManagerBankCurrencyKey, 0);
}

void IdleTemplateGameManager::SetBankCurrency(double value) {
    if (auto old = WriteBalance(bankCurrency, GameManagerBankCurrencyKey, value)) BankCurrencyHasChanged(*old, value);
}

void IdleTemplateGameManager::ApplyDeferredCurrency() {
    SetCurrency(Currency() + DeferredCurrency());
    SetDeferredCurrency(0);
}

std::int32_t IdleTemplateGameManager::OfflineTime() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerOfflineTimeKey, EpochSeconds());
}

void IdleTemplateGameManager::SetOfflineTime(std::int32_t value) {
    PlayerPreferences::SetInt(GameManagerOfflineTimeKey, value);
}

// Worlds and zones.

int IdleTemplateGameManager::World() const {
    const int world = PlayerPreferences::GetIntOrSetDefault(GameManagerWorldKey, 0);
    // The bounds are tested before the index is used. A stored world 2 that unlocks at level 5
    // gives 0 at level 3, but the stored choice stays and counts again from level 5.
    if (world < 0 || world >= WorldCount() || Level() < worlds[static_cast<std::size_t>(world)]->unlockLevel) return 0;
    return world;
}

void IdleTemplateGameManager::SelectWorld(int world) {
    const int old = World();
    PlayerPreferences::SetInt(GameManagerWorldKey, world);
    // The caches must go before the handlers run, or these would read the old world's balances as
    // the new one's.
    currency.reset();
    deferredCurrency.reset();
    bankCurrency.reset();
    // World is asked again because a locked or unknown `world` resolves to 0.
    WorldHasChanged(old, World());
    LogSelectWorld(World());
}

bool IdleTemplateGameManager::GetZoneUnlocked(int zoneIndex) const {
    if (zoneIndex == 0) return true;
    return PreferenceStoreHelper::GetBoolean(View(BuildZoneUnlockedKey(*this, zoneIndex, World())), false);
}

void IdleTemplateGameManager::SelectZone(int zoneIndex) {
    if (!GetZoneUnlocked(zoneIndex)) throw InvalidOperationError(fmt::format("Zone {} is not unlocked", zoneIndex));
    const int old = std::exchange(zone, zoneIndex);
    ZoneHasChanged(old, zoneIndex);
}

// Experience and levels.

std::int32_t IdleTemplateGameManager::Xp() const {
    return PlayerPreferences::GetIntOrSetDefault(GameManagerXpKey, 0);
}

std::int32_t IdleTemplateGameManager::LevelUpXp() const {
    const int level = Level();
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        throw OutOfRangeError(fmt::format("Level {} is not in the level list", level));
    }
    return levels[static_cast<std::size_t>(level)]->xp;
}

void IdleTemplateGameManager::SetXp(std::int32_t value) {
    const std::int32_t old = Xp();
    // Surplus is dropped, not carried over: with 100 needed, setting 130 stores 100.
    value = std::min(value, LevelUpXp());
    PlayerPreferences::SetInt(GameManagerXpKey, value);
    if (value > old) PlayerHasGainedXp(old, value);
    // With the bank levels advance by themselves, unpaid; at the last level there is none to advance to.
    if (SupportsBank() && value >= LevelUpXp() && LevelUpAvailable()) LevelUp(0);
}

int IdleTemplateGameManager::Level() const {
    return ClampLevel(PlayerPreferences::GetIntOrSetDefault(GameManagerLevelKey, 0), maximumLevel);
}

void IdleTemplateGameManager::SetLevel(int value) {
    PlayerPreferences::SetInt(GameManagerLevelKey, value);
}

// Stops one level short with full experience, so 5 gives level 4, ready to level up. With the
// bank, SetXp takes that last step itself.
void IdleTemplateGameManager::SetDebugSetLevel(int value) {
    SetLevel(value - 1);
    SetXp(LevelUpXp());
}

bool IdleTemplateGameManager::LevelUpAvailable() const {
    const int level = Level();
    if (level >= maximumLevel) return false;
    return Xp() >= levels[static_cast<std::size_t>(level)]->xp;
}

float IdleTemplateGameManager::LevelUpProgress() const {
    const std::int32_t need = LevelUpXp();
    if (need == 0) return 0;
    return std::clamp(static_cast<float>(Xp()) / static_cast<float>(need), 0.0f, 1.0f);
}

double IdleTemplateGameManager::LevelUpReward() const {
    const int level = Level();
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        throw OutOfRangeError(fmt::format("Level {} is not in the level list", level));
    }
    const double reward = levels[static_cast<std::size_t>(level)]->reward;
    // A positive reward in the level's row wins. Otherwise the reward follows the yield: a
    // multiplier of 3 and a yield of 200 give 600.
    if (reward > 0) return reward;
    return Globals().LevelUpValueMultiplier() * Yield();
}

auto IdleTemplateGameManager::LevelUp(double reward) -> Change {
    if (!LevelUpAvailable()) throw InvalidOperationError("Level up is not available");
    // Created before the level rises, so the reward belongs to the world in which it was earned;
    // the new level can make a different stored world current.
    Change change = DeferredCurrencyChange::Create(*this, reward);
    SetLevel(Level() + 1);
    // With the bank, SetXp may level up again from here if the new level needs no experience,
    // until one needs some or the last is reached.
    SetXp(0);
    const int level = Level();
    LogLevelUp(level, change->Amount());
    if (ShowReview()) ReviewIsDue();
    PlayerHasLevelledUp(level);
    for (int w = 1; w < WorldCount(); ++w) {
        // Equality announces a world at its unlock level, not again at higher ones. World 0 is
        // left out, being the one that World falls back to.
        if (worlds[static_cast<std::size_t>(w)]->unlockLevel != level) continue;
        WorldHasBecomeAvailable(w);
        LogWorldAvailable(w);
    }
    return change;
}

}  // namespace Template
