#include "engine/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <fstream>

#include "engine/render/texture.h"
#include "engine/text/font.h"

namespace Engine {

namespace {

/// Begins a glyph file; its last character counts the ways glyphs have been drawn and kept, so that a file of an older
/// way is drawn again rather than mixed in.
constexpr char magic[8] = {'K', 'G', 'L', 'Y', 'P', 'H', 'S', '3'};

/// FNV-1a, ending each glyph's record: damage that leaves a record whole in length still shows.
std::uint32_t Checksum(const void* bytes, std::size_t size, std::uint32_t hash = 2166136261u) {
    const auto* each = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ each[i]) * 16777619u;
    return hash;
}

/// What a record holds before its distances, in the order written.
#pragma pack(push, 1)
struct RecordHead {
    std::uint32_t glyph;
    std::int32_t left, top;
    std::uint16_t width, height;
};
#pragma pack(pop)

/// Names a font's file by what its glyphs depend on: the font file, its size, and how they are drawn.
std::string CacheName(const std::filesystem::path& fontFile) {
    std::error_code error;
    const auto size = std::filesystem::file_size(fontFile, error);
    const std::string key =
        fmt::format("{}|{}|{}|{}", fontFile.string(), error ? 0 : size, Font::baseSize, GlyphAtlas::spread);
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return fmt::format("{:016x}.glyphs", hash);
}

template <class T>
bool ReadValue(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

template <class T>
void WriteValue(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

GlyphAtlas::GlyphAtlas() {
    if (auto* application = Application::Current(); application && !application->DataFolder().empty()) {
        cacheFolder = application->DataFolder() / "glyphs";
    }
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::SetCacheFolder(std::filesystem::path folder) {
    cacheFolder = std::move(folder);
    caches.clear();
}

const AtlasGlyph& GlyphAtlas::Glyph(const Font& font, std::uint32_t glyphIndex, bool bold) {
    const Key key{&font, bold ? glyphIndex | boldBit : glyphIndex};
    if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    return glyphs.emplace(key, Make(font, glyphIndex, bold)).first->second;
}

const AtlasGlyph& GlyphAtlas::Bar(float thickness) {
    const int quarters = std::clamp(static_cast<int>(std::lround(thickness * 4)), 1, 4 * pageSize / 4);
    const Key key{nullptr, barBit | static_cast<std::uint32_t>(quarters)};
    if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    // The distance runs across the bar's height only: 0.5 on either edge, as glyphs have it.
    const float bar = static_cast<float>(quarters) / 4;
    Bitmap bitmap;
    bitmap.width = 4;
    bitmap.height = static_cast<int>(std::ceil(bar)) + 2 * spread;
    const float margin = (static_cast<float>(bitmap.height) - bar) / 2;
    bitmap.values.resize(std::size_t(bitmap.width) * bitmap.height);
    for (int row = 0; row < bitmap.height; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        const float inside = std::min(y - margin, margin + bar - y);
        const float value = Clamp01(0.5f + inside / (2 * spread));
        std::fill_n(bitmap.values.data() + row * bitmap.width, bitmap.width,
                    static_cast<std::uint8_t>(std::lround(value * 255)));
    }
    return glyphs.emplace(key, Place(bitmap)).first->second;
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

GlyphAtlas::FontCache& GlyphAtlas::CacheOf(const Font& font) {
    auto [found, created] = caches.try_emplace(&font);
    FontCache& cache = found->second;
    if (!created || cacheFolder.empty() || font.LoadedPath().empty()) return cache;
    cache.file = cacheFolder / CacheName(font.LoadedPath());
    std::ifstream in(cache.file, std::ios::binary);
    char header[sizeof magic] = {};
    if (!in || !in.read(header, sizeof header) || !std::equal(header, header + sizeof header, magic)) return cache;
    cache.valid = true;
    // A record cut short by a crash while writing, or damaged since, ends the reading; the glyphs before it are good,
    // and the file is cut back to them so that what is appended next can be read.
    std::streamoff good = in.tellg();
    while (true) {
        RecordHead head{};
        if (!ReadValue(in, head) || head.width > DistanceField::largestSide ||
            head.height > DistanceField::largestSide) {
            break;
        }
        Bitmap bitmap{head.left, head.top, head.width, head.height,
                      std::vector<std::uint8_t>(std::size_t{head.width} * head.height)};
        std::uint32_t check = 0;
        if (!in.read(reinterpret_cast<char*>(bitmap.values.data()),
                     static_cast<std::streamsize>(bitmap.values.size())) ||
            !ReadValue(in, check) ||
            check != Checksum(bitmap.values.data(), bitmap.values.size(), Checksum(&head, sizeof head))) {
            break;
        }
        cache.glyphs.insert_or_assign(head.glyph, std::move(bitmap));
        good = in.tellg();
    }
    in.close();
    std::error_code error;
    if (std::filesystem::file_size(cache.file, error) != static_cast<std::uintmax_t>(good) && !error) {
        std::filesystem::resize_file(cache.file, static_cast<std::uintmax_t>(good), error);
    }
    // Unless it could be cut back, appending would go on after the damage, where nothing is read.
    if (error) cache.valid = false;
    return cache;
}

void GlyphAtlas::Store(FontCache& cache, std::uint32_t glyphIndex, const Bitmap& bitmap) {
    if (cache.file.empty()) return;
    if (!cache.out.is_open()) {
        std::error_code error;
        std::filesystem::create_directories(cache.file.parent_path(), error);
        // A file that is missing, of an older kind or not one of ours starts again.
        cache.out.open(cache.file, std::ios::binary | (cache.valid ? std::ios::app : std::ios::trunc));
        if (!cache.out) {
            cache.file.clear();
            return;
        }
        if (!cache.valid) cache.out.write(magic, sizeof magic);
        cache.valid = true;
    }
    std::ofstream& out = cache.out;
    const RecordHead head{glyphIndex, static_cast<std::int32_t>(bitmap.left), static_cast<std::int32_t>(bitmap.top),
                          static_cast<std::uint16_t>(bitmap.width), static_cast<std::uint16_t>(bitmap.height)};
    WriteValue(out, head);
    out.write(reinterpret_cast<const char*>(bitmap.values.data()), static_cast<std::streamsize>(bitmap.values.size()));
    WriteValue(out, Checksum(bitmap.values.data(), bitmap.values.size(), Checksum(&head, sizeof head)));
    // Each glyph reaches the file at once, so that a run that ends abruptly keeps what it drew.
    out.flush();
}

AtlasGlyph GlyphAtlas::Make(const Font& font, std::uint32_t glyphIndex, bool bold) {
    const Bitmap* plain = Draw(font, glyphIndex, !bold);
    if (!plain) return {};
    if (!bold) return Place(*plain);
    // Bold moves the outline out through the distances, by half the strength on each side, and the box right by that
    // much so that the ink starts where the plain glyph's does. Outlines thickened before drawing overlap themselves,
    // which the distance field does not survive.
    Bitmap thick = *plain;
    const int shift = static_cast<int>(boldStrength / 2);
    const int raise = static_cast<int>(std::lround(static_cast<float>(shift) * 255 / (2 * spread)));
    for (std::uint8_t& value : thick.values) value = static_cast<std::uint8_t>(std::min(255, value + raise));
    thick.left += shift;
    return Place(thick);
}

const GlyphAtlas::Bitmap* GlyphAtlas::Draw(const Font& font, std::uint32_t glyphIndex, bool countRead) {
    auto* face = static_cast<FT_Face>(font.FreeTypeFace());
    if (!face) return nullptr;
    FontCache& cache = CacheOf(font);
    if (auto found = cache.glyphs.find(glyphIndex); found != cache.glyphs.end()) {
        if (countRead) ++glyphsRead;
        return &found->second;
    }
    const auto started = std::chrono::steady_clock::now();
    Bitmap bitmap;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        face->glyph->outline.n_points > 0) {
        DistanceField field(spread, (face->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0);
        if (field.AddOutline(face->glyph->outline)) bitmap = field.Draw();
    }
    // A space is kept too, as an empty bitmap, so that it is not drawn again either.
    Store(cache, glyphIndex, bitmap);
    ++glyphsMade;
    millisecondsSpent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return &cache.glyphs.insert_or_assign(glyphIndex, std::move(bitmap)).first->second;
}

AtlasGlyph GlyphAtlas::Place(const Bitmap& bitmap) {
    AtlasGlyph glyph;
    int page = 0, x = 0, y = 0;
    if (bitmap.width == 0 || bitmap.height == 0 || !packer.Place(bitmap.width, bitmap.height, page, x, y)) return glyph;
    // Bitmaps keep rows from the top; the texture keeps them from the bottom.
    Texture& texture = *packer.Pages()[page];
    const auto pixels = texture.Pixels();
    for (int row = 0; row < bitmap.height; ++row) {
        const std::uint8_t* source = bitmap.values.data() + row * bitmap.width;
        std::uint32_t* target = pixels.data() + (y + bitmap.height - 1 - row) * pageSize + x;
        for (int column = 0; column < bitmap.width; ++column) {
            target[column] = 0x00FFFFFFu | (static_cast<std::uint32_t>(source[column]) << 24);
        }
    }
    texture.MarkChanged();
    glyph.empty = false;
    glyph.page = page;
    glyph.uvMin = Vector2(x, y) / static_cast<float>(pageSize);
    glyph.uvMax = Vector2(x + bitmap.width, y + bitmap.height) / static_cast<float>(pageSize);
    glyph.size = Vector2(bitmap.width, bitmap.height);
    glyph.offset = Vector2(bitmap.left, bitmap.top - bitmap.height);
    ++version;
    return glyph;
}

}  // namespace Engine
