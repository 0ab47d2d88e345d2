#pragma once

#include <vector>

#include "game/world/character.h"

namespace Game {

/// A newcomer off the bus, who queues at a gate and there becomes a trainee.
class Civilian final : public Character {
public:
    static void Describe(TypeBuilder<Civilian>& type);
    void EngineFrame() override;
    Character& BecomeSoldier();

    std::vector<Ref<SceneObject>> soldierPrefabs;
};

}  // namespace Game
