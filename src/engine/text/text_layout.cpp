/*
 * Turns UTF-8 text into placed glyph quads in two stages. Shaping works at the font's base size
 * and knows nothing of the box, so one result can be wrapped again at many scales. Laying out then
 * picks a scale, breaks lines, and asks the atlas for each glyph, which may draw it at that
 * moment. Positions are in pixels with y upwards from the box's lower-left corner, and glyphs and
 * lines refer to the text by byte offset.
 */
#include "engine/text/text_layout.h"

#include <hb.h>

#include "engine/core/text.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"

namespace Engine {

namespace {

using Shaped = ShapedText::Glyph;
using Paragraph = ShapedText::Paragraph;

// Characters beside which a line may break without a space. The ranges take in kana, Hangul and
// the full-width forms as well as the ideographs proper.
bool IsIdeograph(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Being a space matters three times later: a line may break after it, it does not count in the
// width at a line's end, and bold does not widen it.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0 || c == 0x200B;
}

// The character starting at a byte offset, or 0 at the very end of the text; an offset beyond the
// end would make `substr` throw.
char32_t CodePointAt(std::string_view text, int offset) {
    std::string_view rest = text.substr(offset);
    return rest.empty() ? 0 : TakeCodePoint(rest);
}

/// Shapes one paragraph, cutting it into runs of one font each so that fallbacks get the characters they cover.
void ShapeParagraph(std::string_view text, int begin, int end, const Font& font, bool bold, hb_buffer_t* buffer,
                    Paragraph& paragraph) {
    // A bold glyph is wider by what thickened it, and so is its step to the next.
    const float extra = bold ? GlyphAtlas::boldStrength : 0;
    int runStart = begin;
    const Font* runFont = nullptr;
    const auto flush = [&](int runEnd) {
        // The first character always changes the font from none, so the first call has nothing to
        // shape yet.
        if (!runFont || runEnd <= runStart) return;
        auto* shaper = static_cast<hb_font_t*>(runFont->HarfBuzzFont());
        if (!shaper) return;
        hb_buffer_clear_contents(buffer);
        // HarfBuzz gets the whole text with the run marked inside it, so it sees the characters
        // around the run, and its clusters come back as byte offsets into the whole text, as
        // `CodePointAt` needs.
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), runStart, runEnd - runStart);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            // Glyphs and characters need not match one to one: a ligature is one glyph with the
            // offset of its first character, and several glyphs may share an offset.
            const int character = static_cast<int>(infos[i].cluster);
            const char32_t c = CodePointAt(text, character);
            const char32_t next = i + 1 < count ? CodePointAt(text, static_cast<int>(infos[i + 1].cluster)) : 0;
            const bool space = IsSpace(c);
            // Positions come in 64ths of a pixel at the base size: 1600 is an advance of 25.
            float advance = static_cast<float>(positions[i].x_advance) / 64;
            Vector2 offset = Vector2(positions[i].x_offset, positions[i].y_offset) / 64.f;
            // Figures take one common step, with their ink in its middle, whatever the font's own spacing.
            if (const std::optional<float> shift =
                    c >= '0' && c <= '9' ? runFont->FigureShift(infos[i].codepoint) : std::nullopt) {
                // This replaces the shaped advance, kerning included. `FigureShift` answers for
                // the ten figure glyphs only, so a digit drawn by some other glyph, such as a
                // ligature, keeps its shaped advance.
                advance = runFont->FigureAdvance();
                offset.x += *shift;
            }
            paragraph.glyphs.push_back({runFont, infos[i].codepoint, advance + (space ? 0 : extra), offset, character,
                                        space, space || IsIdeograph(c) || IsIdeograph(next)});
        }
    };

    std::string_view rest = text.substr(begin, end - begin);
    int offset = begin;
    while (!rest.empty()) {
        const int here = offset;
        const char32_t c = TakeCodePoint(rest);
        offset = static_cast<int>(text.size() - rest.size());
        // A space or a mark stays in the run it follows when that font has it.
        const bool joins = runFont && (IsSpace(c) || (c >= 0x300 && c < 0x370)) && runFont->GlyphIndex(c) != 0;
        const Font* wanted = joins ? runFont : &font.FontFor(c);
        if (wanted != runFont) {
            flush(here);
            runFont = wanted;
            runStart = here;
        }
    }
    // No change of font follows the last character, so the last run is shaped here. An empty
    // paragraph has no run and gets no glyphs.
    flush(end);
}

// Splits at line feeds, and there is always at least one paragraph: empty text gives one empty
// paragraph, and "a\n" gives two, the second empty. One HarfBuzz buffer serves all the runs.
std::vector<Paragraph> Shape(std::string_view text, const Font& font, TextStyle style) {
    std::vector<Paragraph> paragraphs;
    hb_buffer_t* buffer = hb_buffer_create();
    int begin = 0;
    while (true) {
        const std::size_t found = text.find('\n', begin);
        const int end = found == std::string_view::npos ? static_cast<int>(text.size()) : static_cast<int>(found);
        Paragraph& paragraph = paragraphs.emplace_back();
        // Kept because an empty paragraph has no glyph that could tell where in the text it lies.
        paragraph.end = end;
        ShapeParagraph(text, begin, end, font, HasStyle(style, TextStyle::Bold), buffer, paragraph);
        if (found == std::string_view::npos) break;
        begin = end + 1;
    }
    hb_buffer_destroy(buffer);
    return paragraphs;
}

/// A line as a range of one paragraph's glyphs.
struct Span {
    int paragraph, first, end;
    // Scaled, and without the spaces at the line's end, although the range itself includes them.
    float width;
};

/// Breaks the paragraphs into lines no wider than `width` at that scale; 0 does not wrap.
std::vector<Span> Wrap(const std::vector<Paragraph>& paragraphs, float scale, float width) {
    std::vector<Span> spans;
    const auto emit = [&](int p, int first, int end) {
        const auto& glyphs = paragraphs[p].glyphs;
        int visibleEnd = end;
        while (visibleEnd > first && glyphs[visibleEnd - 1].space) --visibleEnd;
        float lineWidth = 0;
        // Spaces at the end are left out so that centred and right-aligned lines sit by their ink.
        for (int i = first; i < visibleEnd; ++i) lineWidth += glyphs[i].advance * scale;
        spans.push_back({p, first, end, lineWidth});
    };
    for (int p = 0; p < static_cast<int>(paragraphs.size()); ++p) {
        const auto& glyphs = paragraphs[p].glyphs;
        const int count = static_cast<int>(glyphs.size());
        int lineStart = 0, lastBreak = -1;
        float x = 0;
        for (int i = 0; i < count; ++i) {
            const float advance = glyphs[i].advance * scale;
            // A space never starts a new line but hangs over the edge. Requiring a glyph on the
            // line already keeps a box narrower than one glyph from producing empty lines forever;
            // the 0.01 absorbs rounding.
            if (width > 0 && !glyphs[i].space && x + advance > width + 0.01f && i > lineStart) {
                // Breaks after the last chance on this line, or in the middle of a word when there
                // was none. With advances of 10 and a width of 40, "ab cd" overflows at "d": the
                // line ends after the space, has a width of 20, and the next starts at "c".
                const int end = lastBreak >= lineStart ? lastBreak + 1 : i;
                emit(p, lineStart, end);
                lineStart = end;
                while (lineStart < i && glyphs[lineStart].space) ++lineStart;
                x = 0;
                // The glyphs carried over to the new line are measured again, up to but not
                // including this one, which is added below.
                for (int j = lineStart; j < i; ++j) x += glyphs[j].advance * scale;
                lastBreak = -1;
            }
            x += advance;
            if (glyphs[i].breakAfter) lastBreak = i;
        }
        // Runs for an empty paragraph too, so that a blank line takes up its height.
        emit(p, lineStart, count);
    }
    return spans;
}

struct Metrics {
    float ascender, descender, lineHeight;
};

Metrics MetricsAt(const Font& font, float scale, float lineSpacing) {
    return {font.Ascender() * scale, font.Descender() * scale, font.LineHeight() * scale * lineSpacing};
}

// The first line counts from ascender to descender, which is negative, and each further one adds a
// line height. With 20, -5 and 30, three lines make 25 + 60 = 85. Line spacing therefore does not
// change a single line.
float BlockHeight(const Metrics& metrics, int lines) {
    return lines == 0 ? 0 : metrics.ascender - metrics.descender + static_cast<float>(lines - 1) * metrics.lineHeight;
}

bool Fits(const std::vector<Paragraph>& paragraphs, const TextSettings& settings, float size) {
    const float scale = size / static_cast<float>(Font::baseSize);
    const bool wraps = settings.horizontalWrap == HorizontalWrap::Wrap && settings.extent.x > 0;
    const auto spans = Wrap(paragraphs, scale, wraps ? settings.extent.x : 0);
    for (const Span& span : spans) {
        // Wrapping does not rule this out: a single glyph can be wider than the box.
        if (span.width > settings.extent.x + 0.01f) return false;
        // A word cut in two means the size is too large for it.
        if (wraps && span.end > span.first && span.end < static_cast<int>(paragraphs[span.paragraph].glyphs.size()) &&
            !paragraphs[span.paragraph].glyphs[span.end - 1].breakAfter) {
            return false;
        }
    }
    return BlockHeight(MetricsAt(*settings.font, scale, settings.lineSpacing), static_cast<int>(spans.size())) <=
           settings.extent.y + 0.01f;
}

// The largest whole size that fits, by bisection, which takes it that whatever fits at one size
// fits at smaller ones. Limits of 10.5 and 20.2 leave 11 to 20, tried first at 11 and then at 16.
// When even the smallest does not fit, it is returned all the same.
float ChooseSize(const std::vector<Paragraph>& paragraphs, const TextSettings& settings) {
    int low = std::max(1, static_cast<int>(std::ceil(settings.minimumSize)));
    int high = std::max(low, static_cast<int>(std::floor(settings.maximumSize)));
    if (!Fits(paragraphs, settings, static_cast<float>(low))) return static_cast<float>(low);
    while (low < high) {
        // Rounded up, since `low` may stay at `middle`: between 11 and 12, rounding down would try
        // 11 forever.
        const int middle = (low + high + 1) / 2;
        if (Fits(paragraphs, settings, static_cast<float>(middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return static_cast<float>(low);
}

}  // namespace

// Goes round from the lower left by the upper left. The lean turns about the baseline: at a slant
// of 0.2, a point 10 above it moves 2 right and one 5 below it moves 1 left.
void PlacedGlyph::Corners(Vector2 (&corners)[4]) const {
    const auto lean = [&](float y) { return slant * (y - baseline); };
    corners[0] = {min.x + lean(min.y), min.y};
    corners[1] = {min.x + lean(max.y), max.y};
    corners[2] = {max.x + lean(max.y), max.y};
    corners[3] = {max.x + lean(min.y), min.y};
}

// Without a loaded font there are no paragraphs at all. The glyphs point to their fonts without
// owning them, so the fonts, fallbacks included, must outlive the result.
ShapedText ShapeText(std::string_view text, const Font* font, TextStyle style) {
    ShapedText shaped;
    if (font && font->IsLoaded()) shaped.paragraphs = Shape(text, *font, style);
    return shaped;
}

TextLayout LayOutText(std::string_view text, const TextSettings& settings, GlyphAtlas& atlas) {
    return LayOutText(ShapeText(text, settings.font, settings.style), settings, atlas);
}

// Bold is already in the shaped advances, so `settings` must have the same bold style and font
// that the text was shaped with. Size, box, italics and lines can change without shaping again.
TextLayout LayOutText(const ShapedText& shaped, const TextSettings& settings, GlyphAtlas& atlas) {
    TextLayout layout;
    layout.size = settings.size;
    if (!settings.font || !settings.font->IsLoaded()) return layout;
    const auto& paragraphs = shaped.paragraphs;
    if (settings.autoSize) layout.size = ChooseSize(paragraphs, settings);

    const float scale = layout.size / static_cast<float>(Font::baseSize);
    const bool wraps = settings.horizontalWrap == HorizontalWrap::Wrap && settings.extent.x > 0;
    auto spans = Wrap(paragraphs, scale, wraps ? settings.extent.x : 0);
    const Metrics metrics = MetricsAt(*settings.font, scale, settings.lineSpacing);
    if (settings.verticalWrap == VerticalWrap::Truncate) {
        // Whole lines go from the bottom until the rest fits, but the first stays even when it is
        // too tall itself.
        while (spans.size() > 1 && BlockHeight(metrics, static_cast<int>(spans.size())) > settings.extent.y + 0.01f) {
            spans.pop_back();
            layout.fits = false;
        }
    }

    // Relies on anchors being numbered in rows of three from the top left: 5 is row 1, column 2,
    // the middle right.
    const int row = static_cast<int>(settings.anchor) / 3, column = static_cast<int>(settings.anchor) % 3;
    const float blockHeight = BlockHeight(metrics, static_cast<int>(spans.size()));
    // The height of the block's upper edge. In a box of 100, a block of 40 has it at 100, 70 or
    // 40.
    const float top = row == 0 ? settings.extent.y : row == 1 ? (settings.extent.y + blockHeight) / 2 : blockHeight;
    const bool bold = HasStyle(settings.style, TextStyle::Bold);
    const float slant = HasStyle(settings.style, TextStyle::Italic) ? italicSlant : 0;
    // Each rule is the atlas's bar of the font's thickness, stretched along the line.
    const auto rule = [&](float left, float right, float centre, float thickness, int character) {
        if (right <= left) return;
        const AtlasGlyph& bar = atlas.Bar(thickness);
        if (bar.empty) return;
        // The bar's height includes the spread on both sides, equally, so its middle is still the
        // line's centre. One `u` for both ends samples a single column, however far the quad is
        // stretched.
        const float half = bar.size.y * scale / 2, u = (bar.uvMin.x + bar.uvMax.x) / 2;
        layout.rules.push_back(
            {{left, centre - half}, {right, centre + half}, {u, bar.uvMin.y}, {u, bar.uvMax.y}, bar.page, character});
    };
    float widest = 0;
    for (int l = 0; l < static_cast<int>(spans.size()); ++l) {
        const Span& span = spans[l];
        const Paragraph& paragraph = paragraphs[span.paragraph];
        const float baseline = top - metrics.ascender - static_cast<float>(l) * metrics.lineHeight;
        // Negative when the line is wider than the box: centred text then sticks out evenly on
        // both sides, right-aligned text on the left.
        const float free = settings.extent.x - span.width;
        float pen = column == 0 ? 0 : column == 1 ? free / 2 : free;
        widest = std::max(widest, span.width);
        const int first = span.first < static_cast<int>(paragraph.glyphs.size())
                              ? paragraph.glyphs[span.first].character
                              : paragraph.end;
        // A wrapped line ends where the next glyph's character begins; a paragraph's last line
        // ends before its line feed.
        const int end =
            span.end < static_cast<int>(paragraph.glyphs.size()) ? paragraph.glyphs[span.end].character : paragraph.end;
        layout.lines.push_back({first, end, span.width, baseline});
        const float lineStart = pen;
        for (int i = span.first; i < span.end; ++i) {
            const Shaped& shaped = paragraph.glyphs[i];
            const AtlasGlyph& glyph = atlas.Glyph(*shaped.font, shaped.glyph, bold);
            if (!glyph.empty) {
                // Both offsets are in pixels at the base size, one from shaping and one from the
                // glyph's box, so they are scaled together.
                const Vector2 origin = Vector2(pen, baseline) + (shaped.offset + glyph.offset) * scale;
                layout.glyphs.push_back({origin, origin + glyph.size * scale, glyph.uvMin, glyph.uvMax, glyph.page,
                                         shaped.character, slant, baseline});
            }
            pen += shaped.advance * scale;
        }
        const Font& font = *settings.font;
        if (HasStyle(settings.style, TextStyle::Underline)) {
            // The position is scaled here but the thickness is not, because the atlas makes its
            // bar at the base size and `rule` scales that. Taking both from the main font keeps
            // the line level across fallbacks.
            rule(lineStart, lineStart + span.width, baseline + font.UnderlinePosition() * scale,
                 font.UnderlineThickness(), first);
        }
        if (HasStyle(settings.style, TextStyle::Strikethrough)) {
            // The line leans with italic glyphs, so it starts and ends where they do at its height.
            const float height = font.StrikeoutPosition() * scale, lean = slant * height;
            rule(lineStart + lean, lineStart + span.width + lean, baseline + height, font.StrikeoutThickness(), first);
        }
    }
    layout.extent = Vector2(widest, blockHeight);
    // A box without width sets no limit across; the height is compared whatever it is.
    if (widest > settings.extent.x + 0.01f && settings.extent.x > 0) layout.fits = false;
    if (blockHeight > settings.extent.y + 0.01f) layout.fits = false;
    return layout;
}

Vector2 MeasureText(std::string_view text, const TextSettings& settings, float width) {
    return MeasureText(ShapeText(text, settings.font, settings.style), settings, width);
}

// The width is that of the widest paragraph unwrapped, the height that of the text wrapped at
// `width`, where 0 means no wrapping. It goes by `settings.size` even with automatic sizing, and
// ignores the box.
Vector2 MeasureText(const ShapedText& shaped, const TextSettings& settings, float width) {
    if (!settings.font || !settings.font->IsLoaded()) return {};
    const auto& paragraphs = shaped.paragraphs;
    const float scale = settings.size / static_cast<float>(Font::baseSize);
    float widest = 0;
    for (const Span& span : Wrap(paragraphs, scale, 0)) widest = std::max(widest, span.width);
    const auto wrapped = Wrap(paragraphs, scale, width);
    return {widest,
            BlockHeight(MetricsAt(*settings.font, scale, settings.lineSpacing), static_cast<int>(wrapped.size()))};
}

}  // namespace Engine
