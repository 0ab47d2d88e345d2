/*
 * Lays out short texts with the application's default font and a glyph atlas, then checks line
 * breaks, glyph boxes, alignment, sizes, styles and the atlas's pixels. TextLayoutTest takes the
 * font and the atlas from the application's services; its tests vary a TextSettings and read the
 * TextLayout that comes back. Coordinates have y up, so the top of a rectangle is at its full
 * height and baselines fall from line to line. GlyphCacheTest makes atlases of its own on a
 * temporary folder, so that one can read from disk what another drew there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "support/engine_test.h"

namespace {

using namespace Engine;

class TextLayoutTest : public Testing::EngineTest {
protected:
    // The settings borrow the font as a raw pointer, so the fixture's shared pointer has to
    // outlive them. What isn't set here keeps the defaults of TextSettings.
    TextSettings Settings(float size, Vector2 extent) const {
        TextSettings settings;
        settings.font = font.get();
        settings.size = size;
        settings.extent = extent;
        return settings;
    }

    /// The text of each line.
    static std::vector<std::string> Lines(std::string_view text, const TextLayout& layout) {
        // A line is a half-open range of byte offsets into the text, so a slice keeps the space it
        // broke at: the first line of "Train your agents" gives the 11 bytes of "Train your ".
        std::vector<std::string> lines;
        for (const auto& line : layout.lines) {
            lines.emplace_back(text.substr(line.firstCharacter, line.endCharacter - line.firstCharacter));
        }
        return lines;
    }

    GlyphAtlas& atlas = App().Service<GlyphAtlas>();
    std::shared_ptr<Font> font = App().Service<FontLibrary>().DefaultFont();
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsEveryLineInsideTheWidth) {
    // The text has 37 characters, of which 6 are spaces, hence the 31 glyphs expected below.
    const std::string text = "Train your agents to charm and defuse";
    const TextLayout layout = LayOutText(text, Settings(32, {220, 400}), atlas);

    ASSERT_TRUE(font->IsLoaded());
    EXPECT_THAT(Lines(text, layout), testing::ElementsAre("Train your ", "agents to ", "charm and ", "defuse"));
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 220);
    // Every visible character has its glyph, spaces have none.
    EXPECT_EQ(layout.glyphs.size(), 31u);
    EXPECT_TRUE(layout.fits);
    // Lines go down from the top, one line height apart.
    const float step = font->LineHeight() * 32 / Font::baseSize;
    // The font's measures are for Font::baseSize, so they are scaled by 32 / baseSize before they
    // are compared. The upper baseline has the larger y, which makes the difference positive.
    EXPECT_NEAR(layout.lines[0].baseline - layout.lines[1].baseline, step, 0.01f);
    EXPECT_NEAR(400 - layout.lines[0].baseline, font->Ascender() * 32 / Font::baseSize, 0.01f);
}

TEST_F(TextLayoutTest, CutsAWordThatAloneIsTooWideAndStartsALineAtEachNewline) {
    const std::string text = "Unbelievably\nok";
    const TextLayout layout = LayOutText(text, Settings(40, {120, 400}), atlas);
    const auto lines = Lines(text, layout);
    // At least two pieces of the long word and then "ok"; two lines in all would mean that the
    // word was never cut.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "ok");
    std::string joined;
    // The last line is left out, as it holds "ok". The pieces must join to the word exactly: no
    // character is lost or doubled at a cut, and the newline belongs to no line.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) joined += lines[i];
    EXPECT_EQ(joined, "Unbelievably");
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 120);
}

TEST_F(TextLayoutTest, AlignsEachLineInItsRectangle) {
    // An anchor with the share of the free space expected before the text. If a block 40 high
    // stands in the 200 of the rectangle, 160 are free: UpperLeft leaves 0 above it, MiddleCentre
    // 80, and LowerRight all 160.
    struct Case {
        TextAnchor anchor;
        float expectedLeft;  ///< Of the line, as a fraction of the free width.
        float expectedTop;   ///< Of the block, as a fraction of the free height.
    };
    const std::string text = "Gold";
    const Vector2 extent(300, 200);
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCentre, 0.5f, 0.5f},
                          Case{TextAnchor::LowerRight, 1, 1}}) {
        const TextLayout layout = LayOutText(
            text,
            [&] {
                TextSettings settings = Settings(32, extent);
                settings.anchor = c.anchor;
                return settings;
            }(),
            atlas);
        ASSERT_EQ(layout.lines.size(), 1u);
        const float freeWidth = extent.x - layout.lines[0].width;
        const float freeHeight = extent.y - layout.extent.y;
        const float ascender = font->Ascender() * 32 / Font::baseSize;
        // The block's top is the baseline plus the ascender, so the left side is the gap between
        // the rectangle's top and the text.
        EXPECT_NEAR(extent.y - (layout.lines[0].baseline + ascender), freeHeight * c.expectedTop, 0.5f);
        // The first glyph's box starts near the pen, which starts at the line's left.
        EXPECT_NEAR(layout.glyphs[0].min.x, freeWidth * c.expectedLeft, 8) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, FallsBackOnAnotherFontForCharactersTheFirstLacks) {
    const char32_t ideograph = U'\u6F22';
    // Index 0 is the font's glyph for missing characters, so it means that the font has none of
    // its own for this one.
    EXPECT_EQ(font->GlyphIndex(ideograph), 0u);
    const Font& fallback = font->FontFor(ideograph);
    EXPECT_NE(&fallback, font.get());
    EXPECT_NE(fallback.GlyphIndex(ideograph), 0u);

    // In UTF-8 "A" takes one byte and each ideograph three, so the characters start at bytes 0, 1
    // and 4. PlacedGlyph::character holds such a byte offset, not a count of characters.
    const std::string text = "A\u6F22\u5B57";
    const TextLayout layout = LayOutText(text, Settings(32, {0, 0}), atlas);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[1].character, 1);
    EXPECT_EQ(layout.glyphs[2].character, 4);
    // Ideographs may break anywhere.
    const TextLayout narrow = LayOutText("\u6F22\u5B57\u6F22\u5B57", Settings(32, {70, 400}), atlas);
    // At a size of 32 two ideographs about as wide as they are high take 64 of the 70, and a third
    // no longer fits, so the four split into two lines although there is no space between them.
    EXPECT_EQ(narrow.lines.size(), 2u);
}

// The font's own figures differ in width and side bearings ("1" is narrow, "4" wide with wide bearings), so that
// "$3144" reads "$314 4" and a counting balance shifts as its digits change.
TEST_F(TextLayoutTest, FiguresShareOneAdvanceWithTheirInkCentred) {
    // At the base size the scale is 1, so FigureAdvance can be compared with the placed glyphs as
    // it is.
    const TextSettings settings = Settings(Font::baseSize, {});
    const float advance = font->FigureAdvance();
    ASSERT_GT(advance, 0);
    for (const std::string text : {"$3144", "0123456789"}) {
        SCOPED_TRACE(text);
        const TextLayout layout = LayOutText(text, settings, atlas);
        std::vector<float> centres;
        for (const PlacedGlyph& glyph : layout.glyphs) {
            // The glyph leads back to its character through the byte offset, which lets the "$" be
            // passed over: "$3144" gives four centres.
            const char c = text[static_cast<std::size_t>(glyph.character)];
            if (c >= '0' && c <= '9') centres.push_back((glyph.min.x + glyph.max.x) / 2);
        }
        // With fewer than two centres the loop below would compare nothing and the test would pass
        // without checking.
        ASSERT_GE(centres.size(), 2u);
        // Neighbouring figures are one advance apart, ink centre to ink centre, within the atlas's whole pixels.
        for (std::size_t i = 1; i < centres.size(); ++i) {
            EXPECT_NEAR(centres[i] - centres[i - 1], advance, 1) << i;
        }
    }
    // Any number of as many figures takes the same width, so a counting balance keeps still.
    EXPECT_FLOAT_EQ(MeasureText("1111", settings).x, MeasureText("4444", settings).x);
    // Both texts have one "$" and four figures, so only the choice of figures differs.
    EXPECT_FLOAT_EQ(MeasureText("$3144", settings).x, MeasureText("$9808", settings).x);
    // Letters keep the font's spacing.
    EXPECT_LT(MeasureText("ll", settings).x, 2 * advance);
}

TEST_F(TextLayoutTest, AutoSizeChoosesTheLargestSizeThatFits) {
    const std::string text = "Hire the best instructors";
    TextSettings settings = Settings(32, {260, 90});
    settings.autoSize = true;
    settings.minimumSize = 10;
    settings.maximumSize = 80;
    const TextLayout layout = LayOutText(text, settings, atlas);
    EXPECT_TRUE(layout.fits);
    // Strictly between the limits: a size equal to 10 or 80 could come from clamping and would not
    // show that a fitting size was searched for.
    EXPECT_GT(layout.size, 10);
    EXPECT_LT(layout.size, 80);

    // With automatic sizing still on, the size set next would not be the one tried. A size one
    // larger must overflow, which pins the chosen size to within 1 of the largest that fits.
    settings.autoSize = false;
    settings.size = layout.size + 1;
    EXPECT_FALSE(LayOutText(text, settings, atlas).fits);
}

TEST_F(TextLayoutTest, TruncatingDropsTheLinesBelowTheRectangle) {
    TextSettings settings = Settings(32, {200, 80});
    settings.verticalWrap = VerticalWrap::Truncate;
    const TextLayout layout = LayOutText("one two three four five six seven", settings, atlas);
    // The layout reports that the text did not fit even though the lines it kept do, so fits
    // speaks of the whole text and extent of what is left.
    EXPECT_FALSE(layout.fits);
    EXPECT_LE(layout.extent.y, 80);
    EXPECT_GE(layout.lines.size(), 1u);
}

TEST_F(TextLayoutTest, MeasuresTheUnwrappedWidthAndTheWrappedHeight) {
    const TextSettings settings = Settings(32, {});
    // A wrap width of 0 means no wrapping. The x of the result stays the unwrapped width whatever
    // the wrap width is, while y follows the wrapped lines: at 0.7 of its width the text breaks at
    // its space and becomes two lines high.
    const Vector2 one = MeasureText("Bar Casino", settings, 0);
    const Vector2 wrapped = MeasureText("Bar Casino", settings, one.x * 0.7f);
    EXPECT_EQ(one.x, wrapped.x);
    EXPECT_GT(wrapped.y, one.y * 1.5f);
}

TEST_F(TextLayoutTest, TheAtlasDrawsEachGlyphOnceAndKeepsIt) {
    const std::uint32_t glyph = font->GlyphIndex(U'Q');
    // The count is taken relative to this value because the atlas is the application's and may
    // have drawn other glyphs before; "Q" itself must not be among them.
    const int before = atlas.GlyphsMade();
    const AtlasGlyph& first = atlas.Glyph(*font, glyph);
    const AtlasGlyph& again = atlas.Glyph(*font, glyph);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(atlas.GlyphsMade(), before + 1);
    ASSERT_FALSE(first.empty);
    // The box holds the outline plus a margin of the spread on both sides, so a glyph with any ink
    // is wider than two spreads.
    EXPECT_GT(first.size.x, 2 * GlyphAtlas::spread);

    // The distance field is 0.5 on the outline: inside the bowl of the Q is far from it, the corner is outside.
    const Texture& page = *atlas.Pages()[first.page];
    // The distance is in the top byte of the 32-bit pixel. The outline lies at about 128, and 64
    // is half a spread outside it.
    const auto alphaAt = [&](Vector2 uv) {
        const int x = static_cast<int>(uv.x * GlyphAtlas::pageSize), y = static_cast<int>(uv.y * GlyphAtlas::pageSize);
        return static_cast<int>(page.Pixels()[y * GlyphAtlas::pageSize + x] >> 24);
    };
    // Half a texel is added to sample the middle of the corner texel and not its border, where
    // rounding could pick a neighbour.
    EXPECT_LT(alphaAt(first.uvMin + Vector2(0.5f / GlyphAtlas::pageSize)), 64);

    atlas.Bake(*font, "Kelvane Academy 0123456789");
    const int baked = atlas.GlyphsMade();
    // Each character here is also in the baked text, and the size differs on purpose: the atlas
    // keeps one drawing per glyph and the layout scales it, so nothing new is drawn.
    LayOutText("Academy 42", Settings(20, {}), atlas);
    EXPECT_EQ(atlas.GlyphsMade(), baked);
    // Cost of a glyph, to keep an eye on: a menu's new glyphs are drawn within the frame that first shows them.
    RecordProperty("millisecondsPerGlyph", std::to_string(atlas.MillisecondsSpent() / atlas.GlyphsMade()));
}

TEST_F(TextLayoutTest, StylesThickenSlantAndRuleEveryLine) {
    const std::string text = "Hi there\nagent";
    // Later checks compare UnderlinePosition and boldStrength with the layout unscaled, so this
    // size has to equal Font::baseSize.
    TextSettings settings = Settings(48, {});
    const TextLayout plain = LayOutText(text, settings, atlas);
    settings.style = TextStyle::Bold;
    const TextLayout bold = LayOutText(text, settings, atlas);
    ASSERT_EQ(bold.glyphs.size(), plain.glyphs.size());
    EXPECT_NEAR(bold.lines[0].width - plain.lines[0].width, 7 * GlyphAtlas::boldStrength, 0.01f)
        << "every glyph but the space steps further";
    // A glyph of its own: thicker, set right by half its thickening.
    EXPECT_EQ(bold.glyphs[0].min.x, plain.glyphs[0].min.x + GlyphAtlas::boldStrength / 2);
    // Counts the texels of a glyph on or inside its outline, those above 127. The texture
    // coordinates are rounded because a product such as 11.9999 would be cut to 11 and shift the
    // box by a texel.
    const auto ink = [&](const PlacedGlyph& glyph) {
        const Texture& page = *atlas.Pages()[glyph.page];
        long long sum = 0;
        for (int y = RoundToInt(glyph.uvMin.y * GlyphAtlas::pageSize);
             y < RoundToInt(glyph.uvMax.y * GlyphAtlas::pageSize); ++y) {
            for (int x = RoundToInt(glyph.uvMin.x * GlyphAtlas::pageSize);
                 x < RoundToInt(glyph.uvMax.x * GlyphAtlas::pageSize); ++x) {
                sum += (page.Pixels()[y * GlyphAtlas::pageSize + x] >> 24) > 127 ? 1 : 0;
            }
        }
        return sum;
    };
    EXPECT_GT(ink(bold.glyphs[0]), ink(plain.glyphs[0]) * 11 / 10);
    EXPECT_TRUE(bold.rules.empty());

    settings.style = TextStyle::Italic | TextStyle::Underline | TextStyle::Strikethrough;
    const TextLayout ruled = LayOutText(text, settings, atlas);
    EXPECT_EQ(ruled.lines[0].width, plain.lines[0].width) << "italic only leans";
    Vector2 corners[4];
    ruled.glyphs[0].Corners(corners);
    const PlacedGlyph& h = ruled.glyphs[0];
    // Corners 0 and 1 are the lower and upper end of the same side, so their x differs by the
    // slant times the height of the box.
    EXPECT_NEAR(corners[1].x - corners[0].x, italicSlant * (h.max.y - h.min.y), 1e-3f);
    // The lean turns about the baseline, not the bottom of the box: a corner 4 below the baseline
    // moves by -4 times the slant, and a point on the baseline stays where it is.
    EXPECT_NEAR(corners[0].x, h.min.x + italicSlant * (h.min.y - ruled.lines[0].baseline), 1e-3f);

    // The rules come line by line, the underline before the strike: 0 and 1 belong to the first
    // line, 2 and 3 to the second.
    ASSERT_EQ(ruled.rules.size(), 4u) << "an underline and a strike for each line";
    const auto centre = [](const PlacedGlyph& rule) { return (rule.min.y + rule.max.y) / 2; };
    const TextLayout::Line& first = ruled.lines[0];
    EXPECT_NEAR(centre(ruled.rules[0]), first.baseline + font->UnderlinePosition(), 0.01f);
    EXPECT_LT(centre(ruled.rules[0]), first.baseline);
    EXPECT_NEAR(ruled.rules[0].max.x - ruled.rules[0].min.x, first.width, 0.01f) << "as long as its line";
    EXPECT_GT(centre(ruled.rules[1]), first.baseline);
    EXPECT_LT(centre(ruled.rules[1]), first.baseline + font->Ascender());
    EXPECT_GT(ruled.rules[1].min.x, ruled.rules[0].min.x) << "the strike leans with the glyphs";
    EXPECT_NEAR(centre(ruled.rules[2]), ruled.lines[1].baseline + font->UnderlinePosition(), 0.01f);

    // The bar is a distance field across its height: inside along its middle, the edge at the font's thickness.
    const AtlasGlyph& bar = atlas.Bar(font->UnderlineThickness());
    // Asking again for the same thickness must give the same entry, so bars are kept as glyphs
    // are.
    EXPECT_EQ(&bar, &atlas.Bar(font->UnderlineThickness()));
    EXPECT_NEAR(ruled.rules[0].max.y - ruled.rules[0].min.y, bar.size.y, 0.01f);
    const Texture& page = *atlas.Pages()[bar.page];
    const auto alphaAt = [&](float v) {
        const int x = static_cast<int>((bar.uvMin.x + bar.uvMax.x) / 2 * GlyphAtlas::pageSize);
        const int y = static_cast<int>(v * GlyphAtlas::pageSize);
        return static_cast<int>(page.Pixels()[y * GlyphAtlas::pageSize + x] >> 24);
    };
    EXPECT_GT(alphaAt((bar.uvMin.y + bar.uvMax.y) / 2), 128);
    EXPECT_LT(alphaAt(bar.uvMin.y + 0.5f / GlyphAtlas::pageSize), 64);
}

TEST_F(TextLayoutTest, AFontThatCannotBeReadLogsOnceAndLaysOutNothing) {
    auto missing = Font::FromFile("/nowhere/none.ttf");
    TextSettings settings = Settings(20, {100, 100});
    // The font object exists even though its file could not be read, and the layout has to cope
    // with it. Two layouts but one logged error: the failure isn't reported again each time the
    // text is laid out.
    settings.font = missing.get();
    EXPECT_TRUE(LayOutText("abc", settings, atlas).glyphs.empty());
    EXPECT_TRUE(LayOutText("abc", settings, atlas).glyphs.empty());
    EXPECT_EQ(Testing::TakeErrors("Cannot read the font file"), 1);
}

}  // namespace

namespace {

using namespace Engine;

// Only the application and its font come from the fixture. The tests make their own atlases, whose
// counts start at zero.
class GlyphCacheTest : public Testing::EngineTest {};

TEST_F(GlyphCacheTest, ALaterAtlasReadsTheGlyphsAnEarlierOneDrew) {
    Testing::TemporaryFolder folder;
    const auto font = App().Service<FontLibrary>().DefaultFont();
    const std::uint32_t glyph = font->GlyphIndex(U'K');

    GlyphAtlas first;
    first.SetCacheFolder(folder.Path());
    first.Bake(*font, "Kelvane");
    // A copy, to be compared later with what the second atlas reads.
    const AtlasGlyph drawn = first.Glyph(*font, glyph);
    EXPECT_EQ(first.GlyphsMade(), 6);  // "e" twice
    EXPECT_EQ(first.GlyphsRead(), 0);

    // The first atlas is still alive here, so its glyphs must have reached the folder without
    // waiting for its destructor.
    GlyphAtlas second;
    second.SetCacheFolder(folder.Path());
    const AtlasGlyph read = second.Glyph(*font, glyph);
    // "K" was read by the call above and isn't read again, which leaves 6 reads in all.
    second.Bake(*font, "Kelvane");
    EXPECT_EQ(second.GlyphsMade(), 0);
    EXPECT_EQ(second.GlyphsRead(), 6);
    EXPECT_EQ(read.size, drawn.size);
    EXPECT_EQ(read.offset, drawn.offset);
    // Compares the pixels and not the texture coordinates, since two atlases may place the same
    // glyph differently. Each is read from its own page at its own place.
    const auto texels = [](const GlyphAtlas& atlas, const AtlasGlyph& g) {
        const Texture& page = *atlas.Pages()[g.page];
        const int x = static_cast<int>(g.uvMin.x * GlyphAtlas::pageSize),
                  y = static_cast<int>(g.uvMin.y * GlyphAtlas::pageSize);
        std::vector<std::uint32_t> values;
        for (int row = 0; row < static_cast<int>(g.size.y); ++row) {
            for (int column = 0; column < static_cast<int>(g.size.x); ++column) {
                values.push_back(page.Pixels()[(y + row) * GlyphAtlas::pageSize + x + column]);
            }
        }
        return values;
    };
    EXPECT_EQ(texels(second, read), texels(first, drawn));
}

TEST_F(GlyphCacheTest, AFileCutShortDamagedOrOfAnOlderKindIsMendedForTheNextRun) {
    Testing::TemporaryFolder folder;
    const auto font = App().Service<FontLibrary>().DefaultFont();
    // What a fresh atlas on the folder reads and draws of the word, and the word's first glyph.
    const auto run = [&] {
        GlyphAtlas atlas;
        atlas.SetCacheFolder(folder.Path());
        atlas.Bake(*font, "Kelvane");
        const AtlasGlyph k = atlas.Glyph(*font, font->GlyphIndex(U'K'));
        return std::tuple(atlas.GlyphsRead(), atlas.GlyphsMade(), k.offset, k.size);
    };
    const auto [read, made, offset, size] = run();
    EXPECT_EQ(std::pair(read, made), std::pair(0, 6));
    // Takes the first entry, which relies on the one font having left a single file in the folder.
    const auto file = std::filesystem::directory_iterator(folder.Path())->path();
    const auto length = std::filesystem::file_size(file);
    const auto overwrite = [&](std::streamoff at, std::string_view bytes) {
        // Opening for reading as well as writing keeps the contents; for writing alone the file
        // would be emptied first.
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(at);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };

    // The file begins with eight bytes of its kind, then "K": its index, its box's place and size, its distances.
    constexpr std::streamoff kBox = 8 + 4, kDistances = kBox + 12;
    // The box of "K" starts at byte 12 and its distances at 24, so the noise lands at bytes 64 and
    // 65. Damage in the header or in this first record leaves nothing to keep, as reading does not
    // go on past a bad record, while a cut of 10 bytes costs only the last of the six. The offsets
    // have to follow the file's format.
    const struct {
        const char* damage;
        std::function<void()> apply;
        int keptGlyphs;
    } cases[] = {
        {"cut in the last record", [&] { std::filesystem::resize_file(file, length - 10); }, 5},
        {"noise over a distance", [&] { overwrite(kDistances + 40, "\x5a\xa5"); }, 0},
        {"noise over a box", [&] { overwrite(kBox, "\x7f\x7f\x7f\x7f"); }, 0},
        {"a header of an older kind", [&] { overwrite(0, "KGLYPHS2"); }, 0},
    };
    // The cases share one file, so each relies on the run before it having made the file whole
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        c.apply();
        // What was damaged is drawn again, never read, and the file is whole for the run after.
        const auto [mendedRead, mendedMade, mendedOffset, mendedSize] = run();
        EXPECT_EQ(std::pair(mendedRead, mendedMade), std::pair(c.keptGlyphs, 6 - c.keptGlyphs));
        EXPECT_EQ(std::pair(mendedOffset, mendedSize), std::pair(offset, size));
        EXPECT_EQ(std::filesystem::file_size(file), length);
        // A further run reads all six, which shows that the mended file is valid and not merely of
        // the right length.
        EXPECT_EQ(std::get<0>(run()), 6);
    }
}

}  // namespace
