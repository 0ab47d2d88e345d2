#include "ui/model/register_types.h"

#include "data/register_types.h"

namespace Kelvane {

void RegisterUiModelTypes() {
    Kelvane::RegisterDataTypes();
}

}  // namespace Kelvane
