#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/render/draw_passes.h"
#include "engine/render/mesh_builder.h"
#include "engine/scene/data_asset.h"

namespace Engine {

class Mesh;

/// The coloured primitives that content builds models from. Each is placed by its position, rotation and scale,
/// `count` times, each copy moved on by `step` and turned about the model's origin by `turn` from the last; `mirror`
/// adds a copy mirrored in x.
namespace Shapes {

class Shape {
public:
    static void Describe(TypeBuilder<Shape>& type);
    virtual ~Shape() = default;
    virtual void AddTo(MeshBuilder& builder) const = 0;

    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1};
    Colour colour = Colour::White();
    int count = 1;
    Vector3 step;
    Vector3 turn;  ///< Euler degrees.
    bool mirror = false;
};

class Box final : public Shape {
public:
    static void Describe(TypeBuilder<Box>& type);
    void AddTo(MeshBuilder& builder) const override { builder.BevelledBox(size, bevel); }
    Vector3 size{1};
    float bevel = 0.06f;
};

class Cylinder final : public Shape {
public:
    static void Describe(TypeBuilder<Cylinder>& type);
    void AddTo(MeshBuilder& builder) const override;
    float radius = 0.5f;
    float topRadius = -1;  ///< Negative: the same as `radius`.
    float height = 1;
    int sides = 8;
};

class Cone final : public Shape {
public:
    static void Describe(TypeBuilder<Cone>& type);
    void AddTo(MeshBuilder& builder) const override { builder.Cylinder(radius, 0, height, sides); }
    float radius = 0.5f;
    float height = 1;
    int sides = 8;
};

class Sphere final : public Shape {
public:
    static void Describe(TypeBuilder<Sphere>& type);
    void AddTo(MeshBuilder& builder) const override { builder.Sphere(radius, rings, segments); }
    float radius = 0.5f;
    int rings = 4;
    int segments = 8;
};

class Torus final : public Shape {
public:
    static void Describe(TypeBuilder<Torus>& type);
    void AddTo(MeshBuilder& builder) const override { builder.Torus(radius, thickness, segments, sides); }
    float radius = 0.5f;
    float thickness = 0.12f;
    int segments = 12;
    int sides = 6;
};

class Wedge final : public Shape {
public:
    static void Describe(TypeBuilder<Wedge>& type);
    void AddTo(MeshBuilder& builder) const override { builder.Wedge(size); }
    Vector3 size{1};
};

/// An outline in the xz plane, raised to `height`.
class Extrusion final : public Shape {
public:
    static void Describe(TypeBuilder<Extrusion>& type);
    void AddTo(MeshBuilder& builder) const override { builder.Extrusion(outline, height); }
    std::vector<Vector2> outline;
    float height = 0.2f;
};

/// A flat band along a path: roads, paths, markings, rails.
class Ribbon final : public Shape {
public:
    static void Describe(TypeBuilder<Ribbon>& type);
    void AddTo(MeshBuilder& builder) const override { builder.Ribbon(path, width, thickness); }
    std::vector<Vector3> path;
    float width = 1;
    float thickness = 0;
};

/// Another model placed inside this one, its colours swapped through `recolour` ("#RRGGBB" to a colour). White,
/// the default `colour`, leaves the rest as they are; another colour paints all of it.
class Model final : public Shape {
public:
    static void Describe(TypeBuilder<Model>& type);
    void AddTo(MeshBuilder& builder) const override;
    std::shared_ptr<Mesh> model;
    OrderedMap<std::string, Colour> recolour;
};

}  // namespace Shapes

/// Triangles to draw, written from code or built from `shapes` when loaded from content. Several renderers may share
/// one; whoever changes the geometry calls `SetGeometry` or `MarkChanged`, and the renderer uploads it again.
class Mesh : public DataAsset {
public:
    static void Describe(TypeBuilder<Mesh>& type);
    Mesh() = default;
    explicit Mesh(MeshGeometry geometry) { SetGeometry(std::move(geometry)); }

    const MeshGeometry& Geometry() const { return geometry; }
    /// Changing it in place needs `MarkChanged` afterwards.
    MeshGeometry& MutableGeometry() { return geometry; }
    void SetGeometry(MeshGeometry value);
    void MarkChanged();
    /// Builds the geometry from `shapes` again.
    void Rebuild();

    const Bounds& GetBounds() const { return bounds; }
    int TriangleCount() const { return geometry.TriangleCount(); }
    std::uint32_t Version() const { return version; }

    void OnAfterRestoring() override;
    void OnDisabled() override;

    std::vector<std::unique_ptr<Shapes::Shape>> shapes;

    /// The renderer's copy on the GPU, and the version it holds.
    GpuMesh gpu;
    std::uint32_t gpuVersion = 0;

private:
    MeshGeometry geometry;
    Bounds bounds;
    std::uint32_t version = 1;
};

}  // namespace Engine
