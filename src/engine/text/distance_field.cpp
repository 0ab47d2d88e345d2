#include "engine/text/distance_field.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

/// How far the lines a curve is cut into may stray from it, in pixels.
constexpr float tolerance = 1.f / 32;
constexpr int mostPieces = 64;

/// Pieces enough for a curve that bends away from its chord by `deviation` at most: the error falls with their square.
int Pieces(float deviation) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / tolerance))), 1, mostPieces);
}

/// Hands an outline, in FreeType's 26.6 fixed point, to a distance field.
Vector2 Pixels(const FT_Vector* point) {
    return Vector2(static_cast<float>(point->x), static_cast<float>(point->y)) / 64.f;
}

const FT_Outline_Funcs outlineToField = {
    [](const FT_Vector* to, void* field) {
        static_cast<DistanceField*>(field)->MoveTo(Pixels(to));
        return 0;
    },
    [](const FT_Vector* to, void* field) {
        static_cast<DistanceField*>(field)->LineTo(Pixels(to));
        return 0;
    },
    [](const FT_Vector* control, const FT_Vector* to, void* field) {
        static_cast<DistanceField*>(field)->QuadraticTo(Pixels(control), Pixels(to));
        return 0;
    },
    [](const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* field) {
        static_cast<DistanceField*>(field)->CubicTo(Pixels(control1), Pixels(control2), Pixels(to));
        return 0;
    },
    0,
    0,
};

}  // namespace

bool DistanceField::AddOutline(const FT_Outline_& outline) {
    return FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &outlineToField, this) == 0;
}

void DistanceField::MoveTo(Vector2 point) {
    Close();
    start = pen = point;
    Include(point);
    open = true;
}

void DistanceField::LineTo(Vector2 point) {
    if (!open) MoveTo(pen);
    Include(point);
    if (point != pen) edges.push_back({pen, point});
    pen = point;
}

void DistanceField::QuadraticTo(Vector2 control, Vector2 point) {
    if (!open) MoveTo(pen);
    Include(control);
    const Vector2 from = pen;
    // A quadratic strays from its chord by a quarter of its second difference at most.
    const int pieces = Pieces(glm::length(from - 2.f * control + point) / 4);
    for (int piece = 1; piece <= pieces; ++piece) {
        const float t = static_cast<float>(piece) / static_cast<float>(pieces), s = 1 - t;
        LineTo(s * s * from + 2 * s * t * control + t * t * point);
    }
}

void DistanceField::CubicTo(Vector2 control1, Vector2 control2, Vector2 point) {
    if (!open) MoveTo(pen);
    Include(control1);
    Include(control2);
    const Vector2 from = pen;
    const float bend =
        std::max(glm::length(from - 2.f * control1 + control2), glm::length(control1 - 2.f * control2 + point));
    const int pieces = Pieces(bend * 3 / 4);
    for (int piece = 1; piece <= pieces; ++piece) {
        const float t = static_cast<float>(piece) / static_cast<float>(pieces), s = 1 - t;
        LineTo(s * s * s * from + 3 * s * s * t * control1 + 3 * s * t * t * control2 + t * t * t * point);
    }
}

void DistanceField::Include(Vector2 point) {
    low = anyPoint ? glm::min(low, point) : point;
    high = anyPoint ? glm::max(high, point) : point;
    anyPoint = true;
}

void DistanceField::Close() {
    if (open && pen != start) edges.push_back({pen, start});
    pen = start;
    open = false;
}

DistanceFieldBitmap DistanceField::Draw() {
    Close();
    DistanceFieldBitmap field;
    const int left = static_cast<int>(std::floor(low.x)), right = static_cast<int>(std::ceil(high.x));
    const int bottom = static_cast<int>(std::floor(low.y)), top = static_cast<int>(std::ceil(high.y));
    if (edges.empty() || right <= left || top <= bottom) return field;
    if (right - left + 2 * spread > largestSide || top - bottom + 2 * spread > largestSide) return field;
    field.left = left - spread;
    field.top = top + spread;
    field.width = right - left + 2 * spread;
    field.height = top - bottom + 2 * spread;
    const int width = field.width, height = field.height;
    const auto reach = static_cast<float>(spread);

    // The squared distance of each pixel's centre to the nearest edge, as far as the spread: each edge visits only the
    // pixels of its rows that lie within the spread of its line.
    std::vector<float> nearest(std::size_t(width) * height, reach * reach);
    const Vector2 corner(static_cast<float>(field.left), static_cast<float>(field.top));
    for (const Edge& edge : edges) {
        const Vector2 from = edge.from - corner, along = edge.to - edge.from;
        const float length = glm::length(along), inverse = 1 / glm::dot(along, along);
        // Pixel centres lie at (column + 0.5, -(row + 0.5)) from the corner.
        const int firstRow = std::max(0, static_cast<int>(std::floor(-std::max(from.y, from.y + along.y) - reach)));
        const int lastRow =
            std::min(height - 1, static_cast<int>(std::ceil(-std::min(from.y, from.y + along.y) + reach)));
        const float lowX = std::min(from.x, from.x + along.x) - reach,
                    highX = std::max(from.x, from.x + along.x) + reach;
        for (int row = firstRow; row <= lastRow; ++row) {
            const float y = -(static_cast<float>(row) + 0.5f);
            float minX = lowX, maxX = highX;
            if (along.y != 0) {
                // Within the spread of the line: |(p - from) x along| <= spread * length.
                const float centre = from.x + (y - from.y) * along.x / along.y;
                const float half = reach * length / std::abs(along.y);
                minX = std::max(minX, centre - half);
                maxX = std::min(maxX, centre + half);
            }
            const int firstColumn = std::max(0, static_cast<int>(std::floor(minX - 0.5f)));
            const int lastColumn = std::min(width - 1, static_cast<int>(std::ceil(maxX - 0.5f)));
            float* distances = nearest.data() + std::size_t(row) * width;
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const Vector2 offset(static_cast<float>(column) + 0.5f - from.x, y - from.y);
                const float t = std::clamp(glm::dot(offset, along) * inverse, 0.f, 1.f);
                const Vector2 away = offset - t * along;
                distances[column] = std::min(distances[column], glm::dot(away, away));
            }
        }
    }

    // Inside or out, row by row from where the edges cross each row's centre line.
    field.values.resize(nearest.size());
    std::vector<std::pair<float, int>> crossings;
    for (int row = 0; row < height; ++row) {
        const float y = static_cast<float>(field.top) - (static_cast<float>(row) + 0.5f);
        crossings.clear();
        for (const Edge& edge : edges) {
            // Half-open in y, so that a vertex on the line counts once.
            if ((edge.from.y <= y) == (edge.to.y <= y)) continue;
            const float t = (y - edge.from.y) / (edge.to.y - edge.from.y);
            crossings.emplace_back(edge.from.x + t * (edge.to.x - edge.from.x), edge.to.y > edge.from.y ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        std::size_t next = 0;
        int winding = 0;
        for (int column = 0; column < width; ++column) {
            const float x = static_cast<float>(field.left) + static_cast<float>(column) + 0.5f;
            for (; next < crossings.size() && crossings[next].first <= x; ++next) winding += crossings[next].second;
            const bool inside = evenOdd ? (winding & 1) != 0 : winding != 0;
            const std::size_t at = std::size_t(row) * width + column;
            const int steps = static_cast<int>(std::sqrt(nearest[at]) / reach * 128);
            field.values[at] =
                static_cast<std::uint8_t>(inside ? 128 + std::min(steps, 127) : 128 - std::min(steps, 128));
        }
    }
    return field;
}

}  // namespace Engine
