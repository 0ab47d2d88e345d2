/*
 * Draws a UI draw list on the CPU into an array of float colours, so that tests can look at pixels
 * or save a picture without a graphics device. Draw splits the batches into triangles, and
 * Triangle clips, samples, shades and blends each one over what is already there, so the order of
 * the list decides what ends up on top. Row 0 is the bottom of the picture; WritePng turns the
 * rows over.
 */
#include "draw_list_raster.h"

#include <stb_image_write.h>

#include "engine/render/texture.h"
#include "engine/text/glyph_atlas.h"

namespace Testing {

using namespace Engine;

namespace {

// Red sits in the lowest byte and alpha in the highest: 0xFF0000FF is opaque red.
Vector4 Unpack(std::uint32_t packed) {
    return Vector4(packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, packed >> 24) / 255.f;
}

// Bilinear sampling, clamped at the borders. A missing or empty texture counts as white, which
// leaves the vertex colour unchanged.
Vector4 Sample(const Texture* texture, Vector2 uv) {
    if (!texture || texture->Width() == 0) return Vector4(1);
    const int w = texture->Width(), h = texture->Height();
    // Texel centres lie at half steps: at a width of 4, a u of 0.5 gives 1.5, midway between
    // texels 1 and 2.
    const float fx = Clamp(uv.x * static_cast<float>(w) - 0.5f, 0, static_cast<float>(w - 1));
    const float fy = Clamp(uv.y * static_cast<float>(h) - 0.5f, 0, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const auto at = [&](int x, int y) { return Unpack(texture->Pixels()[y * w + x]); };
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    return glm::mix(glm::mix(at(x0, y0), at(x1, y0), tx), glm::mix(at(x0, y1), at(x1, y1), tx), ty);
}

}  // namespace

DrawListRaster::DrawListRaster(int width, int height, Colour background)
    : width(width),
      height(height),
      pixels(static_cast<std::size_t>(width) * height, Vector4(background.r, background.g, background.b, 1)) {}

void DrawListRaster::Draw(const UiDrawList& list) {
    for (const UiBatch& batch : list.batches) {
        // Only whole triangles are drawn; with 7 indices the last one is left over.
        for (std::uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount + 0; i += 3) {
            Triangle(list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                     list.vertices[list.indices[i + 2]], batch);
        }
    }
}

void DrawListRaster::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiBatch& batch) {
    const Vector2 p0 = a.position, p1 = b.position, p2 = c.position;
    // Twice the signed area. Its sign cancels in the divisions below, so either winding is drawn,
    // and skipping tiny values avoids dividing by zero.
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::abs(area) < 1e-6f) return;
    Vector2 low = glm::min(p0, glm::min(p1, p2)), high = glm::max(p0, glm::max(p1, p2));
    // A clip of zero width means no clipping, here and in the test per pixel.
    if (batch.clip.width > 0 && batch.clip.height > 0) {
        low = glm::max(low, batch.clip.Min());
        high = glm::min(high, batch.clip.Max());
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x))),
              x1 = std::min(width - 1, static_cast<int>(std::ceil(high.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y))),
              y1 = std::min(height - 1, static_cast<int>(std::ceil(high.y)));
    // The texture's scale on the screen, constant over a triangle: what a shader's derivatives would give.
    const Vector2 duvdx = ((b.uv - a.uv) * (p2.y - p0.y) - (c.uv - a.uv) * (p1.y - p0.y)) / area;
    const Vector2 duvdy = ((c.uv - a.uv) * (p1.x - p0.x) - (b.uv - a.uv) * (p2.x - p0.x)) / area;
    const float texels = std::max(glm::length(duvdx), glm::length(duvdy)) *
                         static_cast<float>(batch.texture ? batch.texture->Width() : 1);
    // Change of the distance field across one screen pixel, taking the field to move by 0.5 over
    // spread texels.
    const float fieldPerPixel = texels * 0.5f / GlyphAtlas::spread;
    const Vector4 ca = Unpack(a.colour), cb = Unpack(b.colour), cc = Unpack(c.colour);
    const Vector4 outline = Unpack(batch.outlineColour);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The bounds were rounded outward to whole pixels, so each centre is tested against
            // the clip again.
            if (batch.clip.width > 0 && !batch.clip.Contains(p)) continue;
            const float w1 = ((p.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p.y - p0.y)) / area;
            const float w2 = ((p1.x - p0.x) * (p.y - p0.y) - (p.x - p0.x) * (p1.y - p0.y)) / area;
            const float w0 = 1 - w1 - w2;
            // The small tolerance keeps rounding from opening gaps along an edge that two
            // triangles share.
            if (w0 < -1e-5f || w1 < -1e-5f || w2 < -1e-5f) continue;
            const Vector2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
            const Vector4 colour = ca * w0 + cb * w1 + cc * w2;
            const Vector4 texel = Sample(batch.texture, uv);
            Vector4 source;
            if (batch.shading == UiShading::DistanceField) {
                // Half the width of the ramp around 0.5: an edge of 0.1 fades from 0.4 to 0.6.
                // Softness can widen the ramp but never narrow it below one pixel.
                const float edge = std::max(fieldPerPixel * 0.5f, batch.softness);
                const float fill = SmoothStep(0, 1, (texel.a - 0.5f + edge) / (2 * edge));
                if (batch.outlineWidth > 0) {
                    // The outline moves the threshold outward: a width of 0.1 puts its middle at
                    // 0.4. Inside that shape, fill blends from the outline colour to the face
                    // colour.
                    const float outer = SmoothStep(0, 1, (texel.a - 0.5f + batch.outlineWidth + edge) / (2 * edge));
                    const Vector3 rgb = glm::mix(Vector3(outline), Vector3(colour), fill);
                    source = Vector4(rgb, outer * glm::mix(outline.a, colour.a, fill));
                } else {
                    source = Vector4(Vector3(colour), colour.a * fill);
                }
            } else if (batch.shading == UiShading::Greyscale) {
                const float grey = texel.r * 0.299f + texel.g * 0.587f + texel.b * 0.114f;
                source = Vector4(Vector3(grey), texel.a) * colour;
            } else {
                source = texel * colour;
            }
            Vector4& target = pixels[static_cast<std::size_t>(y) * width + x];
            // Source alpha is not premultiplied: at 0.25 a quarter of the source joins three
            // quarters of the target. The picture itself stays opaque.
            target = Vector4(Vector3(source) * source.a + Vector3(target) * (1 - source.a), 1);
        }
    }
}

// The coordinates must lie inside the picture, as they are not checked; y counts up from the
// bottom.
Colour DrawListRaster::At(int x, int y) const {
    const Vector4& p = pixels[static_cast<std::size_t>(y) * width + x];
    return {p.r, p.g, p.b, p.a};
}

void DrawListRaster::WritePng(const std::filesystem::path& path) const {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Vector4& p = pixels[static_cast<std::size_t>(height - 1 - y) * width + x];
            for (int c = 0; c < 4; ++c) {
                // Clamping comes first, since a value above 1 would not fit in a byte; 0.5 becomes
                // 128.
                bytes[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<unsigned char>(std::lround(Clamp01(p[c]) * 255));
            }
        }
    }
    std::filesystem::create_directories(path.parent_path());
    stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4);
}

}  // namespace Testing
