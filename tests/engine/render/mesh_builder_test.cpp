/*
 * Builds shapes with the mesh builder and judges them by geometry rather than by stored vertices:
 * the enclosed volume shows closed, outward surfaces, and normals are compared with winding. The
 * parameterised cases pair a build function with a volume worked out by hand. Further tests cover
 * mirroring, recolouring while appending, and degenerate input.
 */
#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Engine;

/// The enclosed volume by the divergence theorem: positive only when every front face looks outwards, and right only
/// when the surface is closed.
float Volume(const MeshGeometry& geometry) {
    // Each triangle adds six times the signed volume of the tetrahedron it forms with the origin.
    // Parts outside the shape cancel, so the shape need not contain the origin. The sum is kept in
    // double to limit rounding over many small terms.
    double sum = 0;
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const Vector3 a = geometry.vertices[geometry.indices[i]].position;
        const Vector3 b = geometry.vertices[geometry.indices[i + 1]].position;
        const Vector3 c = geometry.vertices[geometry.indices[i + 2]].position;
        // Clockwise front faces: the outward normal is (b - a) x (c - a).
        sum += glm::dot(a, glm::cross(b - a, c - a));
    }
    return static_cast<float>(sum / 6);
}

bool NormalsAgreeWithWinding(const MeshGeometry& geometry) {
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const MeshVertex &a = geometry.vertices[geometry.indices[i]], &b = geometry.vertices[geometry.indices[i + 1]],
                         &c = geometry.vertices[geometry.indices[i + 2]];
        // Only the first corner's normal is tested. A triangle without area gives zero and fails
        // too.
        if (glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal) <= 0) return false;
    }
    return true;
}

struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    float volume;
    float tolerance;
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsClosedFacesOutwardsAndHoldsItsVolume) {
    MeshBuilder builder;
    // Turned and moved, so that the transform of points and normals is checked as well.
    builder.transform = Compose({3, -1, 2}, Euler({20, 30, 10}), Vector3(1));
    GetParam().build(builder);
    const MeshGeometry geometry = builder.Take();
    // An empty mesh would pass the normals check, whose loop would never run.
    ASSERT_GT(geometry.TriangleCount(), 0);
    EXPECT_NEAR(Volume(geometry), GetParam().volume, GetParam().tolerance);
    EXPECT_TRUE(NormalsAgreeWithWinding(geometry));
}

const std::vector<Vector2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const std::vector<Vector3> bend = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};

// Round shapes get wider tolerances because flat facets cut inside the curve: a 64-sided prism
// inscribed in a cylinder of radius 1 and height 2 holds about 6.273, against 2 pi = 6.283.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(ShapeCase{"Box",
                              [](MeshBuilder& b) {
                                  b.BevelledBox({2, 3, 4}, 0);
                              },
                              24, 1e-3f},
                    // The cut takes a prism off each of the twelve edges, and from each corner's cube all but a
                    // sixth.
                    ShapeCase{"BevelledBox",
                              [](MeshBuilder& b) {
                                  // The 1.4 is the edge length left between corner cubes, 2 - 2 x
                                  // 0.3. The expected volume is thus 8 - 0.756 - 0.18 = 7.064.
                                  b.BevelledBox({2, 2, 2}, 0.3f);
                              },
                              8 - 12 * (0.09f / 2 * 1.4f) - 8 * (0.027f * 5 / 6), 1e-3f},
                    ShapeCase{"Cylinder", [](MeshBuilder& b) { b.Cylinder(1, 1, 2, 64); }, 2 * pi, 0.02f},
                    ShapeCase{"Cone", [](MeshBuilder& b) { b.Cylinder(1, 0, 3, 64); }, pi, 0.02f},
                    ShapeCase{"Sphere", [](MeshBuilder& b) { b.Sphere(1, 32, 64); }, 4 * pi / 3, 0.03f},
                    ShapeCase{"Torus", [](MeshBuilder& b) { b.Torus(2, 0.5f, 64, 32); }, 2 * pi* pi * 2 * 0.25f, 0.1f},
                    ShapeCase{"Wedge",
                              [](MeshBuilder& b) {
                                  // Half of the 2 x 1 x 3 box around it, so 3.
                                  b.Wedge({2, 1, 3});
                              },
                              3, 1e-3f},
                    ShapeCase{"ConcaveExtrusion", [](MeshBuilder& b) { b.Extrusion(lShape, 0.5f); }, 1.5f, 1e-3f},
                    ShapeCase{
                        "ReversedExtrusion",
                        [](MeshBuilder& b) { b.Extrusion(std::vector<Vector2>(lShape.rbegin(), lShape.rend()), 0.5f); },
                        1.5f, 1e-3f},
                    // Two straight runs of 4 m, 1 m wide, 0.1 m deep, with a mitred bend between them.
                    ShapeCase{"Ribbon", [](MeshBuilder& b) { b.Ribbon(bend, 1, 0.1f); }, 0.8f, 1e-3f}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(MeshBuilderTest, AMirroringTransformKeepsFacesOutwards) {
    MeshBuilder builder;
    // A negative determinant reverses the winding of every triangle, so the builder has to swap
    // the order back or the volume would come out negative.
    builder.transform = Compose({}, {}, {-1, 1, 1});
    builder.BevelledBox({1, 2, 3}, 0.1f);
    MeshGeometry mirrored = builder.Take();
    EXPECT_GT(Volume(mirrored), 0);
    EXPECT_TRUE(NormalsAgreeWithWinding(mirrored));

    MeshBuilder appended;
    // Mirrors again along another axis, this time through Append, which has to correct the winding
    // of triangles that already exist.
    appended.transform = Compose({}, {}, {1, -1, 1});
    appended.Append(mirrored);
    EXPECT_GT(Volume(appended.Geometry()), 0);
    EXPECT_TRUE(NormalsAgreeWithWinding(appended.Geometry()));
}

TEST(MeshBuilderTest, AppendingRecoloursOnlyTheColoursNamed) {
    const std::uint32_t red = Colour(1, 0, 0).Packed(), green = Colour(0, 1, 0).Packed(),
                        blue = Colour(0, 0, 1).Packed();
    MeshBuilder part;
    part.colour = Colour(1, 0, 0);
    part.BevelledBox(Vector3(1), 0);
    part.colour = Colour(0, 0, 1);
    // Applies only to what is added from here on; the first box stays at the origin.
    part.transform = Compose({2, 0, 0}, {}, Vector3(1));
    part.BevelledBox(Vector3(1), 0);

    MeshBuilder whole;
    // The two lists pair up by position: red becomes green, while blue is not listed and must
    // survive.
    const std::uint32_t from[] = {red}, to[] = {green};
    whole.Append(part.Geometry(), from, to);
    const auto count = [&](std::uint32_t colour) {
        return std::count_if(whole.Geometry().vertices.begin(), whole.Geometry().vertices.end(),
                             [&](const MeshVertex& vertex) { return vertex.colour == colour; });
    };
    EXPECT_EQ(count(red), 0);
    // Six faces of two triangles with three corners each make 36 vertices for each box.
    EXPECT_EQ(count(green), 36);
    EXPECT_EQ(count(blue), 36);
    // The second unit box is centred on x = 2, so the joint bounds reach 2.5.
    EXPECT_EQ(whole.Geometry().ComputeBounds(), Bounds::FromCorners({-0.5f, -0.5f, -0.5f}, {2.5f, 0.5f, 0.5f}));
}

TEST(MeshBuilderTest, DegenerateShapesAddNothing) {
    MeshBuilder builder;
    // Two points enclose no area, a single point gives the ribbon no length, and the triangle's
    // three corners lie on one line.
    builder.Extrusion(std::vector<Vector2>{{0, 0}, {1, 0}}, 1);
    builder.Ribbon(std::vector<Vector3>{{0, 0, 0}}, 1, 0);
    builder.Triangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, Axis::up);
    EXPECT_EQ(builder.Geometry().TriangleCount(), 0);
    EXPECT_EQ(builder.Geometry().ComputeBounds(), Bounds{});
}

}  // namespace
}  // namespace Testing
