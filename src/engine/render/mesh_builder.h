#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"

namespace Engine {

/// One corner of a lit triangle. Flat shading gives every triangle corners of its own. The texture coordinate is read
/// only where the material has a texture; (0, 0) is the texture's bottom left.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    std::uint32_t colour = 0xFFFFFFFF;  ///< Packed as `Colour::Packed`.
    Vector2 uv;
};

/// Triangles, front faces clockwise, and their box.
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Empty at the origin when there are no vertices.
    Bounds ComputeBounds() const;
};

/// Builds flat-shaded, chunky primitives into one geometry. Each shape is placed by `transform` and painted `colour`;
/// sizes are in metres and a shape stands centred on its local origin unless it says otherwise.
class MeshBuilder {
public:
    Matrix4 transform;
    Colour colour = Colour::White();

    /// A box whose edges and corners are cut off by `bevel` (clamped to a third of the shortest side).
    void BevelledBox(Vector3 size, float bevel);
    /// Along y, from -height/2 to +height/2; a top radius of 0 makes a cone.
    void Cylinder(float bottomRadius, float topRadius, float height, int sides);
    void Sphere(float radius, int rings, int segments);
    /// Lying in the xz plane around y.
    void Torus(float radius, float thickness, int segments, int sides);
    /// A box whose top slopes from full height at -z down to nothing at +z.
    void Wedge(Vector3 size);
    /// A simple polygon in the xz plane, in either winding, raised from y = 0 to `height`.
    void Extrusion(std::span<const Vector2> outline, float height);
    /// A flat band of that width along the path, `thickness` deep below it; its top lies on the path.
    void Ribbon(std::span<const Vector3> path, float width, float thickness);
    /// Copies another geometry through `transform`; a colour in `from` becomes the one beside it in `to`.
    void Append(const MeshGeometry& other, std::span<const std::uint32_t> from = {},
                std::span<const std::uint32_t> to = {});

    /// One triangle, turned so that its front faces along `outward`.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward);
    /// Corners in order round the edge.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward);

    MeshGeometry& Geometry() { return geometry; }
    MeshGeometry Take() { return std::move(geometry); }

private:
    MeshGeometry geometry;
};

}  // namespace Engine
