#include "data/register_types.h"

#include "framework/register_types.h"

namespace Kelvane {

void RegisterDataTypes() {
    Kelvane::RegisterFrameworkTypes();
}

}  // namespace Kelvane
