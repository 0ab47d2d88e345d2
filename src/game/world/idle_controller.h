#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "game/world/world_economy.h"

namespace Game {

/// What every controller of the world shares: the economy it follows, set once the scene is ready.
class IdleController : public Component {
public:
    static void Describe(TypeBuilder<IdleController>& type);

    IWorldEconomy* GameManager() const { return manager; }
    /// Stores the economy and follows its level changes for the life of the scene.
    virtual void Setup(IWorldEconomy& economy);
    virtual void OnUpgradeLevelChanged(IdleUpgrade upgrade, int level) = 0;
    virtual void OnAreaUpgradeLevelChanged(IdleUpgrade upgrade, const std::string& areaId, int level) = 0;

protected:
    IWorldEconomy* manager = nullptr;
    Connections connections;
};

}  // namespace Game
