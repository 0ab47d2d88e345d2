/*
 * Builds the quads for a sprite drawn whole, nine-sliced, tiled or partly filled. Borders and
 * padding are ordered low x, low y, high x, high y. `DrawingDimensions` places whole and filled
 * sprites, while `AdjustedBorders` fits the borders of sliced and tiled ones. Radial fills pass
 * the whole area, its halves or its quarters through `RadialCut`, which relies on corners running
 * low-left, high-left, high-right, low-right in positions and texture coordinates alike. No state
 * is kept between calls; results are appended to the mesh.
 */
#include "engine/canvas/image_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace Engine::ImageMesh {

namespace {

constexpr std::size_t vertexLimit = 65000;

/// Fewer, larger tiles in the same proportion, at least one each way, so that the mesh keeps within the limit: a grid
/// of centre tiles and, with a border, its edges and corners; or, without the centre, only the edges and corners.
void FitTiles(long long& countX, long long& countY, long long edge, bool centre) {
    // Four vertices a quad, so 65000 vertices allow 16250 quads.
    const double quads = static_cast<double>(vertexLimit / 4);
    // `edge` is 2 with a border, for the extra row or column on both sides, else 0. The floor of 1
    // keeps the ratio from dividing by zero.
    const double wide = static_cast<double>(countX + edge), high = static_cast<double>(std::max(countY + edge, 1LL));
    const double ratio = wide / high;
    double x = 0, y = 0;
    if (centre) {
        // Solves x * y = quads with x / y = ratio. For 1000 by 1000 tiles without a border, both
        // come to 127.4 and are cut to 127, which makes 16129 quads.
        y = std::sqrt(quads / ratio);
        x = y * ratio;
    } else {
        // 2 (x + y) + 4 quads: the edges along both axes, and the corners.
        y = (quads - 4) / 2 / (1 + ratio);
        x = y * ratio;
    }
    countX = std::max(static_cast<long long>(std::floor(x)) - (centre ? edge : 0), 1LL);
    countY = std::max(static_cast<long long>(std::floor(y)) - (centre ? edge : 0), 1LL);
    // One axis held at one tile leaves the other the whole budget, no more.
    const auto fits = [&] {
        return centre ? (countX + edge) * (countY + edge) <= static_cast<long long>(quads)
                      : 2 * (countX + countY) + 4 <= static_cast<long long>(quads);
    };
    // Needed when an axis was raised to 1. A strip of 1000000 by 1 borderless tiles first gives
    // 127475 by 1; the longer axis is then set to 16250 / 1. One pass is enough, as the division
    // rounds down, and the break ends the loop if even one tile does not fit.
    while (!fits()) {
        long long& larger = countX >= countY ? countX : countY;
        const long long other = &larger == &countX ? countY : countX;
        larger = centre ? static_cast<long long>(quads) / (other + edge) - edge
                        : (static_cast<long long>(quads) - 4) / 2 - other;
        larger = std::max(larger, 1LL);
        if (larger == 1) break;
    }
}

void Quad(UiMesh& mesh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, std::uint32_t colour) {
    mesh.AddQuad(min, max, uvMin, uvMax, colour);
}

}  // namespace

// Returns the low and high corners of the visible part, inside the sprite's transparent padding. A
// sprite 100 wide with padding of 10 and 20 covers 0.1 to 0.8 of the rectangle, so 5 to 40 on one
// 50 wide. A size that rounds to zero would divide by zero, and takes the whole rectangle instead.
Vector4 DrawingDimensions(const ImageSprite& sprite, const ImageShape& shape, bool keepAspect) {
    const Vector4 p = sprite.padding;
    const Vector2 s = sprite.size;
    Rect r = shape.rect;
    const float w = static_cast<float>(RoundToInt(s.x)), h = static_cast<float>(RoundToInt(s.y));
    const Vector4 f = w > 0 && h > 0 ? Vector4(p.x / w, p.y / h, (w - p.z) / w, (h - p.w) / h) : Vector4(0, 0, 1, 1);
    if (keepAspect && s.x > 0 && s.y > 0) {
        const float aspect = s.x / s.y;
        // The axis with room to spare shrinks, and the pivot decides how the spare room is shared.
        // A 2:1 sprite in a 100 by 100 rectangle becomes 50 high, and with a pivot of 0.5 moves up
        // by 25.
        if (aspect > r.width / r.height) {
            const float old = r.height;
            r.height = r.width / aspect;
            r.y += (old - r.height) * shape.pivot.y;
        } else {
            const float old = r.width;
            r.width = r.height * aspect;
            r.x += (old - r.width) * shape.pivot.x;
        }
    }
    return {r.x + r.width * f.x, r.y + r.height * f.y, r.x + r.width * f.z, r.y + r.height * f.w};
}

// Scales borders as the rectangle has grown or shrunk against its reference, then squeezes them
// where a pair is wider than the rectangle. Borders of 20 and 40 in a width of 30 are halved to 10
// and 20, which keeps their proportion and leaves no middle.
Vector4 AdjustedBorders(Vector4 border, const Rect& rect, const Rect& reference) {
    const Vector2 size = rect.Size(), original = reference.Size();
    for (int axis = 0; axis < 2; ++axis) {
        if (original[axis] != 0) {
            const float ratio = size[axis] / original[axis];
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
        const float sum = border[axis] + border[axis + 2];
        if (sum != 0 && size[axis] < sum) {
            const float ratio = size[axis] / sum;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    return border;
}

void Simple(UiMesh& mesh, const ImageSprite& sprite, const ImageShape& shape, Vector4 uv) {
    const Vector4 d = DrawingDimensions(sprite, shape, shape.preserveAspect);
    Quad(mesh, Vector2(d.x, d.y), Vector2(d.z, d.w), Vector2(uv.x, uv.y), Vector2(uv.z, uv.w), shape.colour);
}

void Sliced(UiMesh& mesh, const ImageSprite& sprite, const ImageShape& shape) {
    // Without borders there is nothing to slice: the sprite is stretched over the rectangle, and
    // neither `preserveAspect` nor `fillCentre` has a say.
    if (!sprite.HasBorder()) {
        ImageShape plain = shape;
        plain.preserveAspect = false;
        Simple(mesh, sprite, plain, sprite.outerUv);
        return;
    }
    const Vector4 outer = sprite.outerUv, inner = sprite.innerUv;
    const Vector4 padding = sprite.padding / shape.pixelsPerUnit;
    const Vector4 b = AdjustedBorders(sprite.border / shape.pixelsPerUnit, shape.rect, shape.reference);
    const Rect& r = shape.rect;
    const Vector2 offset = r.Min();
    // Four cut lines for each axis, stored as points on a diagonal; a cell takes its x from one
    // point and its y from another. A width of 100 with borders of 10 and 20 and no padding is cut
    // at 0, 10, 80 and 100.
    const Vector2 points[4] = {Vector2(padding.x, padding.y) + offset, Vector2(b.x, b.y) + offset,
                               Vector2(r.width - b.z, r.height - b.w) + offset,
                               Vector2(r.width - padding.z, r.height - padding.w) + offset};
    const Vector2 uvs[4] = {Vector2(outer.x, outer.y), Vector2(inner.x, inner.y), Vector2(inner.z, inner.w),
                            Vector2(outer.z, outer.w)};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            // The middle cell alone is left out, so eight quads remain as a frame.
            if (!shape.fillCentre && x == 1 && y == 1) continue;
            Quad(mesh, Vector2(points[x].x, points[y].y), Vector2(points[x + 1].x, points[y + 1].y),
                 Vector2(uvs[x].x, uvs[y].y), Vector2(uvs[x + 1].x, uvs[y + 1].y), shape.colour);
        }
    }
}

void Tiled(UiMesh& mesh, const ImageSprite& sprite, const ImageShape& shape, std::string_view name) {
    const Vector4 outer = sprite.outerUv, inner = sprite.innerUv, border = sprite.border;
    // A sprite without a size is tiled as if it were 100 by 100, so that the tile size is not
    // zero.
    const Vector2 s = sprite.size == Vector2(0) ? Vector2(100) : sprite.size;
    const Rect& r = shape.rect;
    float tileWidth = (s.x - border.x - border.z) / shape.pixelsPerUnit;
    float tileHeight = (s.y - border.y - border.w) / shape.pixelsPerUnit;
    const Vector4 b = AdjustedBorders(border / shape.pixelsPerUnit, r, shape.reference);
    const Vector2 uvMin(inner.x, inner.y), uvMax(inner.z, inner.w);
    const float xMin = b.x, xMax = r.width - b.z, yMin = b.y, yMax = r.height - b.w;
    // Borders that take up the whole sprite leave no middle to repeat; one tile then spans the
    // region.
    if (tileWidth <= 0) tileWidth = xMax - xMin;
    if (tileHeight <= 0) tileHeight = yMax - yMin;
    const Vector2 offset = r.Min();
    const std::uint32_t colour = shape.colour;
    const bool hasBorder = sprite.HasBorder();

    // A texture that wraps can repeat itself, so one quad replaces the grid: a span of 250 with
    // tiles of 100 runs to 2.5 times `uvMax`. Without the centre nothing is drawn.
    if (!hasBorder && sprite.repeats) {
        if (shape.fillCentre) {
            Quad(mesh, Vector2(xMin, yMin) + offset, Vector2(xMax, yMax) + offset, uvMin,
                 uvMax * Vector2((xMax - xMin) / tileWidth, (yMax - yMin) / tileHeight), colour);
        }
        return;
    }

    const auto tooMany = [&] {
        Log::Error(
            fmt::format("Too many sprite tiles on Image \"{}\". The tile size will be increased. To remove the "
                        "limit on the number of tiles, convert the Sprite to an Advanced texture, remove the "
                        "borders, clear the Packing tag and set the Wrap mode to Repeat.",
                        name));
    };
    // Counts are capped before they are made whole: a tile a billionth of the region wide must not overflow.
    const auto count = [](float span, float tile) {
        // Rounded up, so that a cut tile at the end is counted: 250 / 100 gives 3. With the cap at
        // 1e9 on both axes, four vertices for each quad come to about 4e18, which still fits a
        // `long long`.
        return static_cast<long long>(std::min(std::ceil(static_cast<double>(span) / tile), 1e9));
    };
    long long countX = 0, countY = 0;
    if (shape.fillCentre || hasBorder) {
        countX = count(xMax - xMin, tileWidth);
        countY = count(yMax - yMin, tileHeight);
    }
    const long long edge = hasBorder ? 2 : 0;
    // Without the centre, only the two edges along each axis and the four corners count; without a
    // border either, nothing does.
    const long long quads = shape.fillCentre ? (countX + edge) * (countY + edge)
                            : hasBorder      ? 2 * (countX + countY) + 4
                                             : 0;
    if (quads * 4 > static_cast<long long>(vertexLimit)) {
        tooMany();
        FitTiles(countX, countY, edge, shape.fillCentre);
        // The smaller counts must still cover the region, so the tiles grow to divide it exactly.
        tileWidth = (xMax - xMin) / static_cast<float>(countX);
        tileHeight = (yMax - yMin) / static_cast<float>(countY);
    }

    // Tiles and edges: each cut at the region's end, with the texture coordinates pulled in to match.
    // One axis of one tile: where it starts and ends, and the texture coordinate of its end.
    const auto cut = [](long long i, float start, float end, float tile, float uvStart, float uvEnd, float& a1,
                        float& a2, float& uv2) {
        a1 = start + static_cast<float>(i) * tile;
        a2 = a1 + tile;
        uv2 = uvEnd;
        if (a2 > end) {
            // With tiles of 100 in a region of 250, the third runs from 200 to 300. It is cut to
            // 250, and its texture coordinate stops halfway, so the picture is cropped instead of
            // squeezed.
            uv2 = uvStart + (uvEnd - uvStart) * (end - a1) / (a2 - a1);
            a2 = end;
        }
    };
    const auto cutX = [&](long long i, float& x1, float& x2, float& u2) {
        cut(i, xMin, xMax, tileWidth, uvMin.x, uvMax.x, x1, x2, u2);
    };
    const auto cutY = [&](long long j, float& y1, float& y2, float& v2) {
        cut(j, yMin, yMax, tileHeight, uvMin.y, uvMax.y, y1, y2, v2);
    };
    if (shape.fillCentre) {
        for (long long j = 0; j < countY; ++j) {
            float y1, y2, v2;
            cutY(j, y1, y2, v2);
            for (long long i = 0; i < countX; ++i) {
                float x1, x2, u2;
                cutX(i, x1, x2, u2);
                Quad(mesh, Vector2(x1, y1) + offset, Vector2(x2, y2) + offset, uvMin, Vector2(u2, v2), colour);
            }
        }
    }
    if (!hasBorder) return;
    // The side edges repeat along y in step with the centre tiles, using the same cuts, while
    // across x they span the border once.
    for (long long j = 0; j < countY; ++j) {
        float y1, y2, v2;
        cutY(j, y1, y2, v2);
        Quad(mesh, Vector2(0, y1) + offset, Vector2(xMin, y2) + offset, Vector2(outer.x, uvMin.y), Vector2(uvMin.x, v2),
             colour);
        Quad(mesh, Vector2(xMax, y1) + offset, Vector2(r.width, y2) + offset, Vector2(uvMax.x, uvMin.y),
             Vector2(outer.z, v2), colour);
    }
    for (long long i = 0; i < countX; ++i) {
        float x1, x2, u2;
        cutX(i, x1, x2, u2);
        Quad(mesh, Vector2(x1, 0) + offset, Vector2(x2, yMin) + offset, Vector2(uvMin.x, outer.y), Vector2(u2, uvMin.y),
             colour);
        Quad(mesh, Vector2(x1, yMax) + offset, Vector2(x2, r.height) + offset, Vector2(uvMin.x, uvMax.y),
             Vector2(u2, outer.w), colour);
    }
    // Corners are drawn once each, never repeated.
    Quad(mesh, Vector2(0, 0) + offset, Vector2(xMin, yMin) + offset, Vector2(outer.x, outer.y), uvMin, colour);
    Quad(mesh, Vector2(xMax, 0) + offset, Vector2(r.width, yMin) + offset, Vector2(uvMax.x, outer.y),
         Vector2(outer.z, uvMin.y), colour);
    Quad(mesh, Vector2(0, yMax) + offset, Vector2(xMin, r.height) + offset, Vector2(outer.x, uvMax.y),
         Vector2(uvMin.x, outer.w), colour);
    Quad(mesh, Vector2(xMax, yMax) + offset, Vector2(r.width, r.height) + offset, uvMax, Vector2(outer.z, outer.w),
         colour);
}

namespace {

// Trims four corners to one side of a ray from `p[corner]`, whose angle has cosine `c` and sine
// `s` and is measured from the horizontal side. Dividing both by the larger brings the ray to the
// rectangle's edge. At 30 degrees from corner 0 of a unit square, s becomes 0.577 and c becomes 1:
// without `invert`, corners 1 and 2 both move to (1, 0.577), leaving a triangle above the bottom
// side. `invert` keeps the other part.
void Cut(Vector2 (&p)[4], float c, float s, bool invert, int corner) {
    const int i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
    if ((corner & 1) == 1) {
        if (s > c) {
            c /= s;
            s = 1;
            if (invert) {
                p[i1].x = Lerp(p[i0].x, p[i2].x, c);
                p[i2].x = p[i1].x;
            }
        } else if (c > s) {
            s /= c;
            c = 1;
            if (!invert) {
                p[i2].y = Lerp(p[i0].y, p[i2].y, s);
                p[i3].y = p[i2].y;
            }
        } else {
            c = s = 1;
        }
        if (!invert) {
            p[i3].x = Lerp(p[i0].x, p[i2].x, c);
        } else {
            p[i1].y = Lerp(p[i0].y, p[i2].y, s);
        }
    } else {
        if (c > s) {
            s /= c;
            c = 1;
            if (!invert) {
                p[i1].y = Lerp(p[i0].y, p[i2].y, s);
                p[i2].y = p[i1].y;
            }
        } else if (s > c) {
            c /= s;
            s = 1;
            if (invert) {
                p[i2].x = Lerp(p[i0].x, p[i2].x, c);
                p[i3].x = p[i2].x;
            }
        } else {
            c = s = 1;
        }
        if (invert) {
            p[i3].y = Lerp(p[i0].y, p[i2].y, s);
        } else {
            p[i1].x = Lerp(p[i0].x, p[i2].x, c);
        }
    }
}

}  // namespace

// Cuts a quarter turn round one corner, and returns false when nothing is left to draw, so the
// caller must skip the quad. Positions and texture coordinates get the same cut, which keeps the
// picture in place while it is uncovered.
bool RadialCut(Vector2 (&positions)[4], Vector2 (&uvs)[4], float fill, bool invert, int corner) {
    if (fill < 0.001f) return false;
    // A clockwise sweep starts at the vertical side for even corners but at the horizontal one for
    // odd corners, so the flag flips to keep the same turning direction.
    if ((corner & 1) == 1) invert = !invert;
    if (!invert && fill > 0.999f) return true;
    float angle = Clamp01(fill);
    // The kept part lies beyond the ray here, so the ray has to stand at what remains: a fill of
    // 0.25 puts it at 0.75 of the quarter turn.
    if (invert) angle = 1 - angle;
    angle *= pi / 2;
    const float c = std::cos(angle), s = std::sin(angle);
    Cut(positions, c, s, invert, corner);
    Cut(uvs, c, s, invert, corner);
    return true;
}

void Filled(UiMesh& mesh, const ImageSprite& sprite, const ImageShape& shape) {
    if (shape.fillAmount < 0.001f) return;
    Vector4 d = DrawingDimensions(sprite, shape, shape.preserveAspect);
    Vector4 t = sprite.outerUv;
    const float amount = shape.fillAmount;
    if (shape.fillMethod == FillMethod::Horizontal || shape.fillMethod == FillMethod::Vertical) {
        const int axis = shape.fillMethod == FillMethod::Horizontal ? 0 : 1;
        // The hidden share comes off positions and texture coordinates alike, so the picture is
        // cropped. At 0.25 over 0 to 100, origin 1 keeps 75 to 100 and any other keeps 0 to 25.
        const float uvSpan = (t[axis + 2] - t[axis]) * (1 - amount);
        const float span = (d[axis + 2] - d[axis]) * (1 - amount);
        if (shape.fillOrigin == 1) {
            d[axis] += span;
            t[axis] += uvSpan;
        } else {
            d[axis + 2] -= span;
            t[axis + 2] -= uvSpan;
        }
    }
    Vector2 xy[4] = {Vector2(d.x, d.y), Vector2(d.x, d.w), Vector2(d.z, d.w), Vector2(d.z, d.y)};
    Vector2 uv[4] = {Vector2(t.x, t.y), Vector2(t.x, t.w), Vector2(t.z, t.w), Vector2(t.z, t.y)};
    const auto addQuad = [&](const Vector2(&corners)[4], const Vector2(&uvs)[4]) {
        mesh.AddQuad(corners, uvs, shape.colour);
    };
    if (amount >= 1 || shape.fillMethod == FillMethod::Horizontal || shape.fillMethod == FillMethod::Vertical) {
        addQuad(xy, uv);
        return;
    }
    const auto part = [&](float x0, float x1, float y0, float y1, Vector2(&px)[4], Vector2(&pu)[4]) {
        const float xs[2] = {std::lerp(d.x, d.z, x0), std::lerp(d.x, d.z, x1)};
        const float ys[2] = {std::lerp(d.y, d.w, y0), std::lerp(d.y, d.w, y1)};
        const float us[2] = {std::lerp(t.x, t.z, x0), std::lerp(t.x, t.z, x1)};
        const float vs[2] = {std::lerp(t.y, t.w, y0), std::lerp(t.y, t.w, y1)};
        // This corner order is the one `Cut` steps through, and has to match that of `xy` and
        // `uv`.
        px[0] = {xs[0], ys[0]}, px[1] = {xs[0], ys[1]}, px[2] = {xs[1], ys[1]}, px[3] = {xs[1], ys[0]};
        pu[0] = {us[0], vs[0]}, pu[1] = {us[0], vs[1]}, pu[2] = {us[1], vs[1]}, pu[3] = {us[1], vs[0]};
    };
    if (shape.fillMethod == FillMethod::Radial90) {
        if (RadialCut(xy, uv, amount, shape.fillClockwise, shape.fillOrigin)) addQuad(xy, uv);
        return;
    }
    if (shape.fillMethod == FillMethod::Radial180) {
        // Origins 0 and 2 split the area into left and right, 1 and 3 into high and low. `even`
        // swaps the halves for the opposite origins, so that side 0 is the first to fill
        // clockwise.
        const int even = shape.fillOrigin > 1 ? 1 : 0;
        for (int side = 0; side < 2; ++side) {
            Vector2 px[4], pu[4];
            if (shape.fillOrigin == 0 || shape.fillOrigin == 2) {
                part(side == even ? 0.f : 0.5f, side == even ? 0.5f : 1.f, 0, 1, px, pu);
            } else {
                part(0, 1, side == even ? 0.5f : 0.f, side == even ? 1.f : 0.5f, px, pu);
            }
            // Each half takes half of the amount. At 0.75 clockwise, side 0 gets 1.5, clamped to
            // 1, and side 1 gets 0.5; the other direction swaps them.
            const float value = Clamp01(shape.fillClockwise ? amount * 2 - static_cast<float>(side)
                                                            : amount * 2 - (1 - static_cast<float>(side)));
            // The corner picked is the one both halves share on the origin's side. For origin 0
            // these are corner 3 of the left half and corner 0 of the right, both the middle of
            // the bottom side.
            if (RadialCut(px, pu, value, shape.fillClockwise, (side + shape.fillOrigin + 3) % 4)) addQuad(px, pu);
        }
        return;
    }
    for (int corner = 0; corner < 4; ++corner) {
        Vector2 px[4], pu[4];
        const bool left = corner < 2, low = corner == 0 || corner == 3;
        part(left ? 0.f : 0.5f, left ? 0.5f : 1.f, low ? 0.f : 0.5f, low ? 0.5f : 1.f, px, pu);
        const int k = (corner + shape.fillOrigin) % 4;
        // `k` is the quarter's turn in the clockwise order, shifted by the origin. At 0.625
        // clockwise, 2.5 - k gives 1, 1, 0.5 and 0, so two quarters are whole, one is cut in half
        // and the last is not drawn.
        const float value =
            Clamp01(shape.fillClockwise ? amount * 4 - static_cast<float>(k) : amount * 4 - static_cast<float>(3 - k));
        // The corner opposite a quarter's own outer corner is the centre of the area, round which
        // all four turn.
        if (RadialCut(px, pu, value, shape.fillClockwise, (corner + 2) % 4)) addQuad(px, pu);
    }
}

}  // namespace Engine::ImageMesh
