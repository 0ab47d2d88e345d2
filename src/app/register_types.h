#pragma once

namespace Game {

/// Makes the types of this library, and of those below it, known to content. May be called more than once.
void RegisterAllTypes();

}  // namespace Game
