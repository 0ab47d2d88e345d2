#include "template/register_types.h"

#include "services/register_types.h"

namespace Template {

void RegisterTemplateTypes() {
    Kelvane::RegisterServiceTypes();
}

}  // namespace Template
