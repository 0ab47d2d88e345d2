#pragma once

#include <cstdint>

#include "engine/core/maths.h"

namespace Engine {

/// The OpenGL ES 3.0 context that the renderer draws with, current on the main thread, and the framebuffer that is the
/// screen. A window provides one, and so does the headless context of a driver; with neither, nothing is drawn. Reach
/// it as `App().FindService<GraphicsContext>()`. The renderer reads its pictures back (`Renderer::ReadPixels`).
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    /// The framebuffer that is the screen: 0 in a window.
    virtual std::uint32_t ScreenFramebuffer() const = 0;
    /// The screen's size in pixels.
    virtual Vector2 PixelSize() const = 0;

    /// Whether this frame is to be drawn: always in a window; headless, only when the driver needs a picture.
    bool WantsPicture() const { return wantsPicture; }
    void SetWantsPicture(bool value) { wantsPicture = value; }

protected:
    bool wantsPicture = true;
};

}  // namespace Engine
