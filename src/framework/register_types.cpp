#include "framework/register_types.h"

#include "foundation/register_types.h"

namespace Kelvane {

void RegisterFrameworkTypes() {
    Kelvane::RegisterFoundationTypes();
}

}  // namespace Kelvane
