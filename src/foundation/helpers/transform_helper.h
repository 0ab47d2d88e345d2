#pragma once

#include <string>

#include "foundation/engine_names.h"

namespace Kelvane {

struct TransformHelper {
    /// An object's identification text: the scene's name, ":", then the names from the root down joined by "/".
    static std::string GetPathOfNames(const SceneObject& object);
};

}  // namespace Kelvane
