/*
 * Makes types known to content by passing on to `RegisterGameTypes`.
 */
#include "app/register_types.h"

#include "game/register_types.h"

namespace Game {

void RegisterAllTypes() {
    Game::RegisterGameTypes();
}

}  // namespace Game
