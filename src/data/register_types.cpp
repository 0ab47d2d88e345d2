#include "data/register_types.h"

#include "data/assets/asset_manager.h"
#include "data/scenes/scene_initialiser.h"
#include "data/scenes/scene_manager.h"
#include "framework/register_types.h"

namespace Kelvane {

void RegisterDataTypes() {
    Kelvane::RegisterFrameworkTypes();
    Register<SceneManager, AssetManager, SceneInitialiser>();
}

}  // namespace Kelvane
