#include "ui/widgets/register_types.h"

#include "ui/model/register_types.h"

namespace Kelvane {

void RegisterUiWidgetTypes() {
    Kelvane::RegisterUiModelTypes();
}

}  // namespace Kelvane
