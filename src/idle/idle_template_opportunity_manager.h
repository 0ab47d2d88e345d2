#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "framework/manager.h"
#include "idle/storage/meta_data_storage_idle.h"

namespace Template {

class IdleTemplateGameManager;

/// Timed offers that the player takes by watching a rewarded advert: a ladder of income multipliers, whose next rung
/// is offered while one runs; one boost at a time, of experience, income or speed; and one-off rewards of the yield.
/// `Check` decides every frame what to offer, what lapses and what ends. Offer and acceptance times are stored under
/// "IdleGameOpportunityManager_" keys; what is on offer lives only in this run.
class IdleTemplateOpportunityManager : public Manager {
public:
    static void Describe(TypeBuilder<IdleTemplateOpportunityManager>& type) { type.Base<Manager>(); }

    using Opportunity = MetaDataStorageIdleOpportunity;
    using BoostType = MetaDataStorageIdleBoostOpportunity::Type;
    using RewardType = MetaDataStorageIdleRewardOpportunity::Type;

    static constexpr std::string_view OpportunityManagerKeyPrefix = "IdleGameOpportunityManager";
    static constexpr std::string_view OfferedKey = "Offered";
    static constexpr std::string_view AcceptedKey = "Accepted";
    static constexpr std::string_view MultiliperIdKey = "MultiplierID";
    static constexpr std::string_view OpportunityManagerOfferedKey = "IdleGameOpportunityManager_Offered";
    static constexpr std::string_view OpportunityManagerAcceptedKey = "IdleGameOpportunityManager_Accepted";
    static constexpr std::string_view OpportunityManagerMultiplierIdKey = "IdleGameOpportunityManager_MultiplierID";

    /// Reads the offers of the economy, whose manager shows their adverts. Once, before the first check.
    void Bind(IdleTemplateGameManager& manager, const std::vector<std::shared_ptr<DataStorageNode>>& rows);

    /// The per-frame pass: multipliers, then boosts, then rewards.
    void Check();
    bool AcceptMultiplier();
    bool AcceptBoost();
    bool AcceptReward(RewardType type);

    const MetaDataStorageIdleMultiplierOpportunity* Multiplier() const;
    void SetMultiplier(const MetaDataStorageIdleMultiplierOpportunity* multiplier);
    bool HasMultiplier() const { return Multiplier() != nullptr; }
    bool HasActiveMultiplier() const;
    bool MultiplierAccepted() const { return HasActiveMultiplier(); }
    std::int32_t MultiplierEndTime() const;
    float MultiplierValue() const;
    const MetaDataStorageIdleMultiplierOpportunity* NextMultiplier() const { return nextMultiplier; }
    const MetaDataStorageIdleBoostOpportunity* Boost() const { return boost; }
    bool HasBoost() const { return boost != nullptr; }
    bool HasActiveBoost() const { return boost && GetAccepted(*boost); }
    const std::vector<const MetaDataStorageIdleRewardOpportunity*>& RewardSet() const { return rewardSet; }
    bool HasReward() const { return !rewardSet.empty(); }
    bool HasActiveReward() const;
    bool IsOffered(const Opportunity& opportunity) const;

    double ProductMultiplier() const;
    std::int32_t XpMultiplier() const;
    double SpeedBoostMultiplier() const;
    /// Whether a boost of that type runs, and its multiplier, or 0.
    bool GetActiveBoost(BoostType type, float& multiplier) const;

    std::int32_t GetOfferedTime(const Opportunity& opportunity);
    std::int32_t GetAcceptedTime(const Opportunity& opportunity) const;
    bool GetAccepted(const Opportunity& opportunity) const;
    void ClearAccepted(const Opportunity& opportunity);
    double GetOfflineMultiplier(std::int32_t offlineTime, std::int32_t maximumDuration,
                                const Opportunity& opportunity) const;
    double GetOfflineProductMultiplier(std::int32_t offlineTime, std::int32_t maximumDuration) const;

    Event<const Opportunity&> OnOffer, OnComplete, OnOfferActivated, OnOfferRevoked;
    Event<const Opportunity&, float> OnProgress;
    Event<const Opportunity&, float, float> OnOfferProgress;

private:
    struct Keys {
        const Opportunity* opportunity;
        std::string offered, accepted;
    };
    const Keys& KeysOf(const Opportunity& opportunity) const;
    IdleTemplateGameManager& Game() const;

    bool InvokeOffer(const Opportunity& opportunity);
    void Offer(const Opportunity& opportunity);
    void RevokeOffer(const Opportunity& opportunity);
    void CompleteReward(const Opportunity& opportunity);
    bool CanOffer(const Opportunity& opportunity);
    bool CheckComplete(const Opportunity& opportunity);
    void CheckMultiplier();
    void CheckBoost();
    void CheckReward();
    const MetaDataStorageIdleBoostOpportunity* GetRandomBoostOffer();
    const MetaDataStorageIdleRewardOpportunity* GetRandomRewardOffer();
    const MetaDataStorageIdleMultiplierOpportunity* FindNextMultiplier(
        const MetaDataStorageIdleMultiplierOpportunity& multiplier) const;
    /// Shows the opportunity's advert; on its completion stores the acceptance from now plus what `onExchange` gives.
    bool Accept(const Opportunity& opportunity, std::function<std::int32_t()> onExchange = nullptr);

    Ref<IdleTemplateGameManager> game;
    std::vector<std::shared_ptr<MetaDataStorageIdleMultiplierOpportunity>> multipliers;
    std::vector<std::shared_ptr<MetaDataStorageIdleBoostOpportunity>> boosts;
    std::vector<std::shared_ptr<MetaDataStorageIdleRewardOpportunity>> rewards;
    std::vector<Keys> keys;
    std::vector<const Opportunity*> offeredSet;
    std::vector<const MetaDataStorageIdleRewardOpportunity*> rewardSet;
    const MetaDataStorageIdleBoostOpportunity* boost = nullptr;
    const MetaDataStorageIdleMultiplierOpportunity* nextMultiplier = nullptr;
    std::int32_t minimumLockout = 0;
    std::int32_t previousCompleteTime = 0;
    std::int32_t previousRevokeTime = 0;
    bool attemptingAccept = false;
};

}  // namespace Template
