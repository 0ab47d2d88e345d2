#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/colour.h"
#include "engine/render/draw_list.h"

namespace Testing {

/// Draws a UI draw list on the CPU as the renderer's shaders do, so that tests can look at panels and measure them:
/// bilinear texture reads, straight-alpha blending, clip rectangles, and distance fields with their outline and edge.
class DrawListRaster {
public:
    DrawListRaster(int width, int height, Engine::Colour background);

    void Draw(const Engine::UiDrawList& list);
    /// Rows from the top, as image viewers expect.
    void WritePng(const std::filesystem::path& path) const;
    /// Pixels from the bottom left.
    Engine::Colour At(int x, int y) const;

private:
    void Triangle(const Engine::UiVertex& a, const Engine::UiVertex& b, const Engine::UiVertex& c,
                  const Engine::UiBatch& batch);

    int width, height;
    std::vector<Engine::Vector4> pixels;
};

}  // namespace Testing
