/*
 * Turns primitives into triangles in `geometry`, placed by the current `transform` and painted in
 * the current `colour`; both are read as each triangle is added, so callers set them first. The
 * primitives work out corners in their own space and pass them to `Quad` or `Triangle` with a
 * rough outward direction. `Triangle` settles the winding from that direction, so the primitives
 * need not order corners by facing. `Append` takes another path: it copies finished geometry,
 * keeping its shared vertices, normals and colours.
 */
#include "engine/render/mesh_builder.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace Engine {

namespace {

// Compared with the length of a cross product, which is twice the triangle's area before
// `transform` is applied.
constexpr float tiny = 1e-9f;

// A unit vector in the xz plane: angle 0 points along +x and a quarter turn along +z.
Vector3 Direction(float angle) {
    return {std::cos(angle), 0, std::sin(angle)};
}

// Positive for an anticlockwise outline. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives
// 1; the reverse order gives -1.
float SignedArea(std::span<const Vector2> outline) {
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// The corners must be anticlockwise. A point on an edge counts as inside, so an outline corner
// that touches a candidate ear blocks it.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

/// Ear clipping: triangles of a simple polygon as corner indices, for an outline wound anticlockwise.
std::vector<std::size_t> Triangulate(std::span<const Vector2> outline) {
    std::vector<std::size_t> left(outline.size()), triangles;
    std::iota(left.begin(), left.end(), 0);
    while (left.size() > 2) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                              ic = left[(i + 1) % left.size()];
            const Vector2 a = outline[ia], b = outline[ib], c = outline[ic];
            // A reflex or straight corner is no ear: its triangle would lie outside the polygon or
            // have no area.
            if (Cross(b - a, c - b) <= 0) continue;
            const bool blocked = std::any_of(left.begin(), left.end(), [&](std::size_t other) {
                return other != ia && other != ib && other != ic && InsideTriangle(outline[other], a, b, c);
            });
            if (blocked) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            // Only the ear's tip goes; its neighbours stay to form new corners, and the scan
            // starts again. A simple outline of five corners gives three triangles.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A self-crossing outline has no ear left: what remains is dropped rather than looping for ever.
        if (!clipped) break;
    }
    return triangles;
}

}  // namespace

Bounds MeshGeometry::ComputeBounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 low = vertices.front().position, high = low;
    for (const MeshVertex& vertex : vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    return Bounds::FromCorners(low, high);
}

// Only the sign of the dot product with `outward` matters, so it need not be of unit length or
// exactly perpendicular. Seen from that side the corners end up anticlockwise. Each triangle gets
// three vertices of its own, which keeps its shading flat.
void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // Corners that coincide or lie in a line have no normal to divide by. Dropping them here lets
    // primitives pass collapsed quads.
    if (length < tiny) return;
    normal /= length;
    if (glm::dot(normal, outward) < 0) {
        std::swap(b, c);
        normal = -normal;
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, a
    // normal along (1, 1, 0) turns to (0.5, 1, 0) before normalising.
    const Vector3 worldNormal = Normalised(glm::inverseTranspose(glm::mat3(transform)) * normal);
    // A mirroring transform turns the winding over, so the corners swap back.
    if (glm::determinant(glm::mat3(transform)) < 0) std::swap(b, c);
    const std::uint32_t packed = colour.Packed();
    const auto first = static_cast<std::uint32_t>(geometry.vertices.size());
    for (Vector3 corner : {a, b, c}) {
        geometry.vertices.push_back({TransformPoint(transform, corner), worldNormal, packed});
    }
    geometry.indices.insert(geometry.indices.end(), {first, first + 1, first + 2});
}

// The corners go round the edge in either direction, and the split runs from a to c. Each half
// finds its own normal, so a quad that is not flat shows a crease there.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
}

void MeshBuilder::BevelledBox(Vector3 size, float bevel) {
    const Vector3 half = glm::abs(size) / 2.f;
    // At most a third of the shortest side, so that a flat part remains on every face. A unit box
    // with a bevel of 0.06 has `half` 0.5 and `inner` 0.44; a bevel of 0.5 would be held to 0.333.
    const float cut = Clamp(bevel, 0, std::min({half.x, half.y, half.z}) * 2 / 3);
    const Vector3 inner = half - cut;
    // The corner of the face across axis `axis` nearest to the box corner with these signs.
    const auto facePoint = [&](int axis, Vector3 signs) {
        Vector3 point = inner * signs;
        point[axis] = half[axis] * signs[axis];
        return point;
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int j = (axis + 1) % 3, k = (axis + 2) % 3;
        for (float side : {-1.f, 1.f}) {
            Vector3 outward(0), corners[4];
            outward[axis] = side;
            const float round[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            for (int c = 0; c < 4; ++c) {
                Vector3 signs;
                signs[axis] = side;
                signs[j] = round[c][0];
                signs[k] = round[c][1];
                corners[c] = facePoint(axis, signs);
            }
            Quad(corners[0], corners[1], corners[2], corners[3], outward);
        }
    }
    // Without a bevel the three face points at each box corner coincide, so the strips and corner
    // triangles below would have no area.
    if (cut <= 0) return;
    // The twelve edges: each runs along axis k, and its strip joins the face across i to the face
    // across j. Three pairs of axes with four pairs of signs reach each edge once.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (float si : {-1.f, 1.f}) {
            for (float sj : {-1.f, 1.f}) {
                Vector3 low, high, outward(0);
                low[i] = high[i] = si;
                low[j] = high[j] = sj;
                low[k] = -1;
                high[k] = 1;
                outward[i] = si;
                outward[j] = sj;
                Quad(facePoint(i, low), facePoint(i, high), facePoint(j, high), facePoint(j, low), outward);
            }
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` pick the signs: 5, binary 101, gives (1, -1, 1).
        const Vector3 signs(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        Triangle(facePoint(0, signs), facePoint(1, signs), facePoint(2, signs), signs);
    }
}

// Centred on the origin, from -height / 2 to height / 2. The caps are fans about the axis, left
// out where the radius is not positive.
void MeshBuilder::Cylinder(float bottomRadius, float topRadius, float height, int sides) {
    sides = std::max(sides, 3);
    const float bottom = -height / 2, top = height / 2, step = 2 * pi / static_cast<float>(sides);
    for (int side = 0; side < sides; ++side) {
        const float a0 = step * static_cast<float>(side), a1 = a0 + step;
        // Taken at the middle of the side, where it faces away from the axis for both of the
        // quad's triangles.
        const Vector3 outward = Direction(a0 + step / 2);
        const Vector3 b0 = Direction(a0) * bottomRadius + Vector3(0, bottom, 0);
        const Vector3 b1 = Direction(a1) * bottomRadius + Vector3(0, bottom, 0);
        const Vector3 t0 = Direction(a0) * topRadius + Vector3(0, top, 0);
        const Vector3 t1 = Direction(a1) * topRadius + Vector3(0, top, 0);
        Quad(b0, b1, t1, t0, outward);  // A cone's top pair is one point, which leaves one triangle.
        if (bottomRadius > 0) Triangle({0, bottom, 0}, b1, b0, -Axis::up);
        if (topRadius > 0) Triangle({0, top, 0}, t0, t1, Axis::up);
    }
}

void MeshBuilder::Sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    const auto point = [&](int ring, int segment) {
        // Ring 0 is the south pole and ring `rings` the north: four rings put the points at -90,
        // -45, 0, 45 and 90 degrees.
        const float latitude = pi * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
        const float longitude = 2 * pi * static_cast<float>(segment) / static_cast<float>(segments);
        return (Direction(longitude) * std::cos(latitude) + Vector3(0, std::sin(latitude), 0)) * radius;
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const Vector3 a = point(ring, segment), b = point(ring, segment + 1), c = point(ring + 1, segment + 1),
                          d = point(ring + 1, segment);
            // The sphere is centred on the origin, so the sum of the corners points outwards.
            Quad(a, b, c, d, a + b + c + d);
        }
    }
}

void MeshBuilder::Torus(float radius, float thickness, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    const auto centre = [&](int segment) {
        return Direction(2 * pi * static_cast<float>(segment) / static_cast<float>(segments)) * radius;
    };
    const auto point = [&](int segment, int side) {
        const float around = 2 * pi * static_cast<float>(segment) / static_cast<float>(segments);
        const float tube = 2 * pi * static_cast<float>(side) / static_cast<float>(sides);
        return centre(segment) + (Direction(around) * std::cos(tube) + Vector3(0, std::sin(tube), 0)) * thickness;
    };
    for (int segment = 0; segment < segments; ++segment) {
        const Vector3 middle = (centre(segment) + centre(segment + 1)) / 2.f;
        for (int side = 0; side < sides; ++side) {
            const Vector3 a = point(segment, side), b = point(segment + 1, side), c = point(segment + 1, side + 1),
                          d = point(segment, side + 1);
            // Measured from the middle of the tube, not from the origin: faces on the inner side
            // of the ring look towards the axis.
            Quad(a, b, c, d, (a + b + c + d) / 4.f - middle);
        }
    }
}

void MeshBuilder::Wedge(Vector3 size) {
    const Vector3 h = glm::abs(size) / 2.f;
    const Vector3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);
    // There are top corners only at -z, so the slope falls from there to the bottom edge at +z.
    const Vector3 tl(-h.x, h.y, -h.z), tr(h.x, h.y, -h.z);
    Quad(bl, br, fr, fl, -Axis::up);
    Quad(bl, tl, tr, br, -Axis::forward);
    // Perpendicular to the slope: for a size of (1, 2, 4) this is (0, 4, 2), and the slope runs
    // along (0, -2, 4).
    Quad(tl, fl, fr, tr, {0, size.z, size.y});
    Triangle(bl, fl, tl, -Axis::right);
    Triangle(br, tr, fr, Axis::right);
}

// Stands on y = 0 rather than being centred on it, and the outline's y becomes z. Fewer than three
// corners add nothing.
void MeshBuilder::Extrusion(std::span<const Vector2> given, float height) {
    if (given.size() < 3) return;
    std::vector<Vector2> outline(given.begin(), given.end());
    // Both the wall directions below and `Triangulate` rely on an anticlockwise outline.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    const Vector3 up(0, height, 0);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const Vector3 a(p.x, 0, p.y), b(q.x, 0, q.y);
        // The edge turned to its right, which is outside: from (0,0) to (1,0) it gives (0, 0, -1),
        // while the body lies towards +z.
        Quad(a, b, b + up, a + up, {q.y - p.y, 0, p.x - q.x});
    }
    const std::vector<std::size_t> triangles = Triangulate(outline);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = outline[triangles[i]], b = outline[triangles[i + 1]], c = outline[triangles[i + 2]];
        Triangle(Vector3(a.x, 0, a.y) + up, Vector3(b.x, 0, b.y) + up, Vector3(c.x, 0, c.y) + up, Axis::up);
        Triangle({a.x, 0, a.y}, {b.x, 0, b.y}, {c.x, 0, c.y}, -Axis::up);
    }
}

void MeshBuilder::Ribbon(std::span<const Vector3> path, float width, float thickness) {
    if (path.size() < 2) return;
    std::vector<Vector3> lefts, rights;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // At either end the missing neighbour is the point itself, so the tangent follows the
        // single segment there. Height is left out, which keeps the band level from side to side
        // on a slope.
        const Vector3 before = path[i > 0 ? i - 1 : i], after = path[i + 1 < path.size() ? i + 1 : i];
        const Vector3 tangent = Normalised(Vector3(after.x - before.x, 0, after.z - before.z));
        Vector3 side(tangent.z, 0, -tangent.x);
        // At a bend the edges meet at a mitre, held to twice the width so that a sharp turn stays tidy.
        if (i > 0 && i + 1 < path.size()) {
            const Vector3 incoming = Normalised(Vector3(path[i].x - before.x, 0, path[i].z - before.z));
            const float cosine = glm::dot(side, Vector3(incoming.z, 0, -incoming.x));
            // Widening by 1 / cosine keeps the band's width through the bend. A right-angled turn
            // between equal segments has a cosine of 0.707, so the edges move out by 1.414; below
            // 0.5 the factor stays at 2.
            side /= std::max(cosine, 0.5f);
        }
        lefts.push_back(path[i] - side * (width / 2));
        rights.push_back(path[i] + side * (width / 2));
    }
    const Vector3 down(0, -thickness, 0);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // The top lies at the path's own height and any thickness hangs below it. Without
        // thickness this face, which looks up, is the only one.
        Quad(lefts[i], lefts[i + 1], rights[i + 1], rights[i], Axis::up);
        if (thickness <= 0) continue;
        Quad(lefts[i] + down, rights[i] + down, rights[i + 1] + down, lefts[i + 1] + down, -Axis::up);
        const Vector3 outwardLeft = lefts[i] - rights[i];
        Quad(lefts[i], lefts[i] + down, lefts[i + 1] + down, lefts[i + 1], outwardLeft);
        Quad(rights[i], rights[i + 1], rights[i + 1] + down, rights[i] + down, -outwardLeft);
    }
    if (thickness <= 0) return;
    const std::size_t last = path.size() - 1;
    // Close the two ends, each facing away from its neighbouring point on the path.
    Quad(lefts[0], rights[0], rights[0] + down, lefts[0] + down, path[0] - path[1]);
    Quad(lefts[last], lefts[last] + down, rights[last] + down, rights[last], path[last] - path[last - 1]);
}

// Paints by the vertices' own colours and does not use `colour`. Entries of `from` and `to` pair
// up by position, and any beyond the shorter list are ignored.
void MeshBuilder::Append(const MeshGeometry& other, std::span<const std::uint32_t> from,
                         std::span<const std::uint32_t> to) {
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(transform));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    // Taken before any vertex is added, as it shifts the other mesh's indices: after 24 vertices,
    // its index 2 becomes 26.
    const auto first = static_cast<std::uint32_t>(geometry.vertices.size());
    for (MeshVertex vertex : other.vertices) {
        vertex.position = TransformPoint(transform, vertex.position);
        vertex.normal = Normalised(normals * vertex.normal);
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
            if (vertex.colour == from[i]) {
                vertex.colour = to[i];
                // The first match wins and is not matched again: with red to blue and blue to
                // green, a red vertex ends up blue.
                break;
            }
        }
        geometry.vertices.push_back(vertex);
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        if (mirrored) {
            // Mirroring turns the winding over, so two corners swap to keep the front faces
            // outside.
            geometry.indices.insert(geometry.indices.end(), {first + a, first + c, first + b});
        } else {
            geometry.indices.insert(geometry.indices.end(), {first + a, first + b, first + c});
        }
    }
}

}  // namespace Engine
