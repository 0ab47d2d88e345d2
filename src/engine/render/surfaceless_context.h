#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

/// An OpenGL ES 3.0 context without a window or display, current on the calling thread for as long as it lives, with
/// a framebuffer of its own that stands in for the screen: how tests and tools take pictures. Throws
/// `NotSupportedError` with one clear line when there is no such context to be had.
class SurfacelessContext {
public:
    SurfacelessContext(int width, int height);
    SurfacelessContext(const SurfacelessContext&) = delete;
    SurfacelessContext& operator=(const SurfacelessContext&) = delete;
    ~SurfacelessContext();

    void MakeCurrent();
    /// A new screen of that size; what was drawn is lost.
    void Resize(int newWidth, int newHeight);
    std::uint32_t Framebuffer() const { return framebuffer; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    struct State;
    std::unique_ptr<State> state;
    std::uint32_t framebuffer = 0, colour = 0;
    int width = 0, height = 0;
};

}  // namespace Engine
