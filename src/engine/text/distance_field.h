#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/maths.h"

struct FT_Outline_;

namespace Engine {

/// A distance field's values, rows from the top, and where its box lies: `left` and `top` are the pixel coordinates,
/// y up, of its upper-left corner.
struct DistanceFieldBitmap {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> values;
};

/// Draws a filled outline as a signed distance field, in a fraction of a millisecond for a glyph where FreeType's
/// own distance renderer takes several. It is given the contours in pixels, y up, as moves, lines and curves; each
/// contour closes itself, and curves are cut into lines that stray from them by under 1/32 of a pixel. `Draw` covers
/// the box of every point given, control points included, rounded out to whole pixels and grown by the spread each
/// way. At each pixel's centre it stores 128 plus 128 for each spread's length to the nearest edge, rounded towards
/// 128, more inside and less outside, within 0 to 255. Inside is where the contours wind round a point a number of
/// times other than zero, or an odd number of times with `evenOdd`.
class DistanceField {
public:
    explicit DistanceField(int spread, bool evenOdd = false) : spread(spread), evenOdd(evenOdd) {}

    void MoveTo(Vector2 point);
    void LineTo(Vector2 point);
    void QuadraticTo(Vector2 control, Vector2 point);
    void CubicTo(Vector2 control1, Vector2 control2, Vector2 point);
    /// Adds every contour of a FreeType outline, in its 26.6 fixed point; false if FreeType could not walk it.
    bool AddOutline(const FT_Outline_& outline);

    /// The field; empty when the box of the points given has no area, or when its box is too large to store.
    DistanceFieldBitmap Draw();

    /// The largest side of a box it draws, in pixels.
    static constexpr int largestSide = 4096;

private:
    struct Edge {
        Vector2 from, to;
    };

    /// Grows the box, which holds every point given, control points too.
    void Include(Vector2 point);
    void Close();

    int spread;
    bool evenOdd;
    std::vector<Edge> edges;
    Vector2 start{0}, pen{0};
    Vector2 low{0}, high{0};
    bool open = false, anyPoint = false;
};

}  // namespace Engine
