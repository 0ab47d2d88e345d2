#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/draw_passes.h"

namespace Engine {

class Texture;

/// Distance-field glyphs placed in the world, as a text mesh hands them to the renderer: triangles in world space
/// whose uv point into glyph pages, in runs of one page each that cover the triangles in order. The renderer draws them
/// after the world's meshes, hidden by what stands in front of them, through every camera that draws `layer` and sees
/// `bounds`.
struct WorldGlyphs {
    struct Run {
        const Texture* page = nullptr;
        std::uint32_t vertexCount = 0;
    };

    std::vector<SpriteVertex> triangles;
    std::vector<Run> runs;
    int layer = 0;
    Bounds bounds;
};

}  // namespace Engine
