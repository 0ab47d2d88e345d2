/*
 * Answers the world's questions from a table of numbers under text keys, and sets a scene's
 * controllers up on it. Levels, capacities and times share one lookup, which tries the area's own
 * entry, then the upgrade's, then a default chosen by the asking method. On the first frame the
 * component copies its settings and locked areas into the economy before any controller is handed
 * it, and leaves everything alone when the game's own initialiser is present.
 */
#include "game/world/world_economy.h"

#include <algorithm>

#include "engine/scene/scenes.h"
#include "game/manager/idle_game_manager.h"
#include "game/world/idle_controller.h"
#include "game/world/world_exit_controller.h"

namespace Game {

double FixedWorldEconomy::Value(std::string_view upgrade, std::string_view area, double fallback) const {
    // With "ProcessingRate/Area_Bar" at 3 and "ProcessingRate" at 8, Area_Bar gets 3 and other
    // areas 8; with neither entry, `GetTime` falls back to 5.
    if (auto found = values.find(fmt::format("{}/{}", upgrade, area)); found != values.end()) return found->second;
    if (auto found = values.find(std::string(upgrade)); found != values.end()) return found->second;
    return fallback;
}

bool FixedWorldEconomy::GetAreaUnlocked(AreaId area) const {
    return std::find(locked.begin(), locked.end(), area) == locked.end();
}

void FixedWorldEconomy::Unlock(AreaId area) {
    // Removes every copy, since `Lock` can list an area twice. The event is raised even when the
    // area was not locked.
    std::erase(locked, area);
    AreaHasUnlocked(std::string(EnumName(area)));
}

int FixedWorldEconomy::GetAreaUpgradeLevel(IdleUpgrade upgrade, AreaId area) const {
    return static_cast<int>(Value(fmt::format("level:{}", EnumName(upgrade)), EnumName(area), 0));
}

int FixedWorldEconomy::GetUpgradeLevel(IdleUpgrade upgrade) const {
    return static_cast<int>(Value(fmt::format("level:{}", EnumName(upgrade)), "", 0));
}

int FixedWorldEconomy::GetAreaProcessingCapacity(IdleUpgrade upgrade, AreaId area) const {
    // The cast drops the fraction: a set value of 2.9 gives 2 places.
    return static_cast<int>(
        Value(EnumName(upgrade), EnumName(area), upgrade == IdleUpgrade::ProcessingCapacity2 ? 5 : 1));
}

double FixedWorldEconomy::GetTime(IdleUpgrade upgrade, AreaId area) const {
    return Value(EnumName(upgrade), EnumName(area), 5);
}

double FixedWorldEconomy::ProcessProduct(AreaId area, const std::string&, Object*) {
    ++payments[std::string(EnumName(area))];
    currency += productValue;
    return productValue;
}

void WorldSetup::Setting::Describe(TypeBuilder<Setting>& type) {
    type.Field("key", &Setting::key).Field("value", &Setting::value);
}

void WorldSetup::Describe(TypeBuilder<WorldSetup>& type) {
    type.Base<Component>().Field("values", &WorldSetup::values).Field("locked", &WorldSetup::locked);
}

void WorldSetup::OnFirstFrame() {
    // Under the game's start-up the game's manager sets the world up on the real economy.
    if (FindComponent<GameIdleTemplateInitialiser>(true)) return;
    // A key listed twice keeps its last value.
    for (const Setting& setting : values) economy.Set(setting.key, setting.value);
    for (AreaId area : locked) economy.Lock(area);
    // The first controller under each root, as the game's manager does it; the regiments first, so that the
    // buildings find them.
    std::vector<IdleController*> controllers;
    for (SceneObject* root : GetObject().GetScene().Roots()) {
        if (auto* controller = root->GetComponentInChildren<IdleController>(true)) controllers.push_back(controller);
    }
    // Stable, so that within both groups the controllers keep the order of the scene's roots.
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](IdleController* controller) { return dynamic_cast<WorldExitController*>(controller); });
    for (IdleController* controller : controllers) controller->Setup(economy);
}

}  // namespace Game
