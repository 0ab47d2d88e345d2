#pragma once

#include "engine/register_types.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "support/engine_test.h"

namespace Testing {

/// A small surfaceless screen and a camera at z = -10 looking along +z, seeing x and y from -2 to 2.
class RenderTest : public EngineTest {
public:
    static constexpr int size = 64;
    static constexpr Engine::Colour background{0.2f, 0.4f, 0.9f};

protected:
    RenderTest();

    /// A mesh of one bevelled box of that colour, with its own renderer on a new object.
    Engine::MeshRenderer& AddBox(Engine::Vector3 position, Engine::Vector3 boxSize, Engine::Colour colour);
    /// Draws and reads the pixel, counted from the bottom left.
    Engine::Colour PixelAfterDrawing(int x, int y);
    Engine::Colour Pixel(int x, int y) const;

    Engine::Renderer& renderer;
    Engine::Camera& camera;
    std::vector<std::uint32_t> pixels;
};

}  // namespace Testing
