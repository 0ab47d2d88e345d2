#pragma once

namespace Template {

/// Makes the types of this library, and of those below it, known to content. May be called more than once.
void RegisterIdleTypes();

}  // namespace Template
