#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Engine {

/// The names of the 32 object layers, for what finds a layer by name: `App().Service<LayerNames>()`. The engine names
/// "Default" (0), "UI" (5) and "RenderTexture" (8), where off-screen targets are drawn; the others are free.
class LayerNames {
public:
    LayerNames();

    /// -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    /// Throws `OutOfRangeError` outside 0 to 31; an empty name frees the layer.
    void SetName(int layer, std::string name);

private:
    std::array<std::string, 32> names;
};

}  // namespace Engine
