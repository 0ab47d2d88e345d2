#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"

namespace Engine {

class Texture;

/// One corner of a 2D triangle, in screen pixels from the bottom left.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    std::uint32_t colour = 0xFFFFFFFF;  ///< Packed as `Colour::Packed`, straight alpha.
};

/// How the fragment shader reads the texture of a batch.
enum class UiShading : std::uint8_t {
    Plain,          ///< texture times colour
    DistanceField,  ///< the texture's alpha is a signed distance: text, crisp at any size
    Greyscale,      ///< texture's luminance times colour
};

/// A run of triangles that share texture, shading and clip; drawn in order, each over the last.
struct UiBatch {
    const Texture* texture = nullptr;  ///< White when null.
    UiShading shading = UiShading::Plain;
    /// Pixels outside are not drawn; none when its size is 0.
    Rect clip;
    /// For distance fields: the outline's width and colour, and the softness of the edge in distance units.
    float outlineWidth = 0;
    std::uint32_t outlineColour = 0;
    float softness = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

/// All that the canvases want drawn over the world in one frame, filled during layout and drawn after the cameras.
/// The renderer only reads it; whoever fills it clears it first.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        ++generation;
    }

    /// Moves on at every `Clear`, so that one who appends after the filler can tell whether the list was refilled.
    std::uint64_t generation = 0;
};

}  // namespace Engine
