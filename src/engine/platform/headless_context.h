#pragma once

#include <memory>

#include "engine/platform/graphics_context.h"

namespace Engine {

/// An OpenGL ES 3.0 context without a window or a display, drawing into a framebuffer of its own: for drivers and
/// tests. Only one at a time; it is current from construction to destruction. It wants no picture until asked.
class HeadlessContext final : public GraphicsContext {
public:
    /// Throws `NotSupportedError`, with one line that says why, when the system has no such context to give.
    explicit HeadlessContext(Vector2 pixelSize);
    ~HeadlessContext() override;

    std::uint32_t ScreenFramebuffer() const override { return framebuffer; }
    Vector2 PixelSize() const override { return size; }
    /// Makes a new screen of that size; what was drawn is lost.
    void Resize(Vector2 pixelSize);

private:
    struct Egl;

    std::unique_ptr<Egl> egl;
    Vector2 size;
    std::uint32_t framebuffer = 0, colour = 0, depth = 0;
};

}  // namespace Engine
