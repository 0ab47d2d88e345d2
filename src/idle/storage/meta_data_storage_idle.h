#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/tables/data_storage.h"
#include "idle/idle_identifiers.h"

namespace Template {

using DataManagement::DataStorageNode;
using NodeList = std::vector<std::shared_ptr<DataStorageNode>>;

// The economy's configuration: one storage per experiment, a table of typed rows. Within a type the order of the rows
// counts: a table's index is a level, a world's index is the world number.

class MetaDataStorageNodeIdle : public DataManagement::MetaDataStorageNode {
public:
    static void Describe(TypeBuilder<MetaDataStorageNodeIdle>& type) { type.Base<MetaDataStorageNode>(); }
    std::string GetDisplayName(int index, const NodeList& nodeList) const override;
};

class MetaDataStorageIdleAsset : public DataManagement::MetaDataStorageAsset {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleAsset>& type) { type.Base<MetaDataStorageAsset>(); }
    const TypeInfo& BaseNodeType() const override { return TypeOf<MetaDataStorageNodeIdle>(); }
    std::vector<std::string> NamePrefixList() const override { return {"DataStorage", "MetaDataStorageIdle"}; }
};

class MetaDataStorageIdle : public DataManagement::MetaDataStorage {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdle>& type) { type.Base<MetaDataStorage>(); }
    const TypeInfo& AssetType() const override { return TypeOf<MetaDataStorageIdleAsset>(); }
};

/// The economy's constants; exactly one.
class MetaDataStorageIdleGlobals final : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleGlobals>& type);
    std::string GetDisplayName(int, const NodeList&) const override { return "Globals"; }
    /// `levelUpValueTime` over `cycleTime`, in single precision.
    double LevelUpValueMultiplier() const {
        return static_cast<double>(static_cast<float>(levelUpValueTime) / cycleTime);
    }

    float cycleTime = 0;
    int minimumOfflineTime = 0;
    int maximumOfflineTime = 0;  ///< Not read: the offline cap is `maximumManagedOfflineTime`.
    int maximumManagedOfflineTime = 0;
    double offlineAdvertMultiplier = 0;
    double levelUpAdvertMultiplier = 0;
    double bankCollectAdvertMultiplier = 3;
    int minimumOpportunityLockout = 0;
    int levelUpValueTime = 0;
    bool useWorldId = false;
    double crossPromotionDuration = 60;  ///< Not read.
    double graduationEarnMultiplier = 0.1;
};

/// A level, by its index from 0.
class MetaDataStorageIdleLevelUp final : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleLevelUp>& type);
    std::string GetDisplayName(int index, const NodeList&) const override;

    int xp = 0;         ///< Needed to leave the level.
    double reward = 0;  ///< Paid on leaving it; 0 or less takes the reward from the yield.
};

/// What a world or a zone multiplies.
class MetaDataStorageIdleModifier : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleModifier>& type);

    int unlockLevel = 0;
    double inputRateMultiplier = 1, inputRateCostMultiplier = 1, inputCapacity1CostMultiplier = 1,
           inputCapacity2CostMultiplier = 1, productValueMultiplier = 1, productCostMultiplier = 1,
           processingRateMultiplier = 1, processingCostMultiplier = 1, processingCapacity1CostMultiplier = 1,
           processingCapacity2CostMultiplier = 1, outputRateMultiplier = 1, outputRateCostMultiplier = 1,
           outputCapacity1CostMultiplier = 1, outputCapacity2CostMultiplier = 1, deliveryRateMultiplier = 1,
           deliveryRateCostMultiplier = 1, deliveryCapacity1CostMultiplier = 1, deliveryCapacity2CostMultiplier = 1;
};

class MetaDataStorageIdleWorld final : public MetaDataStorageIdleModifier {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleWorld>& type);
    std::string GetDisplayName(int, const NodeList&) const override { return world; }

    std::string world;
    std::string id;  ///< The stored keys' suffix when `useWorldId` is set.
    std::string currencyPrefix = "$";
    std::string currencySuffix;
    double initialCurrency = 0;
};

class MetaDataStorageIdleZone final : public MetaDataStorageIdleModifier {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleZone>& type);
    std::string GetDisplayName(int index, const NodeList&) const override;

    double cost = 0;
};

/// One area, looked up by its name.
class MetaDataStorageIdleAreasModifier final : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleAreasModifier>& type);
    std::string GetDisplayName(int, const NodeList&) const override { return std::string(AreaName(areaId)); }

    AreaId areaId = AreaId::Area_Null;
    int unlockLevel = 0;  ///< Not read.
    double cost = 1;      ///< 0 or less: open from the start.
    double productValueMultiplier = 1, productCostMultiplier = 1, processingRateMultiplier = 1,
           processingCostMultiplier = 1, processingCapacity1CostMultiplier = 1, processingCapacity2CostMultiplier = 1;
    int processingCapacity1Max = 1, processingCapacity2Max = 1;
};

/// A row of an upgrade table: the price of the next level while at this one.
class MetaDataStorageIdleUpgrade : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleUpgrade>& type);
    std::string GetDisplayName(int index, const NodeList&) const override;

    double cost = 0;
    double display = 0;
    std::string displayName;
};

class MetaDataStorageIdleRate : public MetaDataStorageIdleUpgrade {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleRate>& type);
    double multiplier = 0;
    double time = 0;  ///< Seconds per cycle.
};

class MetaDataStorageIdleCapacity : public MetaDataStorageIdleUpgrade {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleCapacity>& type);
    int amount = 0;
};

class MetaDataStorageIdleProduct final : public MetaDataStorageIdleUpgrade {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleProduct>& type);
    double value = 0;
    double displayMultiplier = 0;
    int nextMilestone = 0;
    int lastMilestone = 0;
};

class MetaDataStorageIdleSoldierClassMultiplier : public MetaDataStorageIdleUpgrade {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleSoldierClassMultiplier>& type);
    std::string GetDisplayName(int index, const NodeList&) const override;
    double multiplier = 0;
};

/// Row i is the i-th gate bought.
class MetaDataStorageIdleInput3Modifier final : public MetaDataStorageIdleUpgrade {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleInput3Modifier>& type);
    std::string GetDisplayName(int, const NodeList&) const override { return std::string(AreaName(id)); }
    AreaId id = AreaId::Area_Null;
    int unlockLevel = 0;  ///< Not read.
    double inputRateCost = 0;
    double inputCapacityCost = 0;
};

// A table whose rows have no fields of their own.
#define KELVANE_IDLE_LEAF(Name, Parent)                                        \
    class Name final : public Parent {                                         \
    public:                                                                    \
        static void Describe(TypeBuilder<Name>& type) { type.Base<Parent>(); } \
    };

KELVANE_IDLE_LEAF(MetaDataStorageIdleInputRate, MetaDataStorageIdleRate)
KELVANE_IDLE_LEAF(MetaDataStorageIdleInput3Rate, MetaDataStorageIdleRate)
KELVANE_IDLE_LEAF(MetaDataStorageIdleProcessingRate, MetaDataStorageIdleRate)
KELVANE_IDLE_LEAF(MetaDataStorageIdleOutputRate, MetaDataStorageIdleRate)
KELVANE_IDLE_LEAF(MetaDataStorageIdleDeliveryRate, MetaDataStorageIdleRate)
KELVANE_IDLE_LEAF(MetaDataStorageIdleInput2Rate, MetaDataStorageIdleRate)
KELVANE_IDLE_LEAF(MetaDataStorageIdleInputCapacity1, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleInputCapacity2, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleInput3Capacity1, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleProcessingCapacity1, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleProcessingCapacity2, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleOutputCapacity1, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleOutputCapacity2, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleDeliveryCapacity1, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleDeliveryCapacity2, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleInput2Capacity1, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleInput2Capacity2, MetaDataStorageIdleCapacity)
KELVANE_IDLE_LEAF(MetaDataStorageIdleSoldierClassValueModifier, MetaDataStorageIdleSoldierClassMultiplier)
KELVANE_IDLE_LEAF(MetaDataStorageIdleSoldierClassRateModifier, MetaDataStorageIdleSoldierClassMultiplier)

#undef KELVANE_IDLE_LEAF

class MetaDataStorageIdleSoldierClassModifier final : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleSoldierClassModifier>& type);
    std::string GetDisplayName(int, const NodeList&) const override { return classId; }

    std::string classId;
    AreaId unlockDependency = AreaId::Area_Null;  ///< Available once this area is open.
    double productValueMultiplier = 1, productValueCostMultiplier = 1, processingRateMultiplier = 1,
           processingRateCostMultiplier = 1;
};

/// The areas that a trainee of a class visits, in order; `Area_Null` entries are skipped.
class MetaDataStorageIdleSoldierClassProfiles final : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleSoldierClassProfiles>& type);
    std::string GetDisplayName(int, const NodeList&) const override { return classId; }

    std::string classId;
    AreaId area1 = AreaId::Area_Null, area2 = AreaId::Area_Null, area3 = AreaId::Area_Null, area4 = AreaId::Area_Null,
           area5 = AreaId::Area_Null, area6 = AreaId::Area_Null, area7 = AreaId::Area_Null, area8 = AreaId::Area_Null,
           area9 = AreaId::Area_Null, area10 = AreaId::Area_Null, area11 = AreaId::Area_Null,
           area12 = AreaId::Area_Null, area13 = AreaId::Area_Null;
};

class MetaDataStorageIdleOrnament final : public MetaDataStorageNodeIdle {
public:
    /// Level i of the ornament.
    struct Upgrade {
        static void Describe(TypeBuilder<Upgrade>& type) {
            type.Field("cost", &Upgrade::cost).Field("modifyMultiplier", &Upgrade::modifyMultiplier);
        }
        double cost = 0;
        double modifyMultiplier = 0;
    };

    static void Describe(TypeBuilder<MetaDataStorageIdleOrnament>& type);
    std::string GetDisplayName(int, const NodeList&) const override;

    std::string id;
    int unlockLevel = 0;
    int world = 0;
    IdleUpgrade modify = IdleUpgrade::InputRate;
    std::vector<Upgrade> upgradeList;
};

/// A random unlock offer.
class MetaDataStorageIdleUnlocks final : public MetaDataStorageNodeIdle {
public:
    enum class UnlocksType : std::int32_t { World, Ornament };
    BOOST_DESCRIBE_NESTED_ENUM(UnlocksType, World, Ornament)

    static void Describe(TypeBuilder<MetaDataStorageIdleUnlocks>& type);
    std::string GetDisplayName(int, const NodeList&) const override { return std::string(EnumName(type)); }

    UnlocksType type = UnlocksType::World;
    int lockout = 0;        ///< Seconds before the next offer.
    int levelInterval = 0;  ///< 0 for any level.
};

/// A main-menu upgrade button.
class MetaDataStorageIdleButton : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleButton>& type);
    bool NicifyDisplayName() const override { return true; }
    std::string GetDisplayName(int, const NodeList&) const override { return std::string(UpgradeName(type)); }
    IdleUpgrade type = IdleUpgrade::InputRate;
};

class MetaDataStorageIdleBottomButton final : public MetaDataStorageIdleButton {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleBottomButton>& type) { type.Base<MetaDataStorageIdleButton>(); }
};
class MetaDataStorageIdleSideButton1 final : public MetaDataStorageIdleButton {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleSideButton1>& type) { type.Base<MetaDataStorageIdleButton>(); }
};
class MetaDataStorageIdleSideButton2 final : public MetaDataStorageIdleButton {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleSideButton2>& type) { type.Base<MetaDataStorageIdleButton>(); }
};

/// An offer with a timed effect.
class MetaDataStorageIdleOpportunity : public MetaDataStorageNodeIdle {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleOpportunity>& type);
    std::string GetDisplayName(int index, const NodeList& nodeList) const override;
    /// The advert placement, and the opportunity's part of its stored keys.
    virtual std::string Placement() const = 0;

    int offerDuration = 0;  ///< Seconds an offer stays up.
    int duration = 0;       ///< Seconds the accepted effect lasts.
    int lockout = 0;        ///< Seconds before it may be offered again.
    float multiplier = 0;
};

class MetaDataStorageIdleBoostOpportunity final : public MetaDataStorageIdleOpportunity {
public:
    enum class Type : std::int32_t { XP, Income, Speed };
    BOOST_DESCRIBE_NESTED_ENUM(Type, XP, Income, Speed)

    static void Describe(TypeBuilder<MetaDataStorageIdleBoostOpportunity>& type);
    std::string GetDisplayName(int index, const NodeList& nodeList) const override;
    std::string Placement() const override;

    Type type = Type::XP;
};

class MetaDataStorageIdleMultiplierOpportunity final : public MetaDataStorageIdleOpportunity {
public:
    static void Describe(TypeBuilder<MetaDataStorageIdleMultiplierOpportunity>& type);
    std::string GetDisplayName(int index, const NodeList& nodeList) const override;
    std::string Placement() const override;

    int id = 0;
};

class MetaDataStorageIdleRewardOpportunity final : public MetaDataStorageIdleOpportunity {
public:
    enum class Type : std::int32_t {
        Random,
        Vip,
        Offer1,
        Offer2,
        Offer3,
        Offer4,
        Offer5,
        Offer6,
        Offer7,
        Offer8,
        Offer9,
        Offer10,
    };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Random, Vip, Offer1, Offer2, Offer3, Offer4, Offer5, Offer6, Offer7, Offer8,
                               Offer9, Offer10)

    static void Describe(TypeBuilder<MetaDataStorageIdleRewardOpportunity>& type);
    std::string GetDisplayName(int index, const NodeList& nodeList) const override;
    std::string Placement() const override;

    Type type = Type::Random;
    std::string id;
};

}  // namespace Template
