#include "engine/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/render/texture.h"
#include "engine/text/font.h"

namespace Engine {

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::Glyph(const Font& font, std::uint32_t glyphIndex) {
    const Key key{&font, glyphIndex};
    if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    return glyphs.emplace(key, Make(font, glyphIndex)).first->second;
}

void GlyphAtlas::Bake(const Font& font, std::string_view text) {
    auto* shaper = static_cast<hb_font_t*>(font.HarfBuzzFont());
    if (!shaper) return;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    for (unsigned i = 0; i < count; ++i) Glyph(font, infos[i].codepoint);
    hb_buffer_destroy(buffer);
}

AtlasGlyph GlyphAtlas::Make(const Font& font, std::uint32_t glyphIndex) {
    auto* face = static_cast<FT_Face>(font.FreeTypeFace());
    if (!face) return {};
    const auto started = std::chrono::steady_clock::now();
    AtlasGlyph glyph;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
        face->glyph->outline.n_points == 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) {
        return glyph;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    int page = 0, x = 0, y = 0;
    if (width == 0 || height == 0 || !packer.Place(width, height, page, x, y)) return glyph;

    // FreeType writes rows from the top; the texture keeps them from the bottom.
    Texture& texture = *packer.Pages()[page];
    const auto pixels = texture.Pixels();
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
        std::uint32_t* target = pixels.data() + (y + height - 1 - row) * pageSize + x;
        for (int column = 0; column < width; ++column) {
            target[column] = 0x00FFFFFFu | (static_cast<std::uint32_t>(source[column]) << 24);
        }
    }
    texture.MarkChanged();

    glyph.empty = false;
    glyph.page = page;
    glyph.uvMin = Vector2(x, y) / static_cast<float>(pageSize);
    glyph.uvMax = Vector2(x + width, y + height) / static_cast<float>(pageSize);
    glyph.size = Vector2(width, height);
    glyph.offset = Vector2(face->glyph->bitmap_left, face->glyph->bitmap_top - height);
    ++glyphsMade;
    ++version;
    millisecondsSpent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return glyph;
}

}  // namespace Engine
