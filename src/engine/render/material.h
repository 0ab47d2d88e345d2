#pragma once

#include <memory>
#include <string>

#include "engine/core/ordered_map.h"
#include "engine/render/draw_passes.h"
#include "engine/scene/data_asset.h"

namespace Engine {

class Texture;

/// How a renderer's mesh is shaded: its blending, an optional texture, and named colours and numbers. The lit shader
/// reads the colour "colour" (a tint over the vertex colours, white by default) and the number "opacity" (1), and
/// multiplies both by the texture at the vertices' texture coordinates. Renderers share a material until one asks for
/// its own copy.
class Material : public DataAsset {
public:
    static void Describe(TypeBuilder<Material>& type);

    /// The fallback when it is not set.
    Colour GetColour(std::string_view name, Colour fallback = Colour::White()) const;
    void SetColour(std::string_view name, Colour value);
    float GetNumber(std::string_view name, float fallback = 0) const;
    void SetNumber(std::string_view name, float value);
    bool HasProperty(std::string_view name) const;

    /// "colour" with its alpha times "opacity", as the shader multiplies the vertex colours.
    Vector4 Tint() const;
    /// Bumped by every change, so that merged geometry can be rebuilt.
    std::uint32_t Version() const { return version; }

    Blend blend = Blend::Opaque;
    /// Vertex colours times the tint, without light or shadow.
    bool unlit = false;
    /// None draws the vertex colours alone. A textured mesh is never merged into the static geometry, so it throws
    /// no shadow.
    std::shared_ptr<Texture> texture;
    OrderedMap<std::string, Colour> colours;
    OrderedMap<std::string, float> numbers;

private:
    std::uint32_t version = 1;
};

}  // namespace Engine
