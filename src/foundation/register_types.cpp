/*
 * Registers the foundation's types by handing straight on to the engine's registration.
 */
#include "foundation/register_types.h"

#include "engine/register_types.h"

namespace Kelvane {

void RegisterFoundationTypes() {
    Engine::RegisterTypes();
}

}  // namespace Kelvane
