/*
 * Finds layers by a linear search over a fixed array, in which an empty string marks a free layer.
 */
#include "engine/scene/layers.h"

#include "engine/core/errors.h"

namespace Engine {

LayerNames::LayerNames() {
    names[0] = "Default";
    names[5] = "UI";
    names[8] = "RenderTexture";
}

int LayerNames::NameToLayer(std::string_view name) const {
    // Without this an empty query would match the first free layer, which is 1 at the start.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void LayerNames::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= static_cast<int>(names.size())) {
        throw OutOfRangeError("A layer is from 0 to 31");
    }
    names[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace Engine
