#pragma once

#include "game/world/building.h"

namespace Game {

/// Where the bus stops. Always shown.
class BusStop final : public Building {
public:
    static void Describe(TypeBuilder<BusStop>& type);
    void Setup(BuildingsController& controller) override;
    void RefreshMetadata() override {}
};

}  // namespace Game
