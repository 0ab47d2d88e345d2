#pragma once

#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Game {

/// A development aid: while S and D are both held the game runs five times as fast. Once they have been, the base
/// time scale is written back on every frame without them, so whatever else sets the scale is overruled.
class TimeBoost final : public Component {
public:
    static void Describe(TypeBuilder<TimeBoost>& type);
    void OnWake() override;
    void EngineFrame() override;

    static constexpr float boost = 5;

    float baseTimeScale = 1;
    bool pressed = false;
};

}  // namespace Game
