#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/text/distance_field.h"
#include "engine/text/shelf_packer.h"

namespace Engine {

class Font;
class Texture;

/// One glyph as drawn into the atlas: where it lies, in texture coordinates from 0 to 1, and where its box sits
/// relative to the pen on the baseline, in pixels at `Font::baseSize`, spread included.
struct AtlasGlyph {
    int page = 0;
    Vector2 uvMin, uvMax;
    Vector2 offset;  ///< Of the box's lower-left corner from the pen.
    Vector2 size;
    bool empty = true;  ///< A space, or a glyph that could not be drawn: nothing to draw.
};

/// The distance-field glyphs of every font, drawn on first use into shared pages and kept: making one takes a few
/// tenths of a millisecond (`DistanceField`), reading it again nothing. What it makes it also appends to a file per
/// font in its cache folder (the data folder's "glyphs", by default), so that a later run reads glyphs in place of
/// drawing them. A texture's alpha holds the distance, 0.5 on the outline, rising inside by `1 / (2 * spread)` a pixel
/// at the base size. Reach it as `App().Service<GlyphAtlas>()`; main thread only.
class GlyphAtlas {
public:
    static constexpr int pageSize = 1024;
    /// Pixels at the base size over which the distance runs from the edge to either extreme.
    static constexpr int spread = 8;

    GlyphAtlas();
    ~GlyphAtlas();

    /// Where glyph files are kept; none keeps nothing. Only glyphs made afterwards use it.
    void SetCacheFolder(std::filesystem::path folder);

    /// Pixels at the base size by which a bold glyph is thicker, and its advance longer: a whole, even number.
    static constexpr float boldStrength = 2;

    /// The glyph, drawing it first if needed, thickened when bold. A glyph that cannot be drawn comes back empty.
    const AtlasGlyph& Glyph(const Font& font, std::uint32_t glyphIndex, bool bold = false);
    /// A horizontal bar that many pixels thick at the base size, as a distance field across its height with the
    /// spread above and below it, for underlines. Sample it along its middle column; stretch it to any length.
    const AtlasGlyph& Bar(float thickness);
    /// Draws now the glyphs that `text` shapes to, so that showing it later costs nothing.
    void Bake(const Font& font, std::string_view text);

    const std::vector<std::shared_ptr<Texture>>& Pages() const { return packer.Pages(); }
    /// Glyphs drawn so far, and the time that took; glyphs read from the cache.
    int GlyphsMade() const { return glyphsMade; }
    int GlyphsRead() const { return glyphsRead; }
    double MillisecondsSpent() const { return millisecondsSpent; }
    /// Moves on whenever a glyph is added.
    std::uint32_t Version() const { return version; }

private:
    /// Bold glyphs are kept in memory under their index with this bit set, made from the plain ones; bars, which
    /// belong to no font, under their thickness in quarters of a pixel with `barBit`.
    static constexpr std::uint32_t boldBit = 0x80000000u, barBit = 0x40000000u;

    struct Key {
        const Font* font;
        std::uint32_t glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.font) ^ (std::hash<std::uint32_t>()(key.glyph) * 0x9E3779B1u);
        }
    };

    /// A glyph's distances, and its box's place relative to the pen.
    using Bitmap = DistanceFieldBitmap;
    struct FontCache {
        std::filesystem::path file;  ///< Empty when nothing is kept, or once the file could not be written.
        bool valid = false;          ///< The file holds glyphs drawn as this atlas draws them, and ends whole.
        std::ofstream out;           ///< Opened by the first glyph appended.
        std::unordered_map<std::uint32_t, Bitmap> glyphs;
    };

    AtlasGlyph Make(const Font& font, std::uint32_t glyphIndex, bool bold);
    /// The plain glyph's bitmap, read from the cache or drawn and kept; null without a face. A bold glyph's read of
    /// its plain one is not counted.
    const Bitmap* Draw(const Font& font, std::uint32_t glyphIndex, bool countRead);
    AtlasGlyph Place(const Bitmap& bitmap);
    FontCache& CacheOf(const Font& font);
    void Store(FontCache& cache, std::uint32_t glyphIndex, const Bitmap& bitmap);

    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs;
    /// Distances below the outline read as transparent white, so that filtering at a glyph's border stays clean.
    ShelfPacker packer{pageSize, "glyphs", 0x00FFFFFFu};
    std::unordered_map<const Font*, FontCache> caches;
    std::filesystem::path cacheFolder;
    int glyphsMade = 0, glyphsRead = 0;
    double millisecondsSpent = 0;
    std::uint32_t version = 0;
};

}  // namespace Engine
