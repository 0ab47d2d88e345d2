/*
 * Holds a texture's pixels in memory as packed 32-bit values, row after row, and describes the
 * type to content, with a PNG loader. Loading, the size properties and the sized constructor all
 * go through Resize, which replaces the pixels, sets the size and calls MarkChanged.
 */
#include "engine/render/texture.h"

#include "engine/core/errors.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"

namespace Engine {

void Texture::Describe(TypeBuilder<Texture>& type) {
    // Each size property keeps the other side as it is: from 0x0, width 64 gives 64x0 without
    // pixels, and height 32 then gives 64x32 with 2048.
    type.Base<DataAsset>()
        .Field("filter", &Texture::filter)
        .Field("mipmaps", &Texture::mipmaps)
        .Field("isRenderTarget", &Texture::isRenderTarget)
        // Content sizes render targets; a loaded image takes the size of its file.
        .Property("width", &Texture::Width,
                  [](Texture& texture, int width) { texture.Resize(width, texture.Height()); })
        .Property("height", &Texture::Height,
                  [](Texture& texture, int height) { texture.Resize(texture.Width(), height); })
        .Loads(".png", [](const ResourceFile& file) {
            auto texture = std::make_shared<Texture>();
            const std::string bytes = file.ReadAll();
            int width = 0, height = 0;
            std::vector<std::uint32_t> pixels = ReadPng(bytes, width, height);
            texture->Resize(width, height);
            std::copy(pixels.begin(), pixels.end(), texture->Pixels().begin());
            return texture;
        });
}

Texture::Texture(int width, int height) {
    Resize(width, height);
}

void Texture::Resize(int newWidth, int newHeight) {
    if (newWidth < 0 || newHeight < 0) {
        throw ArgumentError(fmt::format("A texture cannot be {}x{} pixels", newWidth, newHeight));
    }
    // Pixels outside the old picture stay 0, transparent black.
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
    for (int y = 0; y < std::min(height, newHeight); ++y) {
        const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        // Rows start at different offsets when the width changes: from 4x4 to 2x3, row 1 moves
        // from index 4 to index 2, and two of its pixels are kept.
        std::copy(from, from + std::min(width, newWidth), resized.begin() + static_cast<std::ptrdiff_t>(y) * newWidth);
    }
    pixels = std::move(resized);
    width = newWidth;
    height = newHeight;
    MarkChanged();
}

void Texture::OnDisabled() {
    if (!gpuHandle) return;
    if (Renderer* renderer = Application::Current() ? App().FindService<Renderer>() : nullptr) renderer->Release(*this);
}

Colour Texture::GetPixel(int x, int y) const {
    // Checking the index alone would not do: in a texture 4 wide, (5, 0) would land on (1, 1).
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw OutOfRangeError(fmt::format("Pixel ({}, {}) is outside a {}x{} texture", x, y, width, height));
    }
    const std::uint32_t packed =
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    // The first channel is the lowest byte: 0xFF000080 gives 128/255, 0, 0 and 1.
    const auto channel = [&](int index) { return static_cast<float>((packed >> (8 * index)) & 0xFF) / 255; };
    return {channel(0), channel(1), channel(2), channel(3)};
}

void Texture::SetPixel(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw OutOfRangeError(fmt::format("Pixel ({}, {}) is outside a {}x{} texture", x, y, width, height));
    }
    // Packed has to put the first channel in the lowest byte, where GetPixel looks for it.
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
        colour.Packed();
}

}  // namespace Engine
