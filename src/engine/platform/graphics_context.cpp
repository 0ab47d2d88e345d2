/*
 * Reads the screen's framebuffer back into memory as RGBA bytes with the top row first.
 */
#include "engine/platform/graphics_context.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace Engine {

ScreenImage GraphicsContext::ReadScreen() const {
    const Vector2 size = PixelSize();
    ScreenImage image{static_cast<int>(size.x), static_cast<int>(size.y), {}};
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    GLint previous = 0;
    // The caller's read framebuffer is remembered and bound again after the read, so a picture can
    // be taken between other drawing.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ScreenFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // OpenGL reads from the bottom row up.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in. With five rows, 0 and 4 then 1 and 3 change places, and the
    // middle one stays.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), &image.rgba[top * stride], stride);
        std::memcpy(&image.rgba[top * stride], &image.rgba[bottom * stride], stride);
        std::memcpy(&image.rgba[bottom * stride], row.data(), stride);
    }
    return image;
}

}  // namespace Engine
