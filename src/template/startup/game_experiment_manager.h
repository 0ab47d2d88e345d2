#pragma once

#include "framework/manager.h"

namespace Game {

using namespace Kelvane;

/// The game's hook into the experiment registry, where game-specific variables belong. This game defines none.
class GameExperimentManager : public Manager {
public:
    static void Describe(TypeBuilder<GameExperimentManager>& type) { type.Base<Manager>(); }

    /// Runs while the template's variables are being built.
    virtual void Initialise();
};

}  // namespace Game
