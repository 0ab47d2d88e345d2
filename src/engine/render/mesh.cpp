/*
 * Builds a mesh's triangles from its list of shapes and keeps its bounds and version in step with
 * them. `Rebuild` sets a fresh builder's colour and transform for each copy of each shape, lets
 * the shape add itself through `AddTo`, and hands the result to `SetGeometry`. Each new geometry
 * passes through `MarkChanged`, whose version tells the renderer to upload again.
 */
#include "engine/render/mesh.h"

#include "engine/render/renderer.h"

namespace Engine {

namespace Shapes {

void Shape::Describe(TypeBuilder<Shape>& type) {
    type.Field("position", &Shape::position)
        .Field("rotation", &Shape::rotation)
        .Field("scale", &Shape::scale)
        .Field("colour", &Shape::colour)
        .Field("count", &Shape::count)
        .Field("step", &Shape::step)
        .Field("turn", &Shape::turn)
        .Field("mirror", &Shape::mirror);
}

void Box::Describe(TypeBuilder<Box>& type) {
    type.Base<Shape>().Field("size", &Box::size).Field("bevel", &Box::bevel);
}

void Cylinder::Describe(TypeBuilder<Cylinder>& type) {
    type.Base<Shape>()
        .Field("radius", &Cylinder::radius)
        .Field("topRadius", &Cylinder::topRadius)
        .Field("height", &Cylinder::height)
        .Field("sides", &Cylinder::sides);
}

void Cylinder::AddTo(MeshBuilder& builder) const {
    // Only a negative top radius falls back to `radius`; 0 is kept and makes a point.
    builder.Cylinder(radius, topRadius < 0 ? radius : topRadius, height, sides);
}

void Cone::Describe(TypeBuilder<Cone>& type) {
    type.Base<Shape>().Field("radius", &Cone::radius).Field("height", &Cone::height).Field("sides", &Cone::sides);
}

void Sphere::Describe(TypeBuilder<Sphere>& type) {
    type.Base<Shape>()
        .Field("radius", &Sphere::radius)
        .Field("rings", &Sphere::rings)
        .Field("segments", &Sphere::segments);
}

void Torus::Describe(TypeBuilder<Torus>& type) {
    type.Base<Shape>()
        .Field("radius", &Torus::radius)
        .Field("thickness", &Torus::thickness)
        .Field("segments", &Torus::segments)
        .Field("sides", &Torus::sides);
}

void Wedge::Describe(TypeBuilder<Wedge>& type) {
    type.Base<Shape>().Field("size", &Wedge::size);
}

void Extrusion::Describe(TypeBuilder<Extrusion>& type) {
    type.Base<Shape>().Field("outline", &Extrusion::outline).Field("height", &Extrusion::height);
}

void Ribbon::Describe(TypeBuilder<Ribbon>& type) {
    type.Base<Shape>()
        .Field("path", &Ribbon::path)
        .Field("width", &Ribbon::width)
        .Field("thickness", &Ribbon::thickness);
}

void Model::Describe(TypeBuilder<Model>& type) {
    type.Base<Shape>().Field("model", &Model::model).Field("recolour", &Model::recolour);
}

// Copies the other mesh's geometry as it stands now, so that mesh must be built already, and later
// changes to it show only after this one is rebuilt.
void Model::AddTo(MeshBuilder& builder) const {
    if (!model) return;
    std::vector<std::uint32_t> from, to;
    for (const auto& [key, value] : recolour) {
        const std::optional<Colour> parsed = Colour::Parse(key);
        if (!parsed) throw ArgumentError(fmt::format("\"{}\" is not a colour to replace", key));
        from.push_back(parsed->Packed());
        to.push_back(value.Packed());
    }
    // The replacements already listed come first and are skipped below, so `recolour` wins over
    // the overall colour. Each other colour is listed once, however many vertices have it.
    if (colour != Colour::White()) {
        // A colour of its own paints the whole copy.
        for (const MeshVertex& vertex : model->Geometry().vertices) {
            if (std::find(from.begin(), from.end(), vertex.colour) != from.end()) continue;
            from.push_back(vertex.colour);
            to.push_back(colour.Packed());
        }
    }
    builder.Append(model->Geometry(), from, to);
}

}  // namespace Shapes

void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Base<DataAsset>().Field("shapes", &Mesh::shapes);
}

void Mesh::SetGeometry(MeshGeometry value) {
    geometry = std::move(value);
    MarkChanged();
}

// Call it after the edit, not before: the bounds are computed from the vertices as they are at
// this moment.
void Mesh::MarkChanged() {
    bounds = geometry.ComputeBounds();
    ++version;
}

void Mesh::Rebuild() {
    MeshBuilder builder;
    for (const auto& shape : shapes) {
        if (!shape) continue;
        builder.colour = shape->colour;
        for (int copy = 0; copy < shape->count; ++copy) {
            const float n = static_cast<float>(copy);
            // Each copy moves on by the step and then turns about the model's origin, so that turns make rings.
            const Matrix4 placed = Compose({}, Euler(shape->turn * n), Vector3(1)) *
                                   Compose(shape->position + shape->step * n, shape->rotation, shape->scale);
            // With a step of (2, 0, 0), the fourth copy has n = 3 and is moved 6 along x before it
            // is turned.
            builder.transform = placed;
            shape->AddTo(builder);
            if (!shape->mirror) continue;
            // The mirror is applied last, so the copy is reflected across the model's own x = 0
            // plane and not about the shape's centre.
            builder.transform = Compose({}, {}, {-1, 1, 1}) * placed;
            shape->AddTo(builder);
        }
    }
    // Handed over only once every shape is in: if one throws, the mesh keeps its former geometry
    // and version.
    SetGeometry(builder.Take());
}

void Mesh::OnAfterRestoring() {
    // Without shapes a rebuild would replace geometry set from code with an empty one.
    if (!shapes.empty()) Rebuild();
}

void Mesh::OnDisabled() {
    // A mesh may be disabled when no application is current, so that is checked before `App()` is
    // used.
    if (Renderer* renderer = Application::Current() ? App().FindService<Renderer>() : nullptr) {
        renderer->Release(*this);
    }
}

}  // namespace Engine
