/*
 * Pays the player for time away, level-ups, bank collection and opportunities, and ties these
 * payments to adverts. A payment is usually a Change, which is either released at once or handed
 * to a callback or event for the receiver to deal with. Advert flows wrap their ending in one
 * closure that serves the shown, failed and not shown cases, so the base payment does not depend
 * on an advert. Callbacks that may outlive the manager hold a Ref and check it before use.
 */
#include "idle/idle_template_game_manager.h"

#include <cmath>

#include "idle/idle_economy_detail.h"

namespace Template {

using namespace IdleEconomyDetail;

// Offline earnings.

void IdleTemplateGameManager::Online() {
    const std::int32_t now = EpochSeconds();
    onlineTime = now;
    // Subtracted in 64 bits, so that two distant 32-bit times cannot overflow.
    const std::int64_t away = std::int64_t{now} - OfflineTime();
    // Time away is capped first: 100000 seconds with a maximum of 7200 pays for 7200. A clock that
    // has been set back gives a negative duration, which ends the method with nothing paid or
    // logged.
    const std::int32_t duration = SaturatedInt(std::min<std::int64_t>(away, MaximumOfflineTime()));
    if (duration <= 0) return;
    Change reward = UpdateOfflineEarnings(duration);
    // A release zeroes the change's own amount, so the amount logged is taken first.
    const double amount = reward->Amount();
    // A short absence is paid silently by releasing the change here. A longer one leaves the
    // change unreleased and passes it to OfflineHasEnded. Both are logged.
    if (duration < Globals().minimumOfflineTime) {
        reward->Release();
    } else {
        OfflineHasEnded(duration, reward);
    }
    LogCurrencySource("Offline", std::to_string(duration), amount);
}

double IdleTemplateGameManager::GetOfflineReward(std::int32_t duration) const {
    double sum = 0;
    for (const auto& area : areas) {
        if (!GetAreaUnlocked(area->areaId)) continue;
        const std::string_view name = AreaName(area->areaId);
        const double time = GetTime(IdleUpgrade::ProcessingRate, name, World(), zone);
        // Written as a negation so that NaN is skipped along with zero and negative times, which
        // cannot be divided by.
        if (!(time > 0)) continue;
        // Whole cycles, divided in single precision; a time too long for one cycle gives none.
        const float cycles = std::floor(static_cast<float>(duration) / static_cast<float>(time));
        // The float limit rounds up to 2147483648, which fits the 64-bit cast but not an int,
        // hence the further step through SaturatedInt.
        sum += GetProductValue(name, zone) * SaturatedInt(static_cast<std::int64_t>(std::min(cycles, 2147483647.0f)));
    }
    // Offline work earns 40 percent. An area with a product value of 10 and a time of 30 completes
    // 3 cycles in 100 seconds, worth 30, and so adds 12.
    return sum * 0.4;
}

// Opportunities and adverts.

void IdleTemplateGameManager::SetOpportunityManager(IdleTemplateOpportunityManager* manager) {
    // The subscriptions end with this manager, or when another takes the place.
    opportunityConnections.Clear();
    opportunities = manager;
    if (!manager) return;
    opportunityConnections += manager->OnOfferActivated.Add(
        [this](const MetaDataStorageIdleOpportunity& opportunity) { OnOpportunityActivated(opportunity); });
    opportunityConnections += manager->OnComplete.Add(
        [this](const MetaDataStorageIdleOpportunity& opportunity) { OnOpportunityComplete(opportunity); });
    // Binding comes after the subscriptions, so an event raised while binding already reaches both
    // handlers.
    BindOpportunities();
}

void IdleTemplateGameManager::BindOpportunities() {
    // Without both a manager and a configuration nothing happens, so a manager set before the
    // configuration stays unbound until this is called again.
    if (auto* manager = OpportunityManager(); manager && configuration)
        manager->Bind(*this, configuration->DataStorage());
}

double IdleTemplateGameManager::ProductMultiplier() const {
    // With no opportunity manager the factor is a neutral 1, as in the two methods below, so
    // callers need no null check.
    return OpportunityManager() ? OpportunityManager()->ProductMultiplier() : 1.0;
}

std::int32_t IdleTemplateGameManager::XpMultiplier() const {
    return OpportunityManager() ? OpportunityManager()->XpMultiplier() : 1;
}

double IdleTemplateGameManager::SpeedBoostMultiplier() const {
    return OpportunityManager() ? OpportunityManager()->SpeedBoostMultiplier() : 1.0;
}

void IdleTemplateGameManager::OnVideoRewardAvailabilityChanged(bool available) {
    using Watched = Event<bool> IdleTemplateGameManager::*;
    // Pairs each placement with the event that announces it, as a pointer to member, so one loop
    // serves them all and a new placement needs just a new row.
    static constexpr std::pair<std::string_view, Watched> placements[] = {
        {BankCollectPlacement, &IdleTemplateGameManager::BankCollectAvailabilityHasChanged},
        {LevelUpPlacement, &IdleTemplateGameManager::LevelUpAvailabilityHasChanged},
        {OfflineEarningsPlacement, &IdleTemplateGameManager::OfflineEarningsAvailabilityHasChanged},
    };
    Ref<IdleTemplateGameManager> self(this);
    for (const auto& [placement, event] : placements) {
        if (!available) {
            (this->*event)(false);
            continue;
        }
        // A capped placement is announced when its cap lifts, if an advert is still there to show.
        const bool capped = IsAdvertCapped(AdType::VideoReward, std::string(placement), [self, event] {
            if (self && self->HasAdvert(AdType::VideoReward)) (self.Get()->*event)(true);
        });
        if (!capped) (this->*event)(true);
    }
}

bool IdleTemplateGameManager::ShowOpportunityAdvert(Action completeAction, Action cancelledAction,
                                                    ErrorAction failedAction, const std::string& placement) {
    Ref<IdleTemplateGameManager> self(this);
    const auto stamped = [self](const Action& action) {
        return [self, action] {
            // The time is set before the caller's action runs, so that action already sees the new
            // value. The action runs even if the manager is gone. Completed and cancelled adverts
            // set the time; a failed one does not.
            if (auto* manager = self.Get()) manager->OpportunityShownTime = RealEpochSeconds();
            if (action) action();
        };
    };
    return ShowVideoReward(AdvertServedReason::Opportunity, stamped(completeAction), stamped(cancelledAction),
                           std::move(failedAction), placement);
}

void IdleTemplateGameManager::LevelUp(std::function<void()> completion) {
    Ref<IdleTemplateGameManager> self(this);
    auto finish = [self, completion = std::move(completion)] {
        auto* manager = self.Get();
        if (!manager) return;
        // The reward is worked out when the advert ends, not when it is requested, and released at
        // once because no one else receives the change.
        manager->LevelUp(manager->LevelUpReward())->Release();
        if (completion) completion();
    };
    // Completion, failure and a refusal to show all lead to finish. It must run by just one of
    // these routes, since each run levels up again.
    if (!ShowInterstitial(AdvertServedReason::LevelUp, finish, [finish](const std::string&) { finish(); })) finish();
}

void IdleTemplateGameManager::RewardAfterAdvert(AdvertServedReason reason, std::string_view placement,
                                                std::function<Change(IdleTemplateGameManager&, bool)> pay,
                                                RewardAction onComplete) {
    Ref<IdleTemplateGameManager> self(this);
    const auto finish = [self, pay = std::move(pay), onComplete = std::move(onComplete)](bool success) {
        auto* manager = self.Get();
        if (!manager) return;
        // Payment happens on failure too, with the flag telling pay which amount to use, and it
        // comes before onComplete, which receives the resulting change. If the manager is gone,
        // neither runs.
        Change change = pay(*manager, success);
        if (onComplete) onComplete(success, change);
    };
    const bool shown = ShowVideoReward(
        reason, [finish] { finish(true); }, [finish] { finish(false); },
        [finish](const std::string&) { finish(false); }, std::string(placement));
    if (!shown) finish(false);
}

auto IdleTemplateGameManager::LevelUpMultiplied(double multiplier) -> Change {
    Change change = LevelUp(LevelUpReward() * multiplier);
    LogCurrencySource("LevelUpBonus", FormatNumber(multiplier), change->Amount());
    return change;
}

void IdleTemplateGameManager::LevelUpAdvert(RewardAction onComplete) {
    // Checked before the advert is requested, so a player does not watch one for a level-up that
    // is not on offer.
    if (!LevelUpAvailable()) throw InvalidOperationError("Level up is not available");
    RewardAfterAdvert(
        AdvertServedReason::LevelUp, LevelUpPlacement,
        [](IdleTemplateGameManager& manager, bool success) {
            return success ? manager.LevelUpMultiplied(manager.LevelUpAdvertMultiplier()) : manager.LevelUpSkipped();
        },
        std::move(onComplete));
}

auto IdleTemplateGameManager::BankCollect(double multiplier) -> Change {
    // The change must take its amount before the bank is emptied, otherwise it would be 0. A bank
    // of 200 with a multiplier of 2 gives a change of 400.
    Change change = DeferredCurrencyChange::Create(*this, BankCurrency() * multiplier);
    SetBankCurrency(0);
    LogCurrencySource("BankCollect", FormatNumber(multiplier), change->Amount());
    return change;
}

void IdleTemplateGameManager::BankCollect(std::function<void(const Change&)> completion) {
    Ref<IdleTemplateGameManager> self(this);
    auto finish = [self, completion = std::move(completion)] {
        auto* manager = self.Get();
        // Without a completion the bank is left untouched, since no one would receive the change.
        if (manager && completion) completion(manager->BankCollect(1.0));
    };
    if (!ShowInterstitial(AdvertServedReason::LevelUp, finish, [finish](const std::string&) { finish(); })) finish();
}

void IdleTemplateGameManager::BankCollectAdvert(RewardAction onComplete) {
    if (!BankCollectAvailable()) throw InvalidOperationError("Bank collect is not available");
    RewardAfterAdvert(
        AdvertServedReason::Collect, BankCollectPlacement,
        [](IdleTemplateGameManager& manager, bool success) {
            // A failed or cancelled advert still empties the bank, at the plain amount.
            return manager.BankCollect(success ? manager.BankCollectAdvertMultiplier() : 1.0);
        },
        std::move(onComplete));
}

void IdleTemplateGameManager::OfflineRewardAdvert(const Change& reward, RewardAction onComplete) {
    const auto completed = [reward, onComplete] {
        const double amount = reward->Amount();
        IdleTemplateGameManager& manager = reward->Manager();
        const double multiplier = manager.Globals().offlineAdvertMultiplier;
        // The bonus is just the part above the reward, which is paid separately: 100 with a
        // multiplier of 3 gives a bonus of 200. The amount is read when the advert completes, so
        // the reward must not be released earlier, or the bonus would be 0.
        Change bonus = DeferredCurrencyChange::Create(reward, amount * multiplier - amount);
        manager.LogCurrencySource("OfflineBonus", FormatNumber(multiplier), bonus->Amount());
        if (onComplete) onComplete(true, bonus);
    };
    const auto failed = [reward, onComplete] {
        // On failure the callback gets the original reward, not a bonus, so a receiver has to look
        // at the flag to know which change it holds.
        if (onComplete) onComplete(false, reward);
    };
    const bool shown = ShowVideoReward(
        AdvertServedReason::Offline, completed, failed, [failed](const std::string&) { failed(); },
        std::string(OfflineEarningsPlacement));
    if (!shown) failed();
}

void IdleTemplateGameManager::OnOpportunityActivated(const MetaDataStorageIdleOpportunity& opportunity) {
    // The concrete type decides which events are raised. A speed boost raises the general event
    // first and then its own, while a reward opportunity raises nothing until it completes.
    if (const auto* boost = dynamic_cast<const MetaDataStorageIdleBoostOpportunity*>(&opportunity)) {
        BoostHasStarted(boost->type);
        if (boost->type == MetaDataStorageIdleBoostOpportunity::Type::Speed) SpeedBoostHasStarted(boost->multiplier);
    } else if (dynamic_cast<const MetaDataStorageIdleMultiplierOpportunity*>(&opportunity)) {
        MultiplierHasStarted();
    }
}

void IdleTemplateGameManager::OnOpportunityComplete(const MetaDataStorageIdleOpportunity& opportunity) {
    if (const auto* boost = dynamic_cast<const MetaDataStorageIdleBoostOpportunity*>(&opportunity)) {
        BoostHasEnded(boost->type);
        if (boost->type == MetaDataStorageIdleBoostOpportunity::Type::Speed) SpeedBoostHasEnded();
    } else if (const auto* reward = dynamic_cast<const MetaDataStorageIdleRewardOpportunity*>(&opportunity)) {
        // With no listener the change is not created, as no one would be there to release it.
        if (RewardHasTriggered.Empty()) return;
        RewardHasTriggered(reward->type, DeferredCurrencyChange::Create(*this, Yield() * reward->multiplier));
    } else if (dynamic_cast<const MetaDataStorageIdleMultiplierOpportunity*>(&opportunity)) {
        MultiplierHasEnded();
    }
}

}  // namespace Template
