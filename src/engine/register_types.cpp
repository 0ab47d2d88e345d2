#include "engine/register_types.h"

#include "engine/scene/data_asset.h"

namespace Engine {

void RegisterTypes() {
    Register<DataAsset>();
}

}  // namespace Engine
