#pragma once

namespace Engine {

/// Makes the engine's types known to content. May be called more than once.
void RegisterTypes();

}  // namespace Engine
