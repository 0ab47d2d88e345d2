#include "game/world/world_economy.h"

#include <algorithm>

#include "engine/scene/scenes.h"
#include "game/world/academy.h"

namespace Game {

double FixedWorldEconomy::Value(const std::string& upgrade, const std::string& areaId, double fallback) const {
    if (auto found = values.find(upgrade + "/" + areaId); found != values.end()) return found->second;
    if (auto found = values.find(upgrade); found != values.end()) return found->second;
    return fallback;
}

bool FixedWorldEconomy::GetAreaUnlocked(const std::string& areaId) const {
    return std::find(locked.begin(), locked.end(), areaId) == locked.end();
}

void FixedWorldEconomy::Unlock(const std::string& areaId) {
    std::erase(locked, areaId);
    AreaHasUnlocked(areaId);
}

int FixedWorldEconomy::GetUpgradeLevel(const std::string& upgrade, const std::string& areaId) const {
    return static_cast<int>(Value("level:" + upgrade, areaId, 0));
}

int FixedWorldEconomy::GetAreaProcessingCapacity(const std::string& upgrade, const std::string& areaId) const {
    return static_cast<int>(Value(upgrade, areaId, upgrade == "ProcessingCapacity2" ? 5 : 1));
}

double FixedWorldEconomy::GetTime(const std::string& upgrade, const std::string& areaId) const {
    return Value(upgrade, areaId, 5);
}

double FixedWorldEconomy::ProcessProduct(const std::string& areaId) {
    ++payments[areaId];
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
    for (const Setting& setting : values) economy.Set(setting.key, setting.value);
    for (const std::string& area : locked) economy.Lock(area);
    // The first controller under each root, as the game's manager does it; the regiments first, so that the
    // buildings find them.
    std::vector<IdleController*> controllers;
    for (SceneObject* root : GetObject().GetScene().Roots()) {
        if (auto* controller = root->GetComponentInChildren<IdleController>(true)) controllers.push_back(controller);
    }
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](IdleController* controller) { return dynamic_cast<WorldExitController*>(controller); });
    for (IdleController* controller : controllers) controller->Setup(economy);
}

}  // namespace Game
