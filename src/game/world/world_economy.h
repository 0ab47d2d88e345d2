#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "idle/idle_identifiers.h"

namespace Game {

/// What the world asks of the game's economy: which areas are open, how many places and how long a run, and who pays.
class IWorldEconomy {
public:
    virtual ~IWorldEconomy() = default;

    virtual bool GetAreaUnlocked(AreaId area) const = 0;
    /// The level bought of an upgrade of one area.
    virtual int GetAreaUpgradeLevel(IdleUpgrade upgrade, AreaId area) const = 0;
    /// The level bought of an upgrade of the whole world.
    virtual int GetUpgradeLevel(IdleUpgrade upgrade) const = 0;
    virtual int GetAreaProcessingCapacity(IdleUpgrade upgrade, AreaId area) const = 0;
    /// Seconds, for a rate upgrade of an area.
    virtual double GetTime(IdleUpgrade upgrade, AreaId area) const = 0;
    virtual std::vector<std::string> GetSoldierClassUnlockedIds() const = 0;
    virtual std::vector<AreaId> GetSoldierClassRoute(const std::string& classId) const = 0;
    /// The class's own rate multiplier times that of its rate upgrade.
    virtual double GetSoldierClassRateMultiplier(const std::string& classId) const = 0;
    /// The experiment is the one with soldier classes.
    virtual bool SoldierClassesOn() const = 0;
    /// Pays one run of an area by a trainee of that class (empty for none), whose object shows where the money was
    /// made, and says how much.
    virtual double ProcessProduct(AreaId area, const std::string& classId, Object* trainee) = 0;
    virtual double GraduationEarnMultiplier() const = 0;
    virtual void AddCurrency(double value) = 0;
    /// The order in which the economy and the menus list the areas; an economy without lists keeps none.
    virtual void SetAreaIdOrder(std::vector<AreaId>) {}
    /// What money shows before its amount in the world being played.
    virtual std::string CurrencyPrefix() const { return "$"; }
    /// A text of a table in the player's language; empty for an economy without tables.
    virtual std::string Localise(const std::string& key, const std::string& table) const = 0;

    /// An upgrade of the whole world changed level.
    Event<IdleUpgrade, int> UpgradeHasChangedLevel;
    /// An upgrade of one area, or of a soldier class, changed level; the id is the area's or the class's name.
    Event<IdleUpgrade, const std::string&, int> AreaUpgradeHasChangedLevel;
    Event<const std::string&> AreaHasUnlocked;
};

/// An economy of fixed numbers, for a world without the game around it: every listed area open, the same places and
/// times everywhere unless set, and a plain purse.
class FixedWorldEconomy : public IWorldEconomy {
public:
    bool GetAreaUnlocked(AreaId area) const override;
    int GetAreaUpgradeLevel(IdleUpgrade upgrade, AreaId area) const override;
    int GetUpgradeLevel(IdleUpgrade upgrade) const override;
    int GetAreaProcessingCapacity(IdleUpgrade upgrade, AreaId area) const override;
    double GetTime(IdleUpgrade upgrade, AreaId area) const override;
    std::vector<std::string> GetSoldierClassUnlockedIds() const override { return {}; }
    std::vector<AreaId> GetSoldierClassRoute(const std::string&) const override { return {}; }
    double GetSoldierClassRateMultiplier(const std::string&) const override { return 1; }
    bool SoldierClassesOn() const override { return false; }
    double ProcessProduct(AreaId area, const std::string& classId, Object* trainee) override;
    double GraduationEarnMultiplier() const override { return graduationMultiplier; }
    void AddCurrency(double value) override { currency += value; }
    std::string Localise(const std::string&, const std::string&) const override { return {}; }

    /// Sets a value by "upgrade" or "upgrade/area", and a level by "level:upgrade"; the area's entry wins.
    void Set(const std::string& key, double value) { values[key] = value; }
    void Lock(AreaId area) { locked.push_back(area); }
    void Unlock(AreaId area);

    double currency = 0;
    double productValue = 10;
    double graduationMultiplier = 2;
    /// Runs paid, by area.
    std::map<std::string, int> payments;

private:
    double Value(std::string_view upgrade, std::string_view area, double fallback) const;
    std::map<std::string, double> values;
    std::vector<AreaId> locked;
};

/// Sets the world's controllers up on a fixed economy, for a scene that runs without the game's manager.
class WorldSetup final : public Component {
public:
    static void Describe(TypeBuilder<WorldSetup>& type);
    void OnFirstFrame() override;
    FixedWorldEconomy& Economy() { return economy; }

    struct Setting {
        static void Describe(TypeBuilder<Setting>& type);
        std::string key;  ///< "upgrade" or "upgrade/area".
        float value = 0;
    };
    std::vector<Setting> values;
    std::vector<AreaId> locked;

private:
    FixedWorldEconomy economy;
};

}  // namespace Game
