/*
 * Gives images a texture, a rectangle in it and nine-slice borders, either supplied through Create
 * or drawn on first use. The accessors that depend on the drawing call Realise first, which
 * rasterises an icon glyph or a rounded shape into a page of the shared SpriteAtlas and then fills
 * in `texture` and `rect`. Those fields are mutable because this happens behind const methods. The
 * atlas and the icon font come from the application's services, so these must exist before a
 * described sprite is first read.
 */
#include "engine/canvas/sprite.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/text/font_library.h"

namespace Engine {

void Sprite::Describe(TypeBuilder<Sprite>& type) {
    type.Base<DataAsset>()
        .Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("border", &Sprite::border)
        .Field("padding", &Sprite::padding)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Field("shape", &Sprite::shape)
        .Field("shapeSize", &Sprite::shapeSize)
        .Field("radius", &Sprite::radius)
        .Field("shadowSize", &Sprite::shadowSize)
        .Field("shadowOffset", &Sprite::shadowOffset)
        .Field("shadowAlpha", &Sprite::shadowAlpha)
        .Field("icon", &Sprite::icon)
        .Field("iconSize", &Sprite::iconSize)
        .Field("iconFont", &Sprite::iconFont);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector4 border,
                                       float pixelsPerUnit) {
    if (!texture) throw ArgumentNullError("A sprite needs a texture");
    auto sprite = MakeAsset<Sprite>();
    // The size is read here, before the texture is moved from below.
    sprite->rect = rect.width > 0 && rect.height > 0
                       ? rect
                       : Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    sprite->border = border;
    sprite->pixelsPerUnit = pixelsPerUnit;
    // Keeps Realise from drawing over the texture that was given.
    sprite->realised = true;
    return sprite;
}

Texture& SpriteAtlas::Place(int width, int height, int& x, int& y) {
    int page = 0;
    if (!packer.Place(width, height, page, x, y)) {
        throw ArgumentError(fmt::format("A sprite of {}x{} pixels does not fit the atlas", width, height));
    }
    return *packer.Pages()[page];
}

namespace {

/// Distance from a point to a rounded rectangle centred on the origin, negative inside.
float RoundedBoxDistance(Vector2 point, Vector2 halfSize, float radius) {
    // Shrinks the box by the radius, measures to that and takes the radius off again. For a half
    // size of 50 and a radius of 16, the point (50, 0) gives q = (16, -34) and a distance of 16 -
    // 16 = 0, just on the edge.
    const Vector2 q = glm::abs(point) - halfSize + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// Grey fills the three low bytes and alpha the top one, where ReadAlpha looks for it: Pack(1, 0.5)
// is 0x80FFFFFF.
std::uint32_t Pack(float grey, float alpha) {
    const auto channel = static_cast<std::uint32_t>(std::lround(Clamp01(grey) * 255));
    const auto a = static_cast<std::uint32_t>(std::lround(Clamp01(alpha) * 255));
    return channel | (channel << 8) | (channel << 16) | (a << 24);
}

/// The glyph of the icon font for a ligature name or a "U+XXXX" code point, or 0.
std::uint32_t IconGlyph(const Font& font, const std::string& name) {
    // "U+E8B8" is read as hexadecimal 0xE8B8; a bare "U+" has no digits and is shaped as a name.
    if (name.size() > 2 && (name[0] == 'U' || name[0] == 'u') && name[1] == '+') {
        return font.GlyphIndex(static_cast<char32_t>(std::stoul(name.substr(2), nullptr, 16)));
    }
    auto* shaper = static_cast<hb_font_t*>(font.HarfBuzzFont());
    if (!shaper) return 0;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, name.data(), static_cast<int>(name.size()), 0, static_cast<int>(name.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    // After shaping, `codepoint` holds a glyph index. A known name collapses into one ligature
    // glyph; more than one means that the font has no such ligature.
    const std::uint32_t glyph = count == 1 ? infos[0].codepoint : 0;
    hb_buffer_destroy(buffer);
    return glyph;
}

}  // namespace

void Sprite::Realise() const {
    if (realised) return;
    // Set before drawing, so an icon that cannot be found is reported once and not on every read.
    realised = true;
    if (!icon.empty()) {
        const std::shared_ptr<Font> font = iconFont ? iconFont : App().Service<FontLibrary>().IconFont();
        const std::uint32_t glyph = font ? IconGlyph(*font, icon) : 0;
        auto* face = font ? static_cast<FT_Face>(font->FreeTypeFace()) : nullptr;
        const int pixels = std::max(4, static_cast<int>(iconSize));
        if (!glyph || !face) {
            Log::Error(fmt::format("The icon font has no icon \"{}\"", icon));
            return;
        }
        // The icon fills a square of its size, drawn at that size and restored to the base size after.
        FT_Set_Pixel_Sizes(face, 0, pixels);
        const bool drawn = FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0 &&
                           FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
        const FT_Bitmap bitmap = face->glyph->bitmap;
        const int left = face->glyph->bitmap_left, top = face->glyph->bitmap_top;
        // FreeType gives these metrics in 64ths of a pixel.
        const int ascender = static_cast<int>(face->size->metrics.ascender / 64);
        const int descender = static_cast<int>(face->size->metrics.descender / 64);
        int x = 0, y = 0;
        Texture& page = App().Service<SpriteAtlas>().Place(pixels, pixels, x, y);
        if (drawn) {
            // Centre the glyph's box vertically in the square the way the font's em box would.
            const int baseline = (pixels - (ascender - descender)) / 2 - descender;
            for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
                // The bitmap's first row is its top one and the atlas counts from the bottom, so
                // rows are flipped.
                const int py = baseline + top - 1 - row;
                // Parts outside the square are cut, or they would overwrite neighbouring sprites.
                if (py < 0 || py >= pixels) continue;
                for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                    const int px = left + column;
                    if (px < 0 || px >= pixels) continue;
                    const float alpha = bitmap.buffer[row * bitmap.pitch + column] / 255.f;
                    page.Pixels()[(y + py) * page.Width() + x + px] = Pack(1, alpha);
                }
            }
        }
        // The face belongs to the font, which expects its base size; this runs even if the glyph
        // failed to render.
        FT_Set_Pixel_Sizes(face, 0, Font::baseSize);
        page.MarkChanged();
        texture = Share(page);
        rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(pixels), static_cast<float>(pixels)};
        return;
    }
    if (shape == Shape::None) return;

    const Vector2 body = glm::max(shapeSize, Vector2(2));
    // A radius over half the shorter side is cut to that: 40 on a body of 64x48 becomes 24.
    const float corner =
        shape == Shape::Circle ? std::min(body.x, body.y) / 2 : std::min(radius, std::min(body.x, body.y) / 2);
    // Room on every side for the shadow at its furthest: a size of 8 with an offset of (0, -4)
    // gives 12, so a body of 64 takes 88 pixels.
    const float margin = std::ceil(shadowSize + std::max(std::abs(shadowOffset.x), std::abs(shadowOffset.y)));
    const int width = static_cast<int>(std::ceil(body.x + 2 * margin));
    const int height = static_cast<int>(std::ceil(body.y + 2 * margin));
    int x = 0, y = 0;
    Texture& page = App().Service<SpriteAtlas>().Place(width, height, x, y);
    const Vector2 centre = Vector2(width, height) / 2.f;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const Vector2 point = Vector2(px + 0.5f, py + 0.5f) - centre;
            // Turns distance into coverage over one pixel: full at -0.5, half on the edge, none at
            // 0.5.
            const float inside = Clamp01(0.5f - RoundedBoxDistance(point, body / 2.f, corner));
            float shadow = 0;
            if (shadowSize > 0) {
                const float distance = RoundedBoxDistance(point - shadowOffset, body / 2.f, corner);
                // The fade is centred on the shadow's edge. For a size of 8 it runs from full
                // strength 4 pixels inside to nothing 4 pixels outside.
                shadow = shadowAlpha * (1 - SmoothStep(0, 1, (distance + shadowSize * 0.5f) / shadowSize));
            }
            const float alpha = inside + shadow * (1 - inside);
            // White over a black shadow, with the colour not multiplied by alpha. Coverage 0.5
            // over shadow 0.25 gives alpha 0.625 and grey 0.8. A clear pixel takes 1 to avoid
            // dividing by zero.
            const float grey = alpha > 0 ? inside / alpha : 1;
            page.Pixels()[(y + py) * page.Width() + x + px] = Pack(grey, alpha);
        }
    }
    page.MarkChanged();
    texture = Share(page);
    rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
    // The corners and the shadow stay whole however the sprite is stretched.
    const float edge = margin + corner + 1;
    // A border set by content is kept.
    if (border == Vector4(0)) border = Vector4(edge);
}

const Texture* Sprite::GetTexture() const {
    Realise();
    return texture.get();
}

const Rect& Sprite::TextureRect() const {
    Realise();
    return rect;
}

Vector4 Sprite::Border() const {
    Realise();
    return border;
}

Vector4 Sprite::Padding() const {
    // Drawing does not change the padding, so it can be read without Realise.
    return padding;
}

Vector4 Sprite::OuterUv() const {
    Realise();
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return Vector4(0);
    const Vector2 scale(1.f / static_cast<float>(texture->Width()), 1.f / static_cast<float>(texture->Height()));
    // Relative to the whole texture: a 64x64 rectangle at (128, 64) on a page of 512 gives (0.25,
    // 0.125, 0.375, 0.25).
    return Vector4(rect.Min() * scale, rect.Max() * scale);
}

Vector4 Sprite::InnerUv() const {
    Realise();
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return Vector4(0);
    const Vector2 scale(1.f / static_cast<float>(texture->Width()), 1.f / static_cast<float>(texture->Height()));
    return Vector4((rect.Min() + Vector2(border.x, border.y)) * scale,
                   (rect.Max() - Vector2(border.z, border.w)) * scale);
}

Vector2 Sprite::MinSize() const {
    const Vector4 edges = Border();
    return {edges.x + edges.z, edges.y + edges.w};
}

float Sprite::ReadAlpha(Vector2 uv) const {
    const Texture* shown = GetTexture();
    // Without a texture every point counts as opaque.
    if (!shown || shown->Width() == 0 || shown->Height() == 0) return 1;
    // Pixel centres lie at half coordinates. On a width of 4, u = 0.5 gives 1.5, an even blend of
    // pixels 1 and 2. Clamping repeats the edge pixels beyond the outermost centres.
    const float fx = Clamp(uv.x * static_cast<float>(shown->Width()) - 0.5f, 0, static_cast<float>(shown->Width() - 1));
    const float fy =
        Clamp(uv.y * static_cast<float>(shown->Height()) - 0.5f, 0, static_cast<float>(shown->Height() - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, shown->Width() - 1), y1 = std::min(y0 + 1, shown->Height() - 1);
    const auto alpha = [&](int x, int y) {
        return static_cast<float>(shown->Pixels()[y * shown->Width() + x] >> 24) / 255;
    };
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    return std::lerp(std::lerp(alpha(x0, y0), alpha(x1, y0), tx), std::lerp(alpha(x0, y1), alpha(x1, y1), tx), ty);
}

}  // namespace Engine
