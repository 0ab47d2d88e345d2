#include "playtest/player.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/manager/idle_game_manager.h"
#include "game/world/building.h"
#include "game/world/buildings_controller.h"
#include "game/world/bus_stop.h"
#include "game/world/entrance.h"
#include "playtest/driver.h"

namespace Playtest {

using namespace Engine;
using Template::AreaId;
using Template::IdleUpgrade;
using IgnoreCost = Template::IdleTemplateGameManager::IgnoreCost;

namespace {

// The soldier-class menu's rows.
constexpr IdleUpgrade classUpgrades[] = {IdleUpgrade::SoldierClassValue, IdleUpgrade::SoldierClassRate};

// How often an autoplaying player looks at the game.
constexpr double autoplayGlance = 1.0;
// While saving for the next area, an autoplaying player buys only upgrades that cost at most this share of it.
constexpr double savingShare = 0.25;

void AddUpgrade(std::vector<Purchase>& list, const Game::IdleGameManager& manager, IdleUpgrade upgrade,
                std::string item) {
    if (item.empty()) {
        if (!manager.CanUpgrade(upgrade, IgnoreCost::Yes)) return;
        list.push_back({Purchase::Kind::Upgrade, upgrade, {}, manager.GetUpgradeCost(upgrade)});
        return;
    }
    if (!manager.CanUpgrade(upgrade, item, IgnoreCost::Yes)) return;
    const double cost = manager.GetUpgradeCost(upgrade, item);
    list.push_back({Purchase::Kind::Upgrade, upgrade, std::move(item), cost});
}

}  // namespace

std::vector<Purchase> Catalogue(const Game::IdleGameManager& manager) {
    std::vector<Purchase> list;
    const Game::BuildingsController* controller = manager.GetBuildingsController();
    if (!controller) return list;

    std::vector<const Game::Building*> buildings(controller->Buildings().begin(), controller->Buildings().end());
    if (controller->GetBusStop()) buildings.push_back(controller->GetBusStop());
    for (const Game::Building* building : buildings) {
        // The bus stop is always open, though it is no area that unlocks.
        const bool open = building->Unlocked() || building == controller->GetBusStop();
        if (building == controller->GetEntrance() || !open) continue;
        for (const IdleUpgrade upgrade : building->idleUpgrades) {
            AddUpgrade(list, manager, upgrade, std::string(Template::AreaName(building->GetAreaId())));
        }
    }

    // The gate menu: the next gate, and the speed of each gate bought so far.
    AddUpgrade(list, manager, IdleUpgrade::Input3Modifier, {});
    const int gates = std::min(manager.GetUpgradeLevel(IdleUpgrade::Input3Modifier) + 1, 8);
    for (int gate = 0; gate < gates; ++gate) {
        const auto id = static_cast<AreaId>(static_cast<int>(AreaId::Gate_01) + gate);
        AddUpgrade(list, manager, IdleUpgrade::Input3Rate, std::string(Template::AreaName(id)));
    }

    if (controller->SoldierClassesEnabled()) {
        for (const std::string& classId : manager.GetSoldierClassUnlockedIds()) {
            for (const IdleUpgrade upgrade : classUpgrades) AddUpgrade(list, manager, upgrade, classId);
        }
    }

    for (const AreaId area : controller->BuildingOrder()) {
        const std::string_view name = Template::AreaName(area);
        if (manager.GetAreaUnlocked(name)) continue;
        list.push_back({Purchase::Kind::Unlock, {}, std::string(name), manager.GetAreaUnlockCost(name)});
    }
    return list;
}

bool Buy(Game::IdleGameManager& manager, const Purchase& purchase) {
    if (purchase.kind == Purchase::Kind::Unlock) {
        if (manager.GetAreaUnlocked(purchase.item) ||
            manager.CanUnlockArea(purchase.item, IgnoreCost::No, true) !=
                Template::IdleTemplateGameManager::AreaUnlockState::CanUnlock) {
            return false;
        }
        manager.UnlockArea(purchase.item);
        return true;
    }
    if (purchase.item.empty()) {
        if (!manager.CanUpgrade(purchase.upgrade, IgnoreCost::No)) return false;
        manager.Upgrade(purchase.upgrade);
    } else {
        if (!manager.CanUpgrade(purchase.upgrade, purchase.item, IgnoreCost::No)) return false;
        manager.Upgrade(purchase.upgrade, purchase.item);
    }
    return true;
}

void BuyEverything(Game::IdleGameManager& manager) {
    // Unlocking an area puts its upgrades on sale, and a gate the next gate's speed, so go round until nothing is left.
    for (std::vector<Purchase> list = Catalogue(manager); !list.empty(); list = Catalogue(manager)) {
        bool bought = false;
        for (const Purchase& purchase : list) {
            const double before = manager.Currency();
            manager.SetDebugMoney(purchase.cost);
            // The price was handed over and spent, so the balance is what it was; setting it back keeps it exact
            // when a price dwarfs the balance.
            bought = Buy(manager, purchase) || bought;
            manager.SetCurrency(before);
        }
        if (!bought) break;
    }
}

void Autoplay(Driver& driver, Game::IdleGameManager& manager, double seconds) {
    const auto glances = static_cast<std::int64_t>(seconds / autoplayGlance);
    for (std::int64_t glance = 0; glance < glances && !driver.HasQuit(); ++glance) {
        // A dialogue that pays is collected first; one that only informs is closed.
        if (!driver.TapButtonIfShown("collect")) driver.TapButtonIfShown("close");
        if (manager.IsSceneSetUp() && manager.LevelUpAvailable()) manager.LevelUp(std::function<void()>());

        for (bool bought = true; bought;) {
            bought = false;
            std::vector<Purchase> list = Catalogue(manager);
            std::stable_sort(list.begin(), list.end(),
                             [](const Purchase& a, const Purchase& b) { return a.cost < b.cost; });
            // The next area comes first: it pays the most. While it is out of reach, only upgrades that cost a
            // small share of it are worth the delay.
            const auto area = std::find_if(list.begin(), list.end(),
                                           [](const Purchase& one) { return one.kind == Purchase::Kind::Unlock; });
            if (area != list.end() && area->cost <= manager.Currency()) {
                bought = Buy(manager, *area);
                continue;
            }
            for (const Purchase& purchase : list) {
                if (purchase.kind == Purchase::Kind::Unlock) continue;
                if (purchase.cost > manager.Currency()) break;
                if (area != list.end() && purchase.cost > savingShare * area->cost) break;
                bought = Buy(manager, purchase);
                if (bought) break;
            }
        }
        driver.Step(static_cast<int>(autoplayGlance / Driver::frameSeconds));
    }
}

void Monkey(Driver& driver, double seconds, std::uint64_t seed) {
    Random random(seed * 0x9E3779B97F4A7C15ull + 0x6D6F6E6B6579ull);
    const Vector2 size = driver.ScreenSize();
    const auto anywhere = [&] { return Vector2{random.Range(0.f, size.x - 1), random.Range(0.f, size.y - 1)}; };
    const double end = driver.Elapsed() + seconds;
    while (driver.Elapsed() < end && !driver.HasQuit()) {
        const float pick = random.Value();
        if (pick < 0.40f) {
            const Vector2 at = anywhere();
            driver.Touch(at, at, 0);
        } else if (pick < 0.50f) {
            const Vector2 at = anywhere();
            driver.Touch(at, at, random.Range(0.2f, 1.5f));
        } else if (pick < 0.70f) {
            driver.Touch(anywhere(), anywhere(), random.Range(0.1f, 0.6f));
        } else if (pick < 0.78f) {
            driver.Pinch(random.Range(0.5f, 2.f));
        } else if (pick < 0.86f) {
            driver.Back();
        } else if (pick < 0.89f) {
            driver.Away(random.Range(1.f, 20.f));
        } else {
            driver.Step(random.Range(6, 60));
        }
    }
}

}  // namespace Playtest
