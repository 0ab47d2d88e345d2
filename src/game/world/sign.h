#pragma once

#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Game {

class Building;

/// A board whose text shows its building's name.
class Sign final : public Component {
public:
    static void Describe(TypeBuilder<Sign>& type);
    void OnWake() override;
    /// Shows the building's name in the first text below; a building without one keeps the authored text.
    void Refresh(const Building& building);
};

}  // namespace Game
