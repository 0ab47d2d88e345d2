/*
 * Opens a font file through FreeType the first time something is asked of it, and answers with
 * measures in pixels at `baseSize`. Every query goes through `Load`, which keeps the face, its
 * HarfBuzz counterpart and the figure spacing together in one `Face`. If the file cannot be read,
 * measures come back as 0 and handles as null. Characters the font lacks are looked up through its
 * fallbacks, each of which loads in the same lazy way.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace Engine {

namespace {

/// FreeType's library handle, made once and never changed after, so it needs no owner of its own.
FT_Library Library() {
    // Stays null if FreeType fails to start, which `Load` checks before it opens a face.
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

const std::filesystem::path fontFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

}  // namespace

struct Font::Face {
    // The shaper holds its own reference to the face, so FreeType frees the face once both are
    // released. Either may be null when loading stopped early.
    ~Face() {
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
    }

    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    // Stays 0 when the figures could not be measured, and `FigureShift` then gives nothing, even
    // if some of `figureGlyphs` are filled in.
    float figureAdvance = 0;
    std::array<std::uint32_t, 10> figureGlyphs{};
    std::array<float, 10> figureShifts{};

    /// Spaces the ten figures alike, or leaves them all alone when the font lacks one.
    void MeasureFigures();
};

void Font::Face::MeasureFigures() {
    struct Ink {
        float advance, left, width;
    };
    std::array<Ink, 10> inks{};
    for (int digit = 0; digit < 10; ++digit) {
        const std::uint32_t glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>('0' + digit));
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) != 0) return;
        const FT_Glyph_Metrics& metrics = face->glyph->metrics;
        // FreeType's metrics are in 64ths of a pixel, so 1472 becomes 23.
        inks[digit] = {static_cast<float>(metrics.horiAdvance) / 64, static_cast<float>(metrics.horiBearingX) / 64,
                       static_cast<float>(metrics.width) / 64};
        figureGlyphs[digit] = glyph;
    }
    // Figures that already share one advance keep shifts of 0. Exact comparison works because the
    // advances are whole 64ths.
    const bool tabular =
        std::all_of(inks.begin(), inks.end(), [&](const Ink& ink) { return ink.advance == inks[0].advance; });
    if (tabular) {
        figureAdvance = inks[0].advance;
        return;
    }
    const Ink& zero = inks[0];
    // The common advance is the widest ink plus the side bearings of the zero, a negative bearing
    // counting as none. A zero with advance 50, left 4 and width 40 has bearings 4 + 6 = 10; with
    // a widest ink of 42 the advance is 52.
    const float bearings = std::max(zero.left, 0.f) + std::max(zero.advance - zero.left - zero.width, 0.f);
    float widest = 0;
    for (const Ink& ink : inks) widest = std::max(widest, ink.width);
    figureAdvance = widest + bearings;
    for (int digit = 0; digit < 10; ++digit) {
        // Centres the ink in the common advance. With an advance of 52, a figure of width 20 and
        // left 6 shifts by 16 - 6 = 10, which leaves 16 on either side.
        figureShifts[digit] = (figureAdvance - inks[digit].width) / 2 - inks[digit].left;
    }
}

void Font::Describe(TypeBuilder<Font>& type) {
    type.Base<DataAsset>().Field("file", &Font::file).Field("fallbacks", &Font::fallbacks).Primary("file");
}

Font::Font() = default;
Font::~Font() = default;

// Does not touch the disk, so a wrong path shows only at the first query. The name is the file's
// stem, "Sans" for "fonts/Sans.ttf", and is taken before `file` is moved from.
std::shared_ptr<Font> Font::FromFile(std::string file) {
    auto font = MakeAsset<Font>();
    font->SetName(std::filesystem::path(file).stem().string());
    font->file = std::move(file);
    return font;
}

void Font::AddFallback(std::shared_ptr<Font> font) {
    if (!font || font.get() == this) throw ArgumentError("A font cannot fall back on nothing or on itself");
    fallbacks.push_back(std::move(font));
}

std::filesystem::path Font::FindFontFile(const std::string& name) {
    const std::filesystem::path given(name);
    // Only a bare file name is searched for; one with a folder is used as given.
    if (given.has_parent_path() || name.empty()) return given;
    std::error_code error;
    for (const auto& folder : fontFolders) {
        if (!std::filesystem::is_directory(folder, error)) continue;
        // The error code keeps unreadable folders from throwing. The first match wins, in the
        // order of `fontFolders`.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (error) break;
            if (it->path().filename() == given) return it->path();
        }
    }
    // Not found: the bare name goes back to the caller, so opening it is tried relative to the
    // working directory.
    return given;
}

Font::Face* Font::Load() const {
    if (face || triedLoading) return face.get();
    // Set before the attempt, so a font that fails is logged once and not tried again.
    triedLoading = true;
    const std::filesystem::path path = FindFontFile(file);
    auto loaded = std::make_unique<Face>();
    if (!Library() || FT_New_Face(Library(), path.c_str(), 0, &loaded->face) != 0) {
        Log::Error(fmt::format("Cannot read the font file \"{}\"", file));
        return nullptr;
    }
    // Must come before the shaper, which takes its scale from the face's current size, and before
    // the figures are measured. A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(loaded->face, 0, baseSize);
    loaded->shaper = hb_ft_font_create_referenced(loaded->face);
    // Unhinted outlines scale evenly to every size, which is what distance fields need.
    hb_ft_font_set_load_flags(loaded->shaper, FT_LOAD_NO_HINTING);
    loaded->MeasureFigures();
    face = std::move(loaded);
    loadedPath = path;
    return face.get();
}

bool Font::IsLoaded() const {
    return Load() != nullptr;
}

float Font::Ascender() const {
    const Face* loaded = Load();
    return loaded ? static_cast<float>(loaded->face->size->metrics.ascender) / 64 : 0;
}

float Font::Descender() const {
    const Face* loaded = Load();
    return loaded ? static_cast<float>(loaded->face->size->metrics.descender) / 64 : 0;
}

float Font::LineHeight() const {
    const Face* loaded = Load();
    return loaded ? static_cast<float>(loaded->face->size->metrics.height) / 64 : 0;
}

namespace {

/// Font units to pixels at the base size.
float FromUnits(const FT_Face face, long units) {
    // A stroke of 50 units in an em of 1000 comes to a twentieth of `baseSize`. A face without an
    // em size gives 0, which also avoids dividing by zero.
    return face->units_per_EM > 0 ? static_cast<float>(units) * Font::baseSize / static_cast<float>(face->units_per_EM)
                                  : 0;
}

}  // namespace

float Font::UnderlineThickness() const {
    const Face* loaded = Load();
    if (!loaded) return 0;
    const float thickness = FromUnits(loaded->face, loaded->face->underline_thickness);
    return thickness > 0 ? thickness : baseSize / 16.f;
}

float Font::UnderlinePosition() const {
    const Face* loaded = Load();
    if (!loaded) return 0;
    const float position = FromUnits(loaded->face, loaded->face->underline_position);
    // Positions are y up from the baseline, so an underline lies below 0; a value of 0 or more is
    // taken as missing and replaced by a tenth of the base size below.
    return position < 0 ? position : -baseSize / 10.f;
}

float Font::StrikeoutThickness() const {
    const Face* loaded = Load();
    if (!loaded) return 0;
    const auto* table = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(loaded->face, FT_SFNT_OS2));
    return table && table->yStrikeoutSize > 0 ? FromUnits(loaded->face, table->yStrikeoutSize) : UnderlineThickness();
}

float Font::StrikeoutPosition() const {
    const Face* loaded = Load();
    if (!loaded) return 0;
    // The table gives the top of the stroke.
    const auto* table = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(loaded->face, FT_SFNT_OS2));
    if (table && table->yStrikeoutPosition > 0) {
        // Half the thickness down from the top gives the middle of the stroke.
        return FromUnits(loaded->face, table->yStrikeoutPosition) - StrikeoutThickness() / 2;
    }
    return Ascender() * 0.3f;
}

float Font::FigureAdvance() const {
    const Face* loaded = Load();
    return loaded ? loaded->figureAdvance : 0;
}

std::optional<float> Font::FigureShift(std::uint32_t glyph) const {
    const Face* loaded = Load();
    // Glyph 0 stands for a missing character and is never a figure. A figure that needs no move
    // gives 0, which is not the same as no value.
    if (!loaded || loaded->figureAdvance <= 0 || glyph == 0) return std::nullopt;
    const auto found = std::find(loaded->figureGlyphs.begin(), loaded->figureGlyphs.end(), glyph);
    if (found == loaded->figureGlyphs.end()) return std::nullopt;
    return loaded->figureShifts[static_cast<std::size_t>(found - loaded->figureGlyphs.begin())];
}

std::uint32_t Font::GlyphIndex(char32_t codePoint) const {
    const Face* loaded = Load();
    return loaded ? FT_Get_Char_Index(loaded->face, codePoint) : 0;
}

// Searches depth first: each fallback tries its own fallbacks before the next one gets a turn.
const Font& Font::FontFor(char32_t codePoint) const {
    if (GlyphIndex(codePoint) != 0) return *this;
    for (const auto& fallback : fallbacks) {
        if (!fallback) continue;
        const Font& found = fallback->FontFor(codePoint);
        // A fallback that finds nothing returns itself, so its answer has to be checked again.
        // Likewise, a caller given this font back may still get glyph 0.
        if (found.GlyphIndex(codePoint) != 0) return found;
    }
    return *this;
}

// The face stays owned by this font, so the pointer must not outlive it or be released by the
// caller; the same goes for `HarfBuzzFont`.
void* Font::FreeTypeFace() const {
    const Face* loaded = Load();
    return loaded ? loaded->face : nullptr;
}

void* Font::HarfBuzzFont() const {
    const Face* loaded = Load();
    return loaded ? loaded->shaper : nullptr;
}

}  // namespace Engine
