#pragma once

namespace Kelvane {

/// Makes the types of this library, and of those below it, known to content. May be called more than once.
void RegisterMediaTypes();

}  // namespace Kelvane
