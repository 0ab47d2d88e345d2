#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enumeration.h"
#include "engine/core/geometry.h"

namespace Engine {

class Font;
class GlyphAtlas;

/// Where a block of text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCentre,
    UpperRight,
    MiddleLeft,
    MiddleCentre,
    MiddleRight,
    LowerLeft,
    LowerCentre,
    LowerRight
};
BOOST_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCentre, UpperRight, MiddleLeft, MiddleCentre, MiddleRight, LowerLeft,
                    LowerCentre, LowerRight)

/// What to do with a line that is wider than the rectangle, and with lines below its bottom.
enum class HorizontalWrap { Wrap, Overflow };
BOOST_DESCRIBE_ENUM(HorizontalWrap, Wrap, Overflow)
enum class VerticalWrap { Truncate, Overflow };
BOOST_DESCRIBE_ENUM(VerticalWrap, Truncate, Overflow)

/// How glyphs are drawn, as flags that combine: bold thickens every glyph (and widens its advance), italic slants it,
/// and the two lines run under and through every line of text, in the text's colour.
enum class TextStyle : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, Underline = 4, Strikethrough = 8 };
BOOST_DESCRIBE_ENUM(TextStyle, Normal, Bold, Italic, Underline, Strikethrough)

constexpr TextStyle operator|(TextStyle a, TextStyle b) {
    return static_cast<TextStyle>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr TextStyle operator&(TextStyle a, TextStyle b) {
    return static_cast<TextStyle>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr TextStyle operator~(TextStyle a) {
    return static_cast<TextStyle>(~static_cast<std::uint8_t>(a) & 0x0F);
}
constexpr bool HasStyle(TextStyle style, TextStyle flag) {
    return (style & flag) != TextStyle::Normal;
}

/// How to lay out one text. Sizes are pixels.
struct TextSettings {
    const Font* font = nullptr;
    float size = 32;
    TextStyle style = TextStyle::Normal;
    float lineSpacing = 1;  ///< Times the font's own line height.
    TextAnchor anchor = TextAnchor::UpperLeft;
    HorizontalWrap horizontalWrap = HorizontalWrap::Wrap;
    VerticalWrap verticalWrap = VerticalWrap::Overflow;
    /// With auto-size the largest whole size from `minimumSize` to `maximumSize` whose text fits is chosen.
    bool autoSize = false;
    float minimumSize = 10, maximumSize = 64;
    /// The rectangle's size; a width of 0 or less does not wrap.
    Vector2 extent;
};

/// One glyph placed in the rectangle, whose lower-left corner is the origin.
struct PlacedGlyph {
    Vector2 min, max;
    Vector2 uvMin, uvMax;
    int page = 0;
    int character = 0;  ///< Byte offset in the text of the character it draws.
    /// Italic glyphs lean: each point moves right by `slant` times its height above `baseline`.
    float slant = 0;
    float baseline = 0;

    /// Bottom-left, top-left, top-right, bottom-right, slant included.
    void Corners(Vector2 (&corners)[4]) const;
};

/// The lean of italic glyphs: rightwards per unit of height.
inline constexpr float italicSlant = 0.21f;

/// A laid-out text: its glyphs, line by line from the top, and the size it took.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    /// The underlines and strike-through lines, drawn like glyphs from a bar in the atlas.
    std::vector<PlacedGlyph> rules;
    struct Line {
        int firstCharacter = 0;  ///< Byte offsets: the line shows [first, end).
        int endCharacter = 0;
        float width = 0;
        float baseline = 0;  ///< From the rectangle's bottom.
    };
    std::vector<Line> lines;
    float size = 0;    ///< The size used: the one asked for, or the one auto-size chose.
    Vector2 extent;    ///< Of the block of lines.
    bool fits = true;  ///< False when some text had to be dropped or overflows the rectangle.
};

/// A text shaped at the font's base size, cut into paragraphs at "\n": what every size and width of it share, so
/// that it can be kept and laid out again without shaping it again.
struct ShapedText {
    struct Glyph {
        const Font* font;
        std::uint32_t glyph;
        float advance;
        Vector2 offset;
        int character;
        bool space;       ///< Not counted at the end of a line, and a place to break after.
        bool breakAfter;  ///< A line may end after it.
    };
    struct Paragraph {
        std::vector<Glyph> glyphs;
        int end = 0;  ///< Byte offset of its "\n", or of the text's end.
    };
    std::vector<Paragraph> paragraphs;
};

/// Shapes text with its font and fallbacks; bold is the only style that changes the result. Empty without a font
/// or with one that is not loaded.
ShapedText ShapeText(std::string_view text, const Font* font, TextStyle style);

/// Shapes text with its font and fallbacks, wraps it at spaces (or anywhere between ideographs, and inside a word
/// that alone is too wide), aligns it and places every glyph, drawing into the atlas those it has not seen. A "\n"
/// starts a new line. Without a font or with one that is not loaded the layout is empty.
TextLayout LayOutText(std::string_view text, const TextSettings& settings, GlyphAtlas& atlas);
/// The same from text that `ShapeText` shaped with the settings' font and style.
TextLayout LayOutText(const ShapedText& shaped, const TextSettings& settings, GlyphAtlas& atlas);

/// The width of the longest line without wrapping, and the height of all lines wrapped at `width` (none for 0).
Vector2 MeasureText(std::string_view text, const TextSettings& settings, float width = 0);
Vector2 MeasureText(const ShapedText& shaped, const TextSettings& settings, float width = 0);

}  // namespace Engine
