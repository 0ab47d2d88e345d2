#include "idle/register_types.h"

#include "template/register_types.h"

namespace Template {

void RegisterIdleTypes() {
    Template::RegisterTemplateTypes();
}

}  // namespace Template
