#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/data_asset.h"

namespace Engine {

/// A typeface: one font file read by FreeType and shaped by HarfBuzz, with the faces to try for characters it lacks.
/// Its outlines are read once, at a base size; every size is that one scaled, since glyphs are drawn as distance
/// fields (see `GlyphAtlas`). A font whose file cannot be read logs that once and draws nothing.
class Font : public DataAsset {
public:
    static void Describe(TypeBuilder<Font>& type);

    /// The pixel size at which outlines are read, shaped and drawn into the atlas.
    static constexpr int baseSize = 48;

    Font();
    ~Font() override;

    /// A font read from a file: a path, or a bare file name that is looked for among the system's fonts.
    static std::shared_ptr<Font> FromFile(std::string file);

    const std::string& File() const { return file; }
    /// Tried in order for characters this font does not have, each with its own fallbacks after it.
    const std::vector<std::shared_ptr<Font>>& Fallbacks() const { return fallbacks; }
    void AddFallback(std::shared_ptr<Font> font);

    bool IsLoaded() const;
    /// Metrics in pixels at `baseSize`: above the baseline, below it (negative), and from one baseline to the next.
    float Ascender() const;
    float Descender() const;
    float LineHeight() const;
    /// Where the centre of an underline and of a strike-through line lies above the baseline (below it when
    /// negative), and how thick each is, in pixels at `baseSize`; from the font's own tables where it has them.
    float UnderlinePosition() const;
    float UnderlineThickness() const;
    float StrikeoutPosition() const;
    float StrikeoutThickness() const;

    /// Figures "0" to "9" share one advance, in pixels at `baseSize`, so that numbers read evenly and one that counts
    /// keeps its width: the font's own where its figures share one already, else the widest figure's ink with the
    /// side bearings of the zero. 0 for a font without all ten.
    float FigureAdvance() const;
    /// For one of the ten figures' glyphs, how far its ink moves right (left when negative) to sit in the middle of
    /// `FigureAdvance`; nothing for any other glyph.
    std::optional<float> FigureShift(std::uint32_t glyph) const;

    /// The font's glyph for a character, or 0 when it has none.
    std::uint32_t GlyphIndex(char32_t codePoint) const;
    /// The first of this font and its fallbacks, depth first, that has a glyph for the character; this font when none.
    const Font& FontFor(char32_t codePoint) const;

    /// For the shaper and the atlas: FreeType's face and HarfBuzz's font, sized to `baseSize`; null if not loaded.
    void* FreeTypeFace() const;
    void* HarfBuzzFont() const;

    /// The file it was read from, once loaded.
    const std::filesystem::path& LoadedPath() const { return loadedPath; }

    /// Resolves a bare file name against the system's font folders; the name itself when nothing matches.
    static std::filesystem::path FindFontFile(const std::string& name);

private:
    struct Face;
    Face* Load() const;

    std::string file;
    std::vector<std::shared_ptr<Font>> fallbacks;
    mutable std::unique_ptr<Face> face;
    mutable std::filesystem::path loadedPath;
    mutable bool triedLoading = false;
};

}  // namespace Engine
