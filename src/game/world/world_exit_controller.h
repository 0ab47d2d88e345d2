#pragma once

#include "game/world/idle_controller.h"

namespace Game {

class Character;

/// Where trainees go when they have nothing left to learn.
class WorldExitController : public IdleController {
public:
    static void Describe(TypeBuilder<WorldExitController>& type);
    virtual void Add(Character& character) = 0;
};

}  // namespace Game
