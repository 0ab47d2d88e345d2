#include "framework/managed/managed_object.h"

namespace Kelvane::Detail {

void ThrowAlreadyManaged() {
    throw InvalidOperationError("Object has already been registered with a manager");
}

void ThrowNotManaged() {
    throw InvalidOperationError("The object is not registered with a manager.");
}

}  // namespace Kelvane::Detail
