#include "game/register_types.h"

#include "idle/register_types.h"

namespace Game {

void RegisterGameTypes() {
    Template::RegisterIdleTypes();
}

}  // namespace Game
