#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Game {

/// What the world asks of the game's economy: which areas are open, how many places and how long a run, and who pays.
/// Upgrades are named as the economy names them ("ProcessingCapacity1", "InputRate", ...), areas by their ids.
class IWorldEconomy {
public:
    virtual ~IWorldEconomy() = default;

    virtual bool GetAreaUnlocked(const std::string& areaId) const = 0;
    /// The level bought of an upgrade of one area, or of the whole world when the area is empty.
    virtual int GetUpgradeLevel(const std::string& upgrade, const std::string& areaId) const = 0;
    virtual int GetAreaProcessingCapacity(const std::string& upgrade, const std::string& areaId) const = 0;
    /// Seconds, for a rate upgrade of an area.
    virtual double GetTime(const std::string& upgrade, const std::string& areaId) const = 0;
    virtual std::vector<std::string> GetSoldierClassUnlockedIds() const = 0;
    virtual std::vector<std::string> GetSoldierClassRoute(const std::string& classId) const = 0;
    virtual double GetSoldierClassRateMultiplier(const std::string& classId) const = 0;
    virtual bool SoldierClassesOn() const = 0;
    /// Pays one run of an area and says how much.
    virtual double ProcessProduct(const std::string& areaId) = 0;
    virtual double GraduationEarnMultiplier() const = 0;
    virtual void AddCurrency(double value) = 0;
    /// A text of a table in the player's language; empty when there is none.
    virtual std::string Localise(const std::string& key, const std::string& table) const = 0;

    /// An upgrade of the whole world changed level.
    Event<const std::string&, int> UpgradeHasChangedLevel;
    /// An upgrade of one area changed level.
    Event<const std::string&, const std::string&, int> AreaUpgradeHasChangedLevel;
    Event<const std::string&> AreaHasUnlocked;
};

/// An economy of fixed numbers, for a world without the game around it: every listed area open, the same places and
/// times everywhere unless set, and a plain purse.
class FixedWorldEconomy : public IWorldEconomy {
public:
    bool GetAreaUnlocked(const std::string& areaId) const override;
    int GetUpgradeLevel(const std::string& upgrade, const std::string& areaId) const override;
    int GetAreaProcessingCapacity(const std::string& upgrade, const std::string& areaId) const override;
    double GetTime(const std::string& upgrade, const std::string& areaId) const override;
    std::vector<std::string> GetSoldierClassUnlockedIds() const override { return {}; }
    std::vector<std::string> GetSoldierClassRoute(const std::string&) const override { return {}; }
    double GetSoldierClassRateMultiplier(const std::string&) const override { return 1; }
    bool SoldierClassesOn() const override { return false; }
    double ProcessProduct(const std::string& areaId) override;
    double GraduationEarnMultiplier() const override { return graduationMultiplier; }
    void AddCurrency(double value) override { currency += value; }
    std::string Localise(const std::string&, const std::string&) const override { return {}; }

    /// Sets a value by "upgrade" or "upgrade/area"; the area's entry wins.
    void Set(const std::string& key, double value) { values[key] = value; }
    void Lock(const std::string& areaId) { locked.push_back(areaId); }
    void Unlock(const std::string& areaId);

    double currency = 0;
    double productValue = 10;
    double graduationMultiplier = 2;
    /// Runs paid, by area.
    std::map<std::string, int> payments;

private:
    double Value(const std::string& upgrade, const std::string& areaId, double fallback) const;
    std::map<std::string, double> values;
    std::vector<std::string> locked;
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
    std::vector<std::string> locked;

private:
    FixedWorldEconomy economy;
};

}  // namespace Game
