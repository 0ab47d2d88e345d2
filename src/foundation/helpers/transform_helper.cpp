/*
 * Prefixes an object's path with its scene's name, telling equal paths in differently named scenes
 * apart.
 */
#include "foundation/helpers/transform_helper.h"

#include "engine/scene/scenes.h"

namespace Kelvane {

std::string TransformHelper::GetPathOfNames(const SceneObject& object) {
    return object.GetScene().Name() + ":" + object.Path();
}

}  // namespace Kelvane
