#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "engine/text/distance_field.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"

namespace {

using namespace Engine;

constexpr int spread = 4;

/// The value at the pixel whose centre is at (x, y), y up.
int ValueAt(const DistanceFieldBitmap& field, float x, float y) {
    const int column = static_cast<int>(std::floor(x - static_cast<float>(field.left)));
    const int row = static_cast<int>(std::floor(static_cast<float>(field.top) - y));
    return field.values.at(static_cast<std::size_t>(row * field.width + column));
}

/// What a pixel that far inside the edge holds (outside when negative).
int Expected(float distance) {
    const int steps = static_cast<int>(std::abs(distance) / spread * 128);
    return distance >= 0 ? 128 + std::min(steps, 127) : 128 - std::min(steps, 128);
}

void Square(DistanceField& field, Vector2 low, Vector2 high, bool clockwise) {
    field.MoveTo(low);
    if (clockwise) {
        field.LineTo({low.x, high.y});
        field.LineTo(high);
        field.LineTo({high.x, low.y});
    } else {
        field.LineTo({high.x, low.y});
        field.LineTo(high);
        field.LineTo({low.x, high.y});
    }
}

TEST(DistanceFieldTest, MeasuresToTheNearestEdgeOrCornerAcrossTheGrownBox) {
    DistanceField field(spread);
    Square(field, {0, 0}, {10, 10}, true);
    const DistanceFieldBitmap square = field.Draw();
    EXPECT_EQ(square.left, -spread);
    EXPECT_EQ(square.top, 10 + spread);
    EXPECT_EQ(square.width, 10 + 2 * spread);
    EXPECT_EQ(square.height, 10 + 2 * spread);
    ASSERT_EQ(square.values.size(), std::size_t(square.width * square.height));

    const struct {
        Vector2 at;
        float distance;
    } cases[] = {
        {{5.5f, 5.5f}, 4.5f},                 // beyond the spread inside: saturates
        {{0.5f, 5.5f}, 0.5f},                 // just inside the left edge
        {{-0.5f, 5.5f}, -0.5f},               // just outside it
        {{9.5f, 8.5f}, 0.5f},                 // nearer the right edge than the top
        {{-1.5f, -1.5f}, -std::sqrt(4.5f)},   // outside a corner, the distance is to the corner
        {{-3.5f, 13.5f}, -std::sqrt(24.5f)},  // beyond the spread outside: saturates
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueAt(square, c.at.x, c.at.y), Expected(c.distance)) << c.at.x << ", " << c.at.y;
    }
}

TEST(DistanceFieldTest, FillsByTheWindingOfItsContours) {
    const struct {
        bool innerClockwise, evenOdd;
        bool middleInside;
    } cases[] = {
        {false, false, false},  // a hole wound the other way
        {true, false, true},    // the same way twice: still inside by the non-zero rule
        {true, true, false},    // but not by the even-odd one
    };
    for (const auto& c : cases) {
        DistanceField field(spread, c.evenOdd);
        Square(field, {0, 0}, {20, 20}, true);
        Square(field, {6, 6}, {14, 14}, c.innerClockwise);
        const DistanceFieldBitmap ring = field.Draw();
        // The middle is 3.5 from the inner square's edges; the ring between the squares is always inside.
        EXPECT_EQ(ValueAt(ring, 10.5f, 10.5f), Expected(c.middleInside ? 3.5f : -3.5f))
            << c.innerClockwise << c.evenOdd;
        EXPECT_EQ(ValueAt(ring, 3.5f, 10.5f), Expected(2.5f)) << c.innerClockwise << c.evenOdd;
    }
}

TEST(DistanceFieldTest, CurvesFollowTheirShape) {
    // A circle of four cubic quarters, within a thousandth of a pixel of the true one.
    constexpr float radius = 10, kappa = 0.5522847f * radius;
    const Vector2 centre(12, 12);
    DistanceField circle(spread);
    circle.MoveTo(centre + Vector2(radius, 0));
    circle.CubicTo(centre + Vector2(radius, -kappa), centre + Vector2(kappa, -radius), centre + Vector2(0, -radius));
    circle.CubicTo(centre + Vector2(-kappa, -radius), centre + Vector2(-radius, -kappa), centre + Vector2(-radius, 0));
    circle.CubicTo(centre + Vector2(-radius, kappa), centre + Vector2(-kappa, radius), centre + Vector2(0, radius));
    circle.CubicTo(centre + Vector2(kappa, radius), centre + Vector2(radius, kappa), centre + Vector2(radius, 0));
    const DistanceFieldBitmap round = circle.Draw();
    ASSERT_EQ(round.width, 2 * static_cast<int>(radius) + 2 * spread);
    int worst = 0;
    for (int row = 0; row < round.height; ++row) {
        for (int column = 0; column < round.width; ++column) {
            const Vector2 at(static_cast<float>(round.left + column) + 0.5f,
                             static_cast<float>(round.top - row) - 0.5f);
            const int value = round.values[std::size_t(row * round.width + column)];
            worst = std::max(worst, std::abs(value - Expected(radius - glm::length(at - centre))));
        }
    }
    EXPECT_LE(worst, 1) << "a step either way, where the distance falls close to one";

    // A quadratic draws what the cubic of the same curve draws.
    const Vector2 from(0, 0), control(8, 16), to(16, 0);
    DistanceField quadratic(spread), cubic(spread);
    quadratic.MoveTo(from);
    quadratic.QuadraticTo(control, to);
    cubic.MoveTo(from);
    cubic.CubicTo(from + (control - from) * (2.f / 3), to + (control - to) * (2.f / 3), to);
    // Their boxes differ, as they hold the control points; the cubic's lies inside the quadratic's.
    const DistanceFieldBitmap a = quadratic.Draw(), b = cubic.Draw();
    ASSERT_FALSE(b.values.empty());
    for (int row = 0; row < b.height; ++row) {
        for (int column = 0; column < b.width; ++column) {
            const float x = static_cast<float>(b.left + column) + 0.5f, y = static_cast<float>(b.top - row) - 0.5f;
            ASSERT_NEAR(ValueAt(a, x, y), b.values[std::size_t(row * b.width + column)], 1) << x << ", " << y;
        }
    }
}

TEST(DistanceFieldTest, AnOutlineWithoutAreaDrawsNothing) {
    DistanceField nothing(spread);
    EXPECT_TRUE(nothing.Draw().values.empty());
    DistanceField line(spread);
    line.MoveTo({0, 0});
    line.LineTo({10, 0});
    const DistanceFieldBitmap flat = line.Draw();
    EXPECT_EQ(flat.width, 0);
    EXPECT_TRUE(flat.values.empty());
    DistanceField huge(spread);
    Square(huge, {0, 0}, {DistanceField::largestSide, 10}, true);
    EXPECT_TRUE(huge.Draw().values.empty());
}

/// Text keeps the look it had when FreeType's own, far slower, distance renderer drew its glyphs.
TEST(DistanceFieldTest, AGlyphMatchesFreeTypesOwnDistanceField) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_UInt glyphSpread = GlyphAtlas::spread;
    FT_Property_Set(library, "sdf", "spread", &glyphSpread);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, Font::FindFontFile("Quicksand-Bold.ttf").c_str(), 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, Font::baseSize);
    for (const char character : std::string_view("Qg&8@$")) {
        ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_HINTING), 0);
        DistanceField field(GlyphAtlas::spread);
        ASSERT_TRUE(field.AddOutline(face->glyph->outline));
        const DistanceFieldBitmap ours = field.Draw();
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF), 0);
        const FT_Bitmap& theirs = face->glyph->bitmap;
        ASSERT_EQ(ours.left, face->glyph->bitmap_left);
        ASSERT_EQ(ours.top, face->glyph->bitmap_top);
        ASSERT_EQ(ours.width, static_cast<int>(theirs.width));
        ASSERT_EQ(ours.height, static_cast<int>(theirs.rows));
        int worst = 0;
        for (int row = 0; row < ours.height; ++row) {
            for (int column = 0; column < ours.width; ++column) {
                worst = std::max(worst, std::abs(ours.values[std::size_t(row * ours.width + column)] -
                                                 theirs.buffer[row * theirs.pitch + column]));
            }
        }
        EXPECT_LE(worst, 1) << character;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
