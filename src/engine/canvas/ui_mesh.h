#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"
#include "engine/render/draw_list.h"

namespace Engine {

/// The triangles of one graphic in its own space, before the canvas places them on the screen.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Where a different texture starts, for a graphic that draws from several (text over several glyph pages). With
    /// none, the whole mesh uses the graphic's own texture.
    struct Section {
        std::uint32_t firstIndex;
        const Texture* texture;
    };
    std::vector<Section> sections;

    void Clear() {
        vertices.clear();
        indices.clear();
        sections.clear();
    }
    /// Bottom-left, top-left, top-right, bottom-right, as two clockwise triangles.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, std::uint32_t colour) {
        AddQuad({Vector2(min.x, min.y), Vector2(min.x, max.y), Vector2(max.x, max.y), Vector2(max.x, min.y)},
                {Vector2(uvMin.x, uvMin.y), Vector2(uvMin.x, uvMax.y), Vector2(uvMax.x, uvMax.y),
                 Vector2(uvMax.x, uvMin.y)},
                colour);
    }
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], std::uint32_t colour) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], colour});
        for (std::uint32_t index : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(first + index);
    }
};

}  // namespace Engine
