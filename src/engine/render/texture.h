#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"
#include "engine/scene/data_asset.h"

namespace Engine {

/// An image in memory, RGBA with 8 bits a channel and straight alpha, rows from the bottom up. The renderer uploads it
/// on first use and again whenever `Version` has moved on. A render target is a texture whose pixels the GPU writes.
class Texture : public DataAsset {
public:
    enum class Filter { Point, Bilinear };
    BOOST_DESCRIBE_NESTED_ENUM(Filter, Point, Bilinear)

    static void Describe(TypeBuilder<Texture>& type);

    Texture() = default;
    Texture(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    /// Keeps what fits and clears the rest.
    void Resize(int newWidth, int newHeight);

    std::span<std::uint32_t> Pixels() { return pixels; }
    std::span<const std::uint32_t> Pixels() const { return pixels; }
    Colour GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Colour colour);
    /// Call after writing pixels, so that the renderer uploads them again.
    void MarkChanged() { ++version; }
    std::uint32_t Version() const { return version; }

    /// Frees its copy on the GPU.
    void OnDisabled() override;

    Filter filter = Filter::Bilinear;
    bool mipmaps = false;
    bool isRenderTarget = false;
    /// For the renderer: its handle for this texture, or 0.
    std::uint32_t gpuHandle = 0;

private:
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  ///< Packed as `Colour::Packed`.
    std::uint32_t version = 1;
};

}  // namespace Engine
