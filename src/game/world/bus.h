#pragma once

#include <string>

#include "engine/core/curve.h"
#include "game/world/idle_controller.h"

namespace Game {

class CharacterSpawner;
class ProgressMeter;

/// Drives in, waits while its passengers get off, and drives on, again and again.
class Bus final : public IdleController {
public:
    static void Describe(TypeBuilder<Bus>& type);
    enum class State { Waiting, Arriving, Unloading, Leaving };

    void OnWake() override;
    void EngineFrame() override;
    void Setup(IWorldEconomy& economy) override;
    void RefreshData();
    void OnUpgradeLevelChanged(IdleUpgrade, int) override {}
    void OnAreaUpgradeLevelChanged(IdleUpgrade upgrade, const std::string& areaId, int level) override;
    State CurrentState() const { return state; }

    Ref<SceneObject> busModel;
    float speed = 20;
    float waitDelay = 20;
    Ref<SceneObject> startPosition, stopPosition, endPosition;
    Curve accelerationCurve;
    /// Shows how long until the next bus.
    Ref<ProgressMeter> progressMeter;

private:
    State state = State::Waiting;
    float time = 0;
    float travelTime = 0;
    CharacterSpawner* characterSpawner = nullptr;
};

}  // namespace Game
