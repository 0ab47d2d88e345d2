/*
 * Runs the advert offers through one cycle: Check finds an opportunity whose waiting time is over
 * and offers it, an accepting call shows its advert, and later checks report progress and then
 * complete or withdraw it. Multipliers, boosts and rewards share CanOffer, CheckComplete and
 * Accept, but keep their current entries in different ways. Offer and acceptance times and the
 * multiplier's id are stored, while the offered set, the boost and the reward set last for the
 * run. Bind must come first, since it fills the lists and keys that the rest relies on.
 */
#include "idle/idle_template_opportunity_manager.h"

#include <algorithm>
#include <cmath>

#include "data/preferences/player_preferences.h"
#include "data/preferences/preference_store_helper.h"
#include "engine/core/random.h"
#include "engine/scene/application.h"
#include "idle/idle_template_game_manager.h"
#include "services/analytics/template_analytics_manager.h"

namespace Template {

namespace {

using Helper::PreferenceStoreHelper;
using Utilities::PlayerPreferences;

// Picks the rows of one type out of the mixed list and keeps their order, so the first multiplier
// row is the one CheckMultiplier starts with.
template <class T>
void Collect(std::vector<std::shared_ptr<T>>& into, const std::vector<std::shared_ptr<DataStorageNode>>& rows) {
    into.clear();
    for (const auto& row : rows) {
        if (auto typed = std::dynamic_pointer_cast<T>(row)) into.push_back(std::move(typed));
    }
}

std::int32_t Now() {
    return BaseManager::EpochSeconds();
}

template <class List, class T>
bool Contains(const List& list, const T* item) {
    return std::ranges::find(list, item) != list.end();
}

}  // namespace

void IdleTemplateOpportunityManager::Bind(IdleTemplateGameManager& manager,
                                          const std::vector<std::shared_ptr<DataStorageNode>>& rows) {
    game = &manager;
    Collect(multipliers, rows);
    Collect(boosts, rows);
    Collect(rewards, rows);
    keys.clear();
    // The placement names the stored keys, so two opportunities with the same placement would
    // share their times.
    const auto add = [&](const Opportunity& opportunity) {
        const std::string placement = opportunity.Placement();
        keys.push_back({&opportunity, fmt::format("{}_{}", OpportunityManagerOfferedKey, placement),
                        fmt::format("{}_{}", OpportunityManagerAcceptedKey, placement)});
    };
    for (const auto& node : multipliers) add(*node);
    for (const auto& node : boosts) add(*node);
    for (const auto& node : rewards) add(*node);
    offeredSet.clear();
    rewardSet.clear();
    boost = nullptr;
    nextMultiplier = nullptr;
    minimumLockout = manager.Globals().minimumOpportunityLockout;
}

IdleTemplateGameManager& IdleTemplateOpportunityManager::Game() const {
    return Require(game.Get());
}

// Matches by address: pass the nodes that Bind collected, since a copy with equal fields throws.
auto IdleTemplateOpportunityManager::KeysOf(const Opportunity& opportunity) const -> const Keys& {
    for (const Keys& entry : keys) {
        if (entry.opportunity == &opportunity) return entry;
    }
    throw KeyNotFoundError("The opportunity is not one of the economy's");
}

// Stored times.

std::int32_t IdleTemplateOpportunityManager::GetOfferedTime(const Opportunity& opportunity) {
    const std::string& key = KeysOf(opportunity).offered;
    // A reward without a stored time counts as offered now, so it waits out its lockout before its
    // first offer. The other kinds start from 0 and have no such wait.
    if (!PlayerPreferences::HasKey(key) && dynamic_cast<const MetaDataStorageIdleRewardOpportunity*>(&opportunity)) {
        PlayerPreferences::SetInt(key, Now());
    }
    return PlayerPreferences::GetIntOrSetDefault(key, 0);
}

std::int32_t IdleTemplateOpportunityManager::GetAcceptedTime(const Opportunity& opportunity) const {
    return PlayerPreferences::GetIntOrSetDefault(KeysOf(opportunity).accepted, 0);
}

// The accepted key serves as both time and flag, so deleting it in ClearAccepted resets both.
bool IdleTemplateOpportunityManager::GetAccepted(const Opportunity& opportunity) const {
    return PreferenceStoreHelper::GetBoolean(KeysOf(opportunity).accepted, false);
}

void IdleTemplateOpportunityManager::ClearAccepted(const Opportunity& opportunity) {
    PlayerPreferences::DeleteKey(KeysOf(opportunity).accepted);
}

// Multipliers in force.

const MetaDataStorageIdleMultiplierOpportunity* IdleTemplateOpportunityManager::Multiplier() const {
    // A multiplier is current from its offer on, before it is accepted, so code that applies it
    // must also ask GetAccepted. A stored id that is not in the list gives null.
    const int id = PlayerPreferences::GetIntOrSetDefault(OpportunityManagerMultiplierIdKey, -1);
    if (id < 0) return nullptr;
    for (const auto& node : multipliers) {
        if (node->id == id) return node.get();
    }
    return nullptr;
}

void IdleTemplateOpportunityManager::SetMultiplier(const MetaDataStorageIdleMultiplierOpportunity* multiplier) {
    PlayerPreferences::SetInt(OpportunityManagerMultiplierIdKey, multiplier ? multiplier->id : -1);
}

bool IdleTemplateOpportunityManager::HasActiveMultiplier() const {
    const auto* multiplier = Multiplier();
    return multiplier && GetAccepted(*multiplier);
}

std::int32_t IdleTemplateOpportunityManager::MultiplierEndTime() const {
    const auto* multiplier = Multiplier();
    if (!multiplier) return 0;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{GetAcceptedTime(*multiplier)} + multiplier->duration, INT32_MIN, INT32_MAX));
}

float IdleTemplateOpportunityManager::MultiplierValue() const {
    const auto* multiplier = Multiplier();
    return multiplier ? multiplier->multiplier : 0.0f;
}

bool IdleTemplateOpportunityManager::HasActiveReward() const {
    return std::ranges::any_of(rewardSet, [&](const auto* reward) { return GetAccepted(*reward); });
}

bool IdleTemplateOpportunityManager::IsOffered(const Opportunity& opportunity) const {
    return Contains(offeredSet, &opportunity);
}

bool IdleTemplateOpportunityManager::GetActiveBoost(BoostType type, float& multiplier) const {
    const bool active = boost && boost->type == type && GetAccepted(*boost);
    // The factor is 0 without a matching boost, so callers test the result and use 1 instead of
    // multiplying by it.
    multiplier = active ? boost->multiplier : 0.0f;
    return active;
}

double IdleTemplateOpportunityManager::ProductMultiplier() const {
    double result = 1.0;
    if (const auto* multiplier = Multiplier(); multiplier && GetAccepted(*multiplier)) result = multiplier->multiplier;
    float income = 0;
    if (GetActiveBoost(BoostType::Income, income)) result *= income;
    return result;
}

std::int32_t IdleTemplateOpportunityManager::XpMultiplier() const {
    float xp = 0;
    if (!GetActiveBoost(BoostType::XP, xp)) return 1;
    // The fraction is cut, so 2.9 gives 2. The upper bound is the largest float below 2 to the
    // 31st; anything higher would overflow the cast.
    return static_cast<std::int32_t>(std::clamp(std::trunc(xp), -2147483648.0f, 2147483520.0f));
}

double IdleTemplateOpportunityManager::SpeedBoostMultiplier() const {
    float speed = 0;
    return GetActiveBoost(BoostType::Speed, speed) ? speed : 1.0;
}

double IdleTemplateOpportunityManager::GetOfflineMultiplier(std::int32_t offlineTime, std::int32_t maximumDuration,
                                                            const Opportunity& opportunity) const {
    const auto* current = Multiplier();
    if (!current || maximumDuration <= 0) return 0;
    // `offlineTime` is a moment, not a length. A multiplier of 3 accepted at 1000 for 600 seconds,
    // with `offlineTime` 1200 and a maximum of 800, has 400 left: 400 / 800 * 3 = 1.5.
    const double left = std::clamp<double>(
        static_cast<double>(GetAcceptedTime(opportunity)) + current->duration - offlineTime, 0.0, maximumDuration);
    return left / maximumDuration * current->multiplier;
}

double IdleTemplateOpportunityManager::GetOfflineProductMultiplier(std::int32_t offlineTime,
                                                                   std::int32_t maximumDuration) const {
    const auto* current = Multiplier();
    return current && GetAccepted(*current) ? GetOfflineMultiplier(offlineTime, maximumDuration, *current) : 1.0;
}

// Offers.

bool IdleTemplateOpportunityManager::InvokeOffer(const Opportunity& opportunity) {
    if (IsOffered(opportunity)) return false;
    // Added before the event, so handlers already see it as offered. The time is left to Offer, so
    // announcing a stored multiplier again gives it no extra time.
    offeredSet.push_back(&opportunity);
    if (auto* analytics = Game().Analytics()) analytics->LogOpportunityOffer(std::string(opportunity.Placement()));
    OnOffer(opportunity);
    return true;
}

void IdleTemplateOpportunityManager::Offer(const Opportunity& opportunity) {
    if (InvokeOffer(opportunity)) PlayerPreferences::SetInt(KeysOf(opportunity).offered, Now());
}

void IdleTemplateOpportunityManager::RevokeOffer(const Opportunity& opportunity) {
    const auto found = std::ranges::find(offeredSet, &opportunity);
    if (found == offeredSet.end()) return;
    offeredSet.erase(found);
    previousRevokeTime = Now();
    OnOfferRevoked(opportunity);
}

void IdleTemplateOpportunityManager::CompleteReward(const Opportunity& opportunity) {
    // Accept leaves the opportunity in the set, so it is taken out here. After a restart it may be
    // absent, and the erase does nothing.
    std::erase(offeredSet, &opportunity);
    previousCompleteTime = Now();
    OnComplete(opportunity);
}

bool IdleTemplateOpportunityManager::CanOffer(const Opportunity& opportunity) {
    const std::int64_t now = Now();
    const bool advert = Game().CanShowVideoReward(std::string(opportunity.Placement()));
    // Read even when no advert is ready, because this call starts a reward's first wait.
    const std::int64_t offered = opportunity.offerDuration <= 0 ? 0 : GetOfferedTime(opportunity);
    const std::int64_t accepted = GetAcceptedTime(opportunity);
    // Two waits must be over: its own, from the later of its two times, and the shared one after a
    // completion or withdrawal. Offered at 1000 and accepted at 1100 with a lockout of 300, it is
    // held back until 1400. The shared times are not stored, so a new run starts without that
    // wait.
    return advert && now >= std::max(offered, accepted) + opportunity.lockout &&
           now >= std::int64_t{std::max(previousCompleteTime, previousRevokeTime)} + minimumLockout;
}

// Returns true once the opportunity is over, whether completed, lapsed or withdrawn, and the
// caller then drops it.
bool IdleTemplateOpportunityManager::CheckComplete(const Opportunity& opportunity) {
    const std::int64_t now = Now();
    if (GetAccepted(opportunity)) {
        const std::int32_t accepted = GetAcceptedTime(opportunity);
        if (now < std::int64_t{accepted} + opportunity.duration) {
            OnProgress(opportunity, static_cast<float>(BaseManager::RealEpochSeconds() - accepted) /
                                        static_cast<float>(opportunity.duration));
            return false;
        }
        // Cleared before the handlers run, so they no longer see it as accepted and a nested check
        // cannot complete it twice.
        ClearAccepted(opportunity);
        CompleteReward(opportunity);
        return true;
    }
    // Offers do not lapse while an advert is being shown, but accepted opportunities still
    // progress and complete above.
    if (attemptingAccept) return false;
    if (opportunity.offerDuration > 0) {
        const std::int32_t offered = GetOfferedTime(opportunity);
        const auto elapsed = static_cast<float>(BaseManager::RealEpochSeconds() - offered);
        OnOfferProgress(opportunity, elapsed / static_cast<float>(opportunity.offerDuration),
                        static_cast<float>(opportunity.offerDuration) - elapsed);
        // The last second still counts: offered at 1000 for 60 seconds, it lapses at 1061.
        if (std::int64_t{offered} + opportunity.offerDuration < now) {
            RevokeOffer(opportunity);
            return true;
        }
    }
    // An offer that no advert can back could not be taken, so it is withdrawn early.
    if (Game().CanShowAdvert(AdType::VideoReward)) return false;
    RevokeOffer(opportunity);
    return true;
}

void IdleTemplateOpportunityManager::Check() {
    CheckMultiplier();
    CheckBoost();
    CheckReward();
}

const MetaDataStorageIdleMultiplierOpportunity* IdleTemplateOpportunityManager::FindNextMultiplier(
    const MetaDataStorageIdleMultiplierOpportunity& multiplier) const {
    for (const auto& node : multipliers) {
        // Rungs are linked by consecutive ids, so a gap ends the ladder.
        if (node->id == multiplier.id + 1) return node.get();
    }
    return nullptr;
}

void IdleTemplateOpportunityManager::CheckMultiplier() {
    if (multipliers.empty()) return;
    const auto* current = Multiplier();
    if (!current) {
        const auto& first = *multipliers.front();
        if (CanOffer(first)) {
            SetMultiplier(&first);
            Offer(first);
        }
        return;
    }
    if (CheckComplete(*current)) {
        SetMultiplier(nullptr);
        // The next rung is offered only while this one runs, so it goes too. It is cleared before
        // OnOfferRevoked is raised.
        if (nextMultiplier) RevokeOffer(*std::exchange(nextMultiplier, nullptr));
        return;
    }
    if (!GetAccepted(*current)) {
        // Takes effect for a multiplier offered in an earlier run; one already announced in this
        // run is left as it is by InvokeOffer.
        if (CanOffer(*current)) InvokeOffer(*current);
        return;
    }
    if (!nextMultiplier) {
        const auto* next = FindNextMultiplier(*current);
        if (next && CanOffer(*next)) {
            nextMultiplier = next;
            Offer(*next);
        }
    }
    if (nextMultiplier && CheckComplete(*nextMultiplier)) nextMultiplier = nullptr;
}

const MetaDataStorageIdleBoostOpportunity* IdleTemplateOpportunityManager::GetRandomBoostOffer() {
    const int count = static_cast<int>(boosts.size());
    // Starts at a random entry and wraps round, trying each at most once: from 2 of 4 the order is
    // 2, 3, 0, 1.
    const int start = App().GetRandom().Range(0, count);
    for (int i = 0; i < count; ++i) {
        const auto& node = *boosts[static_cast<std::size_t>((start + i) % count)];
        if (CanOffer(node)) return &node;
    }
    return nullptr;
}

void IdleTemplateOpportunityManager::CheckBoost() {
    if (boosts.empty()) return;
    if (!boost) {
        if (const auto* found = GetRandomBoostOffer()) {
            boost = found;
            // The boost is not remembered between runs, but its acceptance is. A left-over one
            // would make the new offer count as running, so it goes once CanOffer has used its
            // time for the lockout.
            ClearAccepted(*found);
            Offer(*found);
        }
        return;
    }
    if (CheckComplete(*boost)) boost = nullptr;
}

const MetaDataStorageIdleRewardOpportunity* IdleTemplateOpportunityManager::GetRandomRewardOffer() {
    const int count = static_cast<int>(rewards.size());
    const int start = App().GetRandom().Range(0, count);
    for (int i = 0; i < count; ++i) {
        const auto& node = *rewards[static_cast<std::size_t>((start + i) % count)];
        if (Contains(rewardSet, &node)) continue;
        // The type is tested first, because CanOffer would start the first wait of a reward that
        // cannot be shown yet.
        if (Game().CanShowRewardOpportunity(node.type) && CanOffer(node)) return &node;
    }
    return nullptr;
}

void IdleTemplateOpportunityManager::CheckReward() {
    if (rewards.empty()) return;
    if (const auto* found = GetRandomRewardOffer()) {
        // At most one reward is picked per pass, and it joins before its offer is announced so
        // that handlers find it in RewardSet.
        rewardSet.push_back(found);
        Offer(*found);
    }
    // A completion may offer or end others through its handlers, so the set is walked over a copy.
    const auto members = rewardSet;
    std::vector<const MetaDataStorageIdleRewardOpportunity*> completed;
    for (const auto* reward : members) {
        if (CheckComplete(*reward)) completed.push_back(reward);
    }
    // Erasing by value from the live set keeps the rewards that handlers added during the walk.
    std::erase_if(rewardSet, [&](const auto* reward) { return Contains(completed, reward); });
}

// Acceptance.

bool IdleTemplateOpportunityManager::Accept(const Opportunity& opportunity, std::function<std::int32_t()> onExchange) {
    const std::int32_t acceptedTime = Now();
    // Set before the advert is requested, so that a callback running inside that call can still
    // clear it.
    attemptingAccept = true;
    // The advert may outlast this manager, so the callbacks hold a Ref and do nothing once it is
    // gone.
    Ref<IdleTemplateOpportunityManager> self(this);
    const Opportunity* accepted = &opportunity;
    const auto attempted = [self] {
        if (auto* manager = self.Get()) manager->attemptingAccept = false;
    };
    const bool shown = Game().ShowOpportunityAdvert(
        [self, accepted, onExchange = std::move(onExchange), acceptedTime] {
            auto* manager = self.Get();
            if (!manager) return;
            manager->attemptingAccept = false;
            const std::int64_t offset = onExchange ? onExchange() : 0;
            PlayerPreferences::SetInt(
                manager->KeysOf(*accepted).accepted,
                static_cast<std::int32_t>(std::clamp<std::int64_t>(offset + Now(), INT32_MIN, INT32_MAX)));
            if (auto* analytics = manager->Game().Analytics()) {
                analytics->LogOpportunityAccepted(std::string(accepted->Placement()),
                                                  acceptedTime - manager->GetOfferedTime(*accepted));
            }
            manager->OnOfferActivated(*accepted);
        },
        attempted, [attempted](const std::string&) { attempted(); }, std::string(opportunity.Placement()));
    if (!shown) attemptingAccept = false;
    return shown;
}

bool IdleTemplateOpportunityManager::AcceptMultiplier() {
    const auto* current = Multiplier();
    if (!current) return false;
    if (!GetAccepted(*current)) return Accept(*current);
    if (!nextMultiplier) return false;
    // The rungs are taken now: the running one may end, and clear both, while the advert shows.
    const auto* next = nextMultiplier;
    // Capturing `this` relies on Accept, which runs the exchange only after checking its Ref.
    return Accept(*next, [this, current, next]() -> std::int32_t {
        // Must be read before the acceptance is cleared. With 600 seconds from 1000, 150 are left
        // at 1450, so the next rung counts as accepted at 1600 and has its full duration after
        // that. If the old rung ended meanwhile, the sum is negative and becomes 0.
        const std::int64_t remaining = std::int64_t{current->duration} + GetAcceptedTime(*current) - Now();
        // The replaced rung is done with: it leaves no acceptance or offer behind to complete later unwatched.
        ClearAccepted(*current);
        std::erase(offeredSet, current);
        SetMultiplier(next);
        // A different rung may be on offer by now, and that one stays.
        if (nextMultiplier == next) nextMultiplier = nullptr;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(remaining, 0, INT32_MAX));
    });
}

bool IdleTemplateOpportunityManager::AcceptBoost() {
    return boost && Accept(*boost);
}

bool IdleTemplateOpportunityManager::AcceptReward(RewardType type) {
    for (const auto* reward : rewardSet) {
        // With several rewards of one type, the one that joined the set first is taken.
        if (reward->type == type) return Accept(*reward);
    }
    return false;
}

}  // namespace Template
