#include "media/register_types.h"

#include "ui/widgets/register_types.h"

namespace Kelvane {

void RegisterMediaTypes() {
    Kelvane::RegisterUiWidgetTypes();
}

}  // namespace Kelvane
