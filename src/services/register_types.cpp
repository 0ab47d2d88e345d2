#include "services/register_types.h"

#include "media/register_types.h"

namespace Kelvane {

void RegisterServiceTypes() {
    Kelvane::RegisterMediaTypes();
}

}  // namespace Kelvane
